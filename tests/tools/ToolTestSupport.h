/*
 * Helpers that are defined entirely in this header, the functions being inline so that several
 * test files can include it. RunTool starts a built tool in a given environment and collects its
 * result. TreeOf and TreeDiff work as a pair: a snapshot is taken before and after an action, and
 * an empty difference means nothing was left behind. TableLibraryProbe replaces the search for
 * real libraries with a fixed table.
 */
#pragma once
// Shared pieces of the tools' tests: running a built tool, comparing directory trees, a
// library probe answering from a table.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

#include "platform/shell/LibraryProbe.h"

// When finished is false the tool did not start or ran out of time; the exit code is then -1 and
// both outputs are empty.
struct ToolRun {
    int exitCode = -1;
    bool finished = false;
    QByteArray out, err;
};

// TOOLS_BIN_DIR must be defined by the build as a string literal, because it is joined to the "/"
// at compile time.
inline QString ToolPath(const QString& name) { return QStringLiteral(TOOLS_BIN_DIR "/") + name; }

inline ToolRun RunTool(const QString& name, const QStringList& arguments,
                       const QProcessEnvironment& environment, int timeLimitMs = 20000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(ToolPath(name), arguments);
    ToolRun run;
    // The limit applies to starting and to finishing separately, so a call can take up to twice
    // that time.
    run.finished = process.waitForStarted(timeLimitMs) && process.waitForFinished(timeLimitMs);
    if (!run.finished) {
        // The process is ended and waited for here, so that the QProcess is not destroyed while
        // its child still runs.
        process.kill();
        process.waitForFinished(2000);
        return run;
    }
    // A crashed tool counts as finished but keeps the exit code -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Every entry below root: "D" for a directory, "L:" + target for a link, "F:" + mode + checksum
// for a file.
inline QMap<QString, QByteArray> TreeOf(const QString& root) {
    QMap<QString, QByteArray> tree;
    // Hidden entries are needed for directories such as .local, and System brings in links whose
    // target is missing.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Keys are relative to root and start with a slash: "/tmp/x/a" below "/tmp/x" becomes
        // "/a".
        const QString relative = path.mid(root.size());
        // Links are tested first, because isDir follows them and would report a link to a
        // directory as "D".
        if (info.isSymLink()) {
            tree[relative] = "L:" + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            tree[relative] = "D";
        } else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            // Permissions and content count, times do not: a file rewritten with the same bytes is
            // unchanged.
            tree[relative] =
                "F:" + QByteArray::number(static_cast<int>(info.permissions()), 16) + ":" +
                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
    }
    return tree;
}

// What differs between two trees, one line per entry; empty when they are the same.
inline std::string TreeDiff(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after) {
    QStringList lines;
    // The first pass finds entries that are gone or changed, the second those that are new. An
    // entry that turned from a file into a directory shows as changed, since its value differs.
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            lines << "gone: " + it.key();
        else if (after.value(it.key()) != it.value())
            lines << "changed: " + it.key();
    }
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key())) lines << "new: " + it.key();
    return lines.join('\n').toStdString();
}

// Waits (events running) until the file exists or the time is up.
inline bool WaitForFile(const QString& path, int timeLimitMs) {
    if (QFileInfo::exists(path)) return true;
    // The directory is watched because the file does not exist yet; the directory itself must
    // exist already.
    QFileSystemWatcher watcher({QFileInfo(path).path()});
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (QFileInfo::exists(path)) loop.quit();
    });
    limit.start(timeLimitMs);
    // Looks again now that the watcher is active: a file created between the first check and the
    // watching would otherwise go unnoticed until the time is up.
    if (!QFileInfo::exists(path)) loop.exec();
    // The file decides the result, whichever of the two signals ended the loop.
    return QFileInfo::exists(path);
}

inline void WriteExecutable(const QString& path, const QByteArray& script) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(script);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Names are stored and looked up in upper case, so "Tar32.DLL" and "TAR32.DLL" are the same
// library.
class TableLibraryProbe : public LibraryProbe {
  public:
    // name -> version in hundredths (-1: present, version unreadable)
    explicit TableLibraryProbe(const QHash<QString, int>& libraries = {}) {
        for (auto it = libraries.begin(); it != libraries.end(); ++it)
            libraries_.insert(it.key().toUpper(), it.value());
    }
    bool Found(const QString& name) override { return libraries_.contains(name.toUpper()); }
    // An absent library and one stored with -1 both give no version; only Found tells them apart.
    // An entry of 268 comes back as 268, meaning 2.68.
    std::optional<int> Version(const QString& name) override {
        const int v = libraries_.value(name.toUpper(), -1);
        return v < 0 ? std::nullopt : std::optional<int>(v);
    }

  private:
    QHash<QString, int> libraries_;
};
