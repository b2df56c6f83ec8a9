// The viewer on a large text file of Japanese and ASCII lines: time to the first painted page
// (next to a 1 MB file), time until End shows the last page, a search for a text on the last
// line, each next to `tail -n 25`, `wc -l` and `grep -c` on the same file, and the peak resident
// memory.
// Run: build/bench/bench_viewer [--size-mb=1024] [--dir=/tmp] [--rounds=5]
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "config/MessageTable.h"
#include "grid/CellWidth.h"
#include "grid/TextScreen.h"
#include "grid/Vk.h"
#include "platform/FileSystem.h"
#include "viewer/TextDocument.h"
#include "viewer/ViewerRenderer.h"
#include "viewer/ViewerState.h"

namespace {
using namespace std::chrono_literals;
// Shared by the screen, the document and the checks in Measure. A page of text takes kRows - 2 =
// 38 rows.
constexpr int kColumns = 120;
constexpr int kRows = 40;
const char* const kMarker = "LAST-LINE-MARKER";

// Writes numbered lines, odd ones Japanese and even ones ASCII, then the marker line. Only a
// failed open returns false.
bool MakeFile(const QString& path, int64_t bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray japanese =
        QString::fromUtf8("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。\t")
            .toUtf8();
    QByteArray chunk;
    int64_t written = 0;
    for (int64_t line = 1; written < bytes; ++line) {
        chunk +=
            QByteArray::number(line) +
            (line % 2
                 ? " " + japanese
                 : QByteArray(
                       " The quick brown fox jumps over the lazy dog, again and again and again."));
        chunk += '\n';
        // written grows only here, when more than 1 MiB has gathered, so the loop ends on a flush
        // and the file comes out slightly larger than asked. For 1 MiB a single flush is enough.
        if (chunk.size() > (1 << 20)) {
            written += f.write(chunk);
            chunk.clear();
        }
    }
    // The marker stands nowhere else, so a search from the top has to cross the whole file to find
    // it. The closing newline leaves an empty last row after it, where the viewer shows [EOF].
    chunk += QByteArray(kMarker) + " the end\n";
    f.write(chunk);
    return true;
}

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// The time includes starting the shell and the tool. grep also exits with an error when it finds
// nothing, so a missing marker line would be reported here.
double RunMs(const std::string& command) {
    QElapsedTimer t;
    t.start();
    if (std::system((command + " > /dev/null").c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
    return Ms(t);
}

// Milliseconds. firstPage, end and indexed are read off one running timer that starts before the
// file is opened, so end includes firstPage, and indexed includes both. Only search has a timer of
// its own.
struct Figures {
    double firstPage = 0;
    double end = 0;
    double search = 0;
    double indexed = 0;  // the whole index built
    bool endWhileLoading = false;
};

// Goes through one viewer session with fresh objects, so no search memory or position carries over
// from an earlier call. A file that can't be opened ends the program, but the two checks on the
// results only print a message and the figures still count.
Figures Measure(const QString& path) {
    Figures f;
    MessageTable messages;
    ViewerTexts texts(messages);
    TextScreen screen(kColumns, kRows);
    Surface& surface = screen.AddSurface(QStringLiteral("picFileView"), kColumns, kRows);
    ViewerSearchMemory memory;
    ViewerState state(kRows, ViewerView::Text, 8, QStringLiteral("TXT"), memory);
    ViewerRenderer renderer(surface, texts, Colors::DarkBlue);

    QElapsedTimer t;
    t.start();
    PosixFileSystem files;
    auto doc = TextDocument::Open(files, path, {kColumns, 8, kRows - 2});
    if (!doc) {
        std::fprintf(stderr, "%s\n", qPrintable(doc.error().message));
        std::exit(1);
    }
    (*doc)->WaitForRows(kRows - 2, 60s);
    // The state and the renderer get a plain pointer, and doc remains the owner. It has to stay
    // alive for as long as they are used.
    state.SetModel(doc->get());
    renderer.DrawFrame(QStringLiteral("bench.txt"));
    renderer.DrawPage(state, doc->get());
    f.firstPage = Ms(t);

    // End at once, while the index is still being built: the last page is read from the end.
    state.KeyDown(Vk::End, 0);
    renderer.DrawPage(state, doc->get());
    f.end = Ms(t);
    // Asked before WaitLoaded, so it tells how the page was reached at the moment it was drawn.
    f.endWhileLoading = state.AtTail();
    if (!surface.RowText(kRows - 2).startsWith(QLatin1String("[EOF]"))) {
        std::fprintf(stderr, "the last page does not end with [EOF]\n");
    }
    (*doc)->WaitLoaded(3600s);
    // Time since opening, not the pure cost of indexing: the two page drawings above are in it,
    // even if the index was ready sooner.
    f.indexed = Ms(t);

    // Back to the top before the timer restarts, so the search runs over the whole file and the
    // jump itself is not timed.
    state.KeyDown(Vk::Home, 0);
    t.restart();
    state.SearchForward(QString::fromLatin1(kMarker));
    renderer.DrawPage(state, doc->get());
    f.search = Ms(t);
    // The last row, RowCount() - 1, is the empty one after the final newline, so the marker is in
    // the row above it.
    if (state.Highlighted() != (*doc)->RowCount() - 2) std::fprintf(stderr, "search missed\n");
    return f;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int64_t sizeMb = 1024;
    QString dir = QStringLiteral("/tmp");
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--size-mb="))) sizeMb = a.mid(10).toLongLong();
        if (a.startsWith(QLatin1String("--dir="))) dir = a.mid(6);
        // At least one round is needed, since ours.front() is read after the runs. Text that is no
        // number converts to 0 and becomes 1.
        if (a.startsWith(QLatin1String("--rounds="))) rounds = std::max(1, a.mid(9).toInt());
    }
    QTemporaryDir tmp(dir + QStringLiteral("/bench_viewer-XXXXXX"));
    const QString small = tmp.filePath(QStringLiteral("small.txt"));
    const QString large = tmp.filePath(QStringLiteral("large.txt"));
    // Shifting by 20 turns MiB into bytes: 1024 << 20 is 1 GiB.
    if (!MakeFile(small, 1 << 20) || !MakeFile(large, sizeMb << 20)) return 1;

    // The program's file list has built the width table long before a viewer opens.
    CharCells(U'\u3042');
    // Measured once and outside the rounds, so the small file's column holds single readings, not
    // medians.
    const Figures s = Measure(small);
    const std::string q = "'" + large.toStdString() + "'";
    // Each contestant once per round, alternated, so a drifting machine moves all alike.
    std::vector<Figures> ours;
    AlternatedRuns runs;
    // The runs see only the index time, converted to seconds. The other figures of each round are
    // kept in ours and get their medians below.
    runs.AddTimed("index", [&] {
        ours.push_back(Measure(large));
        return ours.back().indexed / 1e3;
    });
    // The value RunMs returns is dropped here, because the runs take the time of these bodies
    // themselves.
    runs.Add("tail", RUSAGE_CHILDREN, [&] { RunMs("tail -n 25 " + q); });
    runs.Add("grep", RUSAGE_CHILDREN, [&] { RunMs(std::string("grep -c ") + kMarker + " " + q); });
    runs.Add("wc", RUSAGE_CHILDREN, [&] { RunMs("wc -l " + q); });
    runs.Run(rounds);
    auto median = [&](double Figures::*field) {
        std::vector<double> v;
        for (const Figures& f : ours) v.push_back(f.*field);
        return MedianOf(v);
    };
    // Filled by position, so the order must follow the fields of Figures; since they are all
    // doubles, swapped ones would compile unnoticed. The flag is taken from the first round only.
    const Figures l{median(&Figures::firstPage), median(&Figures::end), median(&Figures::search),
                    median(&Figures::indexed), ours.front().endWhileLoading};
    const double tail = runs.Median("tail").wall * 1e3;
    const double grep = runs.Median("grep").wall * 1e3;
    const double wc = runs.Median("wc").wall * 1e3;
    const auto spread = [&](const char* name) {
        const auto [lo, hi] = runs.Spread(name);
        // The low end is cut and the high end rounded: 0.4127 and 0.4388 s give "412-439 ms".
        return std::to_string(int(lo * 1e3)) + "-" + std::to_string(int(hi * 1e3 + 0.5)) + " ms";
    };
    struct rusage usage {};
    // Taken after all rounds, so it is the peak of this whole process, with making the files
    // included and the child tools left out. Linux reports it in kB, hence the division by 1024
    // when printed.
    getrusage(RUSAGE_SELF, &usage);

    std::printf("medians of %d alternated rounds\n", rounds);
    std::printf("file                      1 MB       %lld MB\n", static_cast<long long>(sizeMb));
    std::printf("first page painted  %10.2f ms %10.2f ms\n", s.firstPage, l.firstPage);
    std::printf("End shows last page %10.2f ms %10.2f ms   tail -n 25: %.2f ms (ratio %.2f)%s\n",
                s.end, l.end, tail, l.end / tail,
                l.endWhileLoading ? "  (read from the end while indexing)" : "");
    std::printf("whole index built  %10.2f ms %10.2f ms   wc -l:      %.2f ms (ratio %.2f)\n",
                s.indexed, l.indexed, wc, l.indexed / wc);
    std::printf("  spread: index %s, wc -l %s\n", spread("index").c_str(), spread("wc").c_str());
    std::printf("search on last line %10.2f ms %10.2f ms   grep -c:    %.2f ms (ratio %.2f)\n",
                s.search, l.search, grep, l.search / grep);
    std::printf("peak resident memory %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
