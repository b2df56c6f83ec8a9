// What the user waits for with archives, through the real program (keys in, the screen drawn on
// the offscreen platform) against bsdtar in the same run: U on a tar.gz, a tar.xz and a ZIP
// against `bsdtar -xf`, and Enter on a ZIP of many members until its list is painted against
// `bsdtar -tvf`. Runs alternate with the comparison; medians, their ratio and the spread
// (lowest to highest, as a share of the median) are printed. Not a test: run it by hand.
//   bench_archive [work directory] [MiB, default 256; 0: no extraction] [members, default
//   100000] [rounds, default 7]
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/TimeZone.h"
#include "grid/TextScreen.h"
#include "grid/Vk.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"

namespace {

const QString kSettings = QStringLiteral(
    "[Tarvik]\r\nVersion=069.402\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n");

// Text-like files: words drawn at random, so they pack about as well as source code does.
void MakeFiles(const QString& dir, int count, qint64 totalBytes) {
    static const char* words[] = {"archive", "member", "extract", "list ",  "window", "cell ",
                                  "tarvik",  "filer",  "0x8020",  "\n",     "  ",     "data ",
                                  "stream",  "header", "crc32 ",  "size\n", "name",   "folder"};
    QRandomGenerator random(42);
    const qint64 each = totalBytes / count;
    for (int i = 0; i < count; ++i) {
        const QString sub = dir + QStringLiteral("/d%1").arg(i / 100);
        QDir().mkpath(sub);
        QByteArray body;
        body.reserve(each + 16);
        while (body.size() < each) body += words[random.bounded(int(std::size(words)))];
        body.resize(each);
        QFile file(sub + QStringLiteral("/f%1.txt").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(body);
    }
}

// The program names the time zone for itself (TZ=:/etc/localtime when unset) before main, so
// this process passes it on; bsdtar as a user starts it has none unless the user set one.
bool Run(const QString& program, const QStringList& args, const QString& dir = {},
         bool quiet = true, bool userTimeZone = false) {
    QProcess p;
    if (!dir.isEmpty()) p.setWorkingDirectory(dir);
    if (userTimeZone && qgetenv("TZ") == ":/etc/localtime") {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TZ"));
        p.setProcessEnvironment(env);
    }
    if (quiet) p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     p.readAllStandardError().constData());
        return false;
    }
    return true;
}

void Fresh(const QString& dir) {
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    ::sync();
}

