// Rubbex: empties the desktop's trash on every volume.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "platform/Environment.h"
#include "platform/NativePath.h"
#include "platform/SystemVolumeTable.h"
#include "platform/Trash.h"
#include "platform/TrashEmptier.h"
#include "tools/rubbex/QtRubbexDesktop.h"
#include "tools/rubbex/Rubbex.h"

int main(int argc, char** argv) {
    QStringList arguments;
    // The arguments are copied before the application object exists, because QApplication removes
    // the options it recognizes from argv.
    for (int i = 1; i < argc; ++i) arguments << DecodePath(QByteArray(argv[i]));
    const bool display =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<RubbexDesktop> desktop;
    if (display) {
        // Widgets need an existing QApplication, so it comes before the desktop; being declared
        // first, it is also destroyed last.
        app = std::make_unique<QApplication>(argc, argv);
        desktop = std::make_unique<QtRubbexDesktop>();
    } else {
        // QCoreApplication needs no display, whereas QApplication would abort at startup without
        // one.
        app = std::make_unique<QCoreApplication>(argc, argv);
        desktop = std::make_unique<ConsoleRubbexDesktop>();
    }
    SystemVolumeTable volumes;
    TrashEmptier emptier(
        Trash::HomeTrashFor(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME")),
        getuid(), volumes);
    // The Rubbex keeps references to the desktop and the emptier, which are declared earlier and
    // so outlive it.
    Rubbex rubbex(*desktop, emptier, QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    return rubbex.Run(arguments);
}
