// A quoted switch is a switch, as on the command lines these libraries imitate: a password with a
// blank, "-pse cret", must never become the name of an unencrypted archive in the working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ArchiverTestSupport.h"
#include "archivers/core/CommandLine.h"

namespace {

using archtest::WriteFile;

// Runs with the working folder in a temporary one, so a stray relative write is seen there.
class InWorkFolder {
  public:
    // previous_ is filled before the body changes the folder; the other way round, the destructor
    // would return to the temporary one. The working folder belongs to the whole process, so tests
    // using this cannot run in parallel threads.
    explicit InWorkFolder(const std::string& dir) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InWorkFolder() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

TEST(QuotedSwitches, AreSwitchesUnlessTheSwitchesHaveEnded) {
    const arc::CommandSyntax syntax;
    const auto parsed = arc::ParseCommandLine("a \"-pse cret\" -t7z a.7z -- \"-x y.txt\"", syntax);
    ASSERT_TRUE(parsed.ok());
    // The "--" appears in neither list: it just ends the switches, which is why the quoted "-x
    // y.txt" after it becomes an operand.
    EXPECT_EQ(parsed.value().switches, (std::vector<std::string>{"-pse cret", "-t7z"}));
    EXPECT_EQ(parsed.value().operands, (std::vector<std::string>{"a.7z", "-x y.txt"}));
    // The value is what follows the switch name, blank included, without the quotes.
    EXPECT_EQ(parsed.value().SwitchValue("-p"), "se cret");
}

TEST(QuotedSwitches, APasswordWithABlankEncryptsAndWritesNothingInTheWorkingFolder) {
    if (!archtest::HavePeer("7zz")) GTEST_SKIP() << "7zz not installed";
    archtest::TempDir dir;
    WriteFile(dir / "src/a.txt", "alpha\n");
    std::filesystem::create_directories(dir / "cwd");
    // Declared after dir, so it is destroyed first and the process has left the folder before dir
    // is destroyed.
    InWorkFolder cwd(dir / "cwd");
    archtest::Library seven("lib7-zip32.so", "SevenZip");
    std::string output;
    const std::string archive = dir / "e.7z";
    ASSERT_EQ(seven.Command("a -r -t7z \"-pse cret\" -- " + archive + " " + (dir / "src") + "\\ *",
                            &output),
              0)
        << output;
    // Had the quoted switch been split or taken for an operand, an archive with part of the
    // password as its name would be lying here.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "cwd"));
    // The wrong password failing shows that the archive is encrypted. The next check shows that
    // the password is the whole "se cret" and was not cut at the blank.
    EXPECT_NE(archtest::RunPeer("7zz", {"t", "-pwrong", archive}).exitCode, 0);
    EXPECT_EQ(archtest::RunPeer("7zz", {"t", "-pse cret", archive}).exitCode, 0);
}

TEST(QuotedSwitches, ANamedSourceThatDoesNotExistIsAnError) {
    archtest::TempDir dir;
    WriteFile(dir / "src/a.txt", "alpha\n");
    // The first five cases name a missing file in a folder that exists; the last two use a
    // wildcard in a folder that does not.
    const struct {
        const char* file;
        const char* prefix;
        std::string line;
    } cases[] = {
        {"lib7-zip32.so", "SevenZip", "a -t7z -- " + (dir / "x.7z") + " " + (dir / "src") + "\\ nothing.txt"},
        {"lib7-zip32.so", "SevenZip", "a -tzip -- " + (dir / "x.zip") + " " + (dir / "src") + "\\ nothing.txt"},
        {"libunlha32.so", "Unlha", "a " + (dir / "x.lzh") + " " + (dir / "src") + "\\ nothing.txt"},
        {"libzip32j.so", "Zip", (dir / "y.zip") + " " + (dir / "src") + "\\ nothing.txt"},
        {"libtar32.so", "Tar", "-c -f " + (dir / "x.tar") + " " + (dir / "src") + "\\ nothing.txt"},
        {"lib7-zip32.so", "SevenZip", "a -t7z -- " + (dir / "x.7z") + " " + (dir / "nodir") + "\\ *"},
        {"libunlha32.so", "Unlha", "a " + (dir / "x.lzh") + " " + (dir / "nodir") + "\\ *"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        archtest::Library library(c.file, c.prefix);
        std::string output;
        EXPECT_NE(library.Command(c.line, &output), 0) << output;
    }
    // An error code alone is not enough: a failed command must not leave an empty or partial
    // archive behind, so the folder has to hold exactly what it held at the start.
    EXPECT_EQ(archtest::Contents(dir.path()), (std::vector<std::string>{"src", "src/a.txt"}));
}

}  // namespace
