// Starting programs from the running program: the keys of the file list through the real
// boxes, with a fake process runner (and a real one where it matters).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include "boxes/ListFiles.h"
#include "commands/cExecute.h"
#include "config/Version.h"
#include "frontend/qt/frmLogView.h"
#include "grid/Vk.h"
#include "platform/FakeProcessRunner.h"
#include "platform/ListFile.h"
#include "platform/ModalLoop.h"
#include "platform/NativePath.h"
#include "platform/PosixProcessRunner.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "startup/ExecState.h"
#include "startup/MainProgramHost.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"
#include "support/RawNames.h"
#include "support/TestScripts.h"

namespace {

// Ends with a line break, so tests can append keys such as "Editor=ed\r\n" to the same section.
const QString kSettled = QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                        "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n");

// The driver only queues steps such as Vk, Type and Then; they are played while Start runs the
// program. Checks on a state in between therefore belong in a Then step, and checks on the outcome
// come after Start.
class ExecEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bin.isValid());
        savedPath = qgetenv("PATH");
        // PATH holds nothing but this directory. A program without a script here, such as
        // "missing", cannot be found, and the scripts themselves get by with shell builtins.
        qputenv("PATH", bin.path().toUtf8());
        WriteScript(bin.path(), "xdg-open", "true");
        WriteScript(bin.path(), "x-terminal-emulator", "true");
        WriteScript(bin.path(), "tool", "true");
        WriteScript(bin.path(), "ed", "true");
    }
    // The environment belongs to the whole process, so a PATH left changed would reach the tests
    // that follow.
    void TearDown() override { qputenv("PATH", savedPath); }

    void CursorOn(HeadlessDriver& d, const QString& name) {
        // The name is copied into the step because the caller's string may be gone when it runs,
        // and the lookup waits until then because the list is not read yet. A failed ASSERT leaves
        // only this step; the queued ones after it still run.
        d.Then([&d, name] {
            const int index = d.Main().Table().FindEntry(name);
            ASSERT_GT(index, 0) << name.toStdString();
            d.Main().List().SetActiveFile(index);
        });
    }
    // Steps without action: a waited program of the fake runner ends after the step that
    // follows its start.
    static void Settle(HeadlessDriver& d, int steps = 1) {
        for (int i = 0; i < steps; ++i) d.Then([] {});
    }
    // Programs are shown without their directory, which is a new temporary one each time. "tool x
    // y | z" reads as two arguments, "x y" and "z".
    QStringList Started() const {
        QStringList out;
        for (const auto& c : runner.calls)
            out << QFileInfo(c.spec.program).fileName() + " " + c.spec.arguments.join(" | ");
        return out;
    }

    QTemporaryDir bin;
    QByteArray savedPath;
    FakeProcessRunner runner;
    // The runner the next driver uses: the fake unless a test takes a real one.
    ProcessRunner* runnerInUse = &runner;
    FixtureTree tree;
};

QString Quoted(const QString& path) { return u'"' + path + u'"'; }

