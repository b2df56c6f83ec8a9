/*
 * Checks how the command line for an external editor is put together and how the caller learns
 * whether the edited file changed. The table test calls Build alone. The fixture tests run
 * EditFile on a file in a temporary directory, mostly with a fake runner whose callback plays the
 * editor by writing or removing that file. What they look at is the returned flag: true stands for
 * a change that the caller has to take up.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "commands/EditFile.h"
#include "commands/RunningProgramList.h"
#include "platform/FakeProcessRunner.h"
#include "platform/ModalLoops.h"
#include "platform/NativePath.h"
#include "platform/PosixProcessRunner.h"
#include "support/QtPrinters.h"
#include "support/RawNames.h"
#include "support/RealFiles.h"
#include "support/TestScripts.h"

namespace {

// The directory gets its slash here because placeholders are pasted together as they stand: with
// "/d", "$P$C" becomes "/d/" plus "list cursor.txt".
MacroValues Values(const QString& dir) {
    MacroValues v;
    v.currentDir = dir + "/";
    v.cursorName = "list cursor.txt";
    v.cursorBase = "list cursor";
    return v;
}

struct BuildCase {
    const char* editor;
    bool macroAllowed;
    bool viewerOpen;
    QStringList args;  // with FILE for the file
    // Expected value of Build's out flag. In the rows where it is true the macro has named its own
    // file, so FILE is not appended.
    bool macroRun;
};

TEST(EditFileCommandTest, CommandLines) {
    // The blank and the comma would both show as a wrong argument list if the name were split like
    // typed text.
    const QString file = "/d/My Doc,1.txt";
    // With macros not allowed, words that are only a placeholder drop out and the file is
    // appended: "gedit $C $X +$H" leaves gedit, "+$H" and FILE. Text before a comma is a label and
    // is not part of the command.
    const BuildCase cases[] = {
        {"xdg-open", true, false, {"xdg-open", "FILE"}, false},
        {"  gedit --new-window ", false, false, {"gedit", "--new-window", "FILE"}, false},
        {"gedit $C", true, false, {"gedit", "list cursor.txt"}, true},
        {"Edit, gedit $P$C", true, false, {"gedit", "/d/list cursor.txt"}, true},
        {"gedit $C $X +$H", false, false, {"gedit", "+$H", "FILE"}, false},
        {"C:\\hidemaru.exe", true, true, {"C:\\hidemaru.exe", "/j7", "FILE"}, false},
        {"C:\\hidemaru.exe", true, false, {"C:\\hidemaru.exe", "FILE"}, false},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a true left by one macro row cannot satisfy the next.
        bool macroRun = false;
        EditorSettings s{c.editor, c.viewerOpen};
        // The 7 comes back as "/j7" only in the row that has viewerOpen set.
        const CommandText line =
            EditFileCommand::Build(s, Values("/d"), file, c.macroAllowed, 7, &macroRun);
        QStringList expected = c.args;
        expected.replaceInStrings("FILE", file);
        EXPECT_EQ(line.Arguments(), expected) << c.editor;
        EXPECT_EQ(macroRun, c.macroRun) << c.editor;
    }
}

class EditFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        bin = dir.filePath("bin");
        QDir().mkpath(bin);
        file = WriteFile(dir.path(), "a file.txt", "before");
        env.runner = &runner;
        env.searchPath = SearchPath({bin}, {});
        env.currentDir = dir.path();
        env.running = &running;
        env.loops = &loops;
        env.files = &RealFiles();
    }
    QTemporaryDir dir;
    QString bin, file;
    FakeProcessRunner runner;
    RunningProgramList running;
    ModalLoops loops;
    // Holds the addresses of the members above, so it is declared last and destroyed first.
    ExecEnvironment env;
};

TEST_F(EditFileTest, EmptyEditorDoesNothing) {
    // Blanks alone leave no program to start, so the answer is false before the runner is reached.
    EXPECT_FALSE(EditFile(env, {"  "}, Values(dir.path()), file, true, 1));
    EXPECT_TRUE(runner.calls.empty());
}

TEST_F(EditFileTest, UnchangedFileIsNoChange) {
    WriteScript(bin, "ed", "true");
    EXPECT_FALSE(EditFile(env, {"ed"}, Values(dir.path()), file, true, 1));
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].spec.arguments, QStringList({file}));
}

// The three steps build on each other: the file is rewritten, then removed, then created where the
// step before left nothing.
TEST_F(EditFileTest, SavedRemovedOrCreatedFileIsAChange) {
    WriteScript(bin, "ed", "true");
    runner.script = [&](const ProcessSpec& spec) {
        // The text grows from 6 to 13 bytes, so there is a difference in size even if both writes
        // fall into the same clock tick.
        WriteFile(dir.path(), "a file.txt", "after, longer");
        (void)spec;
        return FakeProcessRunner::Outcome{};
    };
    EXPECT_TRUE(EditFile(env, {"ed"}, Values(dir.path()), file, true, 1));
    runner.script = [&](const ProcessSpec&) {
        QFile::remove(file);
        return FakeProcessRunner::Outcome{};
    };
    EXPECT_TRUE(EditFile(env, {"ed"}, Values(dir.path()), file, false, 1));
    runner.script = [&](const ProcessSpec&) {
        WriteFile(dir.path(), "a file.txt", "new");
        return FakeProcessRunner::Outcome{};
    };
    EXPECT_TRUE(EditFile(env, {"ed"}, Values(dir.path()), file, false, 1));
}

// The editor gets the list's cursor file instead of the file passed in. Nothing is written here,
// and the result is still true.
TEST_F(EditFileTest, MacroEditorAlwaysCountsAsChange) {
    WriteScript(bin, "ed", "true");
    EXPECT_TRUE(EditFile(env, {"ed $C"}, Values(dir.path()), file, true, 1));
    EXPECT_EQ(runner.calls[0].spec.arguments, QStringList({"list cursor.txt"}));
}

TEST_F(EditFileTest, RealEditorThatWritesAndOneThatDoesNot) {
    PosixProcessRunner real;
    env.runner = &real;
    // "$1" is quoted because the name "a file.txt" has a blank. The append is seen only if
    // EditFile waits for the script to end.
    WriteScript(bin, "appender", "printf 'more' >> \"$1\"");
    WriteScript(bin, "reader", "cat \"$1\" > /dev/null");
    EXPECT_TRUE(EditFile(env, {"appender"}, Values(dir.path()), file, true, 1));
    EXPECT_EQ(ReadAll(file), QByteArray("beforemore"));
    // The state to compare with is taken anew on each call: the earlier append no longer counts,
    // and reading alone is no change.
    EXPECT_FALSE(EditFile(env, {"reader"}, Values(dir.path()), file, true, 1));
}

TEST_F(EditFileTest, ANameThatIsNotUtf8IsLookedAtOnItsBytes) {
    WriteScript(bin, "ed", "true");
    const QByteArray raw = RawPath(dir.path(), "bad\xFF.txt");
    // QTemporaryDir cannot remove a name that is not UTF-8: the file goes by its bytes.
    struct Unlink {
        QByteArray path;
        // Runs when the test body is left, also after a failed assertion, and so before the
        // fixture removes its directory.
        ~Unlink() { ::unlink(path.constData()); }
    } cleanup{raw};
    WriteRawFile(raw, "before");
    const QString path = DecodePath(raw);
    // False alone would also result if the file were not found before and after. The second call,
    // which expects true, shows that the decoded path leads back to the same bytes.
    EXPECT_FALSE(EditFile(env, {"ed"}, Values(dir.path()), path, true, 1));
    runner.script = [&](const ProcessSpec&) {
        WriteRawFile(raw, "after, longer");
        return FakeProcessRunner::Outcome{};
    };
    EXPECT_TRUE(EditFile(env, {"ed"}, Values(dir.path()), path, true, 1));
}

}  // namespace
