// Reading and sorting a directory of 100,000 files in every sort order, next to `ls -l` on the
// same directory; once more on a worker with the window thread waiting in its loop, as the
// program reads. Run: build/bench/bench_read_dir [--files=N] [benchmark flags]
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/BackgroundTask.h"
#include "platform/ModalLoops.h"
#include "screen/FileTable.h"

namespace {

QString g_dir;

// Real time per run of every benchmark, kept for the comparison table.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) {
                const std::string& name = run.run_name.function_name;
                seconds[name] = run.GetAdjustedRealTime() / 1e3;  // ms -> s
                const auto child = run.counters.find("child_cpu_s");
                cpu[name] = child != run.counters.end() ? double(child->second)
                                                        : run.GetAdjustedCPUTime() / 1e3;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpu;  // processor time, less disturbed by a busy machine
};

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

void ReadAndSort(benchmark::State& state, const char* order) {
    FileTable table;
    table.SetCurDir(g_dir);
    FileTable::ReadOptions options;
    options.sortOrder = QString::fromLatin1(order);
    for (auto _ : state) {
        const int count = table.ReadDirectory(options);
        benchmark::DoNotOptimize(count);
        if (count < 1) state.SkipWithError("read failed");
    }
}

void ReadAndSortOnWorker(benchmark::State& state) {
    FileTable table;
    table.SetCurDir(g_dir);
    FileTable::ReadOptions options;
    ModalLoops loops;
    BackgroundTask background(loops);
    for (auto _ : state) {
        const FileTable::ReadRequest request = table.Request(options);
        auto result = std::make_shared<FileTable::ReadResult>();
        if (!background.Run([request, result] { *result = FileTable::List(request); }))
            state.SkipWithError("wait aborted");
        const int count = table.Install(std::move(*result));
        benchmark::DoNotOptimize(count);
        if (count < 1) state.SkipWithError("read failed");
    }
}

void LsLong(benchmark::State& state) {
    const std::string command = "ls -l '" + g_dir.toStdString() + "' > /dev/null";
    const double before = ChildCpuSeconds();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("ls failed");
    state.counters["child_cpu_s"] =
        benchmark::Counter((ChildCpuSeconds() - before) / double(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
    int files = 100000;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--files=", 8) == 0) files = std::atoi(argv[i] + 8);
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);  // the worker's wait runs an event loop

    QTemporaryDir temp;
    g_dir = temp.path();
    QElapsedTimer made;
    made.start();
    MakeFiles(g_dir, files);
    std::printf("%d files and %d directories made in %.1f s\n", files, files / 100,
                static_cast<double>(made.elapsed()) / 1000.0);

    static const char* const orders[] = {"n", "e", "s", "d", "x", "N"};
    benchmark::RegisterBenchmark("ls -l", LsLong)->Unit(benchmark::kMillisecond)->Iterations(5);
    for (const char* order : orders)
        benchmark::RegisterBenchmark((std::string("read+sort ") + order).c_str(), ReadAndSort, order)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    const char* const worker = "read+sort n, worker";
    benchmark::RegisterBenchmark(worker, ReadAndSortOnWorker)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()  // the work is on another thread
        ->Iterations(5);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const double ls = collector.seconds["ls -l"];
    const double lsCpu = collector.cpu["ls -l"];
    std::printf("\n%-20s %10s %8s %10s %8s\n", "", "wall s", "x ls -l", "cpu s", "x ls -l");
    std::printf("%-20s %10.3f %8.2f %10.3f %8.2f\n", "ls -l", ls, 1.0, lsCpu, 1.0);
    std::vector<std::string> names;
    for (const char* order : orders) names.push_back(std::string("read+sort ") + order);
    names.push_back(worker);
    for (const std::string& name : names) {
        const double s = collector.seconds[name];
        const double c = collector.cpu[name];
        std::printf("%-20s %10.3f %8.2f %10.3f %8.2f\n", name.c_str(), s, ls > 0 ? s / ls : 0.0,
                    c, lsCpu > 0 ? c / lsCpu : 0.0);
    }
    const double sync = collector.seconds["read+sort n"];
    if (sync > 0)
        std::printf("\nworker / same thread (order n): %.3f\n", collector.seconds[worker] / sync);
    benchmark::Shutdown();
    return 0;
}
