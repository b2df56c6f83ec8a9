/*
 * Checks that write and access times set through a file system object read back to the nanosecond,
 * for files and directories, and that failures surface as errors. Most tests go through the real
 * file system in a temporary directory. The last wraps it in a fake that fails chosen calls with
 * EIO, then looks past the fake to see what is on disk.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "commands/FileOpTestSupport.h"
#include "platform/FakeFailingFileSystem.h"
#include "platform/FileTimes.h"
#include "support/RealFiles.h"

namespace {

TEST(FileTimesTest, WritesAndReadsNanoseconds) {
    QTemporaryDir tmp;
    QString f = tmp.filePath("f");
    WriteFile(f, "x");
    // The write time comes first and the access time second. Different values catch a swap, and 5
    // ns would vanish in a rounding to microseconds.
    ASSERT_TRUE(
        WriteFileTimes(RealFiles(), Bytes(f), {1600000000, 987654321}, {1500000000, 5}).ok());
    auto t = ReadFileTimes(RealFiles(), Bytes(f));
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t->write, (FileStamp{1600000000, 987654321}));
    EXPECT_EQ(t->access, (FileStamp{1500000000, 5}));
    EXPECT_TRUE(t->creation.has_value());  // ext4 and tmpfs record it
    EXPECT_FALSE(CanSetCreationTime());
}

TEST(FileTimesTest, DirectoriesToo) {
    QTemporaryDir tmp;
    ASSERT_TRUE(
        WriteFileTimes(RealFiles(), Bytes(tmp.path()), {1234567890, 0}, {1234567890, 0}).ok());
    EXPECT_EQ(ReadFileTimes(RealFiles(), Bytes(tmp.path()))->write.sec, 1234567890);
}

TEST(FileTimesTest, MissingFileIsAnError) {
    EXPECT_FALSE(ReadFileTimes(RealFiles(), "/nonexistent/tarvik").ok());
    EXPECT_FALSE(WriteFileTimes(RealFiles(), "/nonexistent/tarvik", {}, {}).ok());
}

TEST(FileTimesTest, LocalTimeRoundTrip) {
    QDateTime local(QDate(2020, 2, 29), QTime(12, 0, 1, 250));
    FileStamp s = FileStamp::FromLocal(local);
    // 250 ms is 250 * 1,000,000 = 250000000 ns.
    EXPECT_EQ(s.nsec, 250000000);
    EXPECT_EQ(s.ToLocal(), local);
}

TEST(FileTimesTest, FailuresAreTheSystemsAndChangeNothing) {
    QTemporaryDir tmp;
    const QString f = tmp.filePath("f");
    WriteFile(f, "x", 1400000000);
    FakeFailingFileSystem files(RealFiles());
    files.Fail(FakeFailingFileSystem::Looking | FakeFailingFileSystem::SettingAttributes, Bytes(f),
               EIO);
    auto read = ReadFileTimes(files, Bytes(f));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, EIO);
    auto written = WriteFileTimes(files, Bytes(f), {1600000000, 0}, {1600000000, 0});
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().code, EIO);
    // Read through the real file system, as the fake still refuses to look at this path.
    EXPECT_EQ(ReadFileTimes(RealFiles(), Bytes(f))->write.sec, 1400000000);
}

}  // namespace
