// The failing file system hits exactly what a test chooses and passes everything else on.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "commands/FileOpTestSupport.h"
#include "platform/FakeFailingFileSystem.h"
#include "platform/FileTransfer.h"

namespace {

// Wraps the real file system over a fresh temporary directory. The declaration order counts: real
// must exist before files is built from it, and tmp, declared first, is removed last. P gives the
// native bytes of a path below tmp, the form the wrapper's calls take.
class FakeFailingFileSystemTest : public ::testing::Test {
  protected:
    QTemporaryDir tmp;
    PosixFileSystem real;
    FakeFailingFileSystem files{real};
    QByteArray P(const char* rel) const { return Bytes(tmp.filePath(rel)); }
};

TEST_F(FakeFailingFileSystemTest, PathRuleCoversThePathAndBelowButNotALongerName) {
    WriteFile(tmp.filePath("a/x"), "x");
    WriteFile(tmp.filePath("ab"), "ab");
    // The rule on "a" has to match whole path parts: "a/x" lies below it, while "ab" only begins
    // with the same letter.
    files.Fail(FakeFailingFileSystem::Opening, P("a"), EACCES);
    EXPECT_LT(files.OpenForReading(P("a/x")), 0);
    EXPECT_EQ(errno, EACCES);
    const int fd = files.OpenForReading(P("ab"));
    EXPECT_GE(fd, 0);
    files.Close(fd);
    // KindOf goes through the same wrapper and still gets its answer, and the count of one below
    // shows that just the first open was refused.
    EXPECT_EQ(KindOf(files, P("a/x")), EntryKind::File);  // only opening was chosen
    EXPECT_EQ(files.Failures(), 1);
}

TEST_F(FakeFailingFileSystemTest, SpaceIsSharedByTheFilesOfTheDirectoryAndEndsInENOSPC) {
    QDir().mkpath(tmp.filePath("small"));
    // The ten bytes are one budget for both files: the first write takes 6, so the second gets 4
    // of its 6 as a short write, and the third finds nothing left.
    files.LimitSpace(P("small"), 10);
    const int one = files.CreateExclusive(P("small/1"), 0600);
    const int two = files.CreateExclusive(P("small/2"), 0600);
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    EXPECT_EQ(files.WriteAt(one, "123456", 6, 0), 6);
    EXPECT_EQ(files.WriteAt(two, "abcdef", 6, 0), 4);  // what is left
    EXPECT_EQ(files.FreeSpace(P("small")), 0);
    // Goes on at offset 4, where the short write stopped, as a caller finishing its data would.
    EXPECT_EQ(files.WriteAt(two, "ef", 2, 4), -1);
    EXPECT_EQ(errno, ENOSPC);
    files.Close(one);
    files.Close(two);
    EXPECT_EQ(ReadFile(tmp.filePath("small/2")), "abcd");
    // A file outside the limited directory may take more than the ten bytes.
    const int outside = files.CreateExclusive(P("other"), 0600);
    EXPECT_EQ(files.WriteAt(outside, "123456789012", 12, 0), 12);
    files.Close(outside);
}

TEST_F(FakeFailingFileSystemTest, RenameAcrossAVolumeEdgeIsEXDEVAndASecondNameLeadsToTheFirst) {
    WriteFile(tmp.filePath("f"), "f");
    QDir().mkpath(tmp.filePath("vol"));
    files.SeparateVolume(P("vol"));
    // The refused rename must leave "f" in place, since the next rename, with both names on the
    // same side of the edge, still needs it.
    EXPECT_EQ(files.Rename(P("f"), P("vol/f")), -1);
    EXPECT_EQ(errno, EXDEV);
    EXPECT_EQ(files.Rename(P("f"), P("g")), 0);
    files.ShowAt(P("alias"), P("vol"));
    // Written past the wrapper into the real folder, and then found through the alias.
    WriteFile(tmp.filePath("vol/inside"), "i");
    EXPECT_TRUE(SameEntry(files, P("alias/inside"), P("vol/inside")));
    // The alias exists in the wrapper's answers alone; nothing is made on disk.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("alias")));
}

// The calls of directory reads, attributes and opening to read fail by the kind a test chose,
// on the path chosen (a call relative to an open directory by the directory's path and the
// name), and pass otherwise.
TEST_F(FakeFailingFileSystemTest, ReadingCallsFailByKindAndPath) {
    WriteFile(tmp.filePath("d/f"), "f");
    const QByteArray d = P("d");
    const QByteArray f = P("d/f");
    using F = FakeFailingFileSystem;
    struct statx sx;
    char buffer[4096];
    bool compressed = false, encrypted = false;
    // One row per call: the kind of failure, the path it is chosen for and a lambda that makes the
    // call. The lambdas return a negative number on failure and leave the reason in errno, so the
    // loop below can treat them alike.
    const struct {
        unsigned calls;
        const char* name;
        QByteArray path;  // where the failure is chosen
        std::function<long(FakeFailingFileSystem&)> call;
    } cases[] = {
        {F::Looking, "StatAt by path", f,
         [&](F& fs) { return fs.StatAt(AT_FDCWD, f.constData(), 0, STATX_BASIC_STATS, &sx); }},
        {F::Looking, "StatAt in a directory", f,
         [&](F& fs) {
             const int dir = fs.OpenDirectory(AT_FDCWD, d.constData(), true);
             // The call hands over just a descriptor and "f", yet the rule names the full path
             // d/f. Opening the directory still works, as only looking was chosen.
             const int rc = fs.StatAt(dir, "f", 0, STATX_BASIC_STATS, &sx);
             // Close may change errno, so the reason is kept across it.
             const int err = errno;
             fs.Close(dir);
             errno = err;
             return rc;
         }},
        {F::Looking, "Access", f, [&](F& fs) { return fs.Access(f.constData(), R_OK); }},
        {F::Looking, "InodeFlags", f,
         [&](F& fs) { return fs.InodeFlags(f.constData(), &compressed, &encrypted); }},
        {F::Opening, "OpenToRead", f,
         [&](F& fs) {
             const int fd = fs.OpenToRead(f.constData());
             if (fd >= 0) fs.Close(fd);
             return fd;
         }},
        {F::Opening, "OpenDirectory of a child", d,
         [&](F& fs) {
             // The parent is opened first and is not covered by the rule, so the failure can come
             // only from opening "d" relative to it.
             const int top = fs.OpenDirectory(AT_FDCWD, P("").constData(), true);
             const int fd = fs.OpenDirectory(top, "d", false);
             const int err = errno;
             if (fd >= 0) fs.Close(fd);
             fs.Close(top);
             errno = err;
             return fd;
         }},
        {F::Listing, "ReadEntries", d,
         [&](F& fs) {
             const int fd = fs.OpenDirectory(AT_FDCWD, d.constData(), true);
             const long n = fs.ReadEntries(fd, buffer, sizeof buffer);
             const int err = errno;
             fs.Close(fd);
             errno = err;
             return n;
         }},
        {F::Reading, "GetPathAttribute", f,
         [&](F& fs) {
             // No stored word is ENODATA from the real one: tell the chosen failure apart.
             const long n = fs.GetPathAttribute(f.constData(), "user.x", buffer, sizeof buffer);
             return n < 0 && errno == ENODATA ? 0 : n;
         }},
        {F::ExtendedAttributes, "SetPathAttribute", f,
         [&](F& fs) { return fs.SetPathAttribute(f.constData(), "user.x", "1", 1); }},
    };
    // Each row runs twice, with a new wrapper each time, so that neither rules nor counts carry
    // over.
    for (const auto& c : cases) {
        F passing(real);
        // A rule on an unrelated path must not touch the call.
        passing.Fail(c.calls, P("other"), EIO);
        errno = 0;
        // Passed on: whatever the real one answers (a file system may lack the call), never
        // the chosen failure.
        const long passed = c.call(passing);
        EXPECT_TRUE(passed >= 0 || errno != EIO) << c.name << ": " << std::strerror(errno);
        EXPECT_EQ(passing.Failures(), 0) << c.name;
        F failing(real);
        failing.Fail(c.calls, c.path, EIO);
        // Cleared so that an EIO left from earlier cannot pass for the one expected here.
        errno = 0;
        EXPECT_LT(c.call(failing), 0) << c.name;
        EXPECT_EQ(errno, EIO) << c.name;
        // At least one, because a row may need more than a single call below.
        EXPECT_GE(failing.Failures(), 1) << c.name;
    }
}

}  // namespace
