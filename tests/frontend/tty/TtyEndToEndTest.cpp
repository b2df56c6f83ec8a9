// The real tarvik-tty in a terminal (TmuxTerminal.h): browsing, copying, the viewer, archives,
// resizes, stops and the ways out.
#include <QSize>
#include <functional>

#include "frontend/tty/TmuxTerminal.h"

namespace {
using namespace tty_end_to_end;

TEST_F(TtyEndToEndTest, BrowseTagAndQuitGiveTheTerminalBack) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const QString list = terminal_.Screen();
    EXPECT_TRUE(list.contains(QStringLiteral("sub"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("/files"))) << list.toStdString();
    // Down to alpha.txt (after .. and sub), tag it: the tag count says one.
    terminal_.Keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Space")});
    ASSERT_TRUE(terminal_.WaitFor(QStringLiteral("1個")).contains(QStringLiteral("▶▶alpha")));
    // The cursor went on to beta; up to sub, into it and back out.
    terminal_.Keys({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Enter")});
    terminal_.WaitFor(QStringLiteral("/files/sub"));
    terminal_.Keys({QStringLiteral("BSpace")});
    terminal_.WaitFor(QStringLiteral("beta"));
    terminal_.Keys({QStringLiteral("q")});
    const QString after = terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
    EXPECT_TRUE(after.contains(QStringLiteral("EXIT:0"))) << after.toStdString();
    // The alternate screen is gone: the shell's lines are back, the list with it.
    EXPECT_FALSE(after.contains(QStringLiteral("ﾌｧｲﾙ情報"))) << after.toStdString();
    EXPECT_TRUE(Settings().contains(QStringLiteral("[Tarvik]"))) << Settings().toStdString();
}

TEST_F(TtyEndToEndTest, CopyAsksAboutTheClashAndOverwritesOnO) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    terminal_.Keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("c")});
    terminal_.WaitFor(QStringLiteral("ファイルの複写"));
    terminal_.Type(files_ + QStringLiteral("/sub"));
    terminal_.Keys({QStringLiteral("Enter")});
    terminal_.WaitFor(QStringLiteral("ファイルは既に存在します"));
    terminal_.Keys({QStringLiteral("o")});
    terminal_.WaitForGone(QStringLiteral("ファイルは既に存在します"));
    QFile copied(files_ + QStringLiteral("/sub/alpha.txt"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("alpha\n"));
    terminal_.Keys({QStringLiteral("q")});
    terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
}

TEST_F(TtyEndToEndTest, ViewerShowsAShiftJisFileAndAnArchiveOpensAsAList) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-C"), files_, QStringLiteral("-cf"),
                                                        files_ + QStringLiteral("/pack.tar"), QStringLiteral("alpha.txt"),
                                                        QStringLiteral("beta.txt")}),
              0);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    terminal_.WaitFor(QStringLiteral("pack"));
    // .., sub, alpha, beta, pack, sjis
    for (int i = 0; i < 5; ++i) terminal_.Keys({QStringLiteral("Down")});
    terminal_.Keys({QStringLiteral("v")});
    terminal_.WaitFor(QStringLiteral("日本語テキスト"));
    terminal_.Keys({QStringLiteral("Escape")});
    terminal_.WaitForGone(QStringLiteral("日本語テキスト"));
    terminal_.Keys({QStringLiteral("Up"), QStringLiteral("Enter")});
    const QString archive = terminal_.WaitFor(QStringLiteral("pack.tar"));
    terminal_.WaitFor(QStringLiteral("TAR"));
    EXPECT_TRUE(terminal_.Screen().contains(QStringLiteral("beta"))) << archive.toStdString();
}

TEST_F(TtyEndToEndTest, ResizeRedrawsAtTheTerminalsSize) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    terminal_.Resize(80, 24);
    // The frame's bottom corner moves to the new last column and row.
    QDeadlineTimer deadline(kDeadlineMs);
    QStringList lines;
    do {
        lines = terminal_.Screen().split(QLatin1Char('\n'));
        if (lines.size() >= 24 && lines[23].endsWith(QStringLiteral("├╯")) && lines[23].size() < 90) break;
    } while (!deadline.hasExpired());
    ASSERT_GE(lines.size(), 24);
    EXPECT_TRUE(lines[23].endsWith(QStringLiteral("├╯"))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Q:終了"))) << lines[0].toStdString();
}

