#pragma once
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

namespace tty_end_to_end {

constexpr int kDeadlineMs = 20000;

class TmuxTerminal {
  public:
    explicit TmuxTerminal(const QString& root)
        : root_(root), socket_(root + QStringLiteral("/tmux.sock")) {}
    ~TmuxTerminal() { Run({QStringLiteral("kill-server")}); }

    // Starts an interactive shell of the given size in `dir`, with a private home, config
    // and temporary directory under the test's root.
    bool Start(const QString& dir, int columns, int rows) {
        for (const char* sub : {"home", "tmp", "config"})
            QDir(root_).mkpath(QString::fromLatin1(sub));
        const QString env =
            QStringLiteral(
                "env -i PATH=/usr/bin:/bin HOME=%1/home TMPDIR=%1/tmp XDG_CONFIG_HOME=%1/config "
                "TERM=tmux-256color LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile -i")
                .arg(root_);
        return Run({QStringLiteral("new-session"), QStringLiteral("-d"), QStringLiteral("-x"),
                    QString::number(columns), QStringLiteral("-y"), QString::number(rows),
                    QStringLiteral("-c"), dir, env});
    }
    bool Run(const QStringList& args, QByteArray* out = nullptr) {
        QProcess tmux;
        tmux.start(QStringLiteral("tmux"),
                   QStringList{QStringLiteral("-S"), socket_, QStringLiteral("-f"),
                               QStringLiteral("/dev/null")} +
                       args);
        if (!tmux.waitForFinished(10000)) return false;
        if (out) *out = tmux.readAllStandardOutput();
        return tmux.exitStatus() == QProcess::NormalExit && tmux.exitCode() == 0;
    }
    void Keys(const QStringList& keys) {
        Run(QStringList{QStringLiteral("send-keys"), QStringLiteral("-t"), QStringLiteral("0")} +
            keys);
    }
    void Type(const QString& text) {
        Run({QStringLiteral("send-keys"), QStringLiteral("-t"), QStringLiteral("0"),
             QStringLiteral("-l"), text});
    }
    QString Screen() {
        QByteArray out;
        Run({QStringLiteral("capture-pane"), QStringLiteral("-p"), QStringLiteral("-t"),
             QStringLiteral("0")},
            &out);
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
        Run({QStringLiteral("resize-window"), QStringLiteral("-t"), QStringLiteral("0"),
             QStringLiteral("-x"), QString::number(columns), QStringLiteral("-y"),
             QString::number(rows)});
    }
    QString ProgramPid() {
        QByteArray out;
        Run({QStringLiteral("list-panes"), QStringLiteral("-t"), QStringLiteral("0"),
             QStringLiteral("-F"), QStringLiteral("#{pane_pid}")},
            &out);
        QProcess pgrep;
        pgrep.start(QStringLiteral("pgrep"),
                    {QStringLiteral("-P"), QString::fromLatin1(out.trimmed())});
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
        if (QStandardPaths::findExecutable(QStringLiteral("tmux")).isEmpty())
            GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(root_.isValid());
        // The program's directory is where its settings go: a copy of the program in the
        // test's own folder, with the archiver libraries beside it.
        const QString bin = root_.path() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        const QString built = QStringLiteral(TARVIK_TTY_BINARY);
        ASSERT_TRUE(QFile::copy(built, bin + QStringLiteral("/tarvik-tty")));
        QFile::setPermissions(bin + QStringLiteral("/tarvik-tty"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
        Write(QStringLiteral("sjis.txt"),
              "\x93\xfa\x96\x7b\x8c\xea\x83\x65\x83\x4c\x83\x58\x83\x67\r\n");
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
                       QStringLiteral(" /NoTitle; echo \"EXIT:$?\"; stty -g > ../after; cmp -s "
                                      "../before ../after && echo MODES\"\"-KEPT"));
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

}  // namespace tty_end_to_end
