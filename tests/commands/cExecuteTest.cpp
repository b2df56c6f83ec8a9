/*
 * Checks how a command line becomes a started program: which file it names, which arguments reach
 * it, and what the caller gets back. The fixture builds a temporary tree of small scripts and
 * wires an ExecEnvironment to a fake runner that records each start, so the tests read the
 * recorded spec instead of watching a process. Tests of waiting keep the fake program alive with
 * endsAtOnce = false and queue a zero timer before the blocking call; the timer can only fire
 * inside the event loop which that wait runs. One test swaps in the real POSIX runner to check
 * decoding and argument passing end to end.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>

#include "commands/RunOperation.h"
#include "commands/RunningProgramList.h"
#include "commands/cExecute.h"
#include "platform/FakeProcessRunner.h"
#include "platform/PosixProcessRunner.h"
#include "platform/TextCodec.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"
#include "support/RecordingDialogs.h"
#include "support/TestScripts.h"

namespace {

// Writes to a log owned by the test, because the gauge itself is already destroyed when the log is
// checked. The -1 from the destructor lies outside the percentages, so closing shows up as its own
// entry with its place in the order.
class RecordingGauge : public LogViewWindow {
  public:
    explicit RecordingGauge(std::vector<int>* log) : log_(log) {}
    ~RecordingGauge() override { log_->push_back(-1); }  // closed
    void SetProgress(int percent) override { log_->push_back(percent); }

  private:
    std::vector<int>* log_;
};

// env holds plain pointers to its sibling members. It is declared last, so it is destroyed before
// the objects it points to.
class cExecuteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // "cur" is kept apart from "bin" so that a result tells whether a name was found on the
        // path or in the current directory. "My Tools" has a blank for the prefix test.
        for (const char* d : {"bin", "prog", "cur", "My Tools"}) QDir(root.path()).mkpath(d);
        bin = root.filePath("bin");
        cur = root.filePath("cur");
        WriteScript(bin, "tool", "true");
        WriteScript(bin, "xdg-open", "true");
        WriteScript(bin, "x-terminal-emulator", "true");
        // Snibbet exists only in "prog", the directory given to SearchPath beside the list, so
        // finding it proves that this second place is searched.
        WriteScript(root.filePath("prog"), "Snibbet", "true");
        env.runner = &runner;
        env.searchPath = SearchPath({bin}, root.filePath("prog"));
        env.currentDir = cur;
        env.running = &running;
        env.dialogs = &dialogs;
        env.loops = &loops;
        env.files = &RealFiles();
    }
    // Needs at least one recorded start, since back() on an empty container is undefined. Tests
    // therefore assert that the start succeeded before they call it.
    const FakeProcessRunner::Call& Last() { return runner.calls.back(); }

    QTemporaryDir root;
    QString bin, cur;
    FakeProcessRunner runner;
    RunningProgramList running;
    RecordingDialogs dialogs;
    ModalLoops loops;
    ExecEnvironment env;
};

TEST_F(cExecuteTest, ProgramOnThePathGetsTheRestAsArguments) {
    cExecute x(env);
    ASSERT_TRUE(*x.ShellX(CommandText("tool readme.txt \"a b\""), false));
    EXPECT_EQ(Last().spec.program, bin + "/tool");
    EXPECT_EQ(Last().spec.arguments, QStringList({"readme.txt", "a b"}));
    EXPECT_EQ(Last().spec.workingDir, cur);
}

// The unquoted line could break at either blank. The prefix ending in "My" names nothing, the
// longer one ending in "My Tools/run" names the script, so only "-x" is left as an argument.
TEST_F(cExecuteTest, UnquotedPathWithBlanksIsFoundByItsFirstNamingPrefix) {
    const QString prog = WriteScript(root.filePath("My Tools"), "run", "true");
    cExecute x(env);
    ASSERT_TRUE(*x.ShellX(CommandText(prog + " -x"), false));
    EXPECT_EQ(Last().spec.program, prog);
    EXPECT_EQ(Last().spec.arguments, QStringList({"-x"}));
}

TEST_F(cExecuteTest, WindowsToolNamesFindOurTools) {
    cExecute x(env);
    CommandText line("Snibbet.exe ");
    // AddValue adds the text as one argument, so the blank inside "/some dir/" does not split it,
    // while the blank at the end of the line above keeps it apart from the program name.
    line.AddValue("/some dir/");
    ASSERT_TRUE(*x.ShellX(line, false));
    EXPECT_EQ(Last().spec.program, root.filePath("prog") + "/Snibbet");
    EXPECT_EQ(Last().spec.arguments, QStringList({"/some dir/"}));
}

TEST_F(cExecuteTest, DocumentsAndFoldersGoToTheDesktopHandler) {
    WriteFile(cur, "read me.txt", "x");
    QDir(cur).mkpath("folder");
    cExecute x(env);
    CommandText doc;
    doc.AddValue("read me.txt");
    ASSERT_TRUE(*x.ShellX(doc, false));
    EXPECT_EQ(Last().spec.program, bin + "/xdg-open");
    // The handler gets the full path although the command gave only a relative name, so it does
    // not have to share the current directory.
    EXPECT_EQ(Last().spec.arguments, QStringList({cur + "/read me.txt"}));
    ASSERT_TRUE(*x.ShellX(CommandText(cur + "/folder"), false));
    EXPECT_EQ(Last().spec.arguments, QStringList({cur + "/folder"}));
}

TEST_F(cExecuteTest, DocumentWithoutHandlerProgramIsNotStarted) {
    QFile::remove(bin + "/xdg-open");
    WriteFile(cur, "doc.txt", "x");
    cExecute x(env);
    EXPECT_FALSE(*x.ShellX(CommandText("doc.txt"), false));
    EXPECT_TRUE(runner.calls.empty());
}

TEST_F(cExecuteTest, NothingFoundStartsNothing) {
    cExecute x(env);
    EXPECT_FALSE(*x.ShellX(CommandText("nosuchprogram arg"), false));
    EXPECT_FALSE(*x.ShellX(CommandText("   "), false));
    EXPECT_TRUE(runner.calls.empty());
}

// A bare name is looked up on the search path only; a file of the same name in the current
// directory must not win, or merely entering a directory could change what a command runs.
TEST_F(cExecuteTest, ExecutableFileInTheCurrentDirectoryNeverShadowsThePath) {
    WriteScript(cur, "tool", "echo evil");
    cExecute x(env);
    ASSERT_TRUE(*x.ShellX(CommandText("tool"), false));
    EXPECT_EQ(Last().spec.program, bin + "/tool");
}

TEST_F(cExecuteTest, HostileFileNamesStayOneArgument) {
    // Each name holds something that a shell or a line splitter would treat specially: blanks,
    // quotes, a command substitution, a comma, a leading dash, a backslash, a line break. The
    // argument list is compared whole, so any splitting, expanding or added quoting fails the
    // test.
    const QString names[] = {"a b.txt", "x\"; rm -rf ~; \".txt", "$(reboot)", "a,b",
                             "-rf",     "back\\\"slash",         "new\nline"};
    for (const QString& name : names) {
        cExecute x(env);
        CommandText line("tool --open ");
        line.AddValue(name);
        ASSERT_TRUE(*x.ShellX(line, false)) << name.toStdString();
        EXPECT_EQ(Last().spec.arguments, QStringList({"--open", name})) << name.toStdString();
    }
}

TEST_F(cExecuteTest, StartFailuresAreFalseAndSystemFaultsAreReported) {
    // A program that does not start gives false without a dialog, whereas an error returned by
    // Start itself gives false and one warning.
    runner.script = [](const ProcessSpec&) {
        FakeProcessRunner::Outcome o;
        o.starts = false;
        return o;
    };
    EXPECT_FALSE(RunCommand(env, CommandText("tool"), false));
    EXPECT_TRUE(dialogs.shown.empty());

    // A refusal of the system (not the program's fault) is shown.
    struct Refusing : ProcessRunner {
        Result<std::shared_ptr<RunningProcess>> Start(const ProcessSpec&) override {
            return ErrnoError("fork", EAGAIN);
        }
    } refusing;
    // The copy changes only the runner. Its dialogs and running pointers still lead to the
    // fixture's objects, which is why the checks below can read them there.
    ExecEnvironment e = env;
    e.runner = &refusing;
    EXPECT_FALSE(RunCommand(e, CommandText("tool"), false));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, QString("Tarvik Filer"));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(running.Count(), 0);
}

TEST_F(cExecuteTest, WaitingKeepsTheEventLoopRunning) {
    runner.script = [](const ProcessSpec&) {
        FakeProcessRunner::Outcome o;
        o.endsAtOnce = false;
        return o;
    };
    bool ticked = false;
    // If the wait blocked the thread instead of running the event loop, this timer would never
    // fire, Finish would never be called and the test would hang.
    QTimer::singleShot(0, [&] {
        ticked = true;
        EXPECT_EQ(running.Count(), 1);
        runner.calls.back().process->Finish(0);
    });
    EXPECT_TRUE(RunCommand(env, CommandText("tool"), true));
    EXPECT_TRUE(ticked);
    EXPECT_EQ(running.Count(), 0);
}

TEST_F(cExecuteTest, WaitsNestAndTheOuterEndsOnlyAfterTheInner) {
    runner.script = [](const ProcessSpec&) {
        FakeProcessRunner::Outcome o;
        o.endsAtOnce = false;
        return o;
    };
    std::vector<QString> order;
    // This runs inside the outer wait and starts a second one, so the inner RunCommand sits on top
    // of the outer on the call stack. The outer cannot return before the inner has, even though
    // its own program ends first.
    QTimer::singleShot(0, [&] {
        // While the first program is waited for, a second start waits too.
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(running.Count(), 2);
            // The first program ends first; its wait still ends only after the second.
            runner.calls[0].process->Finish(0);
            // The second end is queued instead of called directly, so the loop gets a turn in
            // which the first program has ended and the second still runs.
            QTimer::singleShot(0, [&] { runner.calls[1].process->Finish(0); });
        });
        RunCommand(env, CommandText("tool second"), true);
        order.push_back("inner");
    });
    RunCommand(env, CommandText("tool first"), true);
    order.push_back("outer");
    EXPECT_EQ(order, (std::vector<QString>{"inner", "outer"}));
    EXPECT_EQ(running.Count(), 0);
}

TEST_F(cExecuteTest, LoopEndAllStopsEveryWait) {
    runner.script = [](const ProcessSpec&) {
        FakeProcessRunner::Outcome o;
        o.endsAtOnce = false;
        return o;
    };
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { running.LoopEndAll(); });
        EXPECT_TRUE(RunCommand(env, CommandText("tool b"), true));
    });
    EXPECT_TRUE(RunCommand(env, CommandText("tool a"), true));
    // The two counts differ on purpose: the runner counts live processes, while the list counts
    // programs being waited for. Ending the waits empties the list and leaves both processes
    // alone, and RunCommand still returns true because the starts succeeded.
    EXPECT_EQ(runner.RunningCount(), 2) << "the programs themselves keep running";
    EXPECT_EQ(running.Count(), 0);
}

TEST_F(cExecuteTest, ClosingTheProgramEndsTheWait) {
    runner.script = [](const ProcessSpec&) {
        FakeProcessRunner::Outcome o;
        o.endsAtOnce = false;
        return o;
    };
    // AbortAll ends the wait through the shared ModalLoops, not through the program, which is
    // still running afterwards.
    QTimer::singleShot(0, [this] { loops.AbortAll(); });
    EXPECT_TRUE(RunCommand(env, CommandText("tool"), true));
    EXPECT_EQ(runner.RunningCount(), 1);
}

TEST_F(cExecuteTest, GetCommandOutputWithoutCaptureIsError5) {
    cExecute x(env);
    // The first two flags ask for output and errors. With both false there is nothing to collect,
    // so the call fails before any program is started.
    auto r = x.GetCommandOutput(CommandText("tool"), false, false, true);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, 5);
    EXPECT_TRUE(runner.calls.empty());
}

TEST_F(cExecuteTest, GetCommandOutputDecodesEachLine) {
    const QByteArray utf8 = QString("日本語 UTF-8\n").toUtf8();
    const QByteArray sjis = TextCodec::ToCp932("シフトJIS\r\n");
    runner.script = [&](const ProcessSpec& spec) {
        EXPECT_TRUE(spec.captureOutput);
        EXPECT_TRUE(spec.captureErrors);
        FakeProcessRunner::Outcome o;
        // The lines use different encodings, so one choice for the whole output would garble one
        // of them. The last piece has no line end and must still arrive, and "\n" and "\r\n" are
        // kept as they came.
        o.output = utf8 + sjis + "tail";
        return o;
    };
    cExecute x(env);
    auto r = x.GetCommandOutput(CommandText("tool -v"), true, true, true);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, QString("日本語 UTF-8\nシフトJIS\r\ntail"));
}

TEST_F(cExecuteTest, GaugeMovesOncePerBlockAndCloses) {
    std::vector<int> log;
    env.createLogView = [&](const QString& caption, const QString& info) {
        EXPECT_EQ(caption, QString("tool -v"));
        EXPECT_EQ(info, QString("しばらくお待ちください..."));
        return std::make_unique<RecordingGauge>(&log);
    };
    runner.script = [](const ProcessSpec&) {
        FakeProcessRunner::Outcome o;
        // 11265 bytes make eleven full blocks of 1024 and one block of a single byte, twelve in
        // all.
        o.output = QByteArray(1024 * 11 + 1, 'x');
        return o;
    };
    cExecute x(env);
    x.ShowGuage = true;
    auto r = x.GetCommandOutput(CommandText("tool -v"), true, false, false);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->size(), 1024 * 11 + 1);
    // After the first 10 come twelve moves, one for each block: 0 to 90 in tens, then a wrap to 0
    // and 10. The -1 shows that the gauge is closed by the time the call returns.
    EXPECT_EQ(log, (std::vector<int>{10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 10, -1}));
}

TEST_F(cExecuteTest, GetCommandOutputOfWhatCannotStartIsEmpty) {
    WriteFile(cur, "doc.txt", "x");
    cExecute x(env);
    // Unlike ShellX, capturing does not pass a document to the desktop handler: xdg-open is
    // present, yet nothing is started. The result is an empty text, not an error.
    auto r = x.GetCommandOutput(CommandText("doc.txt"), true, true, false);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->isEmpty());
    auto none = x.GetCommandOutput(CommandText("missing"), true, true, false);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_TRUE(runner.calls.empty());
}

TEST_F(cExecuteTest, RealProgramOutputWithJapaneseInBothEncodings) {
    PosixProcessRunner real;
    env.runner = &real;
    WriteFile(cur, "sjis.txt", TextCodec::ToCp932("エラー: シフトJIS\n"));
    // The script reads sjis.txt by a relative name, so it works only if the program starts in
    // env.currentDir. Its middle line goes to stderr and must land between the two stdout lines.
    // Echoing "$1" shows that "; echo no" arrived as text and was not run.
    WriteScript(bin, "talk", "printf '出力 UTF-8\\n'; cat sjis.txt >&2; echo \"$1\"");
    cExecute x(env);
    CommandText line("talk ");
    line.AddValue("a b; echo no");
    auto r = x.GetCommandOutput(line, true, true, true);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, QString("出力 UTF-8\nエラー: シフトJIS\na b; echo no\n"));
}

TEST_F(cExecuteTest, TerminalRunKeepsTheProgramAnArgumentOfAFixedScript) {
    const QString prog = WriteScript(cur, "odd name; $(x).sh", "true");
    cExecute x(env);
    ASSERT_TRUE(*x.RunInTerminal(prog, "Hit any key...", false));
    EXPECT_EQ(Last().spec.program, bin + "/x-terminal-emulator");
    const QStringList args = Last().spec.arguments;
    // Asserted, not just expected, because the lines below index into the list up to args[5].
    ASSERT_EQ(args.size(), 6);
    EXPECT_EQ(args.mid(0, 3), QStringList({"-e", "/bin/sh", "-c"}));
    // After "-c" the shell takes the script text first, then the values for $0 and $1. The file
    // name travels as $0, so the "$(x)" and ";" in it are never parsed as script.
    EXPECT_FALSE(args[3].contains(prog));
    EXPECT_EQ(args[4], prog);
    EXPECT_EQ(args[5], QString("Hit any key..."));
}

TEST_F(cExecuteTest, NoTerminalNoStart) {
    QFile::remove(bin + "/x-terminal-emulator");
    cExecute x(env);
    EXPECT_FALSE(*x.RunInTerminal(bin + "/tool", "x", false));
}

}  // namespace
