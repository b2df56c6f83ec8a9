/*
 * Checks for a display, builds the platform services as locals of main, and hands them to the
 * start routine through pointers in one AppContext. The start routine creates the main window
 * through the context's createWindow function. Only when it reports success does the Qt event loop
 * run; otherwise its exit code ends the program. The services are declared before the basTarvik
 * object, so they are destroyed after it and the window it owns.
 */
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/NativePath.h"
#include "platform/NetworkShare.h"
#include "platform/SingleInstance.h"
#include "platform/SystemVolumeTable.h"
#include "platform/shell/AboutContent.h"
#include "platform/shell/LibraryProbe.h"
#include "platform/shell/SystemInfo.h"
#include "platform/window/ArchiveIconPainter.h"
#include "platform/window/QtSystemDialogs.h"
#include "platform/window/ScreenWindow.h"
#include "platform/window/frmAbout.h"
#include "platform/window/frmTimeStamp.h"
#include "startup/AppContext.h"
#include "startup/CommandLine.h"
#include "startup/basTarvik.h"
#include "startup/Version.h"
#include "startup/frmMain.h"

int main(int argc, char** argv) {
    // Tested before QApplication is constructed, because that aborts the process when it finds no
    // usable display. Setting QT_QPA_PLATFORM, for example to "offscreen", passes the test without
    // either display variable.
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
    // Runs later, when frmMain::Load calls it. The new window becomes the parent of the system
    // dialogs, and dialogs can be captured by reference because it outlives the start object.
    context.createWindow = [&dialogs](TextScreen& screen, ScreenEvents& events) -> std::unique_ptr<WindowHost> {
        auto window = std::make_unique<ScreenWindow>(screen, events);
        dialogs.SetParent(window.get());
        frmTimeStamp::Install(window.get());
        return window;
    };

    // Arguments from their bytes (Qt's own options are gone by now): a path that is not UTF-8
    // must keep every byte.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << DecodePath(QByteArray(argv[i]));
    FileLibraryProbe libraries(FileLibraryProbe::SearchDirectories(context.env.executableDir));
    context.libraries = &libraries;
    context.paintIcon = &ArchiveIconPainter::Png;
    // The facts are put together on each call, so the language follows the argument given at that
    // moment.
    context.showAbout = [&libraries](bool japanese) {
        LinuxSystemInfo system;
        const AboutFacts facts{basTarvik::ProductTitle, ProgramVersion::Major, ProgramVersion::Minor,
                               ProgramVersion::Build, QStringLiteral("Copyright (C) Tarvik Filer developers"),
                               QStringLiteral("Bug reports and mail: see the home page"), basTarvik::HomePage};
        frmAbout::Show(AboutContent::Build(facts, system, libraries, japanese), QApplication::activeWindow());
    };
    basTarvik start(context);
    start.ArchiverReport = [&libraries] { return ArchiverVersionReport(libraries); };
    if (!start.Main(CommandLine::Join(arguments))) return start.ExitCode();
    return app.exec();
}
