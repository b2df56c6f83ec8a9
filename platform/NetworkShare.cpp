/*
 * Mounts and unmounts shares by running the gio command line tool and waiting for it to end. Both
 * methods turn the share into a URI and pass it to RunGio, which blocks the calling thread, for
 * about 31 seconds at worst, and reports a failure with the tool's own output as the text.
 */
#include "platform/NetworkShare.h"

#include <QProcess>
#include <QStandardPaths>

QString ShareUri(const QString& share) {
    if (share.contains(QStringLiteral("://"))) return share;
    QString path = share;
    // Backslashes go first so that the loop below strips either form: "\\server\share" becomes
    // "//server/share", then "server/share".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
    return QStringLiteral("smb://") + path;
}

namespace {
Result<void> RunGio(const QStringList& arguments) {
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty()) return Error{QStringLiteral("gio is not installed"), 0};
    QProcess process;
    // Merging puts gio's error output into the readAll below, which supplies the error text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(gio, arguments);
    // A share that asks for credentials cannot answer here: give up rather than hang.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        return Error{QStringLiteral("gio mount did not answer"), 0};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return Error{QString::fromLocal8Bit(process.readAll()).trimmed(), process.exitCode()};
    return {};
}
}  // namespace

Result<void> GioNetworkShare::Connect(const QString& share) {
    return RunGio({QStringLiteral("mount"), ShareUri(share)});
}

Result<void> GioNetworkShare::Disconnect(const QString& share) {
    return RunGio({QStringLiteral("mount"), QStringLiteral("-u"), ShareUri(share)});
}
