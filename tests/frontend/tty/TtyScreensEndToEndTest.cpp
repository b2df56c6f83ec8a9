// The real tarvik-tty in a terminal (TmuxTerminal.h): the boxes drawn in the cells (the
// password form over the progress view, the time-stamp editor, the version report's check
// box, tool tips), reading the clipboard, and pictures where the terminal cannot show them.
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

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
    ASSERT_TRUE(terminal_.Run({QStringLiteral("set-option"), QStringLiteral("-s"),
                               QStringLiteral("set-clipboard"), QStringLiteral("on")}));
    ASSERT_TRUE(
        terminal_.Run({QStringLiteral("set-buffer"), QStringLiteral("from the terminal 日本")}));
    terminal_.Keys({QStringLiteral("C-v")});
    const QString pasted = terminal_.WaitFor(QStringLiteral("from the terminal 日本"));
    EXPECT_FALSE(pasted.contains(QStringLiteral("クリップボードを読み取れません")))
        << pasted.toStdString();
    // Keys typed after the question are not lost.
    terminal_.Keys({QStringLiteral("C-v"), QStringLiteral("x")});
    terminal_.WaitFor(QStringLiteral("日本from the terminal 日本x"));
    terminal_.Keys({QStringLiteral("Escape")});
    terminal_.WaitForGone(QStringLiteral("ファイルの複写"));
    terminal_.Keys({QStringLiteral("q")});
    terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
}

TEST_F(TtyScreensEndToEndTest, ThePasswordFormIsMaskedOverTheProgressViewAndItsPasswordExtracts) {
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("zip"),
                          {QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("-P"),
                           QStringLiteral("opensesame"), files_ + QStringLiteral("/locked.zip"),
                           files_ + QStringLiteral("/beta.txt")}),
        0);
    const QString out = root_.path() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // .., sub, alpha, beta, locked
    for (int i = 0; i < 4; ++i) terminal_.Keys({QStringLiteral("Down")});
    terminal_.WaitFor(QStringLiteral("ﾌｧｲﾙ: locked.zip"));
    terminal_.Keys({QStringLiteral("Enter")});
    terminal_.WaitFor(QStringLiteral("F10:解凍"));
    terminal_.Keys({QStringLiteral("F10")});
    terminal_.WaitFor(QStringLiteral("解凍先のディレクトリ"));
    terminal_.Type(out);
    terminal_.Keys({QStringLiteral("Enter")});
    const QString form = terminal_.WaitFor(QStringLiteral("パスワード入力"));
    // The progress view is under the form: its bar and figure show beside it.
    EXPECT_TRUE(form.contains(QChar(0x2588)) &&
                form.contains(QRegularExpression(QStringLiteral("\\d%"))))
        << form.toStdString();
    terminal_.Type(QStringLiteral("opensesame"));
    terminal_.Keys({QStringLiteral("Tab")});
    terminal_.Type(QStringLiteral("opensesam"));
    const QString typed = terminal_.WaitFor(QStringLiteral("確認：       *********"));
    EXPECT_TRUE(typed.contains(QStringLiteral("パスワード： **********"))) << typed.toStdString();
    EXPECT_FALSE(typed.contains(QStringLiteral("opensesam"))) << typed.toStdString();
    // A confirmation that differs is said so, and the form stays.
    terminal_.Keys({QStringLiteral("Enter")});
    terminal_.WaitFor(QStringLiteral("パスワードと異なります"));
    terminal_.Type(QStringLiteral("e"));
    terminal_.Keys({QStringLiteral("Enter")});
    terminal_.WaitForGone(QStringLiteral("パスワード入力"));
    QDeadlineTimer deadline(kDeadlineMs);
    while (!QFileInfo::exists(out + QStringLiteral("/beta.txt")) && !deadline.hasExpired())
        terminal_.Screen();
    QFile extracted(out + QStringLiteral("/beta.txt"));
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly)) << terminal_.Screen().toStdString();
    EXPECT_EQ(extracted.readAll(), QByteArray("beta\n"));
}