TEST_F(ExecEndToEnd, EnterOnEachKindOfEntry) {
    tree.CreateFiles({"sub/", "doc one.txt"});
    WriteScript(tree.Path(), "job.sh", "echo hi");
    HeadlessDriver d;
    // Has to be set before Start, as the running program takes its runner from this context.
    d.Context().runner = runnerInUse;
    d.WriteSettings(kSettled);
    CursorOn(d, "doc one.txt");
    d.Vk(Vk::Return);
    Settle(d);
    d.Then([&] { EXPECT_EQ(Started(), QStringList({"xdg-open " + tree.PathOf("doc one.txt")})); });
    CursorOn(d, "job.sh");
    // Queued ahead of the key, because the box takes its answer while the key is being handled.
    d.Then([&] { d.Dialogs().Answer(MsgAnswer::No); });
    d.Vk(Vk::Return).Then([&] {
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        EXPECT_EQ(d.Dialogs().shown[0].text,
                  QString("このアプリは、コンソールアプリケーションです。\n実行しますか？"));
        // The one call is the document opened earlier, so answering No started nothing.
        EXPECT_EQ(runner.calls.size(), 1u);
    });
    CursorOn(d, "sub");
    // The cursor lands on ".." in the new directory, which is what makes the next Return go back
    // up.
    d.Vk(Vk::Return).Then([&] { EXPECT_EQ(d.Main().Table().GetCurDir(), tree.PathOf("sub")); });
    d.Vk(Vk::Return).Then([&] {  // on ".." back up, cursor on "sub"
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.Path());
        EXPECT_EQ(d.Main().Table().Entry(d.Main().List().ActiveFile()).fileName, QString("sub"));
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST_F(ExecEndToEnd, SwapEditKeyAndCtrlEnter) {
    tree.CreateFiles({"a.txt"});
    HeadlessDriver d;
    d.Context().runner = runnerInUse;
    // With the keys swapped, plain Return edits and Shift+Return opens. Ctrl+Return keeps its
    // meaning.
    d.WriteSettings(kSettled + "SwapEditKey=True\r\nEditor=ed\r\n");
    CursorOn(d, "a.txt");
    d.Vk(Vk::Return);  // edits
    // Lets the waited editor end before the next key, so the three commands follow one another and
    // do not nest.
    Settle(d);
    d.Vk(Vk::Return, Shift::ShiftKey);  // opens
    Settle(d);
    d.Vk(Vk::Return, Shift::Ctrl);  // opens through the desktop, waiting
    Settle(d);
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    EXPECT_EQ(Started(),
              QStringList({"ed " + tree.PathOf("a.txt"), "xdg-open " + tree.PathOf("a.txt"),
                           "xdg-open " + tree.PathOf("a.txt")}));
}

TEST_F(ExecEndToEnd, EditNoticesTheChangeAndReadsTheListAgain) {
    tree.CreateFiles({"a.txt"});
    HeadlessDriver d;
    d.Context().runner = runnerInUse;
    d.WriteSettings(kSettled + "Editor=ed\r\n");
    runner.script = [&](const ProcessSpec& spec) {
        // The editor saves its file and a backup beside it.
        WriteFile(tree.Path(), "a.txt", "changed");
        // This file exists only once the editor has run. Finding it in the table afterwards proves
        // that the directory was read again.
        WriteFile(tree.Path(), "a.txt~", "x");
        EXPECT_EQ(spec.arguments, QStringList({tree.PathOf("a.txt")}));
        return FakeProcessRunner::Outcome{};
    };
    CursorOn(d, "a.txt");
    d.Vk('E').Then([&] {
        // Mode 12 holds while an input line is open, here as well as after the key R in the next
        // test.
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);
        EXPECT_TRUE(d.Screen().Text().contains("a.txt"));
    });
    // Takes the default, which is the name under the cursor.
    d.Vk(Vk::Return);
    Settle(d);
    d.Then([&] { EXPECT_GT(d.Main().Table().FindEntry("a.txt~"), 0); });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    EXPECT_EQ(runner.calls.size(), 1u);
}

TEST_F(ExecEndToEnd, RunAndExecuteStartTypedCommandsInTheListDirectory) {
    tree.CreateFiles({"a b.txt"});
    HeadlessDriver d;
    d.Context().runner = runnerInUse;
    d.WriteSettings(kSettled);
    CursorOn(d, "a b.txt");
    d.Vk('R').Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);
        // The head is 2 while the line for Run is open and is checked to be 0 again at the end.
        EXPECT_EQ(d.Main().Frame().CommandHead(), 2);
    });
    // The line starts as "a b.txt" in quotes. Home puts tool in front of it, so the quoted name
    // becomes its single argument.
    d.Vk(Vk::Home).Type("tool ").Vk(Vk::Return);
    d.Vk('X').Type("tool \"x y\" z").Vk(Vk::Return);
    // Leaving the line with Esc starts nothing, so two calls remain for the three lines opened.
    d.Vk('X').Vk(Vk::Escape);
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(d.Main().Frame().CommandHead(), 0);
    EXPECT_EQ(Started(), QStringList({"tool a b.txt", "tool x y | z"}))
        << "the default name with a blank is quoted, so it stays one argument";
    EXPECT_EQ(runner.calls[0].spec.workingDir, tree.Path());
}

