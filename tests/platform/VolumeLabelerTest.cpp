/*
 * Checks how a volume gets its label through an outside tool. CommandFor is tested alone with a
 * table of file systems and the program and arguments expected for them. SetLabel is tested with a
 * lambda in place of the process runner, which counts its calls or returns a prepared result, so
 * those tests touch no device. The last test uses the default runner.
 */
#include <gtest/gtest.h>

#include "platform/VolumeLabeler.h"
#include "support/QtPrinters.h"

namespace {

struct CommandCase {
    const char* fs;
    const char* label;
    const char* program;
    QStringList args;
};

class LabelCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(LabelCommandTest, PicksTheFileSystemsTool) {
    const CommandCase& c = GetParam();
    auto command = VolumeLabeler::CommandFor(c.fs, "/dev/sdz1", "/media/x", c.label);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->program, c.program);
    EXPECT_EQ(command->arguments, c.args);
}

// An empty label asks for the name to be removed, which for vfat means -r in place of a name.
// btrfs and xfs_io work on the mounted file system, so they get /media/x and not the device.
INSTANTIATE_TEST_SUITE_P(
    Tools, LabelCommandTest,
    ::testing::Values(CommandCase{"ext4", "DATA", "e2label", {"/dev/sdz1", "DATA"}},
                      CommandCase{"vfat", "USB", "fatlabel", {"/dev/sdz1", "USB"}},
                      CommandCase{"vfat", "", "fatlabel", {"-r", "/dev/sdz1"}},
                      CommandCase{"exfat", "X", "exfatlabel", {"/dev/sdz1", "X"}},
                      CommandCase{"ntfs3", "Win", "ntfslabel", {"/dev/sdz1", "Win"}},
                      CommandCase{"btrfs", "B", "btrfs", {"filesystem", "label", "/media/x", "B"}},
                      CommandCase{"xfs", "", "xfs_io", {"-c", "label -c", "/media/x"}}));

TEST(VolumeLabelerTest, FileSystemWithoutToolSaysWhy) {
    int runs = 0;
    VolumeLabeler labeler([&](const QString&, const QStringList&) -> Result<VolumeLabeler::Run> {
        ++runs;
        return VolumeLabeler::Run{};
    });
    auto r = labeler.SetLabel("tmpfs", "tmpfs", "/tmp/x", "A");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error().message.contains("tmpfs"));
    // A file system with no tool must be refused before the runner is called.
    EXPECT_EQ(runs, 0);
}

TEST(VolumeLabelerTest, ToolFailureCarriesItsMessage) {
    VolumeLabeler labeler([](const QString&, const QStringList&) -> Result<VolumeLabeler::Run> {
        // The Result is a success because the tool did run; the 1 inside Run is what must make
        // SetLabel fail.
        return VolumeLabeler::Run{1, "e2label: Permission denied while trying to open /dev/sdz1"};
    });
    auto r = labeler.SetLabel("ext4", "/dev/sdz1", "/media/x", "A");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().message.contains("Permission denied"));
}

TEST(VolumeLabelerTest, TooLongNameIsRefusedBeforeTheTool) {
    int runs = 0;
    VolumeLabeler labeler([&](const QString&, const QStringList&) -> Result<VolumeLabeler::Run> {
        ++runs;
        return VolumeLabeler::Run{};
    });
    // The vfat name has 12 characters where 11 fit. For ext4 the limit is 16 bytes, so 17 are
    // refused and 16 pass; that last call is the one run counted below.
    EXPECT_FALSE(labeler.SetLabel("vfat", "/dev/sdz1", "/m", "TWELVECHARSX").ok());
    EXPECT_FALSE(labeler.SetLabel("ext4", "/dev/sdz1", "/m", "seventeen-bytes-x").ok());
    EXPECT_TRUE(labeler.SetLabel("ext4", "/dev/sdz1", "/m", "sixteen-bytes-xx").ok());
    EXPECT_EQ(runs, 1);
}

TEST(VolumeLabelerTest, MissingToolIsReported) {
    VolumeLabeler labeler;  // the real runner
    // The device does not exist, so the call fails whether or not exfatlabel is installed on the
    // test machine.
    auto r = labeler.SetLabel("exfat", "/dev/nonexistent-tarvik", "/m", "A");
    EXPECT_FALSE(r.ok());
}

}  // namespace
