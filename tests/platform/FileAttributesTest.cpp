/*
 * Checks the translation between what Linux knows of a file (its name, mode, type and the
 * user.DOSATTRIB extended attribute) and a word of DOS attribute bits, in both directions. The
 * helpers read and store the extended attribute with direct system calls, so the tests see what is
 * really on disk. Tests that need a stored word ask XattrDir for a fitting directory and are
 * skipped when there is none. Failures of the file system are produced by a wrapper around the
 * real one.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "platform/FakeFailingFileSystem.h"
#include "platform/FileAttributes.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// An ASSERT in a helper leaves only the helper: the test is marked as failed but runs on.
void MakeFile(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// An error becomes text too, so a comparison with expected letters fails and shows the reason.
QString Letters(const QString& path) {
    auto r = ReadAttributes(RealFiles(), path);
    return r ? AttributeLetters(*r) : QStringLiteral("error: ") + r.error().message;
}

// A missing attribute and one longer than the buffer both give an empty array, so empty does not
// prove that nothing is stored.
QByteArray StoredValue(const QString& path) {
    char buf[256];
    ssize_t n = ::getxattr(Native(path).constData(), "user.DOSATTRIB", buf, sizeof buf);
    return n < 0 ? QByteArray() : QByteArray(buf, n);
}

// Stores exactly the bytes given: "0x0" goes in without an ending NUL. An existing value is
// replaced.
bool SetStored(const QString& path, const QByteArray& value) {
    return ::setxattr(Native(path).constData(), "user.DOSATTRIB", value.constData(), value.size(),
                      0) == 0;
}

// A temporary directory on a file system with user extended attributes, or null.
std::unique_ptr<QTemporaryDir> XattrDir() {
    // The program's own folder is the second choice, for systems whose temporary folder keeps no
    // user attributes. Asking for it needs a running QCoreApplication.
    const QString candidates[] = {QDir::tempPath(), QCoreApplication::applicationDirPath()};
    for (const QString& base : candidates) {
        auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/attr-XXXXXX"));
        if (!dir->isValid()) continue;
        QString probe = dir->filePath(QStringLiteral("probe"));
        QFile(probe).open(QIODevice::WriteOnly);
        // Storing a value is the test that counts. A directory that fails it is deleted when its
        // unique_ptr goes out of scope.
        if (SetStored(probe, "0x0")) return dir;
    }
    return nullptr;
}

// Takes a list of numbers because the binary values are full of zero bytes, where an array made
// from a plain literal would end.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(char(v));
    return b;
}

}  // namespace

// The places are R, H, S, A, D, C, E from left to right, and a bit that is not set leaves a dash
// in its place.
TEST(AttributeLetters, OneLetterPerBitInFixedOrder) {
    struct Row {
        uint32_t attrs;
        const char* letters;
    } rows[] = {
        {0, "-------"},
        {Attr::Directory, "----D--"},
        {Attr::Hidden | Attr::Directory, "-H--D--"},
        {Attr::ReadOnly | Attr::Archive, "R--A---"},
        {Attr::ReadOnly | Attr::Hidden | Attr::System | Attr::Archive | Attr::Directory |
             Attr::Compressed | Attr::Encrypted,
         "RHSADCE"},
        {Attr::Compressed, "-----C-"},
        {Attr::Encrypted | 0x80 /* normal: not shown */, "------E"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AttributeLetters(row.attrs), QString::fromLatin1(row.letters));
}

