// The file search over a tree of 200,000 files for a pattern, next to
// `find DIR -xdev -name PATTERN` on the same tree, alternated in rounds; medians reported with
// the spread of the rounds. The F command runs through the real window (offscreen) from Enter
// on the pattern to its "not found" box, progress box and drawing included.
// Run: build/bench/bench_find [--runs=N]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "BenchTiming.h"
#include "commands/FindJob.h"
#include "commands/cFindFile.h"
#include "grid/Vk.h"
#include "platform/FileSystem.h"
#include "support/HeadlessDriver.h"

namespace {

// 50 directories of 40 each (2,050 directories), 100 files in each of the 2,000 deepest.
int MakeTree(const QByteArray& root) {
    // Indexed by h % 8, so the array must keep eight entries. The empty one gives names without an
    // extension.
    static const char* const extensions[] = {".txt", ".cpp",    ".h",  ".jpeg",
                                             "",     ".tar.gz", ".md", ".o"};
    int files = 0;
    for (int a = 0; a < 50; ++a) {
        const QByteArray pa = root + "/Dir" + QByteArray::number(a);
        mkdir(pa.constData(), 0755);
        for (int b = 0; b < 40; ++b) {
            const QByteArray pb = pa + "/sub_" + QByteArray::number(b);
            mkdir(pb.constData(), 0755);
            for (int c = 0; c < 100; ++c, ++files) {
                // Unsigned wraparound scatters the numbers, so names do not follow creation order,
                // yet each run builds the same tree. File 1 gives 2654435761: the last five
                // digits, 35761, are "rld" in base 36 and the remainder by 8 is 1, hence
                // File_rld.cpp.
                const unsigned h = static_cast<unsigned>(files) * 2654435761u;
                const QByteArray name =
                    pb + "/File_" + QByteArray::number(h % 100000, 36) + extensions[h % 8];
                // The files stay empty, as only their names matter to the search.
                const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd >= 0) close(fd);
            }
        }
    }
    return files;
}

// F, the pattern, Enter: seconds until the "not found" box is asked for.
double TimeFCommand(const QString& dir, const QString& pattern) {
    HeadlessDriver d;
    // F searches the whole volume of the list's directory: the tree is made one here.
    Volume volume;
    volume.letter = QLatin1Char('D');
    volume.mountPoint = dir;
    d.Volumes().SetVolumes({volume});
    d.WriteSettings(QStringLiteral(
        "[Tarvik]\r\nVersion=069.402\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"));
    QElapsedTimer t;
    double seconds = -1;
    d.Then([&] {
        d.Dialogs().onShow = [&](const MsgRequest&) {
            if (seconds < 0) seconds = double(t.nsecsElapsed()) / 1e9;
        };
    });
    d.Vk('F').Type(pattern);
    d.Then([&] { t.start(); });
    // The box's answer ends the command; the driver looks for it after each turn of events.
    d.Vk(Vk::Return).Until([&] { return seconds >= 0; }, 600000);
    if (!d.Start(QLatin1Char('"') + dir + QLatin1Char('"')))
        std::fprintf(stderr, "the program did not start\n");
    if (seconds < 0) std::fprintf(stderr, "the F command showed no box\n");
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
    QTemporaryDir temp;
    const QByteArray root = QFile::encodeName(temp.path());
    const int files = MakeTree(root);
    std::printf("%d files made under %s\n", files, root.constData());

    const char* pattern = "File_a*.md";
    const std::string find =
        "find '" + temp.path().toStdString() + "' -xdev -name '" + pattern + "' > /dev/null";
    AlternatedRuns contest;
    contest.Add("find", RUSAGE_CHILDREN, [&] {
        if (std::system(find.c_str()) != 0) std::printf("find failed\n");
    });

    PosixFileSystem realFiles;
    int hits = 0;
    contest.Add("search", RUSAGE_SELF, [&] {
        cFindFile search(realFiles);
        search.SetSearchPath(temp.path());
        search.SearchFile = QString::fromLatin1(pattern);
        hits = 0;
        search.Find = [&](const FindHit&) { ++hits; };
        search.Search();
    });
    contest.Add("worker", RUSAGE_SELF, [&] {
        FindJob job(realFiles, FindRequest{temp.path(), QString::fromLatin1(pattern)});
        for (;;) {
            job.WaitForNews(std::chrono::minutes(5));
            const FindJob::State s = job.Take();
            if (s.finished) break;
            if (s.hit) job.Answer(true);
        }
    });
    // A pattern nothing matches, so both walk the whole tree and the F command ends in its box.
    const char* nothing = "NoSuchFile*.xyz";
    const std::string findNothing =
        "find '" + temp.path().toStdString() + "' -xdev -name '" + nothing + "' > /dev/null";
    contest.Add("find, no match", RUSAGE_CHILDREN, [&] {
        if (std::system(findNothing.c_str()) != 0) std::printf("find failed\n");
    });
    contest.AddTimed("F command",
                     [&] { return TimeFCommand(temp.path(), QString::fromLatin1(nothing)); });
    contest.Run(runs);
    const Timing findTime = contest.Median("find");
    std::printf("%d hits; medians of %d alternated rounds\n", hits, runs);

    std::printf("\n%-28s %9s %9s %9s %9s\n", "", "wall s", "x find", "cpu s", "x find");
    auto row = [&](const char* name, const Timing& t) {
        std::printf("%-28s %9.3f %9.2f %9.3f %9.2f\n", name, t.wall, t.wall / findTime.wall, t.cpu,
                    findTime.cpu > 0 ? t.cpu / findTime.cpu : 0.0);
    };
    row("find -xdev -name", findTime);
    row("search", contest.Median("search"));
    row("search, worker, every hit", contest.Median("worker"));
    // Enter on the pattern to the "not found" box, against find over the same tree.
    const Timing none = contest.Median("find, no match");
    std::printf("\n%-28s %9s %9s %19s\n", "no match, to the end", "wall s", "x find", "spread s");
    for (const char* name : {"find, no match", "F command"}) {
        const Timing t = contest.Median(name);
        const auto spread = contest.Spread(name);
        std::printf("%-28s %9.3f %9.2f %9.3f-%-9.3f\n", name, t.wall, t.wall / none.wall,
                    spread.first, spread.second);
    }
    return 0;
}
