/*
 * Finds helper programs on the PATH of the stored environment and runs them one at a time,
 * blocking the caller and discarding their output. Run folds every failure into -1, so a caller
 * that must tell a missing helper from a failed one has to ask Find.
 */
#include "platform/shell/HelperRunner.h"

#include <QProcess>
#include <QStandardPaths>

ProcessHelperRunner::ProcessHelperRunner(QProcessEnvironment environment, int timeLimitMs)
    : environment_(std::move(environment)), timeLimitMs_(timeLimitMs) {}

QString ProcessHelperRunner::Find(const QString& name) {
    const QString path = environment_.value(QStringLiteral("PATH"));
    return QStandardPaths::findExecutable(name, path.split(QLatin1Char(':'), Qt::SkipEmptyParts));
}

int ProcessHelperRunner::Run(const QString& name, const QStringList& arguments) {
    const QString program = Find(name);
    if (program.isEmpty()) return -1;
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    // The limit applies separately to starting and to finishing.
    if (!process.waitForStarted(timeLimitMs_)) return -1;
    if (!process.waitForFinished(timeLimitMs_)) {
        process.kill();
        // Gives the killed process a moment to be reaped before QProcess is destroyed.
        process.waitForFinished(1000);
        return -1;
    }
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}
