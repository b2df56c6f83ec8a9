/*
 * Checks how a name turns into a full path: PATH directories are searched first, then the program
 * directory, then the current directory. The fixture makes these places under a fresh temporary
 * root, and the tests drop small files into them and compare the path returned. An empty QString
 * means nothing was found. FindProgram accepts executables alone, while FindFile also takes plain
 * files and directories from the current directory.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/SearchPath.h"
#include "support/QtPrinters.h"
#include "support/TestScripts.h"

namespace {

class SearchPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath("bin1");
        QDir(root.path()).mkpath("bin2");
        QDir(root.path()).mkpath("prog");
        QDir(root.path()).mkpath("cur");
        bin1 = root.filePath("bin1");
        bin2 = root.filePath("bin2");
        prog = root.filePath("prog");
        cur = root.filePath("cur");
    }
    // The members are filled in SetUp, so the object is built on demand from them. No expected
    // result comes from the relative entry.
    SearchPath Path() const { return SearchPath({bin1, bin2, "relative/dir"}, prog); }

    QTemporaryDir root;
    QString bin1, bin2, prog, cur;
};

TEST_F(SearchPathTest, PathComesFirstThenProgramDirThenCurrentDir) {
    WriteScript(bin2, "tool", "true");
    WriteScript(prog, "tool", "true");
    WriteScript(cur, "tool", "true");
    WriteScript(prog, "Rubbex", "true");
    WriteScript(cur, "local", "true");
    EXPECT_EQ(Path().FindProgram("tool", cur), bin2 + "/tool");
    EXPECT_EQ(Path().FindProgram("Rubbex", cur), prog + "/Rubbex");
    EXPECT_EQ(Path().FindProgram("local", cur), cur + "/local");
    EXPECT_EQ(Path().FindProgram("missing", cur), QString());
}

TEST_F(SearchPathTest, NonExecutablesAreNotProgramsButAreFiles) {
    WriteFile(bin1, "plain", "x");
    WriteFile(cur, "readme.txt", "x");
    EXPECT_EQ(Path().FindProgram("plain", cur), QString());
    EXPECT_EQ(Path().FindProgram("readme.txt", cur), QString());
    EXPECT_EQ(Path().FindFile("readme.txt", cur), cur + "/readme.txt");
    // A file on PATH still has to be a program.
    EXPECT_EQ(Path().FindFile("plain", cur), QString());
}

TEST_F(SearchPathTest, NamesWithSlashAreRelativeToTheCurrentDir) {
    QDir(cur).mkpath("sub dir");
    WriteScript(cur + "/sub dir", "run", "true");
    EXPECT_EQ(Path().FindProgram("sub dir/run", cur), cur + "/sub dir/run");
    // An absolute name does not depend on the current directory, here "/".
    EXPECT_EQ(Path().FindProgram(cur + "/sub dir/run", "/"), cur + "/sub dir/run");
    EXPECT_EQ(Path().FindFile("sub dir", cur), cur + "/sub dir");
    // Directories normally carry the execute bit too, so that bit alone must not make one a
    // program.
    EXPECT_EQ(Path().FindProgram("sub dir", cur), QString());
    EXPECT_EQ(Path().FindFile("./sub dir", cur), cur + "/sub dir");
}

TEST_F(SearchPathTest, WindowsSuffixIsDroppedWhenNotFound) {
    WriteScript(prog, "Snibbet", "true");
    EXPECT_EQ(Path().FindProgram("Snibbet.exe", cur), prog + "/Snibbet");
    // The suffix matches in either case; .bat gets no second try.
    EXPECT_EQ(Path().FindProgram("Snibbet.EXE", cur), prog + "/Snibbet");
    EXPECT_EQ(Path().FindProgram("Snibbet.bat", cur), QString());
}

TEST_F(SearchPathTest, FromEnvironmentReadsPath) {
    const QByteArray saved = qgetenv("PATH");
    qputenv("PATH", (bin1 + ":" + bin2).toUtf8());
    const SearchPath p = SearchPath::FromEnvironment(prog);
    // PATH is restored before the checks, which also shows that the object keeps what it read
    // earlier.
    qputenv("PATH", saved);
    EXPECT_EQ(p.PathDirs(), QStringList({bin1, bin2}));
    EXPECT_EQ(p.ProgramDir(), prog);
}

}  // namespace
