// tarvik-tty: the program in the terminal it was started from.
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstring>

#include "config/Settings.h"
#include "config/SettingsFile.h"
#include "frontend/tty/ScreenDialogs.h"
#include "frontend/tty/TerminalClipboard.h"
#include "frontend/tty/TerminalSession.h"
#include "frontend/tty/TerminalWindow.h"
#include "platform/ModalLoop.h"
#include "platform/TimeZone.h"
#include "startup/AppContext.h"
#include "startup/StartServices.h"
#include "startup/basTarvik.h"
#include "startup/frmMain.h"

namespace {
enum : int { kNoPictures = 1708, kSettingsNeedDisplay = 1709 };

bool DisplayReachable() { return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"); }
}  // namespace

int main(int argc, char** argv) {
    // The helper that reads the desktop's clipboard for the terminal program.
    if (argc == 2 && std::strcmp(argv[1], TerminalClipboard::kPrintSwitch) == 0)
        return TerminalClipboard::PrintDesktopClipboard(argc, argv);
    NameLocalTimeZone();
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tarvik"));

    TerminalSession session(STDIN_FILENO, STDOUT_FILENO);
    QString error;
    if (!session.Open(&error)) {
        std::fprintf(stderr, "tarvik-tty needs a terminal: %s.\n", qPrintable(error));
        return 1;
    }
    TerminalView view(session);

    AppContext context;
    StartServices services(context, QCoreApplication::applicationFilePath(), QStringLiteral("Tarvik"));
    ScreenDialogs dialogs(view, context.loops);
    context.dialogs = &dialogs;
    context.desktop = &dialogs;
    TerminalClipboard clipboard(
        view, context.loops,
        DisplayReachable() ? QCoreApplication::applicationFilePath() : QString(),
        [&dialogs](int message) { dialogs.ShowNotice(dialogs.Messages().LoadMessage(message)); });
    ScreenEvents* program = nullptr;
    context.createWindow = [&](TextScreen& screen, ScreenEvents& events) -> std::unique_ptr<WindowHost> {
        if (context.settingsFile) {
            Settings settings;
            settings.ReadAll(*context.settingsFile);
            dialogs.SetJapanese(settings.Japanese);
        }
        program = &events;
        auto window = std::make_unique<TerminalWindow>(view, screen, events,
                                                       dialogs.Messages().LoadMessage(kNoPictures));
        window->readClipboard = [&clipboard] { return clipboard.Read(); };
        return window;
    };
    context.createTimeStampEditor = [&dialogs] { return dialogs.CreateTimeStampEditor(); };
    context.createLogView = [&dialogs](const QString& caption, const QString& info) {
        return dialogs.CreateLogView(caption, info);
    };
    context.createPasswordForm = [&dialogs] { return dialogs.CreatePasswordForm(); };
    context.beep = [&session] { session.Bell(); };
    context.showAbout = [&](bool japanese) {
        const AboutContent about = services.About(japanese);
        QStringList lines{about.title, about.copyright, QString()};
        lines << about.systemLines << QString();
        for (const AboutLibraryRow& row : about.libraries)
            lines << QStringLiteral("%1  %2  %3").arg(row.name, row.found ? row.version : row.fileVersion, row.copyright);
        lines << QString();
        if (!about.mail.isEmpty()) lines << about.mail;
        if (!about.manual.isEmpty()) lines << about.manualCaption + about.manual;
        dialogs.ShowLines(about.caption, lines);
    };
    // The settings dialog is a desktop dialog: with a display the window program shows it alone,
    // without one the user is told so.
    context.settingsDialog = [&](const QByteArray&) -> int {
        const QString window = context.env.executableDir + QStringLiteral("/Tarvik");
        if (!DisplayReachable() || !QFileInfo(window).isExecutable()) {
            dialogs.ShowNotice(dialogs.Messages().LoadMessage(kSettingsNeedDisplay));
            return 2;
        }
        QProcess dialog;
        ModalLoop wait(context.loops);
        QObject::connect(&dialog, &QProcess::finished, [&wait] { wait.Quit(); });
        QObject::connect(&dialog, &QProcess::errorOccurred, [&wait](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) wait.Quit();
        });
        dialog.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        dialog.start(window, {QStringLiteral("/Ostrum")});
        if (dialog.state() != QProcess::NotRunning) wait.Exec();
        // The dialog wrote the settings file when it was closed with OK; reading it again is
        // harmless after Cancel.
        return dialog.exitStatus() == QProcess::NormalExit && dialog.exitCode() == 0 ? 1 : 2;
    };

    session.onResize = [&] {
        if (program) program->OnScreenResized();
        view.Render(true);
    };
    session.onResume = [&] { view.Render(true); };
    bool ending = false;
    session.onEndSignal = [&](int signal) {
        if (ending) return;
        ending = true;
        if (!program) {
            // Still starting (a greeting box): nothing is kept yet, and no event loop to end.
            session.Restore();
            ::_exit(128 + signal);
        }
        // Settings written and work files removed, as at a normal close; nobody is asked.
        // Whatever still waits after that (a program started and waited for, a read of a dead
        // mount) must not keep a process without a terminal alive: the alarm ends it.
        ::alarm(10);
        program->OnEndNow();
        session.Restore();
        app.quit();
    };

    basTarvik start(context);
    start.ArchiverReport = [&services] { return ArchiverVersionReport(services.Libraries()); };
    if (!start.Main(CommandLine::Join(StartServices::Arguments(argc, argv)))) {
        session.Restore();
        return start.ExitCode();
    }
    if (frmMain* main = start.MainWindow()) {
        if (main->Closed()) {
            session.Restore();
            return 0;
        }
        QObject::connect(main, &frmMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    const int code = app.exec();
    session.Restore();
    return code;
}