TEST_F(ExecEndToEnd, TypedLinesGoIntoTheCommandHistoryAndItsFileIsEditable) {
    tree.CreateFiles({"a.txt"});
    HeadlessDriver d;
    d.Context().runner = runnerInUse;
    d.WriteSettings(kSettled + "Editor=ed\r\n");
    // Lives outside the steps because one fills it and a later one reads it.
    QString historyFile;
    d.Then([&] { historyFile = ListFilePath(d.Places(), ".HIS"); });
    d.Vk('X').Type("tool one").Vk(Vk::Return);
    d.Vk('X').Type("tool two").Vk(Vk::Return);
    d.Then([&] {
        auto lines = ReadListFile(historyFile);
        ASSERT_TRUE(lines);
        // The newest line comes first. The next step relies on this: Up opens the box on "tool
        // two" and Down moves to "tool one".
        EXPECT_EQ(*lines, QStringList({"tool two", "tool one"}));
    });
    // Up in the command line opens the history; Enter there takes the line.
    d.Vk('X').Vk(Vk::Up).Vk(Vk::Down).Vk(Vk::Return).Vk(Vk::Return);
    // Up in a path line opens the path history; Shift+Enter edits its file.
    d.Vk('H').Vk(Vk::Up).Vk(Vk::Return, Shift::ShiftKey);
    Settle(d);
    // The editor was started from the history box, and the path line beneath it is still open and
    // has to be closed.
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    // Two typed commands, one taken from the history and the editor, which makes indexes 2 and 3
    // below the last two.
    ASSERT_EQ(runner.calls.size(), 4u);
    EXPECT_EQ(Started()[2], "tool one");
    EXPECT_EQ(Started()[3], "ed " + ListFilePath(d.Places(), ".PHS"));
}

TEST_F(ExecEndToEnd, FunctionKeyMacrosAndTheirFailures) {
    tree.CreateFiles({"x.txt"});
    HeadlessDriver d;
    d.Context().runner = runnerInUse;
    d.WriteSettings(kSettled + "Title=My Title\r\n");
    // The links belong to the running program, so they are replaced in a step and not before
    // Start.
    d.Then([&d] {
        d.Main().Exec().links.Set(4, {"S03", "Three, tool $P"});
        d.Main().Exec().links.Set(5, {"C04", "Four , missing $C"});
    });
    d.Vk(Vk::F3, Shift::ShiftKey);  // Shift+F3
    d.Vk(Vk::F5, Shift::ShiftKey);  // Shift+F5: no S05
    d.Vk(Vk::F4, Shift::Ctrl);      // Ctrl+F4 fails
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    // Only Shift+F3 gets a program going: S05 has no entry, and the program of C04 cannot be
    // found.
    EXPECT_EQ(Started(), QStringList({"tool " + tree.Path() + "/"}));
    ASSERT_EQ(d.Dialogs().shown.size(), 1u);
    // The failing macro is a Ctrl one, so its box has the fixed caption although the settings give
    // a title of their own.
    EXPECT_EQ(d.Dialogs().shown[0].caption, QString("Tarvik Filer"));
    EXPECT_TRUE(d.Dialogs().shown[0].text.startsWith("missing "));
}