void CopyLibraries(const QString& to) {
    const QDir bin(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    for (const QString& name : bin.entryList({QStringLiteral("lib*.so")}, QDir::Files))
        QFile::copy(bin.filePath(name), to + u'/' + name);
}

// Resident memory of this process in bytes.
qint64 Resident() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> f = statm.readAll().split(' ');
    return f.size() > 1 ? f[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// U on the archive in the file list, the destination typed; from Enter until the result box.
double TimeExtractCommand(const QString& archive, const QString& dest) {
    Fresh(dest);
    HeadlessDriver d;
    CopyLibraries(d.ProgramDir());
    d.WriteSettings(kSettings);
    d.WaitOutBusyWork(true);
    const QString name = archive.mid(archive.lastIndexOf(u'/') + 1);
    QElapsedTimer t;
    double s = 0;
    QString screen;
    d.Then([&] { d.Main().List().SetActiveFile(d.Main().Table().FindEntry(name)); });
    d.Vk('U').Type(dest);
    d.Then([&] { t.start(); });
    d.Vk(Vk::Return);
    d.Then([&] {
        s = t.nsecsElapsed() / 1e9;
        screen = d.Screen().Text();
    });
    d.Vk(Vk::Space);
    if (!d.Start(u'"' + archive.left(archive.lastIndexOf(u'/')) + u'"'))
        std::fprintf(stderr, "the program did not start\n");
    if (!QFileInfo::exists(dest + QStringLiteral("/d19/f1999.txt")))
        std::fprintf(stderr, "U did not extract everything:\n%s\n", qPrintable(screen));
    return s;
}

double TimeBsdtar(const QStringList& args, const QString& dest = {}, bool userTimeZone = false) {
    if (!dest.isEmpty()) Fresh(dest);
    QElapsedTimer t;
    t.start();
    Run(QStringLiteral("bsdtar"), args, {}, true, userTimeZone);
    return t.nsecsElapsed() / 1e9;
}

// Enter on the archive until the view has painted its list; also the memory the open view
// holds beyond the file list's.
double TimeOpenCommand(const QString& archive, qint64* viewBytes) {
    HeadlessDriver d;
    CopyLibraries(d.ProgramDir());
    d.WriteSettings(kSettings);
    d.WaitOutBusyWork(true);
    const QString name = archive.mid(archive.lastIndexOf(u'/') + 1);
    QElapsedTimer t;
    double s = 0;
    qint64 before = 0;
    QString row;
    d.Then([&] {
        d.Main().List().SetActiveFile(d.Main().Table().FindEntry(name));
        before = Resident();
        t.start();
    });
    d.Vk(Vk::Return);
    d.Then([&] {
        QCoreApplication::processEvents();  // the paint the view asked for
        s = t.nsecsElapsed() / 1e9;
        row = d.Row(4);
        *viewBytes = Resident() - before;
    });
    d.Vk('Q');
    if (!d.Start(u'"' + archive.left(archive.lastIndexOf(u'/')) + u'"'))
        std::fprintf(stderr, "the program did not start\n");
    if (row.trimmed().isEmpty()) std::fprintf(stderr, "the view showed no list\n");
    return s;
}

struct Figures {
    double median = 0, spread = 0;
};

Figures Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const double m = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return {m, m > 0 ? (v.back() - v.front()) / m : 0};
}

void Print(const char* what, const char* ours, const std::vector<double>& o, const char* peer,
           const std::vector<double>& p) {
    const Figures a = Of(o), b = Of(p);
    std::printf("%-26s %-8s %7.3f s (spread %3.0f%%)   %-13s %7.3f s (spread %3.0f%%)   ratio %.2fx\n",
                what, ours, a.median, 100 * a.spread, peer, b.median, 100 * b.spread,
                a.median / b.median);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    NameLocalTimeZone();  // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromLocal8Bit(qgetenv("TMPDIR"));
    if (base.isEmpty()) base = QStringLiteral("/tmp");
    const qint64 mib = argc > 2 ? QByteArray(argv[2]).toLongLong() : 256;
    const int members = argc > 3 ? QByteArray(argv[3]).toInt() : 100000;
    const int rounds = argc > 4 ? QByteArray(argv[4]).toInt() : 7;
    const QString root = base + QStringLiteral("/tarvik-bench-archive-%1").arg(getpid());
    const QString dest = root + QStringLiteral("/out");

    // Extraction: the same files in each packed form (MiB 0 leaves it out).
    if (mib > 0) {
    MakeFiles(root + QStringLiteral("/src"), 2000, mib << 20);
    Run(QStringLiteral("bsdtar"), {"-czf", root + "/big.tar.gz", "."}, root + "/src");
    Run(QStringLiteral("bsdtar"), {"-cJf", root + "/big.tar.xz", "."}, root + "/src");
    Run(QStringLiteral("bsdtar"), {"--format", "zip", "-cf", root + "/big.zip", "."},
        root + "/src");
    QDir(root + QStringLiteral("/src")).removeRecursively();
    std::printf("U (extract) on %lld MiB in 2,000 files, %d rounds alternated\n",
                static_cast<long long>(mib), rounds);
    for (const char* file : {"big.tar.gz", "big.tar.xz", "big.zip"}) {
        const QString archive = root + u'/' + QLatin1String(file);
        std::vector<double> ours, peer;
        for (int r = 0; r < rounds; ++r) {
            peer.push_back(TimeBsdtar({"-xf", archive, "-C", dest}, dest));
            ours.push_back(TimeExtractCommand(archive, dest));
        }
        Print(file, "U", ours, "bsdtar -xf", peer);
    }
    QDir(dest).removeRecursively();
    for (const char* file : {"big.tar.gz", "big.tar.xz", "big.zip"})
        QFile::remove(root + u'/' + QLatin1String(file));
    }

    // Listing: a ZIP of many small members.
    MakeFiles(root + QStringLiteral("/many"), members, qint64(members) * 64);
    Run(QStringLiteral("bsdtar"), {"--format", "zip", "-cf", root + "/many.zip", "."},
        root + "/many");
    QDir(root + QStringLiteral("/many")).removeRecursively();
    if (!qEnvironmentVariableIsEmpty("BENCH_PAUSE")) {
        std::printf("archives made; press Enter\n");  // to attach a profiler from here on
        std::fflush(stdout);
        std::getchar();
    }
    {
        std::vector<double> ours, peer, user;
        qint64 view = 0, most = 0;
        for (int r = 0; r < rounds; ++r) {
            peer.push_back(TimeBsdtar({"-tvf", root + "/many.zip"}));
            user.push_back(TimeBsdtar({"-tvf", root + "/many.zip"}, {}, true));
            ours.push_back(TimeOpenCommand(root + "/many.zip", &view));
            most = std::max(most, view);
        }
        char what[64];
        std::snprintf(what, sizeof what, "ZIP of %d members", members);
        Print(what, "Enter", ours, "bsdtar -tvf", peer);
        Print("  (bsdtar without TZ)", "Enter", ours, "bsdtar -tvf", user);
        std::printf("%-26s memory held by the open view: %.1f MB (most of %d rounds)\n", "",
                    most / 1e6, rounds);
    }
    QDir(root).removeRecursively();
    return 0;
}
