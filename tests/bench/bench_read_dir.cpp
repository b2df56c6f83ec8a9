// Reading and sorting a directory of 100,000 files in every sort order, next to `ls -l` and
// `find -printf` on the same directory (the floors: what one stat and one extended-attribute
// question per entry cost); once more on a worker with the window thread waiting in its loop, as
// the program reads, with the stats shared between threads and on one thread as before; and the
// memory a listing takes. Runs are alternated in rounds; medians and the spread of the rounds
// are reported. Run: build/bench/bench_read_dir [--files=N] [--rounds=N]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "platform/BackgroundTask.h"
#include "platform/DirectoryReader.h"
#include "platform/FileSystem.h"
#include "platform/ModalLoops.h"
#include "screen/FileTable.h"

namespace {

QString g_dir;

void MakeFiles(const QString& dir, int count) {
    static const char* const extensions[] = {"txt", "cpp", "h", "jpeg", "", "tar.gz", "md", "o"};
    const QByteArray base = QFile::encodeName(dir) + '/';
    for (int i = 0; i < count; ++i) {
        // Names of mixed length and case, in an order unlike any sort order.
        const unsigned h = static_cast<unsigned>(i) * 2654435761u;
        QByteArray name = base + QByteArray("File_") + QByteArray::number(h % 100000, 36) +
                          QByteArray("_") + QByteArray::number(i);
        const char* ext = extensions[h % 8];
        if (*ext) name += QByteArray(".") + ext;
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::perror("open");
            std::exit(1);
        }
        if (::ftruncate(fd, static_cast<off_t>(h % 5000000)) != 0) std::perror("ftruncate");
        ::close(fd);
    }
    for (int i = 0; i < count / 100; ++i)
        ::mkdir((base + "Dir_" + QByteArray::number(i)).constData(), 0755);
}

// One read and sort in the given order on the calling thread; seconds.
double ReadAndSort(FileTable& table, const char* order) {
    FileTable::ReadOptions options;
    options.sortOrder = QString::fromLatin1(order);
    QElapsedTimer t;
    t.start();
    const int count = table.ReadDirectory(options);
    const double s = t.nsecsElapsed() / 1e9;
    benchmark::DoNotOptimize(count);
    if (count < 1) std::fprintf(stderr, "read failed\n");
    return s;
}

// The same as the program reads: on a worker, the window thread waiting in its loop.
double ReadAndSortOnWorker(FileTable& table, int statThreads = 0) {
    FileTable::ReadOptions options;
    ModalLoops loops;
    BackgroundTask background(loops);
    QElapsedTimer t;
    t.start();
    FileTable::ReadRequest request = table.Request(options);
    request.statThreads = statThreads;
    auto result = std::make_shared<FileTable::ReadResult>();
    if (!background.Run([request, result] { *result = FileTable::List(request); }))
        std::fprintf(stderr, "wait aborted\n");
    const int count = table.Install(std::move(*result));
    const double s = t.nsecsElapsed() / 1e9;
    benchmark::DoNotOptimize(count);
    if (count < 1) std::fprintf(stderr, "read failed\n");
    return s;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ')[0].toLong();
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    int files = 100000, rounds = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--files=", 8) == 0) files = std::atoi(argv[i] + 8);
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
    }
    QCoreApplication app(argc, argv);  // the worker's wait runs an event loop

    QTemporaryDir temp;
    g_dir = temp.path();
    QElapsedTimer made;
    made.start();
    MakeFiles(g_dir, files);
    std::printf("%d files and %d directories made in %.1f s\n", files, files / 100,
                static_cast<double>(made.elapsed()) / 1000.0);

    PosixFileSystem realFiles;
    // Memory: the peak while one listing is read and sorted, and what the listing holds after.
    {
        std::ofstream("/proc/self/clear_refs") << "5";  // restarts the peak count
        const long before = StatusKb("VmRSS");
        FileTable table(realFiles);
        table.SetCurDir(g_dir);
        ReadAndSort(table, "n");
        const long peak = StatusKb("VmHWM"), held = StatusKb("VmRSS");
        std::printf(
            "memory: %.1f MB resident before, %.1f MB peak while reading, %.1f MB held "
            "with the list (%.0f bytes per entry held)\n",
            before / 1024.0, peak / 1024.0, held / 1024.0,
            (held - before) * 1024.0 / (files + files / 100));
    }

    // Alternated rounds, so a drifting machine moves every figure alike; medians reported.
    static const char* const orders[] = {"n", "e", "s", "d", "x", "N"};
    FileTable table(realFiles);
    table.SetCurDir(g_dir);
    AlternatedRuns contest;
    const std::string quoted = "'" + g_dir.toStdString() + "'";
    const std::string ls = "ls -l " + quoted + " > /dev/null";
    const std::string find = "find " + quoted + " -maxdepth 1 -printf '%M %s %T@ %f\\n' > /dev/null";
    contest.Add("ls -l", RUSAGE_CHILDREN, [&] {
        if (std::system(ls.c_str()) != 0) std::fprintf(stderr, "ls failed\n");
    });
    contest.Add("find -printf", RUSAGE_CHILDREN, [&] {
        if (std::system(find.c_str()) != 0) std::fprintf(stderr, "find failed\n");
    });
    std::vector<std::string> names;
    for (const char* order : orders) {
        names.push_back(std::string("read+sort ") + order);
        contest.AddTimed(names.back(), [&table, order] { return ReadAndSort(table, order); });
    }
    names.push_back("read+sort n, worker");
    contest.AddTimed(names.back(), [&table] { return ReadAndSortOnWorker(table); });
    names.push_back("  same, stats on 1 thread");
    contest.AddTimed(names.back(), [&table] { return ReadAndSortOnWorker(table, 1); });
    contest.Run(rounds);

    const Timing lsTime = contest.Median("ls -l");
    std::printf("\nmedians of %d alternated rounds (stats shared by %d threads)\n", rounds,
                DirectoryStatThreads());
    std::printf("%-28s %9s %8s %8s %19s\n", "", "wall s", "x ls -l", "cpu s", "spread s");
    auto row = [&](const std::string& name) {
        const Timing t = contest.Median(name);
        const auto spread = contest.Spread(name);
        std::printf("%-28s %9.3f %8.2f %8.3f %9.3f-%-9.3f\n", name.c_str(), t.wall,
                    lsTime.wall > 0 ? t.wall / lsTime.wall : 0.0, t.cpu, spread.first,
                    spread.second);
    };
    row("ls -l");
    row("find -printf");
    for (const std::string& name : names) row(name);
    const double one = contest.Median("  same, stats on 1 thread").wall;
    if (one > 0)
        std::printf("\nshared stats / one thread (worker, order n): %.3f\n",
                    contest.Median("read+sort n, worker").wall / one);
    return 0;
}