TEST_F(ExecEndToEnd, ShiftShowsTheLabelsOfTheLiveTable) {
    HeadlessDriver d;
    d.Context().runner = runnerInUse;
    d.WriteSettings(kSettled);
    d.Then([&] {
        // Changed after the program is up and drawn right afterwards. The new label in the row
        // shows that the labels are taken from the table at each drawing.
        d.Main().Exec().links.Set(4, {"S03", "Third   , tool $P"});
        d.Main().Frame().StatusLine(QString(), ScreenFrame::ShiftLabels);
        const QString row = d.Row(d.Screen().Rows() - 1);
        EXPECT_TRUE(row.startsWith("Shift ﾊﾟｽ貼  ")) << row.toStdString();
        EXPECT_TRUE(row.contains("Third ")) << row.toStdString();
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST_F(ExecEndToEnd, F2OpensTheMacroBoxWithTheCursorName) {
    tree.CreateFiles({"sub/"});
    HeadlessDriver d;
    d.Context().runner = runnerInUse;
    d.WriteSettings(kSettled);
    CursorOn(d, "sub");
    d.Vk(Vk::F2).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 5);
        // The box shows a directory with a slash after its name, the same form that Run offers as
        // its default.
        EXPECT_TRUE(d.Screen().Text().contains("ｶﾚﾝﾄﾌｧｲﾙ:sub/"));
    });
    d.Vk(Vk::Escape).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 0); });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST_F(ExecEndToEnd, WaitsNestAndEndWhenTheProgramCloses) {
    tree.CreateFiles({"a.txt", "b.txt"});
    runner.script = [](const ProcessSpec&) {
        FakeProcessRunner::Outcome o;
        // Neither program ends by itself, so both waits are still open when the program is asked
        // to close.
        o.endsAtOnce = false;
        return o;
    };
    HeadlessDriver d;
    d.Context().runner = runnerInUse;
    d.WriteSettings(kSettled);
    CursorOn(d, "a.txt");
    d.Vk(Vk::Return);  // waits for the first program; keys go on
    CursorOn(d, "b.txt");
    d.Vk(Vk::Return, Shift::Ctrl);  // a second wait inside the first
    d.Then([&] {
        // Two waits are counted because the second Return was handled inside the first wait, which
        // lets keys through.
        EXPECT_EQ(d.Main().Exec().running.Count(), 2);
        d.Main().RequestClose();
    });
    // Start can return only after both nested waits have given up, so getting past this line is
    // already part of the check.
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    // The list of waited programs is empty while the runner still counts 2: closing ends the
    // waiting and not the programs.
    EXPECT_EQ(d.Main().Exec().running.Count(), 0);
    EXPECT_EQ(runner.RunningCount(), 2) << "the programs themselves go on";
    EXPECT_TRUE(QFile::exists(ExtLinkTable::FilePath(d.Context().settingDir, "Tarvik")))
        << "the extension links are written at close";
}

// The real runner, keeping what it started so the test can wait for it.
class KeepingRunner : public ProcessRunner {
  public:
    Result<std::shared_ptr<RunningProcess>> Start(const ProcessSpec& spec) override {
        auto started = real.Start(spec);
        // A failed start has no process to keep and is passed on as it is. The shared pointer
        // keeps the process usable after the program has let go of it.
        if (started) kept.push_back(*started);
        return started;
    }
    void WaitAll() {
        for (auto& p : kept) {
            // Each process gets a loop from this runner's own set, since the waiting happens after
            // the program has finished.
            ModalLoop loop(loops);
            WaitForProcess(*p, loop);
        }
    }
    PosixProcessRunner real;
    ModalLoops loops;
    std::vector<std::shared_ptr<RunningProcess>> kept;
};

TEST_F(ExecEndToEnd, RealViewerGetsTheFileAsOneArgument) {
    KeepingRunner real;
    // Must come before the line that copies runnerInUse into the driver's context.
    runnerInUse = &real;
    const QString log = bin.filePath("opened");
    // Writes the number of arguments and then the first one. Both are needed: a split name would
    // give a count above 1.
    WriteScript(bin.path(), "viewer", "printf '%s\\n' \"$#\" \"$1\" > '" + log.toUtf8() + "'");
    // The semicolon, the command substitution and both kinds of quote would each alter the command
    // if a shell were to read the name.
    const QString hostile = "x; $(touch pwned) 'q\".txt";
    tree.CreateFiles({hostile});
    HeadlessDriver d;
    d.Context().runner = runnerInUse;
    d.WriteSettings(kSettled + "UseViewer=False\r\nViewer=viewer\r\n");
    CursorOn(d, hostile);
    d.Vk('V');
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    ASSERT_EQ(real.kept.size(), 1u);
    // The program does not wait for the viewer, so the log file may not be complete until the
    // script has ended.
    real.WaitAll();
    EXPECT_EQ(ReadAll(log), "1\n" + tree.PathOf(hostile).toUtf8() + "\n");
    EXPECT_FALSE(QFile::exists(tree.PathOf("pwned")));
}

