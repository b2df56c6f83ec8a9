#include <QApplication>
#include <QDir>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/NativePath.h"
#include "platform/NetworkShare.h"
#include "platform/SingleInstance.h"
#include "platform/SystemVolumeTable.h"
#include "platform/window/QtSystemDialogs.h"
#include "platform/window/ScreenWindow.h"
#include "platform/window/frmTimeStamp.h"
#include "startup/AppContext.h"
#include "startup/CommandLine.h"
#include "startup/basTarvik.h"
#include "startup/frmMain.h"

int main(int argc, char** argv) {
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
    basTarvik start(context);
    if (!start.Main(CommandLine::Join(arguments))) return start.ExitCode();
    return app.exec();
}
