/*
 * Builds the tree under a QTemporaryDir, with Qt calls where a name fits a QString and POSIX calls
 * where bytes, times or modes matter. Relative names pass through PathOf, except in CreateRawFile,
 * which joins bytes itself. Errors are reported as GoogleTest failures from inside the helpers; an
 * ASSERT there leaves the helper, not the test that called it.
 */
#include "support/FixtureTree.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

}  // namespace

FixtureTree::FixtureTree() { EXPECT_TRUE(dir_.isValid()); }

FixtureTree::~FixtureTree() {
    if (!dir_.isValid()) return;
    const QByteArray root = Native(dir_.path());
    // Directories first get their rights back (a test may have taken them), then everything
    // goes, deepest first.
    nftw(
        root.constData(),
        [](const char* path, const struct stat* st, int type, struct FTW*) {
            // FTW_DNR is a directory that could not be read. The mask drops the file-type bits
            // before the owner's rights are added: 0555 becomes 0755.
            if (type == FTW_D || type == FTW_DNR) ::chmod(path, (st->st_mode & 07777) | S_IRWXU);
            return 0;
        },
        16, FTW_PHYS);
    // remove() refuses a directory that still has entries, hence FTW_DEPTH. FTW_PHYS keeps both
    // walks from following links, so a link goes but its target stays.
    nftw(
        root.constData(),
        [](const char* path, const struct stat*, int, struct FTW*) {
            ::remove(path);
            // Zero keeps the walk going even when one entry could not be removed.
            return 0;
        },
        16, FTW_PHYS | FTW_DEPTH);
}

QString FixtureTree::PathOf(const QString& relative) const {
    return relative.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + relative;
}

void FixtureTree::MakeDir(const QString& relative) {
    EXPECT_TRUE(QDir().mkpath(PathOf(relative))) << relative.toStdString();
}

void FixtureTree::CreateFile(const QString& relative, const QByteArray& content) {
    const QString path = PathOf(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << relative.toStdString();
    f.write(content);
}

void FixtureTree::CreateFiles(const QStringList& relatives) {
    for (const QString& r : relatives) {
        if (r.endsWith(QLatin1Char('/')))
            MakeDir(r.chopped(1));
        else
            CreateFile(r);
    }
}

void FixtureTree::CreateRawFile(const QByteArray& relative) {
    // The name is joined as bytes because a trip through QString would not keep invalid UTF-8.
    // Parent directories are not created here.
    const QByteArray path = Native(dir_.path()) + '/' + relative;
    FILE* f = std::fopen(path.constData(), "w");
    ASSERT_NE(f, nullptr) << std::strerror(errno);
    std::fclose(f);
}

void FixtureTree::SetSize(const QString& relative, int64_t size) {
    // The file must exist already; a smaller size cuts its content.
    EXPECT_EQ(::truncate(Native(PathOf(relative)).constData(), size), 0) << std::strerror(errno);
}

void FixtureTree::SetMTime(const QString& relative, const QDateTime& time) {
    const qint64 ms = time.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(ms / 1000);
    // The rest of the second in nanoseconds: 1500 ms gives 1 s and 500000000 ns.
    times[1].tv_nsec = static_cast<long>(ms % 1000) * 1000000;
    EXPECT_EQ(::utimensat(AT_FDCWD, Native(PathOf(relative)).constData(), times, 0), 0)
        << std::strerror(errno);
}

void FixtureTree::SetReadOnly(const QString& relative, bool readOnly) {
    struct stat st;
    const QByteArray path = Native(PathOf(relative));
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    // Only the owner's bit changes: 0644 becomes 0444 and back.
    mode_t mode = readOnly ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
    EXPECT_EQ(::chmod(path.constData(), mode & 07777), 0);
}

void FixtureTree::Symlink(const QString& target, const QString& relative) {
    // The target is stored as given, not placed under the tree, and need not exist.
    EXPECT_EQ(::symlink(Native(target).constData(), Native(PathOf(relative)).constData()), 0)
        << std::strerror(errno);
}