TEST_F(TtyScreensEndToEndTest, TheTimeStampEditorSetsTheModifiedTimeAndRefusesABadOne) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    terminal_.Keys({QStringLiteral("Down"), QStringLiteral("Down")});
    terminal_.WaitFor(QStringLiteral("ﾌｧｲﾙ: alpha.txt"));
    terminal_.Keys({QStringLiteral("C-t")});
    terminal_.WaitFor(QStringLiteral("タイムスタンプの変更"));
    // To the modified time, cleared, and a time that is none.
    terminal_.Keys({QStringLiteral("Down")});
    for (int i = 0; i < 19; ++i) terminal_.Keys({QStringLiteral("BSpace")});
    terminal_.Type(QStringLiteral("2001/02/30 04:05:06"));
    terminal_.Keys({QStringLiteral("Enter")});
    terminal_.WaitFor(QStringLiteral("yyyy/MM/dd HH:mm:ss の形で"));
    for (int i = 0; i < 19; ++i) terminal_.Keys({QStringLiteral("BSpace")});
    terminal_.Type(QStringLiteral("2001/02/03 04:05:06"));
    terminal_.Keys({QStringLiteral("Enter")});
    terminal_.WaitForGone(QStringLiteral("タイムスタンプの変更"));
    QDeadlineTimer deadline(kDeadlineMs);
    const QDateTime wanted(QDate(2001, 2, 3), QTime(4, 5, 6));
    while (QFileInfo(files_ + QStringLiteral("/alpha.txt")).lastModified() != wanted &&
           !deadline.hasExpired())
        terminal_.Screen();
    EXPECT_EQ(QFileInfo(files_ + QStringLiteral("/alpha.txt")).lastModified(), wanted);
    terminal_.Keys({QStringLiteral("q")});
    terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
}

// tmux answers the start-up question with no picture protocol: the picture's place says so,
// and nothing of the question or of a picture shows anywhere on the screen.
TEST_F(TtyScreensEndToEndTest, APictureInATerminalWithoutPicturesIsANoticeAndTheScreenStaysText) {
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(files_ + QStringLiteral("/picture.png")));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // .., sub, alpha, beta, picture
    for (int i = 0; i < 4; ++i) terminal_.Keys({QStringLiteral("Down")});
    terminal_.WaitFor(QStringLiteral("ﾌｧｲﾙ: picture.png"));
    terminal_.Keys({QStringLiteral("v")});
    const QString viewer = terminal_.WaitFor(QStringLiteral("この端末では画像を表示できません"));
    const QStringList lines = viewer.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 30);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("[picture.png]"))) << viewer.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("120×"))) << viewer.toStdString();
    EXPECT_TRUE(lines[29].contains(QStringLiteral("Esc"))) << viewer.toStdString();
    for (const char* stray : {"Gi=", "AAAA", "1;1;0S", "_G", "\x1bP"})
        EXPECT_FALSE(viewer.contains(QString::fromLatin1(stray))) << stray << "\n"
                                                                  << viewer.toStdString();
    // Nor in the pane's title, which tmux takes from an APC string.
    QByteArray title;
    ASSERT_TRUE(
        terminal_.Run({QStringLiteral("display-message"), QStringLiteral("-p"),
                       QStringLiteral("-t"), QStringLiteral("0"), QStringLiteral("#{pane_title}")},
                      &title));
    EXPECT_FALSE(title.contains("Gi=")) << title.toStdString();
    // A resize draws it again at the new size, notice included.
    terminal_.Resize(80, 24);
    terminal_.WaitFor(QStringLiteral("この端末では画像を表示できません"));
    terminal_.Keys({QStringLiteral("Escape")});
    terminal_.WaitForGone(QStringLiteral("この端末では画像を表示できません"));
    terminal_.Keys({QStringLiteral("q")});
    const QString after = terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
    EXPECT_FALSE(after.contains(QStringLiteral("Gi=")) || after.contains(QStringLiteral("AAAA")))
        << after.toStdString();
}

