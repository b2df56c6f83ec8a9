// Copies a tree of 10,000 small files and one 1 GiB file with `cp -a`, with the program's
// engine alone, and (the small files) with the real C command in the running program, its
// screen drawn on the offscreen platform; prints the median times of alternated runs and the
// ratios to `cp -a`. Not a test: run it by hand on an idle machine.
//   bench_copy [work directory] [--small]   (default: $TMPDIR or /tmp; needs about 2.2 GiB
//   free; --small copies only the small files)
#include <sys/statvfs.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "commands/cFileOperation.h"
#include "grid/Vk.h"
#include "host/FileOperationEvents.h"
#include "platform/BackgroundTask.h"
#include "platform/FileTransfer.h"
#include "platform/ModalLoops.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"

namespace {

// The real file system, as the program uses it.
PosixFileSystem posix;

struct WorkerEvents : FileOperationEvents {
    ModalLoops loops;
    BackgroundTask background{loops};
    void RunLong(const std::function<void()>& work) override {
        background.Run(work, BackgroundTask::WhenClosing::Finish);
    }
    void DoEvents() override { QCoreApplication::processEvents(); }
};

void MakeTree(const QByteArray& root) {
    (void)MakeDirectories(posix, root);
    QByteArray body(1500, 'x');
    for (int d = 0; d < 100; ++d) {
        QByteArray dir = root + "/d" + QByteArray::number(d);
        (void)MakeDirectories(posix, dir);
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
    (void)RemoveTree(posix, dest);
    (void)MakeDirectories(posix, dest);
    Sync();
    WorkerEvents events;
    cFileOperation op(posix, &events);
    QElapsedTimer t;
    t.start();
    bool ok = op.CopyFiles(source, dest);
    double s = t.nsecsElapsed() / 1e9;
    if (!ok) std::fprintf(stderr, "engine copy failed: %s\n", qPrintable(op.LastError().message));
    (void)RemoveTree(posix, dest);
    return s;
}

double TimeCp(const QByteArray& source, const QByteArray& dest) {
    (void)RemoveTree(posix, dest);
    (void)MakeDirectories(posix, dest);
    Sync();
    QElapsedTimer t;
    t.start();
    int rc =
        QProcess::execute("cp", {"-a", QString::fromUtf8(source), QString::fromUtf8(dest) + "/"});
    double s = t.nsecsElapsed() / 1e9;
    if (rc != 0) std::fprintf(stderr, "cp -a failed\n");
    (void)RemoveTree(posix, dest);
    return s;
}

// The C command on the tree's directory, typed destination, through the window's keys.
double TimeCommand(const QByteArray& source, const QByteArray& dest) {
    (void)RemoveTree(posix, dest);
    (void)MakeDirectories(posix, dest);
    Sync();
    const int slash = source.lastIndexOf('/');
    const QString parent = QString::fromUtf8(source.left(slash));
    const QString name = QString::fromUtf8(source.mid(slash + 1));
    HeadlessDriver d;
    d.WriteSettings(QStringLiteral(
        "[Tarvik]\r\nVersion=069.402\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"));
    QElapsedTimer t;
    double s = 0;
    d.Then([&] { d.Main().List().SetActiveFile(d.Main().Table().FindEntry(name)); });
    d.Vk('C').Type(QString::fromUtf8(dest));
    d.Then([&] { t.start(); });
    d.Vk(Vk::Return);
    // Later steps may run in the copy's own event processing; the command is over only when
    // the program is back from the key.
    if (!d.Start(QLatin1Char('"') + parent + QLatin1Char('"')))
        std::fprintf(stderr, "the program did not start\n");
    s = t.nsecsElapsed() / 1e9;
    if (KindOf(posix, dest + source.mid(slash)) != EntryKind::Directory)
        std::fprintf(stderr, "C command copy failed\n");
    (void)RemoveTree(posix, dest);
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Compare(const char* what, const QByteArray& source, const QByteArray& dest, bool command,
             int rounds) {
    // Alternated, so a drifting machine moves all of them alike; medians of the rounds.
    std::vector<double> cp, engine, cmd;
    for (int round = 0; round < rounds; ++round) {
        cp.push_back(TimeCp(source, dest));
        engine.push_back(TimeOurs(source, dest));
        if (command) cmd.push_back(TimeCommand(source, dest));
    }
    const double c = Median(cp), e = Median(engine);
    // The spread (fastest to slowest round) says how far the medians can be trusted.
    auto spread = [](const std::vector<double>& v) {
        return std::make_pair(*std::min_element(v.begin(), v.end()),
                              *std::max_element(v.begin(), v.end()));
    };
    std::printf("%s, medians of %d alternated rounds\n", what, rounds);
    auto row = [&](const char* name, const std::vector<double>& v) {
        const auto [lo, hi] = spread(v);
        std::printf("  %-10s %7.3f s  x cp -a %5.2f   spread %.3f-%.3f s\n", name, Median(v),
                    Median(v) / c, lo, hi);
    };
    row("cp -a", cp);
    row("engine", engine);
    if (command) row("C command", cmd);
    (void)e;
}

}  // namespace

int main(int argc, char** argv) {
    // The command runs in the real window, drawn offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool smallOnly = false;
    QByteArray base;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--small")
            smallOnly = true;
        else
            base = argv[i];
    }
    if (base.isEmpty()) base = qgetenv("TMPDIR");
    if (base.isEmpty()) base = "/tmp";
    struct statvfs vfs {};
    if (statvfs(base.constData(), &vfs) == 0 &&
        double(vfs.f_bavail) * vfs.f_frsize < 2.5 * 1024 * 1024 * 1024) {
        std::fprintf(stderr, "not enough free space in %s (2.5 GiB needed)\n", base.constData());
        return 1;
    }
    const QByteArray root = base + "/tarvik-bench-" + QByteArray::number(getpid());
    MakeTree(root + "/src/tree");
    Compare("10,000 small files", root + "/src/tree", root + "/dst", true, 9);
    if (!smallOnly) {
        (void)MakeDirectories(posix, root + "/src/big");
        MakeBig(root + "/src/big/one-gib.bin");
        Compare("one 1 GiB file", root + "/src/big/one-gib.bin", root + "/dst", false, 3);
    }
    (void)RemoveTree(posix, root);
    return 0;
}