// The viewer follows the terminal's size: its title with the status at the right end, its page
// and its key-help line on the new last row; closed, the list is there at the size with its mask.
TEST_F(TtyEndToEndTest, ViewerAndListFollowAResize) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    terminal_.Keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("v")});
    terminal_.WaitFor(QStringLiteral("[EOF]"));
    // The screen once its rows are `rows` and `laidOut` holds for them.
    auto settled = [this](int rows, const std::function<bool(const QStringList&)>& laidOut) {
        QDeadlineTimer deadline(kDeadlineMs);
        QStringList lines;
        do {
            lines = terminal_.Screen().split(QLatin1Char('\n'));
            if (lines.size() >= rows && laidOut(lines)) return lines;
        } while (!deadline.hasExpired());
        ADD_FAILURE() << "not laid out:\n" << lines.join(QLatin1Char('\n')).toStdString();
        return lines;
    };
    for (const QSize size : {QSize(80, 24), QSize(110, 32)}) {
        SCOPED_TRACE(testing::Message() << size.width() << 'x' << size.height());
        terminal_.Resize(size.width(), size.height());
        const int last = size.height() - 1;
        const QStringList lines = settled(size.height(), [&](const QStringList& l) {
            return l[last].contains(QStringLiteral("Esc:")) &&
                   l[0].endsWith(QStringLiteral("1/    2 ──"));
        });
        ASSERT_GE(lines.size(), size.height());
        EXPECT_TRUE(lines[0].contains(QStringLiteral("[alpha.txt]"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("alpha"))) << lines[1].toStdString();
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("[EOF]"))) << lines[2].toStdString();
        EXPECT_TRUE(lines[last].contains(QStringLiteral("Esc:"))) << lines[last].toStdString();
    }
    terminal_.Keys({QStringLiteral("Escape")});
    const QStringList list = settled(32, [](const QStringList& l) {
        return l[31].endsWith(QStringLiteral("├╯")) && l[4].contains(QStringLiteral("*.*"));
    });
    ASSERT_GE(list.size(), 32);
    EXPECT_TRUE(list[4].contains(QStringLiteral("*.*")))
        << list.join(QLatin1Char('\n')).toStdString();
    terminal_.Keys({QStringLiteral("q")});
    terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
}

TEST_F(TtyEndToEndTest, CtrlZStopsAndFgRedraws) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    terminal_.Keys({QStringLiteral("C-z")});
    const QString stopped = terminal_.WaitFor(QStringLiteral("Stopped"));
    EXPECT_FALSE(stopped.contains(QStringLiteral("ﾌｧｲﾙ情報"))) << stopped.toStdString();
    terminal_.Type(QStringLiteral("fg"));
    terminal_.Keys({QStringLiteral("Enter")});
    terminal_.WaitFor(QStringLiteral("ﾌｧｲﾙ情報"));
    terminal_.Keys({QStringLiteral("Down")});
    terminal_.Keys({QStringLiteral("q")});
    terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
}

TEST_F(TtyEndToEndTest, HangUpAndTerminateWriteTheSettingsAndRestoreTheTerminal) {
    for (const char* signal : {"-HUP", "-TERM"}) {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        QFile::remove(root_.path() + QStringLiteral("/bin/Tarvik.Ini"));
        const QString pid = terminal_.ProgramPid();
        ASSERT_FALSE(pid.isEmpty());
        ASSERT_EQ(QProcess::execute(QStringLiteral("kill"), {QString::fromLatin1(signal), pid}), 0);
        const QString after = terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
        EXPECT_TRUE(after.contains(QStringLiteral("EXIT:"))) << after.toStdString();
        EXPECT_TRUE(Settings().contains(QStringLiteral("[Tarvik]"))) << signal;
        terminal_.Type(QStringLiteral("clear"));
        terminal_.Keys({QStringLiteral("Enter")});
        terminal_.WaitForGone(QStringLiteral("MODES-KEPT"));
    }
}

