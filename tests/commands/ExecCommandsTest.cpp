/*
 * Drives the commands that open, run, edit, view and compress files against one scripted host. A
 * test first sets the cursor, links, settings and prepared answers, then calls a command and
 * compares what the host recorded: the log of calls on the list and the input line, the message
 * boxes shown, and the processes given to the fake runner. These records pile up over a test, so
 * tests with several commands clear them or count on from the earlier ones. Started() joins
 * arguments with " | ", which makes the boundaries between them visible.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>

#include "boxes/ExtLinkTable.h"
#include "commands/ExecCommands.h"
#include "commands/RunningProgramList.h"
#include "config/MessageTable.h"
#include "config/Settings.h"
#include "platform/FakeFailingFileSystem.h"
#include "platform/FakeProcessRunner.h"
#include "screen/FileTable.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"
#include "support/RecordingDialogs.h"
#include "support/ScriptedExecHost.h"
#include "support/TestScripts.h"

namespace {

class ExecCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // Made here and not as a plain member because it needs the path of root, which must have
        // proved valid first.
        host = std::make_unique<ScriptedHost>(root.path());
    }
    // The commands on every role of the one scripted host.
    ExecCommands Commands() { return ExecCommands(*host, *host, *host, *host, *host); }
    // Declared before the host, so the directory outlives the object working in it.
    QTemporaryDir root;
    std::unique_ptr<ScriptedHost> host;
};

TEST_F(ExecCommandsTest, EnterOnDirectoriesAndOnNothing) {
    ExecCommands c = Commands();
    c.Open();  // empty list
    host->Cursor("sub", true);
    c.Open();
    // ".." is taken as a step to the parent and not as a directory to enter: the log has "parent"
    // and no path ending in "/..".
    host->Cursor("..", true);
    c.Open();
    EXPECT_EQ(host->log, QStringList({"enter " + host->cur + "/sub", "parent"}));
    EXPECT_TRUE(host->runner.calls.empty());
}

TEST_F(ExecCommandsTest, EnterOnLinkedExtensionStartsTheProgramWithTheFileAsOneArgument) {
    host->links.Set(2, {"txt", "Text , tool --edit $C"});
    // The name holds a blank, a semicolon, a tilde and a command substitution. All of it has to
    // arrive as plain text in a single argument after --edit.
    const QString hostile = "a b; rm -rf ~ $(x).txt";
    WriteFile(host->cur, hostile, "x");
    host->Cursor(hostile);
    Commands().Open();
    EXPECT_EQ(host->Started(), QStringList({"tool --edit | " + hostile}));
    // A linked program leads neither to the viewer nor to a new reading of the list.
    EXPECT_TRUE(host->log.isEmpty());
    EXPECT_TRUE(QFile::exists(host->MacroFilePath())) << "the macro file is written on each start";
}

TEST_F(ExecCommandsTest, SeveralLinksAskWhichProgram) {
    host->links.Set(2, {"TXT", "One, tool 1 $C"});
    // Keys match without regard to case and ? stands for one character, so "txt" fits both
    // entries. The pattern is offered here because the plain key TXT matches as well.
    host->links.Set(3, {"T?T", "Two, tool 2 $C"});
    WriteFile(host->cur, "a.txt", "x");
    host->Cursor("a.txt");
    Commands().Open();
    EXPECT_EQ(host->log, QStringList({"choose One, tool 1 $C | Two, tool 2 $C"}));
    EXPECT_TRUE(host->runner.calls.empty()) << "nothing chosen";
    // The choice is the whole text of the link, label included, and only that program is started.
    host->choice = "Two, tool 2 $C";
    Commands().Open();
    EXPECT_EQ(host->Started(), QStringList({"tool 2 | a.txt"}));
}

TEST_F(ExecCommandsTest, WildcardOnlyKeysDoNotCountAsALink) {
    host->links.Set(3, {"T?T", "Two, tool 2 $C"});
    WriteFile(host->cur, "a.txt", "x");
    host->Cursor("a.txt");
    Commands().Open();
    // T?T would fit "txt", but with no plain key beside it the file goes to the desktop's opener
    // like an unlinked one.
    EXPECT_EQ(host->Started(), QStringList({"xdg-open " + host->cur + "/a.txt"}));
}

TEST_F(ExecCommandsTest, LinkedProgramThatCannotStartIsReported) {
    host->links.Set(2, {"txt", "Text , nosuchtool $C"});
    WriteFile(host->cur, "a b.txt", "x");
    host->Cursor("a b.txt");
    Commands().Open();
    ASSERT_EQ(host->dialogs.shown.size(), 1u);
    EXPECT_EQ(host->dialogs.shown[0].caption, QString("Tarvik Filer"));
    // The message shows the command with the placeholder already replaced. The name is quoted
    // there because of its blank.
    EXPECT_EQ(host->dialogs.shown[0].text,
              QString("nosuchtool \"a b.txt\"\nは実行できませんでした。"));
}

TEST_F(ExecCommandsTest, DocumentWithoutApplicationFallsBackToTheViewer) {
    host->runner.script = [](const ProcessSpec&) {
        FakeProcessRunner::Outcome o;
        o.exitCode = 3;  // what xdg-open says when nothing opens the file
        return o;
    };
    WriteFile(host->cur, "notes.txt", "x");
    host->Cursor("notes.txt");
    Commands().Open();
    // The log entry gives path, window title and view number. The 1 is what ViewFor returns for
    // extensions without a view of their own.
    EXPECT_EQ(host->log,
              QStringList({"view " + host->cur + "/notes.txt ファイル表示  [notes.txt] 1"}));
}

TEST_F(ExecCommandsTest, DocumentWithApplicationIsWaitedForAndNotViewed) {
    WriteFile(host->cur, "pic.png", "x");
    host->Cursor("pic.png");
    Commands().Open();
    EXPECT_EQ(host->Started(), QStringList({"xdg-open " + host->cur + "/pic.png"}));
    // The runner's default outcome is not the exit code 3 of the test above, so the viewer is left
    // alone.
    EXPECT_TRUE(host->log.isEmpty());
}

TEST_F(ExecCommandsTest, ConsoleProgramIsAskedAboutAndRunInATerminal) {
    WriteScript(host->cur, "job.sh", "echo hi");
    host->Cursor("job.sh");
    host->settingsValue.Title = "My Filer";
    // Has to be in place before Open, which shows the box and takes the answer within the call.
    host->dialogs.answers = {MsgAnswer::No};
    Commands().Open();
    ASSERT_EQ(host->dialogs.shown.size(), 1u);
    const MsgRequest& q = host->dialogs.shown[0];
    EXPECT_EQ(q.text, QString("このアプリは、コンソールアプリケーションです。\n実行しますか？"));
    EXPECT_EQ(q.caption, QString("My Filer"));
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.defaultButton, 1);
    EXPECT_TRUE(host->runner.calls.empty());
    EXPECT_TRUE(host->log.isEmpty()) << "not read again";

    host->dialogs.answers = {MsgAnswer::Yes};
    Commands().Open();
    ASSERT_EQ(host->runner.calls.size(), 1u);
    // Only the file name is compared, since the runner may be given the program with its
    // directory.
    EXPECT_EQ(QFileInfo(host->runner.calls[0].spec.program).fileName(),
              QString("x-terminal-emulator"));
    // Arguments 0 to 3 are -e, /bin/sh, -c and the hold script, so the program is number 4 and the
    // closing message number 5. Both travel as arguments of their own and are not pasted into the
    // script text.
    EXPECT_EQ(host->runner.calls[0].spec.arguments.at(4), host->cur + "/job.sh");
    EXPECT_EQ(host->runner.calls[0].spec.arguments.at(5), QString("何かキーを押してください..."));
}

TEST_F(ExecCommandsTest, EnglishConsoleQuestion) {
    WriteScript(host->cur, "job.sh", "echo hi");
    host->Cursor("job.sh");
    host->settingsValue.Japanese = false;
    // The message table carries a language option of its own, so it is switched along with the
    // setting.
    host->messages.SetOptions({false});
    host->dialogs.answers = {MsgAnswer::No};
    // ShellOpen puts the same question as Open before it runs a console program.
    Commands().ShellOpen();
    EXPECT_EQ(host->dialogs.shown.at(0).text,
              QString("This file is a console application.\nDoes it perform?"));
    EXPECT_TRUE(host->log.isEmpty());
}

TEST_F(ExecCommandsTest, ArchiveOpensInTheArchiveView) {
    WriteFile(host->cur, "a.lzh", "x");
    host->Cursor("a.lzh");
    Commands().Open();
    // The list is read again after the archive view, with the cursor kept.
    EXPECT_EQ(host->log, QStringList({"archive " + host->cur + "/a.lzh", "reread keep"}));
    host->log.clear();
    // Without this option the archive is an ordinary document and goes to the desktop's opener.
    host->settingsValue.UseNubar = false;
    Commands().Open();
    EXPECT_EQ(host->Started(), QStringList({"xdg-open " + host->cur + "/a.lzh"}));
}

TEST_F(ExecCommandsTest, EditVariantEditsAndNoticesTheChange) {
    WriteScript(host->bin, "ed", "true");
    host->settingsValue.Editor = "ed";
    // This link fits a.txt and would start tool on a plain Open, so its absence from the started
    // programs shows that the edit command passes the links by.
    host->links.Set(2, {"txt", "never, tool $C"});
    const QString file = WriteFile(host->cur, "a.txt", "x");
    host->Cursor("a.txt");
    Commands().EditVariant();
    EXPECT_EQ(host->Started(), QStringList({"ed " + file})) << "links are not consulted";
    // The command head is set to 1001 for the time of the edit and back to 0 afterwards. An
    // unchanged file causes no new reading.
    EXPECT_EQ(host->log, QStringList({"head 1001", "head 0"}));
    host->runner.script = [&](const ProcessSpec&) {
        // From 1 byte to 7, so this time the editor's work counts as a change and the log gains
        // its reread.
        WriteFile(host->cur, "a.txt", "changed");
        return FakeProcessRunner::Outcome{};
    };
    host->log.clear();
    Commands().EditVariant();
    EXPECT_EQ(host->log, QStringList({"head 1001", "head 0", "reread keep"}));
}

TEST_F(ExecCommandsTest, CtrlEnterOpensFoldersWithoutWaitAndRereads) {
    host->Cursor("sub dir", true);
    QDir(host->cur).mkpath("sub dir");
    host->runner.script = [](const ProcessSpec&) {
        FakeProcessRunner::Outcome o;
        // The process stays running. The reread in the log therefore shows that the command did
        // not wait for its end.
        o.endsAtOnce = false;
        return o;
    };
    Commands().ShellOpen();
    EXPECT_EQ(host->Started(), QStringList({"xdg-open " + host->cur + "/sub dir"}));
    EXPECT_EQ(host->log, QStringList({"reread keep"}));
}

TEST_F(ExecCommandsTest, RunTakesTheCursorNameAndAddsToHistory) {
    host->Cursor("sub", true);
    host->answers = {"tool \"a b\" c"};
    Commands().Run();
    // The default for a directory is its name with a slash, "sub/". The head is put back before
    // the history entry is made, and the list is read again last.
    EXPECT_EQ(host->log,
              QStringList({"head 1002",
                           "input 3 [プログラムの実行] [実行するコマンドを指定して下さい.] [sub/]",
                           "head 0", "history tool \"a b\" c", "reread keep"}));
    // The typed quotes group words and are then dropped: tool gets two arguments, "a b" and "c".
    EXPECT_EQ(host->Started(), QStringList({"tool a b | c"}));
    EXPECT_EQ(host->runner.calls[0].spec.workingDir, host->cur);
}

TEST_F(ExecCommandsTest, RunQuotesTheDefaultNameSoItReadsBackAsExactlyThatName) {
    struct Row {
        // The shown text is both the default expected in the input line and the answer typed back.
        // Blanks, commas and quotes in a name cause quoting, with inner quotes escaped by a
        // backslash; plain.sh stays bare.
        QString name, shown;
    } rows[] = {{"run me.sh", "\"run me.sh\""},
                {"a,b.sh", "\"a,b.sh\""},
                {"plain.sh", "plain.sh"},
                // A quote in a name must not end the name and let the rest become arguments.
                {"sh\" -c \"id", "\"sh\\\" -c \\\"id\""},
                {"q\"uote.sh", "\"q\\\"uote.sh\""}};
    // A program named like the name's first word must not be the one started.
    for (const char* decoy : {"run", "a", "sh", "q"}) {
        // Read without quotes, "run me.sh" would start the file run with the argument me.sh, and
        // that file does exist here.
        QFile f(QDir(host->cur).filePath(decoy));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        QFile f(QDir(host->cur).filePath(row.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        // All rows share one host, and the checks below count on positions in the log and on
        // exactly one process.
        host->log.clear();
        host->runner.calls.clear();
        host->Cursor(row.name);
        host->answers = {row.shown};  // the default taken as it is
        Commands().Run();
        ASSERT_GE(host->log.size(), 2);
        // Entry 0 sets the command head and entry 1 is the input line, whose last bracket holds
        // the default.
        EXPECT_TRUE(host->log[1].endsWith("[" + row.shown + "]")) << host->log[1].toStdString();
        ASSERT_EQ(host->runner.calls.size(), 1u);
        const auto& spec = host->runner.calls[0].spec;
        const QString started = QFileInfo(spec.program).fileName();
        // The whole name is what runs (or is opened), never the decoy with the rest as argument.
        EXPECT_TRUE(started == row.name || spec.arguments.join(' ').contains(row.name))
            << started.toStdString() << " " << spec.arguments.join(' ').toStdString();
    }
}

TEST_F(ExecCommandsTest, RunCancelledDoesNothingMore) {
    host->Cursor("a.txt");
    // No answer is prepared, which the host treats as a cancelled input.
    Commands().Run();
    // The three entries are the head being set, the input and the head being reset. There is
    // neither a history entry nor a reread.
    EXPECT_EQ(host->log.size(), 3);
    EXPECT_TRUE(host->runner.calls.empty());
}

TEST_F(ExecCommandsTest, ExecuteStartsEmptyWithoutCommandHead) {
    host->Cursor("a.txt");
    host->answers = {"tool x"};
    Commands().Execute();
    // Unlike Run, the line starts empty although the cursor is on a file, and no head entries
    // appear. History and reread follow in the same order.
    EXPECT_EQ(host->log,
              QStringList({"input 3 [コマンドの実行] [実行するコマンドを指定して下さい.] []",
                           "history tool x", "reread keep"}));
}

TEST_F(ExecCommandsTest, CommandPromptStartsTheTerminalInTheListDirectory) {
    host->settingsValue.DosPrompt = "x-terminal-emulator";
    Commands().CommandPrompt();
    ASSERT_EQ(host->runner.calls.size(), 1u);
    EXPECT_EQ(host->runner.calls[0].spec.workingDir, host->cur);
    // An empty setting starts nothing, so the count below stays at the one process from before.
    host->settingsValue.DosPrompt = "";
    Commands().CommandPrompt();
    EXPECT_EQ(host->runner.calls.size(), 1u);
}

TEST_F(ExecCommandsTest, EditCommandRereadsOnlyWhenTheFileChanged) {
    WriteScript(host->bin, "ed", "true");
    host->settingsValue.Editor = "ed $C";  // placeholders are dropped: no macros here
    WriteFile(host->cur, "a.txt", "x");
    host->Cursor("a.txt");
    // The blanks around the typed name are trimmed, and the bare name is completed with the list's
    // directory to form the editor's argument.
    host->answers = {"  a.txt  "};
    Commands().Edit();
    EXPECT_EQ(host->Started(), QStringList({"ed " + host->cur + "/a.txt"}));
    // The last entry is the reset of the head, so nothing was read again after an edit without
    // change.
    EXPECT_EQ(host->log.last(), QString("head 0"));
    host->runner.script = [&](const ProcessSpec&) {
        WriteFile(host->cur, "a.txt", "saved");
        return FakeProcessRunner::Outcome{};
    };
    // Set anew for the second command, because each prepared answer serves one input.
    host->answers = {"a.txt"};
    Commands().Edit();
    EXPECT_EQ(host->log.last(), QString("reread keep"));
    EXPECT_TRUE(
        host->log.contains("input 2 [ファイルの編集] [編集するファイルを指定して下さい.] [a.txt]"));
}

TEST_F(ExecCommandsTest, ViewUsesTheExternalViewerOnlyWhenChosen) {
    WriteFile(host->cur, "a b.gif", "x");
    host->Cursor("a b.gif");
    Commands().View();
    EXPECT_EQ(host->log, QStringList({"view " + host->cur + "/a b.gif ファイル表示  [a b.gif] 3"}));
    host->settingsValue.UseViewer = false;
    // The setting has no placeholder. The full path is appended after -v as one argument, blank
    // included.
    host->settingsValue.Viewer = "tool -v";
    Commands().View();
    EXPECT_EQ(host->Started(), QStringList({"tool -v | " + host->cur + "/a b.gif"}));
    host->Cursor("dir", true);
    Commands().View();
    // The count is still 1 because a directory is not handed to the viewer.
    EXPECT_EQ(host->runner.calls.size(), 1u);
}

TEST_F(ExecCommandsTest, ViewsByExtension) {
    EXPECT_EQ(ExecCommands::ViewFor("png"), 5);
    // Case does not matter, but the extension must match as a whole: "Jpg" gives 3 while "jpeg"
    // falls to the default 1, as does an empty extension.
    EXPECT_EQ(ExecCommands::ViewFor("Jpg"), 3);
    EXPECT_EQ(ExecCommands::ViewFor("emf"), 3);
    EXPECT_EQ(ExecCommands::ViewFor("jpeg"), 1);
    EXPECT_EQ(ExecCommands::ViewFor(""), 1);
}

TEST_F(ExecCommandsTest, CompressNeedsUpxOnThePath) {
    WriteFile(host->cur, "a.dll", "MZ");
    host->Cursor("a.dll");
    // No upx script is written in this test, so the command ends before it asks for anything.
    Commands().CompressExecutable(false);
    EXPECT_TRUE(host->log.isEmpty());
}

TEST_F(ExecCommandsTest, CompressOffersTheCommandAndShowsTheOutput) {
    WriteScript(host->bin, "upx", "true");
    WriteFile(host->cur, "my \"prog\".exe", "MZ");
    host->Cursor("my \"prog\".exe");
    host->runner.script = [](const ProcessSpec&) {
        FakeProcessRunner::Outcome o;
        o.output = "Packed 1 file.\n";
        return o;
    };
    const QString path = host->cur + "/my \"prog\".exe";
    // A null string stands for Esc, as distinct from an empty line that was confirmed.
    host->answers = {QString()};
    // True asks for unpacking, which puts -d into the offered command. The quotes in the file name
    // come out as \" inside the quoted path.
    Commands().CompressExecutable(true);
    ASSERT_EQ(host->log.size(), 2);
    EXPECT_EQ(
        host->log[0],
        "input 2 [COM/EXE/DLLﾌｧｲﾙの圧縮] [パラメータを指定してください.] [upx -d -v --no-color \"" +
            host->cur + "/my \\\"prog\\\".exe\"]");
    EXPECT_EQ(host->log[1], QString("reread keep")) << "also after Esc";
    host->log.clear();
    // Quoted by the same helper that commands use, so the line splits back into -9 and exactly
    // this path.
    host->answers = {"upx -9 " + CommandText::QuoteArgument(path)};
    Commands().CompressExecutable(false);
    EXPECT_EQ(host->Started(), QStringList({"upx -9 | " + path}));
    EXPECT_TRUE(host->runner.calls[0].spec.captureOutput &&
                host->runner.calls[0].spec.captureErrors);
    // mid(1) skips the input entry. The status text is set and cleared again before the result is
    // shown, and the captured output is followed by a line break and the prompt to press a key.
    EXPECT_EQ(
        host->log.mid(1),
        QStringList({"status COM/EXE/DLLﾌｧｲﾙの圧縮...", "status ",
                     "result Packed 1 file.\n\r\n何かキーを押してください...", "reread keep"}));
}

TEST_F(ExecCommandsTest, OtherFilesAreNotCompressed) {
    WriteScript(host->bin, "upx", "true");
    WriteFile(host->cur, "a.msi", "x");
    // upx is present this time, so it is the kind of file that stops the command before any input.
    host->Cursor("a.msi");
    Commands().CompressExecutable(false);
    EXPECT_TRUE(host->log.isEmpty());
    // With no extension the content decides, which is why the file has to be readable. With "exe"
    // the extension is enough, and the next line passes with a path that does not exist.
    EXPECT_TRUE(ExecCommands::IsCompressible(RealFiles(), "/bin/true", ""));
    EXPECT_TRUE(ExecCommands::IsCompressible(RealFiles(), "/nonexistent", "exe"));
    // A program that cannot be read is not taken for one.
    FakeFailingFileSystem unreadable(RealFiles());
    unreadable.Fail(FakeFailingFileSystem::Reading, "/bin/true", EIO);
    EXPECT_FALSE(ExecCommands::IsCompressible(unreadable, "/bin/true", ""));
}

TEST_F(ExecCommandsTest, FunctionKeyMacros) {
    host->Cursor("a.txt");
    ExecCommands c = Commands();
    c.FunctionKeyMacro(false, 5);  // no S05
    EXPECT_TRUE(host->runner.calls.empty());
    c.FunctionKeyMacro(false, 1);  // the default S01: Snibbet $P
    EXPECT_EQ(host->Started(), QStringList({"Snibbet " + host->cur + "/"}));
    EXPECT_TRUE(host->log.isEmpty()) << "Shift macros do not read the list again";
    // The key is C for Ctrl or S for Shift plus a two-digit number, so C02 answers to
    // FunctionKeyMacro(true, 2). The host supplies 77 for $W.
    host->links.Set(5, {"C02", "Go, tool $W"});
    c.FunctionKeyMacro(true, 2);
    EXPECT_EQ(host->Started().last(), QString("tool 77"));
    // After a Ctrl macro the list is read again, with "first" where other commands log "keep".
    EXPECT_EQ(host->log, QStringList({"reread first"}));
}

TEST_F(ExecCommandsTest, FunctionKeyMacroFailures) {
    host->settingsValue.Title = "Own Title";
    host->links.Set(5, {"S03", "Bad, missing $W"});
    host->links.Set(6, {"C03", "Bad, missing $W"});
    ExecCommands c = Commands();
    // The Shift and Ctrl variants report differently: Shift uses the title from the settings and
    // follows the language setting, while Ctrl keeps the fixed caption and the Japanese text. Each
    // is run twice, once per language.
    c.FunctionKeyMacro(false, 3);
    c.FunctionKeyMacro(true, 3);
    ASSERT_EQ(host->dialogs.shown.size(), 2u);
    EXPECT_EQ(host->dialogs.shown[0].caption, QString("Own Title"));
    EXPECT_EQ(host->dialogs.shown[0].text, QString("missing 77\nは実行できませんでした。"));
    EXPECT_EQ(host->dialogs.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(host->dialogs.shown[1].caption, QString("Tarvik Filer"));
    // A Ctrl macro that could not start does not read the list again.
    EXPECT_TRUE(host->log.isEmpty());
    host->settingsValue.Japanese = false;
    c.FunctionKeyMacro(false, 3);
    c.FunctionKeyMacro(true, 3);
    EXPECT_EQ(host->dialogs.shown[2].text, QString("missing 77\nhas not been performed."));
    EXPECT_EQ(host->dialogs.shown[3].text, QString("missing 77\nは実行できませんでした。"));
}

TEST_F(ExecCommandsTest, BlankMacroStartsNothingAndReportsNothing) {
    // Label and command are both blank. That counts as nothing to do and not as a program that
    // failed to start, so no box appears.
    host->links.Set(5, {"S04", " , "});
    Commands().FunctionKeyMacro(false, 4);
    EXPECT_TRUE(host->runner.calls.empty());
    EXPECT_TRUE(host->dialogs.shown.empty());
}

}  // namespace