TEST_F(TtyScreensEndToEndTest, AToolTipIsABoxBesideThePointerGoneWithAKey) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // The pointer rests on alpha.txt (row 9, 0-based; SGR reports count from 1): a move report
    // with no button held.
    terminal_.Type(QStringLiteral("\x1b[<35;12;10M"));
    const QString tip = terminal_.WaitFor(QStringLiteral("ｻｲｽﾞ： "));
    const QStringList lines = tip.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 15);
    // Below and right of the pointer: the name, then its size, date, time and attributes.
    EXPECT_TRUE(lines[10].mid(12).startsWith(QStringLiteral(" alpha.txt"))) << tip.toStdString();
    EXPECT_TRUE(lines[11].mid(12).startsWith(QStringLiteral(" ｻｲｽﾞ： "))) << tip.toStdString();
    EXPECT_TRUE(lines[14].mid(12).startsWith(QStringLiteral(" 属性： "))) << tip.toStdString();
    // On to beta.txt: the tip follows with its text.
    terminal_.Type(QStringLiteral("\x1b[<35;12;11M"));
    terminal_.WaitFor(QStringLiteral(" beta.txt "));
    // A key puts it away, and the list under it is whole again.
    terminal_.Keys({QStringLiteral("Down")});
    const QString after = terminal_.WaitForGone(QStringLiteral("ｻｲｽﾞ： "));
    EXPECT_TRUE(after.contains(QStringLiteral("sjis"))) << after.toStdString();
    terminal_.Keys({QStringLiteral("q")});
    terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
}

// An archiver library older than the program was checked with: the start reports it in a box
// with the check box "do not show this message again", ticked and unticked with Space.
TEST_F(TtyScreensEndToEndTest, TheVersionReportsCheckBoxIsTickedWithSpaceAndKept) {
    const QString library = root_.path() + QStringLiteral("/bin/libunlha32.so");
    QFile::remove(library);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVIK_TTY_OLD_ARCHIVER), library));
    ASSERT_TRUE(terminal_.WaitFor(QStringLiteral("$")).contains(QLatin1Char('$')));
    const QString start = program_ + QStringLiteral(" /NoTitle; echo \"EXIT:$?\"");
    terminal_.Type(start);
    terminal_.Keys({QStringLiteral("Enter")});
    // The first start's greeting comes first.
    terminal_.WaitFor(QStringLiteral("初めて起動しましたね"));
    terminal_.Keys({QStringLiteral("Enter")});
    const QString report = terminal_.WaitFor(QStringLiteral("[ ] 今後このメッセージを表示しない"));
    EXPECT_TRUE(
        report.contains(QStringLiteral("UnLHA32.DLL は、Version 2.67 で動作確認しました。")))
        << report.toStdString();
    terminal_.Keys({QStringLiteral("Space")});
    terminal_.WaitFor(QStringLiteral("[X] 今後このメッセージを表示しない"));
    terminal_.Keys({QStringLiteral("Space")});
    terminal_.WaitFor(QStringLiteral("[ ] 今後このメッセージを表示しない"));
    terminal_.Keys({QStringLiteral("Space")});
    terminal_.WaitFor(QStringLiteral("[X] 今後このメッセージを表示しない"));
    terminal_.Keys({QStringLiteral("Enter")});
    terminal_.WaitFor(QStringLiteral("alpha"));
    terminal_.Keys({QStringLiteral("q")});
    terminal_.WaitFor(QStringLiteral("EXIT:0"));
    EXPECT_TRUE(Settings().contains(QStringLiteral("NotDLLVersionCheck=True"), Qt::CaseInsensitive))
        << Settings().toStdString();
    // Ticked: the next start goes straight to the list.
    terminal_.Type(QStringLiteral("clear; ") + start);
    terminal_.Keys({QStringLiteral("Enter")});
    const QString list = terminal_.WaitFor(QStringLiteral("alpha"));
    EXPECT_FALSE(list.contains(QStringLiteral("今後このメッセージを表示しない")))
        << list.toStdString();
    terminal_.Keys({QStringLiteral("q")});
    terminal_.WaitFor(QStringLiteral("EXIT:0"));
}

}  // namespace
