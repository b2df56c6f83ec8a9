// The real tarvik-tty in a terminal (TmuxTerminal.h): the boxes drawn in the cells (the check
// box, the password form over the progress view, the time-stamp editor, tool tips), reading
// the clipboard, and pictures where the terminal cannot show them.
#include <QDateTime>
#include <QFileInfo>

#include "frontend/tty/TmuxTerminal.h"

namespace {
using namespace tty_end_to_end;

class TtyScreensEndToEndTest : public TtyEndToEndTest {};

TEST_F(TtyScreensEndToEndTest, TheClipboardIsTheTerminalsAnswerOrSaidToBeUnreadable) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // tmux answers an OSC 52 question only with set-clipboard on; then with its newest buffer.
    terminal_.Keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("c")});
    terminal_.WaitFor(QStringLiteral("ファイルの複写"));
    terminal_.Keys({QStringLiteral("C-v")});
    terminal_.WaitFor(QStringLiteral("クリップボードを読み取れません"));
    terminal_.Keys({QStringLiteral("Enter")});
    terminal_.WaitForGone(QStringLiteral("クリップボードを読み取れません"));
    ASSERT_TRUE(terminal_.Run({QStringLiteral("set-option"), QStringLiteral("-s"), QStringLiteral("set-clipboard"),
                               QStringLiteral("on")}));
    ASSERT_TRUE(terminal_.Run({QStringLiteral("set-buffer"), QStringLiteral("from the terminal 日本")}));
    terminal_.Keys({QStringLiteral("C-v")});
    const QString pasted = terminal_.WaitFor(QStringLiteral("from the terminal 日本"));
    EXPECT_FALSE(pasted.contains(QStringLiteral("クリップボードを読み取れません"))) << pasted.toStdString();
    // Keys typed after the question are not lost.
    terminal_.Keys({QStringLiteral("C-v"), QStringLiteral("x")});
    terminal_.WaitFor(QStringLiteral("日本from the terminal 日本x"));
    terminal_.Keys({QStringLiteral("Escape")});
    terminal_.WaitForGone(QStringLiteral("ファイルの複写"));
    terminal_.Keys({QStringLiteral("q")});
    terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
}

}  // namespace
