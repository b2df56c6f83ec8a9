#include <gtest/gtest.h>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <vector>

#include "tools/ToolTestSupport.h"
#include "tools/snibbet/Snibbet.h"

namespace {

TEST(SnibbetTest, PayloadIsTheArgumentsJoinedByOneBlank) {
    EXPECT_EQ(Snibbet::Payload({}), QString());
    EXPECT_EQ(Snibbet::Payload({"/home/me/My Files/"}), QString("/home/me/My Files/"));
    // Blanks and quotes inside an argument stay as they are, and an empty last argument still
    // brings its separator, hence the blank at the end.
    EXPECT_EQ(Snibbet::Payload({"\"a\"", "b  c", ""}), QString("\"a\" b  c "));
}

// The environment holds PATH alone, so the tool inherits neither DISPLAY nor the platform setting
// of the test program.
TEST(SnibbetTest, WithoutADisplayItSaysSoAndFails) {
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    const ToolRun run = RunTool("Snibbet", {"x"}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("no display"));
}

QByteArray ReadClipboard() {
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    // A marker text is returned on a time-out because an empty result is a valid answer: one case
    // below expects it.
    if (!xclip.waitForFinished(10000)) return "<xclip did not end>";
    return xclip.readAllStandardOutput();
}

// Another program takes the clipboard over, so the server we started ends. xclip serves until
// someone else takes the clipboard or the display goes (a count of requests could be used up
// by any client that asks what the clipboard holds).
void HandOver() {
    QProcess xclip;
    xclip.start("xclip", {"-i", "-selection", "clipboard"});
    xclip.waitForStarted(5000);
    xclip.write("done");
    xclip.closeWriteChannel();
    xclip.waitForFinished(200);  // xclip serves in the background; we do not wait for it
}

// Snibbet returns at once and another process reads the text it left on the clipboard.
TEST(SnibbetClipboardTest, TextIsReadBackByAnotherProgram) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display: the ctest SnibbetUnderXvfb runs this under xvfb-run";
    if (QStandardPaths::findExecutable("xclip").isEmpty()) GTEST_SKIP() << "xclip is not installed";
    const struct {
        QStringList args;
        QByteArray expected;
    } cases[] = {
        {{"/tmp/My Files/"}, "/tmp/My Files/"},
        {{"\"quoted\"", "two  blanks", "日本語"}, "\"quoted\" two  blanks 日本語"},
        {{}, ""},
    };
    // The runs follow each other without a hand-over, so each one must also replace the text left
    // by the one before, the last even with an empty text.
    for (const auto& c : cases) {
        const ToolRun run =
            RunTool("Snibbet", c.args, QProcessEnvironment::systemEnvironment(), 15000);
        ASSERT_TRUE(run.finished) << "Snibbet did not return";
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(ReadClipboard(), c.expected);
    }
    HandOver();
    EXPECT_EQ(ReadClipboard(), QByteArray("done"));
}

// The clipboard servers Snibbet left running (any process whose program is Snibbet).
std::vector<pid_t> Servers() {
    std::vector<pid_t> found;
    const QString program = QFileInfo(ToolPath("Snibbet")).canonicalFilePath();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (number && QFileInfo("/proc/" + entry + "/exe").canonicalFilePath() == program)
            found.push_back(pid);
    }
    return found;
}

// Whether the process ends within `ms`, waited for on its process descriptor.
bool Ends(pid_t pid, int ms) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return true;  // gone already
    pollfd wait{fd, POLLIN, 0};
    const bool ended = ::poll(&wait, 1, ms) == 1;
    ::close(fd);
    return ended;
}

// A server that has lost the clipboard has nothing left to serve and must end, also when
// other programs take the clipboard one after another.
TEST(SnibbetClipboardTest, TheServerEndsWhenAnotherProgramTakesTheClipboard) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display: the ctest SnibbetUnderXvfb runs this under xvfb-run";
    if (QStandardPaths::findExecutable("xclip").isEmpty()) GTEST_SKIP() << "xclip is not installed";
    const ToolRun run = RunTool("Snibbet", {"mine"}, QProcessEnvironment::systemEnvironment(), 15000);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::vector<pid_t> servers = Servers();
    ASSERT_FALSE(servers.empty());
    HandOver();
    HandOver();
    for (pid_t pid : servers) EXPECT_TRUE(Ends(pid, 10000)) << "server " << pid << " still runs";
}

}  // namespace
