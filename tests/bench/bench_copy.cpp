// Copies a tree of 10,000 small files and one 1 GiB file with the program's engine and with
// `cp -a`, and prints both times and their ratio. Not a test: run it by hand on an idle machine.
//   bench_copy [work directory]   (default: $TMPDIR or /tmp; needs about 2.2 GiB free)
#include <sys/statvfs.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>

#include "commands/FileOperationEvents.h"
#include "commands/cFileOperation.h"
#include "platform/BackgroundTask.h"
#include "platform/FileTransfer.h"
#include "platform/ModalLoops.h"

namespace {

struct WorkerEvents : FileOperationEvents {
    ModalLoops loops;
    BackgroundTask background{loops};
    void RunLong(const std::function<void()>& work) override {
        background.Run(work, BackgroundTask::WhenClosing::Finish);
    }
    void DoEvents() override { QCoreApplication::processEvents(); }
};

void MakeTree(const QByteArray& root) {
    MakeDirectories(root);
    QByteArray body(1500, 'x');
    for (int d = 0; d < 100; ++d) {
        QByteArray dir = root + "/d" + QByteArray::number(d);
        MakeDirectories(dir);
        for (int f = 0; f < 100; ++f) {
            QFile file(QString::fromUtf8(dir + "/f" + QByteArray::number(f) + ".txt"));
            file.open(QIODevice::WriteOnly);
            body[0] = char('a' + f % 26);
            file.write(body);
        }
    }
}

void MakeBig(const QByteArray& path) {
    QFile file(QString::fromUtf8(path));
    file.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < 1024; ++i) {
        for (int j = 0; j < block.size(); j += 4096) block[j] = char(i + j);
        file.write(block);
    }
}

void Sync() { ::sync(); }

double TimeOurs(const QByteArray& source, const QByteArray& dest) {
    RemoveTree(dest);
    MakeDirectories(dest);
    Sync();
    WorkerEvents events;
    cFileOperation op(&events);
    QElapsedTimer t;
    t.start();
    bool ok = op.CopyFiles(source, dest);
    double s = t.nsecsElapsed() / 1e9;
    if (!ok) std::fprintf(stderr, "engine copy failed: %s\n", qPrintable(op.LastError().message));
    RemoveTree(dest);
    return s;
}

double TimeCp(const QByteArray& source, const QByteArray& dest) {
    RemoveTree(dest);
    MakeDirectories(dest);
    Sync();
    QElapsedTimer t;
    t.start();
    int rc =
        QProcess::execute("cp", {"-a", QString::fromUtf8(source), QString::fromUtf8(dest) + "/"});
    double s = t.nsecsElapsed() / 1e9;
    if (rc != 0) std::fprintf(stderr, "cp -a failed\n");
    RemoveTree(dest);
    return s;
}

void Compare(const char* what, const QByteArray& source, const QByteArray& dest) {
    // Each three times, interleaved; the best time of each counts (caches warm for both).
    double ours = 1e9, cp = 1e9;
    for (int round = 0; round < 3; ++round) {
        cp = std::min(cp, TimeCp(source, dest));
        ours = std::min(ours, TimeOurs(source, dest));
    }
    std::printf("%-24s ours %8.3f s   cp -a %8.3f s   ratio %.2f\n", what, ours, cp, ours / cp);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QByteArray base = argc > 1 ? QByteArray(argv[1]) : qgetenv("TMPDIR");
    if (base.isEmpty()) base = "/tmp";
    struct statvfs vfs {};
    if (statvfs(base.constData(), &vfs) == 0 &&
        double(vfs.f_bavail) * vfs.f_frsize < 2.5 * 1024 * 1024 * 1024) {
        std::fprintf(stderr, "not enough free space in %s (2.5 GiB needed)\n", base.constData());
        return 1;
    }
    const QByteArray root = base + "/tarvik-bench-" + QByteArray::number(getpid());
    MakeTree(root + "/src/tree");
    MakeDirectories(root + "/src/big");
    MakeBig(root + "/src/big/one-gib.bin");
    Compare("10,000 small files", root + "/src/tree", root + "/dst");
    Compare("one 1 GiB file", root + "/src/big/one-gib.bin", root + "/dst");
    RemoveTree(root);
    return 0;
}
