#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <set>
#include <thread>

#include "platform/DirectoryReader.h"
#include "platform/FakeFailingFileSystem.h"
#include "platform/FileAttributes.h"
#include "support/RealFiles.h"

namespace {

// Enough entries for several batches, each shared between threads, with the unusual kinds of
// entry spread through them: stored DOS bits, directories, links to directories, broken links,
// names that are not UTF-8.
void MakeMixedDirectory(const QByteArray& dir, int files) {
    for (int i = 0; i < files; ++i) {
        const QByteArray path = dir + "/f" + QByteArray::number(i) + (i % 3 ? ".txt" : ".doc");
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        if (i % 7 == 0) {
            ASSERT_EQ(::ftruncate(fd, i), 0);
        }
        ::close(fd);
        if (i % 97 == 0) {
            static const char kHiddenSystem[] = "0x6";
            ::setxattr(path.constData(), "user.DOSATTRIB", kHiddenSystem, sizeof kHiddenSystem, 0);
        }
        if (i % 500 == 0) ::chmod(path.constData(), 0444);
    }
    for (int i = 0; i < files / 50; ++i) {
        const QByteArray sub = dir + "/d" + QByteArray::number(i);
        ASSERT_EQ(::mkdir(sub.constData(), 0755), 0);
        ASSERT_EQ(::symlink(sub.constData(), (sub + ".link").constData()), 0);
        ASSERT_EQ(::symlink("/nonexistent/x", (dir + "/broken" + QByteArray::number(i)).constData()),
                  0);
    }
    const int fd = ::open((dir + "/bad\xff\xfe.txt").constData(), O_WRONLY | O_CREAT | O_CLOEXEC,
                          0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
}

// QTemporaryDir cannot remove a name that is not UTF-8.
struct BadNameRemover {
    QByteArray dir;
    ~BadNameRemover() { ::unlink((dir + "/bad\xff\xfe.txt").constData()); }
};

std::map<QString, DirectoryItem> ByName(const std::vector<DirectoryItem>& items) {
    std::map<QString, DirectoryItem> map;
    for (const DirectoryItem& item : items)
        map.emplace(item.rawName.isEmpty() ? item.name : QString::fromLatin1(item.rawName.toHex()),
                    item);
    return map;
}

// A directory that cannot be opened or read is the system's error; an entry that cannot be
// looked at is still listed as the directory told it, and one removed between the listing and
// its stat is listed the same way rather than lost or fatal.
TEST(DirectoryReader, FailuresOfTheDirectoryAndOfItsEntries) {
    QTemporaryDir temp;
    const QByteArray dir = QFile::encodeName(temp.path());
    ASSERT_EQ(::mkdir((dir + "/sub").constData(), 0755), 0);
    ASSERT_EQ(::mkdir((dir + "/gone").constData(), 0755), 0);
    const int fd = ::open((dir + "/file").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "12345", 5), 5);
    ::close(fd);
    for (const auto& [calls, err] : {std::pair{FakeFailingFileSystem::Opening, EACCES},
                                     std::pair{FakeFailingFileSystem::Listing, EIO}}) {
        FakeFailingFileSystem files(RealFiles());
        files.Fail(calls, dir, err);
        auto read = ReadDirectoryItems(files, temp.path());
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().code, err);
    }
    FakeFailingFileSystem files(RealFiles());
    files.Fail(FakeFailingFileSystem::Looking, dir + "/sub", EACCES);
    files.Fail(FakeFailingFileSystem::Looking, dir + "/file", EACCES);
    files.VanishAfterListing(dir + "/gone");
    DirectoryReadOptions options;
    options.includeParent = false;
    auto read = ReadDirectoryItems(files, temp.path(), options);
    ASSERT_TRUE(read.ok());
    std::map<QString, DirectoryItem> byName;
    for (const DirectoryItem& item : *read) byName[item.name] = item;
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_TRUE(byName["sub"].IsDirectory());
    EXPECT_FALSE(byName["file"].IsDirectory());
    EXPECT_EQ(byName["file"].size, 0u);  // its size was never seen
    EXPECT_TRUE(byName["gone"].IsDirectory());
    EXPECT_FALSE(QFile::exists(temp.path() + "/gone"));
}

}  // namespace

