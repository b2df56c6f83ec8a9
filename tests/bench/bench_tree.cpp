// Building the directory tree of 100,000 directories by a scan, next to `find DIR -xdev -type d`
// on the same tree, and opening the same tree from its cache file; alternated in rounds, medians
// reported, with the memory the scanned tree holds.
// Run: build/bench/bench_tree [--runs=N] [--leaves=L] (L leaves under each of 50 x 40 middle
// directories; 49 gives 100,050 directories)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "BenchTiming.h"
#include "platform/FileSystem.h"
#include "tree/TreeCacheFile.h"
#include "tree/TreeScan.h"
#include "tree/TreeScanJob.h"

namespace {

// 50 top directories, 40 in each, `leaves` in each of those, with two files in each leaf.
int MakeTree(const QByteArray& root, int leaves) {
    // Counts attempted mkdir calls, whatever their result, and leaves out the root: 50 + 50 * 40 +
    // 50 * 40 * 49 = 100,050 with the default leaves.
    int dirs = 0;
    for (int a = 0; a < 50; ++a) {
        const QByteArray pa = root + "/Top_" + QByteArray::number(a);
        mkdir(pa.constData(), 0755), ++dirs;
        for (int b = 0; b < 40; ++b) {
            // 97 is prime and does not divide 7919, so the 40 values of b give 40 different names,
            // and in an unsorted order: 0, 62, 27, 89 and so on. A modulus below 40 would make
            // names collide and the count too high.
            const QByteArray pb = pa + "/mid" + QByteArray::number(b * 7919 % 97);
            mkdir(pb.constData(), 0755), ++dirs;
            for (int c = 0; c < leaves; ++c) {
                const QByteArray pc = pb + "/Leaf." + QByteArray::number(c);
                mkdir(pc.constData(), 0755), ++dirs;
                for (const char* f : {"/a.txt", "/b.dat"}) {
                    // The files stay empty. They only give each leaf entries that are not
                    // directories, which both find and the scan have to pass over.
                    const int fd = open((pc + f).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                    if (fd >= 0) close(fd);
                }
            }
        }
    }
    return dirs;
}

// Resident and peak memory of this process in kB.
std::pair<long, long> Memory() {
    // A field absent from the status text stays 0, and a status file that can't be opened gives 0
    // for both.
    long rss = 0, hwm = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return {0, 0};
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line looks like "VmRSS:   5120 kB": mid(6) cuts the key with its colon, trimming
        // removes the padding, and the first word left is the number.
        if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed().split(' ')[0].toLong();
        if (line.startsWith("VmHWM:")) hwm = line.mid(6).trimmed().split(' ')[0].toLong();
    }
    return {rss, hwm};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5, leaves = 49;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
        // atoi gives 0 for text that is no number, so a mistyped value means no leaves (2,050
        // directories), while a mistyped --runs means one round.
        if (std::strncmp(argv[i], "--leaves=", 9) == 0) leaves = std::max(0, std::atoi(argv[i] + 9));
    }
    QTemporaryDir temp;
    // The tree gets a directory of its own below the temporary one, whose path is handed to
    // PathFor for the cache file further down.
    const QString root = temp.path() + QStringLiteral("/vol");
    const QByteArray rootBytes = QFile::encodeName(root);
    mkdir(rootBytes.constData(), 0755);
    const int dirs = MakeTree(rootBytes, leaves);
    std::printf("%d directories made under %s\n", dirs, rootBytes.constData());

    const std::string find = "find '" + root.toStdString() + "' -xdev -type d > /dev/null";
    // The cache file is written from one scan first, so every round can open it.
    PosixFileSystem files;
    // Declared outside the block so that the scanned tree is still held when memory is read the
    // second time. The scan rounds overwrite it later.
    TreeScanResult last;
    const auto before = Memory();
    {
        // Nothing sets the flag, so the scan is never cancelled from here.
        std::atomic<bool> cancel{false};
        last = TreeScan::Run(files, TreeScanRequest{root}, cancel);
    }
    const auto after = Memory();
    // The peak is the high-water mark of the whole process so far, making the tree included, not
    // of the scan alone.
    std::printf("first scan: %d directories; resident %+ld kB while the tree is held, peak %ld kB "
                "(%ld kB before)\n",
                last.collected, after.first - before.first, after.second, before.second);
    const QString cache = TreeCacheFile::PathFor(temp.path(), QLatin1Char('D'));
    if (!TreeCacheFile::Write(cache, last.list).ok()) std::printf("cache write failed\n");

    AlternatedRuns contest;
    // find runs as a child of the shell that system starts, so its processor time is found under
    // RUSAGE_CHILDREN. The contestants below work in this process and use RUSAGE_SELF.
    contest.Add("find", RUSAGE_CHILDREN, [&] {
        if (std::system(find.c_str()) != 0) std::printf("find failed\n");
    });
    contest.Add("scan", RUSAGE_SELF, [&] {
        std::atomic<bool> cancel{false};
        last = TreeScan::Run(files, TreeScanRequest{root}, cancel);
    });
    contest.Add("worker", RUSAGE_SELF, [&] {
        // The job is built and destroyed within the body, so starting and ending the worker belong
        // to its figure.
        TreeScanJob job(files, TreeScanRequest{root});
        job.WaitFinished(std::chrono::minutes(5));
    });
    int read = 0;
    contest.Add("open", RUSAGE_SELF, [&] {
        auto contents = TreeCacheFile::Read(cache);
        // A failed read shows up as -1 lines in the summary.
        read = contents.ok() ? contents->list.Count() : -1;
    });
    contest.Run(runs);
    const Timing findTime = contest.Median("find"), scan = contest.Median("scan"),
                 worker = contest.Median("worker"), open = contest.Median("open");
    std::printf("scan collected %d directories (limit reached: %s)\n", last.collected,
                last.limitReached ? "yes" : "no");
    std::printf("cache file %lld bytes, %d lines; medians of %d alternated rounds\n\n",
                static_cast<long long>(QFile(cache).size()), read, runs);

    std::printf("%-28s %9s %9s %9s %9s\n", "", "wall s", "x find", "cpu s", "x find");
    auto row = [&](const char* name, const Timing& t) {
        // Ratios are to find: 0.6 s against 0.3 s prints 2.00. A find too short to register
        // processor time prints 0.00 instead of dividing by zero.
        std::printf("%-28s %9.3f %9.2f %9.3f %9.2f\n", name, t.wall, t.wall / findTime.wall, t.cpu,
                    findTime.cpu > 0 ? t.cpu / findTime.cpu : 0.0);
    };
    row("find -xdev -type d", findTime);
    row("tree scan", scan);
    row("tree scan, worker thread", worker);
    row("open from cache file", open);
    std::printf("\ncache open / scan: %.3f\n", open.wall / scan.wall);
    return 0;
}