// Binary numbers are little-endian: in the v4 row 0x24, 0x20 reads as 0x2024. In the v3 and v5
// rows, bit 0x01 of the flags tells whether the attribute word counts: 0x11 has it, while 0x10
// does not, and that row gives nothing although 0x20 is stored. The row cut short ends inside the
// flags. A value that cannot be understood gives nullopt, which stays distinct from a stored zero.
TEST(ParseDosAttrib, TextAndSambaBinaryForms) {
    struct Row {
        const char* what;
        QByteArray value;
        std::optional<uint32_t> word;
    } rows[] = {
        {"text", "0x20", 0x20},
        {"text with NUL", QByteArray("0x22\0", 5), 0x22},
        {"upper X", "0X6", 6},
        {"not hex", "0xzz", std::nullopt},
        {"no prefix", "32", std::nullopt},
        {"empty", "", std::nullopt},
        // version 1: "" text, pad, version 1, level 1, pad, attrib
        {"v1", Bytes({0, 0, 1, 0, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 0}), 0x21},
        // version 2 (old): flags, attrib
        {"v2", Bytes({0, 0, 2, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0x06, 0, 0, 0}), 0x06},
        // version 3 after Samba's old hex text "0x22": text is 5 bytes, pad to 6, pad to 12
        {"v3 after text",
         QByteArray("0x22\0", 5) + Bytes({0, 3, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0x22, 0, 0, 0}), 0x22},
        {"v4", Bytes({0, 0, 4, 0, 4, 0, 0, 0, 0x41, 0, 0, 0, 0x24, 0x20, 0, 0}), 0x2024},
        // version 5 as current Samba writes it: valid flags attrib|create time, attrib, time
        {"v5",
         Bytes({0, 0, 5, 0, 5, 0, 0, 0, 0x11, 0, 0, 0, 0x20, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}),
         0x20},
        {"v3 attrib not valid", Bytes({0, 0, 3, 0, 3, 0, 0, 0, 0x10, 0, 0, 0, 0x20, 0, 0, 0}),
         std::nullopt},
        {"level differs from version", Bytes({0, 0, 5, 0, 4, 0, 0, 0, 1, 0, 0, 0, 0x20, 0, 0, 0}),
         std::nullopt},
        {"unknown version", Bytes({0, 0, 9, 0, 9, 0, 0, 0, 1, 0, 0, 0, 0x20, 0, 0, 0}),
         std::nullopt},
        {"cut short", Bytes({0, 0, 5, 0, 5, 0, 0, 0, 0x11, 0, 0}), std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(ParseDosAttrib(row.value), row.word) << row.what;
}

TEST(ReadAttributes, FromNamesModesAndTypes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("plain.txt");
    MakeFile(file);
    MakeFile(dir.filePath(".profile"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(".git"));
    const QString locked = dir.filePath("locked.txt");
    MakeFile(locked);
    ASSERT_EQ(::chmod(Native(locked).constData(), 0444), 0);
    const QString groupOnly = dir.filePath("group-writable");
    MakeFile(groupOnly);
    // Mode 0464 lets the group write but not the owner, and the owner's bit alone decides about R.
    ASSERT_EQ(::chmod(Native(groupOnly).constData(), 0464), 0);  // owner may not write
    // A link shows the attributes of its target. The broken one has no target and is still listed
    // as a plain entry, not as an error.
    ASSERT_EQ(::symlink("sub", Native(dir.filePath("link-to-dir")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", Native(dir.filePath("broken-link")).constData()), 0);

    // The "sub/.." row guards the rule for dot names: its last part begins with a dot but must not
    // count as hidden.
    struct Row {
        const char* name;
        const char* letters;
    } rows[] = {
        {"plain.txt", "-------"},   {".profile", "-H-----"},    {"sub", "----D--"},
        {".git", "-H--D--"},        {"locked.txt", "R------"},  {"group-writable", "R------"},
        {"link-to-dir", "----D--"}, {"broken-link", "-------"}, {"sub/..", "----D--"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Letters(dir.path() + "/" + row.name), QString::fromLatin1(row.letters))
            << row.name;
}

TEST(ReadAttributes, MissingFileIsAnError) {
    QTemporaryDir dir;
    auto r = ReadAttributes(RealFiles(), dir.filePath("missing"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, ENOENT);
    // The message names the file, so a user can tell which one is meant.
    EXPECT_TRUE(r.error().message.contains("missing"));
    EXPECT_FALSE(WriteAttributes(RealFiles(), dir.filePath("missing"), Attr::Archive).ok());
}

TEST(ReadAttributes, RawNamesThatAreNotUtf8) {
    QTemporaryDir dir;
    const QByteArray base = Native(dir.path()) + "/";
    // Neither name is valid UTF-8, so the paths stay bytes all the way. The second begins with a
    // dot, which must be recognised without decoding the rest.
    for (const QByteArray& name : {QByteArray("caf\xe9"), QByteArray(".\xff\xfe")}) {
        int fd = ::open((base + name).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    auto plain = ReadAttributes(RealFiles(), base + "caf\xe9");
    ASSERT_TRUE(plain.ok()) << plain.error().message.toStdString();
    EXPECT_EQ(*plain, 0u);
    auto dotted = ReadAttributes(RealFiles(), base + ".\xff\xfe");
    ASSERT_TRUE(dotted.ok());
    EXPECT_EQ(*dotted, uint32_t(Attr::Hidden));
    // QTemporaryDir cannot remove names it cannot decode.
    for (const QByteArray& name : {QByteArray("caf\xe9"), QByteArray(".\xff\xfe")})
        EXPECT_EQ(::unlink((base + name).constData()), 0);
}

TEST(WriteAttributes, ReadOnlyFollowsTheOwnerWriteBit) {
    QTemporaryDir dir;
    const QString file = dir.filePath("f");
    MakeFile(file);
    // Set by hand because the umask usually takes write bits away; all three must be there to show
    // that all three go.
    ASSERT_EQ(::chmod(Native(file).constData(), 0666), 0);
    ASSERT_TRUE(WriteAttributes(RealFiles(), file, Attr::ReadOnly).ok());
    struct stat st;
    ASSERT_EQ(::stat(Native(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);  // every write bit goes
    EXPECT_EQ(Letters(file), "R------");

    // Clearing R adds 0200 to 0444. The earlier 0666 is not remembered, so group and others stay
    // without write permission.
    ASSERT_TRUE(WriteAttributes(RealFiles(), file, 0).ok());
    ASSERT_EQ(::stat(Native(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // only the owner gets it back
    EXPECT_EQ(Letters(file), "-------");
}

TEST(WriteAttributes, DosBitsRoundTrip) {
    auto dir = XattrDir();
    if (!dir) GTEST_SKIP() << "no file system with user extended attributes here";
    const QString file = dir->filePath("f.txt");
    MakeFile(file);
    ASSERT_TRUE(
        WriteAttributes(RealFiles(), file, Attr::Hidden | Attr::System | Attr::Archive).ok());
    // The word is 0x20 for archive, 0x04 for system and 0x02 for hidden, together 0x26. The ending
    // NUL is stored too, hence five bytes.
    EXPECT_EQ(Letters(file), "-HSA---");
    EXPECT_EQ(StoredValue(file), QByteArray("0x26\0", 5));  // Samba's text form

    ASSERT_TRUE(WriteAttributes(RealFiles(), file, Attr::ReadOnly | Attr::Archive).ok());
    EXPECT_EQ(Letters(file), "R--A---");
    // 0x20 for archive and 0x01 for read-only. The mode is what counts for R on this system; the
    // bit in the word follows it.
    EXPECT_EQ(StoredValue(file), QByteArray("0x21\0", 5));  // R kept in step for Samba

    // A read-only file that stays read-only still takes new DOS bits.
    ASSERT_TRUE(WriteAttributes(RealFiles(), file, Attr::ReadOnly | Attr::System).ok());
    // Linux asks for write permission on a file before it stores a user attribute, and the mode
    // set by the previous step denies that to an ordinary user.
    EXPECT_EQ(Letters(file), "R-S----");

    ASSERT_TRUE(WriteAttributes(RealFiles(), file, 0).ok());
    EXPECT_EQ(Letters(file), "-------");

    const QString sub = dir->filePath("sub");
    ASSERT_TRUE(QDir().mkdir(sub));
    // The request may carry the directory bit as it was read; it is not refused.
    ASSERT_TRUE(WriteAttributes(RealFiles(), sub, Attr::Hidden | Attr::Directory).ok());
    EXPECT_EQ(Letters(sub), "-H--D--");
}

TEST(WriteAttributes, KeepsStoredBitsItDoesNotOwn) {
    auto dir = XattrDir();
    if (!dir) GTEST_SKIP() << "no file system with user extended attributes here";
    const QString file = dir->filePath("indexed");
    MakeFile(file);
    ASSERT_TRUE(SetStored(file, "0x2020"));  // not content indexed + archive
    ASSERT_TRUE(WriteAttributes(RealFiles(), file, 0).ok());
    // Of 0x2020 the request for 0 clears 0x20, which has a letter of its own, and leaves 0x2000,
    // which no request here can express.
    EXPECT_EQ(StoredValue(file), QByteArray("0x2000\0", 7));
}

TEST(WriteAttributes, NoStoredWordWhenNothingToStore) {
    QTemporaryDir dir;
    const QString file = dir.filePath("f");
    MakeFile(file);
    // R is kept in the mode, so it alone is no reason to create a word. An ordinary temporary
    // directory will do, since without extended attributes the value reads as empty as well.
    ASSERT_TRUE(WriteAttributes(RealFiles(), file, Attr::ReadOnly).ok());
    EXPECT_TRUE(StoredValue(file).isEmpty());
}

TEST(ReadAttributes, SambaBinaryValue) {
    auto dir = XattrDir();
    if (!dir) GTEST_SKIP() << "no file system with user extended attributes here";
    const QString file = dir->filePath("from-samba");
    MakeFile(file);
    // Version 5: hidden, system, archive; then a creation time.
    ASSERT_TRUE(
        SetStored(file, Bytes({0,    0, 5, 0, 5,    0,    0,    0,    0x11, 0,    0,    0,
                               0x26, 0, 0, 0, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x01})));
    // The attribute word is 0x26, in bytes 12 to 15, and the flags 0x11 before it mark it as
    // valid.
    EXPECT_EQ(Letters(file), "-HSA---");
    // Writing replaces it with the text form, other bits kept.
    ASSERT_TRUE(WriteAttributes(RealFiles(), file, Attr::Archive).ok());
    // The whole value is compared, so the creation time that followed the binary word is gone
    // after the write.
    EXPECT_EQ(StoredValue(file), QByteArray("0x20\0", 5));
}

TEST(WriteAttributes, DotNamesStayHidden) {
    auto dir = XattrDir();
    if (!dir) GTEST_SKIP() << "no file system with user extended attributes here";
    const QString file = dir->filePath(".hidden");
    MakeFile(file);
    // The request leaves out H, which a name with a leading dot cannot lose. It is refused as a
    // whole, so A is not stored either.
    auto refused = WriteAttributes(RealFiles(), file, Attr::Archive);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().message.contains("always hidden"))
        << refused.error().message.toStdString();
    EXPECT_EQ(Letters(file), "-H-----");  // nothing changed, not even A
    EXPECT_TRUE(StoredValue(file).isEmpty());

    ASSERT_TRUE(WriteAttributes(RealFiles(), file, Attr::Hidden | Attr::System).ok());
    EXPECT_EQ(Letters(file), "-HS----");
    // Only system, 0x04, is stored. As H comes from the name alone, it would go if the file were
    // renamed without its dot.
    EXPECT_EQ(StoredValue(file), QByteArray("0x4\0", 4));  // the name already says hidden
}

TEST(WriteAttributes, FileSystemWithoutExtendedAttributes) {
    // A file system that keeps no extended attributes: the request is refused before anything
    // changes.
    QTemporaryDir dir;
    const QString file = dir.filePath("f");
    MakeFile(file);
    FakeFailingFileSystem files(RealFiles());
    // Both reading and setting fail, as they would on a file system without the feature. The rule
    // covers this one file.
    files.Fail(FakeFailingFileSystem::Reading | FakeFailingFileSystem::SettingAttributes,
               Native(file), ENOTSUP);
    // ENOTSUP on reading means that there is no word, not that the read failed, so the result can
    // be used directly.
    EXPECT_EQ(AttributeLetters(*ReadAttributes(files, file)), "-------");
    auto r = WriteAttributes(files, file, Attr::System | Attr::ReadOnly);
    ASSERT_FALSE(r.ok());
    // ENOTSUP and EOPNOTSUPP are the same number on Linux.
    EXPECT_EQ(r.error().code, EOPNOTSUPP);
    EXPECT_TRUE(r.error().message.contains("cannot store")) << r.error().message.toStdString();
    // Read through the real file system, to see the disk and not the wrapper's answer. R could
    // have been set by the mode alone, but a request is carried out fully or not at all.
    EXPECT_EQ(Letters(file), "-------");  // not even R was set
    // Asking for what is already there needs no extended attribute.
    EXPECT_TRUE(WriteAttributes(files, file, 0).ok());
}

TEST(WriteAttributes, AFailedStoreLeavesTheModeAsItWas) {
    QTemporaryDir dir;
    const QString file = dir.filePath("ro");
    MakeFile(file);
    ASSERT_EQ(::chmod(Native(file).constData(), 0444), 0);
    // Clearing R and storing H: the word fails after R was lifted, so R comes back and the
    // reason is told.
    FakeFailingFileSystem files(RealFiles());
    files.Fail(FakeFailingFileSystem::ExtendedAttributes, Native(file), EIO);
    auto r = WriteAttributes(files, file, Attr::Hidden);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, EIO);
    struct stat st {};
    // Asks the system directly, so the check of the mode does not depend on the code being tested.
    ASSERT_EQ(::stat(Native(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    // A file that cannot be looked at is an error with the system's reason.
    files.Fail(FakeFailingFileSystem::Looking, Native(file), EACCES);
    auto read = ReadAttributes(files, file);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, EACCES);
}

TEST(EntryAttributes, AgreesWithReadAttributesWhileListing) {
    auto dir = XattrDir();
    if (!dir) GTEST_SKIP() << "no file system with user extended attributes here";
    MakeFile(dir->filePath("a"));
    MakeFile(dir->filePath(".b"));
    ASSERT_TRUE(QDir().mkdir(dir->filePath("c")));
    ASSERT_TRUE(
        WriteAttributes(RealFiles(), dir->filePath("a"), Attr::System | Attr::Archive).ok());
    // The two links are relative: "d" leads to the directory "c" and "e" to nothing. With a stored
    // word, a dot name and a plain directory, the listing meets each source of attributes.
    ASSERT_EQ(::symlink("c", Native(dir->filePath("d")).constData()), 0);
    ASSERT_EQ(::symlink("gone", Native(dir->filePath("e")).constData()), 0);

    const QByteArray base = Native(dir->path());
    int dirfd = ::open(base.constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dirfd, 0);
    // One flag serves the whole listing, so that what one entry reveals about the file system
    // holds for the next.
    bool noXattrs = false;
    for (const char* name : {"a", ".b", "c", "d", "e"}) {
        struct statx st;
        // StatEntry returns the error number itself, with 0 for success, so errno is not looked
        // at. The broken link "e" must succeed as well.
        ASSERT_EQ(StatEntry(RealFiles(), dirfd, name, &st), 0) << name;
        const QByteArray full = base + "/" + name;
        // Works from the stat already made and must agree with ReadAttributes, which starts from
        // the path alone.
        EXPECT_EQ(EntryAttributes(RealFiles(), st, name, full.constData(), &noXattrs),
                  *ReadAttributes(RealFiles(), full))
            << name;
    }
    struct statx st;
    EXPECT_EQ(StatEntry(RealFiles(), dirfd, "missing", &st), ENOENT);
    ::close(dirfd);
    // Entries without a stored word must not set the flag: a missing attribute is different from a
    // file system that keeps none.
    EXPECT_FALSE(noXattrs);
}

TEST(EntryAttributes, StopsAskingAFileSystemWithoutExtendedAttributes) {
    QTemporaryDir dir;
    MakeFile(dir.filePath("a"));
    FakeFailingFileSystem files(RealFiles());
    // Set on the directory, the rule also covers the file in it.
    files.Fail(FakeFailingFileSystem::Reading, Native(dir.path()), ENOTSUP);
    const int dirfd = ::open(Native(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dirfd, 0);
    struct statx st;
    ASSERT_EQ(StatEntry(files, dirfd, "a", &st), 0);
    bool noXattrs = false;
    const QByteArray full = Native(dir.filePath("a"));
    // The refused question costs nothing but the stored bits: the entry still gets an answer, here
    // 0, and the flag is raised.
    EXPECT_EQ(EntryAttributes(files, st, "a", full.constData(), &noXattrs), 0u);
    EXPECT_TRUE(noXattrs);
    // The count goes up with each refused read, so an unchanged count after the second call proves
    // that the flag kept it from asking.
    const int asked = files.Failures();
    EXPECT_EQ(EntryAttributes(files, st, "a", full.constData(), &noXattrs), 0u);
    EXPECT_EQ(files.Failures(), asked);  // not asked again
    ::close(dirfd);
}
