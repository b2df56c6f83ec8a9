/*
 * Checks how Snibbet builds a text from its arguments and that the built tool leaves that text on
 * the clipboard after it has returned. Payload is called directly, while the other tests start the
 * tool through RunTool. The clipboard tests need an X display and the xclip program, and skip
 * themselves without them. Under X11 the text is served by a living process, so the last step lets
 * another program take the clipboard over.
 */
#include <gtest/gtest.h>

#include <QProcess>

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

// Another program takes the clipboard over, so the server we started ends.
void HandOver() {
    QProcess xclip;
    // With "-l 1" xclip serves a single request and then ends, so it does not linger after the
    // test's last read.
    xclip.start("xclip", {"-i", "-selection", "clipboard", "-l", "1"});
    xclip.waitForStarted(5000);
    xclip.write("done");
    // xclip reads its input to the end before it offers the text, so the channel must be closed.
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

}  // namespace
