// Reading and sorting a directory of 100,000 files in every sort order, next to `ls -l` on the
// same directory; once more on a worker with the window thread waiting in its loop, as the
// program reads; and the memory a listing takes. Runs are alternated in rounds and the medians
// reported. Run: build/bench/bench_read_dir [--files=N] [--rounds=N]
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

#include "platform/BackgroundTask.h"
#include "platform/ModalLoops.h"
#include "screen/FileTable.h"

namespace {

QString g_dir;

double ChildCpuSeconds() {
    struct rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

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
double ReadAndSortOnWorker(FileTable& table) {
    FileTable::ReadOptions options;
    ModalLoops loops;
    BackgroundTask background(loops);
    QElapsedTimer t;
    t.start();
    const FileTable::ReadRequest request = table.Request(options);
    auto result = std::make_shared<FileTable::ReadResult>();
    if (!background.Run([request, result] { *result = FileTable::List(request); }))
        std::fprintf(stderr, "wait aborted\n");
    const int count = table.Install(std::move(*result));
    const double s = t.nsecsElapsed() / 1e9;
    benchmark::DoNotOptimize(count);
    if (count < 1) std::fprintf(stderr, "read failed\n");
    return s;
}

// Wall seconds and the child's processor seconds of one `ls -l`.
std::pair<double, double> LsLong() {
    const std::string command = "ls -l '" + g_dir.toStdString() + "' > /dev/null";
    const double before = ChildCpuSeconds();
    QElapsedTimer t;
    t.start();
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "ls failed\n");
    return {t.nsecsElapsed() / 1e9, ChildCpuSeconds() - before};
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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

    // Memory: the peak while one listing is read and sorted, and what the listing holds after.
    {
        std::ofstream("/proc/self/clear_refs") << "5";  // restarts the peak count
        const long before = StatusKb("VmRSS");
        FileTable table;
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
    std::map<std::string, std::vector<double>> wall;
    std::vector<double> lsCpu;
    FileTable table;
    table.SetCurDir(g_dir);
    for (int round = 0; round < rounds; ++round) {
        const auto ls = LsLong();
        wall["ls -l"].push_back(ls.first);
        lsCpu.push_back(ls.second);
        for (const char* order : orders)
            wall[std::string("read+sort ") + order].push_back(ReadAndSort(table, order));
        wall["read+sort n, window"].push_back(ReadAndSort(table, "n"));
        wall["read+sort n, worker"].push_back(ReadAndSortOnWorker(table));
    }
    const double ls = Median(wall["ls -l"]);
    std::printf("\nmedians of %d alternated rounds\n%-22s %10s %8s\n", rounds, "", "wall s",
                "x ls -l");
    std::printf("%-22s %10.3f %8.2f   (ls cpu %.3f s)\n", "ls -l", ls, 1.0, Median(lsCpu));
    std::vector<std::string> names;
    for (const char* order : orders) names.push_back(std::string("read+sort ") + order);
    names.push_back("read+sort n, window");
    names.push_back("read+sort n, worker");
    for (const std::string& name : names) {
        const double m = Median(wall[name]);
        std::printf("%-22s %10.3f %8.2f\n", name.c_str(), m, ls > 0 ? m / ls : 0.0);
    }
    const double window = Median(wall["read+sort n, window"]);
    if (window > 0)
        std::printf("\nworker / window thread (order n): %.3f\n",
                    Median(wall["read+sort n, worker"]) / window);
    return 0;
}
