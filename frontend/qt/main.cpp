/*
 * Starts the Qt program: it checks for a display, fills an AppContext with services and factories,
 * and hands it to basTarvik. The context holds plain pointers to locals of main, which are
 * declared before the start object and therefore outlive it. The window comes into being later,
 * through createWindow, and the factories for forms that belong to it look up the owner at the
 * time of the call.
 */
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <cstdio>

#include "config/CommandLine.h"
#include "frontend/qt/ArchiveIconPainter.h"
#include "frontend/qt/QtSystemDialogs.h"
#include "frontend/qt/ScreenWindow.h"
#include "frontend/qt/frmAbout.h"
#include "frontend/qt/frmLogView.h"
#include "frontend/qt/frmPassword.h"
#include "frontend/qt/frmTimeStamp.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/NetworkShare.h"
#include "platform/SingleInstance.h"
#include "platform/SystemVolumeTable.h"
#include "platform/TimeZone.h"
#include "platform/shell/LibraryProbe.h"
#include "startup/AppContext.h"
#include "startup/ArchiverLibraryProbe.h"
#include "startup/StartServices.h"
#include "startup/basTarvik.h"
#include "startup/frmMain.h"

int main(int argc, char** argv) {
    NameLocalTimeZone();
    // Tested before QApplication is constructed, because Qt aborts the process when it cannot
    // reach a display. QT_QPA_PLATFORM counts as well, since it can select a platform that needs
    // none.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "Tarvik needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is set.\n");
        return 1;
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tarvik"));
    app.setQuitOnLastWindowClosed(true);
    ScreenWindow::RegisterFontSubstitutions();

    AppContext context;
    context.env = Environment::Detect(QCoreApplication::applicationFilePath());
    auto temp = PrivateTempDir(context.env.tempRoot);
    // Without a private directory the program works directly in the temp root.
    context.tempDir = temp ? *temp : context.env.tempRoot;
    SystemClock clock;
    QtSystemDialogs dialogs;
    auto instance = MakeLocalSocketInstance(context.env.exeBaseName);
    SystemVolumeTable volumes;
    context.volumes = &volumes;
    GioNetworkShare shares;
    context.shares = &shares;
    context.clock = &clock;
    context.dialogs = &dialogs;
    context.instance = instance.get();
    // The front end's part of the services: the window, and what is owned by it.
    QPointer<QWidget> owner;
    // Besides making the window this gives the dialogs their parent, the context its desktop and
    // the factories below their owner, so it has to run before they can use them.
    context.createWindow = [&context, &dialogs, &owner](
                               TextScreen& screen,
                               ScreenEvents& events) -> std::unique_ptr<WindowHost> {
        auto window = std::make_unique<ScreenWindow>(screen, events);
        dialogs.SetParent(window.get());
        // Menus, tool tips, the clipboard's file lists and drags all go through the window's
        // desktop.
        context.desktop = window->Desktop();
        // A QPointer turns null when the window is deleted; forms made after that get no parent
        // instead of a dangling one.
        owner = window.get();
        return window;
    };
    context.createTimeStampEditor = [&context, &owner] {
        return std::make_unique<frmTimeStamp>(context.loops, owner.data());
    };
    context.createLogView = [&owner](const QString& caption, const QString& info) {
        return frmLogView::Factory(owner.data())(caption, info);
    };
    context.beep = [] { QApplication::beep(); };
    context.createPasswordForm = [&owner] { return frmPassword::Factory(owner.data())(); };

    // Arguments from their bytes (Qt's own options are gone by now): a path that is not UTF-8
    // must keep every byte.
    const QStringList arguments = StartServices::Arguments(argc, argv);
    // Archiver libraries are found, and their versions read, as the archive commands load them.
    const ArchiverLibraries archivers(context.env.libraryDir,
                                      SearchPath::FromEnvironment(context.env.libraryDir));
    // One probe serves both the About box and the archiver report, which hold it by reference.
    ArchiverLibraryProbe libraries(archivers);
    context.libraries = &libraries;
    context.paintIcon = &ArchiveIconPainter::Png;
    context.showAbout = [&libraries, &context](bool japanese) {
        frmAbout::Show(StartServices::About(context.env, libraries, japanese),
                       QApplication::activeWindow());
    };

    basTarvik start(context);
    // Set before Main, so that the report is available during startup.
    start.ArchiverReport = [&libraries] { return ArchiverVersionReport(libraries); };
    // When Main returns false the event loop is not entered and the process ends with the exit
    // code chosen there.
    if (!start.Main(CommandLine::Join(arguments))) return start.ExitCode();
    return app.exec();
}