TEST(DirectoryReader, SharedStatsFindWhatOneThreadFinds) {
    QTemporaryDir temp;
    const QByteArray dir = QFile::encodeName(temp.path());
    BadNameRemover remover{dir};
    MakeMixedDirectory(dir, 9000);
    DirectoryReadOptions one;
    one.statThreads = 1;
    DirectoryReadOptions two;
    two.statThreads = 2;
    auto serial = ReadDirectoryItems(RealFiles(), temp.path(), one);
    auto shared = ReadDirectoryItems(RealFiles(), temp.path(), two);
    ASSERT_TRUE(serial && shared);
    ASSERT_EQ(serial->size(), 9000u + 3 * 180 + 1 + 1);  // and ".."
    ASSERT_EQ(shared->size(), serial->size());
    // The same entries in the order the directory gave them, each looked at alike.
    for (size_t i = 0; i < serial->size(); ++i) {
        const DirectoryItem& a = (*serial)[i];
        const DirectoryItem& b = (*shared)[i];
        ASSERT_EQ(a.name, b.name) << i;
        EXPECT_EQ(a.rawName, b.rawName) << i;
        EXPECT_EQ(a.attributes, b.attributes) << a.name.toStdString();
        EXPECT_EQ(a.size, b.size) << a.name.toStdString();
        // (The parent is the shared temporary directory, which other tests change.)
        if (a.name != QLatin1String("..")) {
            EXPECT_EQ(a.mtimeMs, b.mtimeMs) << a.name.toStdString();
        }
    }
    const auto items = ByName(*shared);
    EXPECT_TRUE(items.at(QStringLiteral("d3.link")).IsDirectory());
    EXPECT_FALSE(items.at(QStringLiteral("broken3")).IsDirectory());
    EXPECT_EQ(items.at(QStringLiteral("f500.txt")).attributes & Attr::ReadOnly, Attr::ReadOnly);
    EXPECT_EQ(items.at(QStringLiteral("f7.txt")).size, 7u);
    EXPECT_EQ(items.count(QString::fromLatin1(QByteArray("bad\xff\xfe.txt").toHex())), 1u);
    // Stored bits where the file system keeps them, on entries of every batch.
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const bool keeps = KeepsDosAttributes(RealFiles(), fd);
    ::close(fd);
    if (keeps) {
        for (int i : {0, 97, 4462, 8924})
            EXPECT_EQ(items.at(QStringLiteral("f%1.%2").arg(i).arg(i % 3 ? "txt" : "doc"))
                              .attributes & (Attr::Hidden | Attr::System),
                      Attr::Hidden | Attr::System)
                << i;
    }
}

TEST(DirectoryReader, AsksTheMaskOnlyOnTheReadingThread) {
    QTemporaryDir temp;
    const QByteArray dir = QFile::encodeName(temp.path());
    BadNameRemover remover{dir};
    MakeMixedDirectory(dir, 3000);
    const std::thread::id reader = std::this_thread::get_id();
    std::set<std::thread::id> askers;
    DirectoryReadOptions options;
    options.statThreads = 2;
    options.keepFile = [&](const QString& name) {
        askers.insert(std::this_thread::get_id());
        return name.endsWith(QLatin1String(".doc"));
    };
    auto items = ReadDirectoryItems(RealFiles(), temp.path(), options);
    ASSERT_TRUE(items);
    EXPECT_EQ(askers, std::set<std::thread::id>{reader});
    size_t docs = 0, dirs = 0;
    for (const DirectoryItem& item : *items) {
        if (item.IsDirectory()) {
            ++dirs;  // directories (and links to them) are never masked
            continue;
        }
        EXPECT_TRUE(item.name.endsWith(QLatin1String(".doc"))) << item.name.toStdString();
        ++docs;
    }
    EXPECT_EQ(docs, 1000u);
    EXPECT_EQ(dirs, 2u * 60 + 1);
}

TEST(DirectoryReader, AFileSystemWithoutExtendedAttributesIsProbedOnce) {
    // /proc keeps no user attributes: the one question about it says so.
    const int fd = ::open("/proc/self", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(KeepsDosAttributes(RealFiles(), fd));
    ::close(fd);
    QTemporaryDir temp;
    const int tempFd = ::open(QFile::encodeName(temp.path()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(tempFd, 0);
    static const char kValue[] = "0x2";
    const bool keeps = ::fsetxattr(tempFd, "user.DOSATTRIB", kValue, sizeof kValue, 0) == 0;
    EXPECT_EQ(KeepsDosAttributes(RealFiles(), tempFd), keeps || errno != ENOTSUP);
    ::close(tempFd);
}
