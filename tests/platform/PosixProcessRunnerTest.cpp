/*
 * Runs small shell scripts through the process runner and checks arguments, exit code, working
 * directory, captured output, start errors and an abandoned wait. Start either returns a shared
 * process or an error; WaitForProcess then runs a modal loop until the process ends or the loops
 * are aborted. The fixture keeps the scripts, the loop registry and the runner together, so a test
 * can abort a wait from inside it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>

#include "platform/ModalLoop.h"
#include "platform/PosixProcessRunner.h"
#include "support/QtPrinters.h"
#include "support/TestScripts.h"

namespace {

class PosixProcessRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Runs to the end and returns the process.
    std::shared_ptr<RunningProcess> RunToEnd(const ProcessSpec& spec) {
        auto started = runner.Start(spec);
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. The
        // error is read only after a failed start, and callers must check for the null pointer
        // returned then.
        EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error().message.toStdString());
        if (!started) return {};
        ModalLoop loop(loops);
        EXPECT_TRUE(WaitForProcess(**started, loop));
        return *started;
    }

    QTemporaryDir dir;
    ModalLoops loops;
    PosixProcessRunner runner;
};

TEST_F(PosixProcessRunnerTest, ArgumentsArriveUnchangedAndNothingIsInterpreted) {
    const QString out = dir.filePath("args");
    const QString script = WriteScript(
        dir.path(), "args.sh", "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$OUT\"");
    // The child inherits the environment, so this must be set before the start and is removed once
    // the script has finished.
    qputenv("OUT", out.toUtf8());
    const QStringList args = {"My File.txt",
                              "; touch " + dir.filePath("pwned"),
                              "$(id)",
                              "`id`",
                              "a\"b",
                              "x\ny",
                              "",
                              "--",
                              "日本語",
                              "*"};
    auto p = RunToEnd({script, args, {}});
    qunsetenv("OUT");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ExitCode(), 0);
    QList<QByteArray> got = ReadAll(out).split('\0');
    // The script ends each argument with NUL, so splitting leaves one empty item after the last.
    // The empty argument in the middle is kept and must match.
    got.removeLast();
    QStringList decoded;
    for (const auto& g : got) decoded << QString::fromUtf8(g);
    EXPECT_EQ(decoded, args);
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
}

TEST_F(PosixProcessRunnerTest, ExitCodeAndWorkingDirectory) {
    QDir(dir.path()).mkpath("work dir");
    // The script writes to a relative name, so the file appears in the working directory only if
    // that was set for the child.
    const QString script = WriteScript(dir.path(), "pwd.sh", "pwd > where; exit 3");
    auto p = RunToEnd({script, {}, dir.filePath("work dir")});
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->Running());
    EXPECT_EQ(p->ExitCode(), 3);
    EXPECT_EQ(ReadAll(dir.filePath("work dir/where")).trimmed(),
              QFile::encodeName(QDir(dir.filePath("work dir")).canonicalPath()));
}

TEST_F(PosixProcessRunnerTest, CapturesOutputAndErrorsThroughOnePipe) {
    const QString script = WriteScript(
        dir.path(), "both.sh", "echo out; echo err >&2; head -c 5000 /dev/zero | tr '\\0' x");
    ProcessSpec spec{script, {}, {}};
    spec.captureOutput = true;
    spec.captureErrors = true;
    auto started = runner.Start(spec);
    ASSERT_TRUE(started.ok());
    // The handler is attached after the start, and the total below counts each byte, so output
    // produced before that moment must not be lost.
    QByteArray got;
    int blocks = 0;
    (*started)->SetOutputHandler([&](const QByteArray& b) {
        got += b;
        ++blocks;
        EXPECT_LE(b.size(), 1024);
    });
    ModalLoop loop(loops);
    EXPECT_TRUE(WaitForProcess(**started, loop));
    EXPECT_TRUE(got.startsWith("out\nerr\n") || got.startsWith("err\nout\n"))
        << got.left(10).data();
    // The two short lines are 4 bytes each. In blocks of at most 1024 bytes, 5008 bytes need at
    // least five calls, as four hold only 4096.
    EXPECT_EQ(got.size(), 8 + 5000);
    EXPECT_GE(blocks, 5);
}

TEST_F(PosixProcessRunnerTest, UncapturedStreamIsDiscarded) {
    const QString script = WriteScript(dir.path(), "e.sh", "echo out; echo err >&2");
    // captureErrors keeps its default here, so the line on the error stream must not reach the
    // handler.
    ProcessSpec spec{script, {}, {}};
    spec.captureOutput = true;
    auto started = runner.Start(spec);
    ASSERT_TRUE(started.ok());
    QByteArray got;
    (*started)->SetOutputHandler([&](const QByteArray& b) { got += b; });
    ModalLoop loop(loops);
    WaitForProcess(**started, loop);
    EXPECT_EQ(got, QByteArray("out\n"));
}

TEST_F(PosixProcessRunnerTest, FilesThatCannotRunFailToStart) {
    const QString text = WriteFile(dir.path(), "doc.txt", "hello", false);
    // These failures must come back from Start itself, not later as an exit code of a child that
    // never ran the program.
    auto missing = runner.Start({dir.filePath("missing"), {}, {}});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
    auto denied = runner.Start({text, {}, {}});
    ASSERT_FALSE(denied.ok());
    EXPECT_EQ(denied.error().code, EACCES);
    EXPECT_FALSE(runner.Start({"relative", {}, {}}).ok());
    // The program exists, so the only reason to fail is the working directory.
    auto badDir = runner.Start({"/bin/true", {}, dir.filePath("no such dir")});
    EXPECT_FALSE(badDir.ok());
}

TEST_F(PosixProcessRunnerTest, WaitEndsWhenTheProgramCloses) {
    // The program waits for a line on a FIFO; closing the program gives the wait up and
    // leaves it running.
    const QString fifo = dir.filePath("fifo");
    // Opening a FIFO for reading blocks until a writer appears, which holds the script still for
    // as long as the test needs.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString script = WriteScript(dir.path(), "block.sh", "read x < fifo");
    auto started = runner.Start({script, {}, dir.path()});
    ASSERT_TRUE(started.ok());
    // The abort is queued and runs only when the wait below processes events, so it hits a loop
    // that is already waiting.
    QTimer::singleShot(0, [this] { loops.AbortAll(); });
    ModalLoop loop(loops);
    EXPECT_FALSE(WaitForProcess(**started, loop));
    EXPECT_TRUE((*started)->Running());
    QFile writer(fifo);
    // Opening the writing end releases the script, whose read then gets its line and lets it exit.
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    writer.write("go\n");
    writer.close();
    // The first loop was aborted, so a fresh one waits for the same process, which must still be
    // waitable after the abandoned wait.
    ModalLoop again(loops);
    EXPECT_TRUE(WaitForProcess(**started, again));
}

}  // namespace
