// Mornel: starts the desktop's screen saver.
#include <QCoreApplication>
#include <QProcess>

#include "tools/mornel/Mornel.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Mornel mornel(
        qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts),
        [](const QString& program, const QStringList& arguments) {
            QProcess process;
            process.setProgram(program);
            process.setArguments(arguments);
            process.setStandardInputFile(QProcess::nullDevice());
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            return process.startDetached();
        },
        &Mornel::ActivateOverSessionBus);
    return mornel.Run();
}
