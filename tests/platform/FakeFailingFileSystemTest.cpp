// The failing file system hits exactly what a test chooses and passes everything else on.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "commands/FileOpTestSupport.h"
#include "platform/FakeFailingFileSystem.h"
#include "platform/FileTransfer.h"

namespace {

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
    files.Fail(FakeFailingFileSystem::Opening, P("a"), EACCES);
    EXPECT_LT(files.OpenForReading(P("a/x")), 0);
    EXPECT_EQ(errno, EACCES);
    const int fd = files.OpenForReading(P("ab"));
    EXPECT_GE(fd, 0);
    files.Close(fd);
    EXPECT_EQ(KindOf(files, P("a/x")), EntryKind::File);  // only opening was chosen
    EXPECT_EQ(files.Failures(), 1);
}

TEST_F(FakeFailingFileSystemTest, SpaceIsSharedByTheFilesOfTheDirectoryAndEndsInENOSPC) {
    QDir().mkpath(tmp.filePath("small"));
    files.LimitSpace(P("small"), 10);
    const int one = files.CreateExclusive(P("small/1"), 0600);
    const int two = files.CreateExclusive(P("small/2"), 0600);
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    EXPECT_EQ(files.WriteAt(one, "123456", 6, 0), 6);
    EXPECT_EQ(files.WriteAt(two, "abcdef", 6, 0), 4);  // what is left
    EXPECT_EQ(files.FreeSpace(P("small")), 0);
    EXPECT_EQ(files.WriteAt(two, "ef", 2, 4), -1);
    EXPECT_EQ(errno, ENOSPC);
    files.Close(one);
    files.Close(two);
    EXPECT_EQ(ReadFile(tmp.filePath("small/2")), "abcd");
    const int outside = files.CreateExclusive(P("other"), 0600);
    EXPECT_EQ(files.WriteAt(outside, "123456789012", 12, 0), 12);
    files.Close(outside);
}

TEST_F(FakeFailingFileSystemTest, RenameAcrossAVolumeEdgeIsEXDEVAndASecondNameLeadsToTheFirst) {
    WriteFile(tmp.filePath("f"), "f");
    QDir().mkpath(tmp.filePath("vol"));
    files.SeparateVolume(P("vol"));
    EXPECT_EQ(files.Rename(P("f"), P("vol/f")), -1);
    EXPECT_EQ(errno, EXDEV);
    EXPECT_EQ(files.Rename(P("f"), P("g")), 0);
    files.ShowAt(P("alias"), P("vol"));
    WriteFile(tmp.filePath("vol/inside"), "i");
    EXPECT_TRUE(SameEntry(files, P("alias/inside"), P("vol/inside")));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("alias")));
}

}  // namespace