TEST_F(ExecEndToEnd, EnterOnAProgramInADirectoryWhoseNameIsNotUtf8HandsOnItsBytes) {
    KeepingRunner real;
    runnerInUse = &real;
    const QString log = bin.filePath("started");
    // The terminal gets "-e /bin/sh -c <hold script> <program> <message>".
    WriteScript(bin.path(), "x-terminal-emulator",
                "{ printf '%s\\n' \"$5\"; pwd -P; } > '" + log.toUtf8() + "'");
    // Bytes such as FF and FE never occur in UTF-8. A path that passes through plain text
    // conversion would lose them and name something else.
    const QByteArray dir = RawPath(tree.Path(), "bad\xFF\xFE");
    const QByteArray program = dir + "/job\xE9.sh";
    MakeRawDir(dir);
    WriteRawFile(program, "#!/bin/sh\ntrue\n");
    // The permission to execute is needed for the file to be offered as a program.
    ASSERT_EQ(::chmod(program.constData(), 0755), 0);
    HeadlessDriver d;
    d.Context().runner = runnerInUse;
    d.WriteSettings(kSettled);
    // Stays ready until the box for the console program asks; entering the directory first does
    // not use it up.
    d.Dialogs().Answer(MsgAnswer::Yes);  // a console program: run it
    // The list holds names in decoded form, so the search has to use the same decoding.
    CursorOn(d, DecodePath("bad\xFF\xFE"));
    d.Vk(Vk::Return);
    CursorOn(d, DecodePath("job\xE9.sh"));
    d.Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    ASSERT_EQ(real.kept.size(), 1u);
    real.WaitAll();
    // The first line is the terminal's fifth argument, the program. The second is the directory
    // the terminal was started in. Both must match byte for byte.
    EXPECT_EQ(ReadAll(log), program + "\n" + dir + "\n");
}

// A command whose output is captured shows the progress window while it runs: the front end's
// window comes through the program's services, and goes when the command ends.
TEST_F(ExecEndToEnd, CapturedCommandShowsTheProgressWindowWhileItRuns) {
    runner.script = [](const ProcessSpec&) {
        FakeProcessRunner::Outcome o;
        o.endsAtOnce = false;
        return o;
    };
    HeadlessDriver d;
    d.Context().runner = runnerInUse;
    d.WriteSettings(kSettled);
    // Asks Qt for its top-level windows at each call, so the same lambda shows the window during
    // the command and its absence afterwards.
    auto visibleLogViews = [] {
        QList<frmLogView*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* view = qobject_cast<frmLogView*>(w); view && view->isVisible()) shown << view;
        return shown;
    };
    // Starts out as a success with an empty text, so it is the comparison with "captured" that
    // shows the command really delivered.
    Result<QString> output = QString();
    d.Then([&] {
        MainProgramHost& host = d.Main().Program();
        cExecute x(host.Environment());
        x.ShowGuage = true;
        // This call blocks its step until the process ends. The next step is played inside that
        // wait, and it is the one that finishes the process.
        output = x.GetCommandOutput(CommandText("tool -v"), true, false, false);
    });
    d.Then([&] {
        const QList<frmLogView*> shown = visibleLogViews();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0]->windowTitle(), QStringLiteral("tool -v"));
        EXPECT_EQ(shown[0]->lblInfo->text(), QStringLiteral("しばらくお待ちください..."));
        ASSERT_EQ(runner.calls.size(), 1u);
        // The output is printed before the process is finished, because the end of the process is
        // what lets the blocked call return with what it has collected.
        runner.calls[0].process->Print("captured\n");
        runner.calls[0].process->Finish(0);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    ASSERT_TRUE(output.ok());
    EXPECT_EQ(*output, QStringLiteral("captured\n"));
    EXPECT_TRUE(visibleLogViews().isEmpty());
}

}  // namespace