// With nobody at the terminal a settings file that cannot be written is no reason to wait:
// the program still ends (a message box here would keep it alive without a terminal).
TEST_F(TtyEndToEndTest, HangUpEndsTheProgramEvenWhenTheSettingsCannotBeWritten) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const QString ini = root_.path() + QStringLiteral("/bin/Tarvik.Ini");
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkpath(ini));  // a folder in the file's place: every write fails
    const QString pid = terminal_.ProgramPid();
    ASSERT_FALSE(pid.isEmpty());
    ASSERT_EQ(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-HUP"), pid}), 0);
    const QString after = terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
    EXPECT_TRUE(after.contains(QStringLiteral("EXIT:"))) << after.toStdString();
}

}  // namespace

namespace {

TEST_F(TtyEndToEndTest, MouseClicksMoveTheCursorAndADoubleClickOpens) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // Rows: 7 "..", 8 sub, 9 alpha, 10 beta (0-based); SGR reports count from 1.
    terminal_.Type(QStringLiteral("\x1b[<0;10;11M\x1b[<0;10;11m"));
    terminal_.WaitFor(QStringLiteral("ﾌｧｲﾙ: beta.txt"));
    terminal_.Type(QStringLiteral("\x1b[<0;10;9M\x1b[<0;10;9m\x1b[<0;10;9M\x1b[<0;10;9m"));
    terminal_.WaitFor(QStringLiteral("/files/sub"));
    terminal_.Keys({QStringLiteral("q")});
    terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
}

TEST_F(TtyEndToEndTest, InterruptInsideABoxEndsTheProgramWithoutAQuestion) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // A close outside the file list would ask first; nobody may be there to answer a signal.
    terminal_.Keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("c")});
    terminal_.WaitFor(QStringLiteral("ファイルの複写"));
    const QString pid = terminal_.ProgramPid();
    ASSERT_FALSE(pid.isEmpty());
    // SIGINT is no question: it ends the program as SIGTERM does.
    ASSERT_EQ(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-INT"), pid}), 0);
    EXPECT_TRUE(terminal_.WaitFor(QStringLiteral("MODES-KEPT")).contains(QStringLiteral("EXIT:0")));
    EXPECT_TRUE(Settings().contains(QStringLiteral("[Tarvik]")));
}

}  // namespace

namespace {

TEST_F(TtyEndToEndTest, ACrashStillGivesTheTerminalBack) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const QString pid = terminal_.ProgramPid();
    ASSERT_FALSE(pid.isEmpty());
    ASSERT_EQ(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-SEGV"), pid}), 0);
    const QString after = terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
    EXPECT_TRUE(after.contains(QStringLiteral("EXIT:139"))) << after.toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("ﾌｧｲﾙ情報"))) << after.toStdString();
}

}  // namespace

namespace {

TEST_F(TtyEndToEndTest, RightClickMenuIsAnInScreenBoxWithSubmenus) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // On alpha.txt (row 9, 0-based): the menu, its first submenu, then "view".
    terminal_.Type(QStringLiteral("\x1b[<2;10;10M\x1b[<2;10;10m"));
    terminal_.WaitFor(QStringLiteral("ファイル(&F) ▸"));
    terminal_.Keys({QStringLiteral("Enter")});
    terminal_.WaitFor(QStringLiteral("閲覧(&V)"));
    terminal_.Keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Enter")});
    const QString viewer = terminal_.WaitFor(QStringLiteral("[EOF]"));
    EXPECT_TRUE(viewer.contains(QStringLiteral("[alpha.txt]"))) << viewer.toStdString();
    terminal_.Keys({QStringLiteral("Escape")});
    terminal_.WaitForGone(QStringLiteral("[EOF]"));
    terminal_.Keys({QStringLiteral("q")});
    terminal_.WaitFor(QStringLiteral("MODES-KEPT"));
}

}  // namespace
