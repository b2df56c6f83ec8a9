// The real tarvik-tty in a terminal: tmux runs an interactive shell in a pseudo-terminal of
// its own server, the tests type keys with send-keys and read the screen back with
// capture-pane. Every wait is for screen text, with a deadline.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr int kDeadlineMs = 20000;

class TmuxTerminal {
  public:
    explicit TmuxTerminal(const QString& root) : root_(root), socket_(root + QStringLiteral("/tmux.sock")) {}
    ~TmuxTerminal() { Run({QStringLiteral("kill-server")}); }

    // Starts an interactive shell of the given size in `dir`, with a private home, config
    // and temporary directory under the test's root.
    bool Start(const QString& dir, int columns, int rows) {
        for (const char* sub : {"home", "tmp", "config"}) QDir(root_).mkpath(QString::fromLatin1(sub));
        const QString env = QStringLiteral("env -i PATH=/usr/bin:/bin HOME=%1/home TMPDIR=%1/tmp XDG_CONFIG_HOME=%1/config "
                                           "TERM=tmux-256color LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile -i")
                                .arg(root_);
        return Run({QStringLiteral("new-session"), QStringLiteral("-d"), QStringLiteral("-x"), QString::number(columns),
                    QStringLiteral("-y"), QString::number(rows), QStringLiteral("-c"), dir, env});
    }
    bool Run(const QStringList& args, QByteArray* out = nullptr) {
        QProcess tmux;
        tmux.start(QStringLiteral("tmux"), QStringList{QStringLiteral("-S"), socket_, QStringLiteral("-f"), QStringLiteral("/dev/null")} + args);
        if (!tmux.waitForFinished(10000)) return false;
        if (out) *out = tmux.readAllStandardOutput();
        return tmux.exitStatus() == QProcess::NormalExit && tmux.exitCode() == 0;
    }
    void Keys(const QStringList& keys) { Run(QStringList{QStringLiteral("send-keys"), QStringLiteral("-t"), QStringLiteral("0")} + keys); }
    void Type(const QString& text) { Run({QStringLiteral("send-keys"), QStringLiteral("-t"), QStringLiteral("0"), QStringLiteral("-l"), text}); }
    QString Screen() {
        QByteArray out;
        Run({QStringLiteral("capture-pane"), QStringLiteral("-p"), QStringLiteral("-t"), QStringLiteral("0")}, &out);
        return QString::fromUtf8(out);
    }
    // The screen once it shows `text`; fails the test at the deadline.
    QString WaitFor(const QString& text) {
        QDeadlineTimer deadline(kDeadlineMs);
        QString screen;
        do {
            screen = Screen();
            if (screen.contains(text)) return screen;
        } while (!deadline.hasExpired());
        ADD_FAILURE() << "no " << text.toStdString() << " on the screen:\n" << screen.toStdString();
        return screen;
    }
    QString WaitForGone(const QString& text) {
        QDeadlineTimer deadline(kDeadlineMs);
        QString screen;
        do {
            screen = Screen();
            if (!screen.contains(text)) return screen;
        } while (!deadline.hasExpired());
        ADD_FAILURE() << text.toStdString() << " stays on the screen:\n" << screen.toStdString();
        return screen;
    }
    void Resize(int columns, int rows) {
        Run({QStringLiteral("resize-window"), QStringLiteral("-t"), QStringLiteral("0"), QStringLiteral("-x"),
             QString::number(columns), QStringLiteral("-y"), QString::number(rows)});
    }
    QString ProgramPid() {
        QByteArray out;
        Run({QStringLiteral("list-panes"), QStringLiteral("-t"), QStringLiteral("0"), QStringLiteral("-F"), QStringLiteral("#{pane_pid}")}, &out);
        QProcess pgrep;
        pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-P"), QString::fromLatin1(out.trimmed())});
        pgrep.waitForFinished(5000);
        return QString::fromLatin1(pgrep.readAllStandardOutput().trimmed());
    }

  private:
    QString root_;
    QString socket_;
};

class TtyEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("tmux")).isEmpty()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(root_.isValid());
        // The program's directory is where its settings go: a copy of the program in the
        // test's own folder, with the archiver libraries beside it.
        const QString bin = root_.path() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        const QString built = QStringLiteral(TARVIK_TTY_BINARY);
        ASSERT_TRUE(QFile::copy(built, bin + QStringLiteral("/tarvik-tty")));
        QFile::setPermissions(bin + QStringLiteral("/tarvik-tty"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QDir builtDir = QFileInfo(built).absoluteDir();
        for (const QString& lib : builtDir.entryList({QStringLiteral("*.so")}, QDir::Files))
            QFile::link(builtDir.filePath(lib), bin + QLatin1Char('/') + lib);
        program_ = bin + QStringLiteral("/tarvik-tty");
        files_ = root_.path() + QStringLiteral("/files");
        QDir().mkpath(files_ + QStringLiteral("/sub"));
        Write(QStringLiteral("alpha.txt"), "alpha\n");
        Write(QStringLiteral("beta.txt"), "beta\n");
        Write(QStringLiteral("sub/alpha.txt"), "old\n");
        // 日本語テキスト in Shift_JIS
        Write(QStringLiteral("sjis.txt"), "\x93\xfa\x96\x7b\x8c\xea\x83\x65\x83\x4c\x83\x58\x83\x67\r\n");
        ASSERT_TRUE(terminal_.Start(files_, 100, 30));
    }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(files_ + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Starts the program from the shell, the terminal's modes saved before, and answers the
    // first start's greeting; returns once the file list is there.
    void StartProgram() {
        ASSERT_TRUE(terminal_.WaitFor(QStringLiteral("$")).contains(QLatin1Char('$')));
        terminal_.Type(QStringLiteral("stty -g > ../before; ") + program_ +
                       QStringLiteral(" /NoTitle; echo \"EXIT:$?\"; stty -g > ../after; cmp -s ../before ../after && echo MODES\"\"-KEPT"));
        terminal_.Keys({QStringLiteral("Enter")});
        ASSERT_TRUE(terminal_.WaitFor(QStringLiteral("[ OK ]")).contains(QStringLiteral("[ OK ]")));
        terminal_.Keys({QStringLiteral("Enter")});
        ASSERT_TRUE(terminal_.WaitFor(QStringLiteral("alpha")).contains(QStringLiteral("alpha")));
    }
    QString Settings() const {
        QFile f(root_.path() + QStringLiteral("/bin/Tarvik.Ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir root_;
    TmuxTerminal terminal_{root_.path()};
    QString program_;
    QString files_;
};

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
