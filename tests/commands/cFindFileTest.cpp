/*
 * Runs cFindFile over small trees built on disk and checks which directories it announces, which
 * files it reports and how a cancel ends it. The Search helper wires up the two callbacks,
 * collects what they deliver as paths relative to the root, and returns once the search is over.
 * The FindJob tests run such a search on a worker that stops at a hit until it gets an answer. The
 * order of directories on disk is not fixed, so lists of several names are sorted before they are
 * compared.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <atomic>

#include "commands/FileOpTestSupport.h"
#include "commands/FindJob.h"
#include "commands/cFindFile.h"
#include "platform/FileAttributes.h"
#include "platform/NativePath.h"
#include "support/FixtureTree.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"

namespace {

struct SearchRun {
    QStringList searched;  // relative to the root, "" for the root itself
    QStringList hits;      // relative paths of the hits
    // The complete hits, in the same order as the paths in hits.
    std::vector<FindHit> details;
};

// stopAfterHits is compared with the count after a hit was added, so the count is at least 1 by
// then and the default of -1 never cancels.
SearchRun Search(const QString& root, const QString& pattern, bool hidden = false,
                 int stopAfterHits = -1) {
    cFindFile find{RealFiles()};
    // The blanks on both sides are part of the check: unless SetSearchPath drops them, no search
    // here finds its root.
    find.SetSearchPath(QStringLiteral("  ") + root + QStringLiteral("  "));
    find.SearchFile = pattern;
    find.SearchHidden = hidden;
    SearchRun run;
    const QString prefix = root + QLatin1Char('/');
    // An announced directory ends in a slash, so the root is exactly as long as the prefix and
    // leaves "", while root/A/ leaves "A/".
    find.Searching = [&](const QString& path) { run.searched << path.mid(prefix.size()); };
    find.Find = [&](const FindHit& hit) {
        run.hits << (hit.directory + hit.fileName).mid(prefix.size());
        run.details.push_back(hit);
        // The flag is raised inside the callback, while the search is still running.
        if (static_cast<int>(run.hits.size()) == stopAfterHits) find.SearchCancel = true;
    };
    find.Search();
    return run;
}

TEST(cFindFile, DepthFirstWithFilesBeforeSubdirectories) {
    FixtureTree fx;
    fx.CreateFiles({"top.txt", "A/a.txt", "A/B/b.TXT", "A/B/skip.doc", "C/c.txt"});
    const SearchRun run = Search(fx.Path(), QStringLiteral("*.txt"));
    EXPECT_EQ(run.searched.front(), QString());
    QStringList searched = run.searched;
    searched.sort();
    EXPECT_EQ(searched, (QStringList{"", "A/", "A/B/", "C/"}));
    // Every hit comes after its directory was announced and before the next one.
    EXPECT_EQ(run.hits.front(), QStringLiteral("top.txt"));
    QStringList hits = run.hits;
    hits.sort();
    EXPECT_EQ(hits, (QStringList{"A/B/b.TXT", "A/a.txt", "C/c.txt", "top.txt"}));
    // Neighbouring places in the unsorted list prove the descent: after A's own file the search
    // enters A/B at once. Had it gone to C first, c.txt would stand between the two.
    EXPECT_EQ(run.hits.indexOf("A/B/b.TXT"), run.hits.indexOf("A/a.txt") + 1);
}

TEST(cFindFile, PatternsMatchAsTheFileMaskDoes) {
    FixtureTree fx;
    const QStringList names = {
        "a.txt",
        "B.TXT",
        "notes.md",
        "ab",
        "xbz",
        QString::fromUtf8("日本語.txt"),
        QString::fromUtf8("ÄRGER.doc"),
        QString::fromUtf8("\u212Aelvin.log"),  // the Kelvin sign folds to "k"
        "Kelvin.log",
        "noext"};
    fx.CreateFiles(names);
    // Masks are separated by semicolons, blanks around them do not count, and case is ignored
    // beyond ASCII too. "?" needs exactly one character and "*" may match none, so "?b*" takes
    // "ab" and "xbz" but not "B.TXT". An empty pattern finds nothing.
    const std::pair<QString, QStringList> cases[] = {
        {"*.txt", {"B.TXT", "a.txt", QString::fromUtf8("日本語.txt")}},
        {" *.md ; ab ", {"ab", "notes.md"}},
        {"?b*", {"ab", "xbz"}},
        {QString::fromUtf8("日本*"), {QString::fromUtf8("日本語.txt")}},
        {QString::fromUtf8("ärger.*"), {QString::fromUtf8("ÄRGER.doc")}},
        {"k*.LOG", {"Kelvin.log", QString::fromUtf8("\u212Aelvin.log")}},
        {"*.*", {}},
        {"", {}},
    };
    for (const auto& [pattern, expected] : cases) {
        QStringList hits = Search(fx.Path(), pattern).hits;
        hits.sort();
        // "*.*" stands for every file, even "noext" without a dot; its empty list in the table is
        // only a placeholder for names.
        QStringList want = pattern == "*.*" ? names : expected;
        want.sort();
        EXPECT_EQ(hits, want) << pattern.toStdString();
    }
}

TEST(cFindFile, HitDetails) {
    FixtureTree fx;
    fx.CreateFile("d/report.log", QByteArray(1234, 'x'));
    // A leap day with a one-digit month, hour and second, so that the zero padding in the time
    // text is checked as well.
    fx.SetMTime("d/report.log", QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)));
    fx.SetReadOnly("d/report.log", true);
    const SearchRun run = Search(fx.Path(), QStringLiteral("report.*"));
    ASSERT_EQ(run.details.size(), 1u);
    const FindHit& hit = run.details[0];
    EXPECT_EQ(hit.fileName, QStringLiteral("report.log"));
    // The directory keeps its closing slash; directory + fileName is a full path without further
    // joining, which Search relies on.
    EXPECT_EQ(hit.directory, fx.PathOf("d") + QLatin1Char('/'));
    EXPECT_EQ(hit.size, 1234u);
    EXPECT_EQ(hit.time, QStringLiteral("2024/02/29 13:05:09"));
    EXPECT_EQ(hit.attributes, QStringLiteral("R----"));
}

TEST(cFindFile, HiddenFilesAndDirectoriesOnlyWhenAsked) {
    FixtureTree fx;
    // in.txt has an ordinary name and is hidden only through its directory, while .dot.txt is
    // hidden by its own name in a visible one.
    fx.CreateFiles({".secret/in.txt", "seen/.dot.txt", "seen/ok.txt"});
    EXPECT_EQ(Search(fx.Path(), QStringLiteral("*.txt")).hits, QStringList{"seen/ok.txt"});
    QStringList all = Search(fx.Path(), QStringLiteral("*.txt"), true).hits;
    all.sort();
    EXPECT_EQ(all, (QStringList{".secret/in.txt", "seen/.dot.txt", "seen/ok.txt"}));
}

// x.txt must turn up once, through real: entering link would report it again, and loop points back
// to its own directory, so following it would lead round in circles.
TEST(cFindFile, LinksAreNotEnteredAndUnreadableDirectoriesArePassedOver) {
    FixtureTree fx;
    fx.CreateFiles({"real/x.txt", "locked/hidden.txt", "after/y.txt"});
    fx.Symlink(fx.PathOf("real"), "link");
    fx.Symlink(".", "real/loop");
    chmod(QFile::encodeName(fx.PathOf("locked")).constData(), 0);
    ObeyPermissions obey;
    const SearchRun run = Search(fx.Path(), QStringLiteral("*.txt"));
    QStringList hits = run.hits;
    hits.sort();
    // Where permissions do not hold the process back, the locked directory can be read and its
    // file becomes the third hit.
    if (obey.works()) {
        EXPECT_EQ(hits, (QStringList{"after/y.txt", "real/x.txt"}));
    } else {
        EXPECT_EQ(hits.size(), 3);
    }
}

TEST(cFindFile, StaysOnTheVolume) {
    FixtureTree fx;
    fx.CreateFiles({"here.txt"});
    SmallVolume volume(fx.PathOf("mnt"), "1m");
    REQUIRE_VOLUME(volume);
    // This file lies on the volume at mnt, below the root but on another file system, so it must
    // not be reported.
    WriteFile(fx.PathOf("mnt/there.txt"), "x");
    EXPECT_EQ(Search(fx.Path(), QStringLiteral("*.txt")).hits, QStringList{"here.txt"});
}

// Directory a holds two matching files, so if the search starts there, the cancel has to take
// effect between two files of one directory.
TEST(cFindFile, CancelStopsAtOnce) {
    FixtureTree fx;
    fx.CreateFiles({"a/1.txt", "a/2.txt", "b/3.txt", "c/4.txt"});
    EXPECT_EQ(Search(fx.Path(), QStringLiteral("*.txt"), false, 1).hits.size(), 1);
}

// The byte E9 is not valid UTF-8 here. It must count as one character for "?" and must come back
// as the same byte when the hit's path is encoded again.
TEST(cFindFile, NamesThatAreNotUtf8AreFoundWithTheirBytes) {
    FixtureTree fx;
    fx.CreateRawFile(QByteArray("caf\xE9.txt"));
    const SearchRun run = Search(fx.Path(), QStringLiteral("caf?.txt"));
    ASSERT_EQ(run.details.size(), 1u);
    EXPECT_EQ(EncodePath(run.details[0].directory + run.details[0].fileName),
              QFile::encodeName(fx.Path()) + "/caf\xE9.txt");
}

// Shows the exchange with the worker: wait for news, take the state, answer, and wait again.
// Answer(true) goes on to the next hit; after Answer(false) the next news is the end, marked as
// cancelled, and the third file is never reported.
TEST(FindJob, AsksAboutEachHitAndGoesOnOrStops) {
    FixtureTree fx;
    fx.CreateFiles({"a/1.txt", "b/2.txt", "c/3.txt"});
    FindJob job(RealFiles(), FindRequest{fx.Path(), QStringLiteral("*.txt")});
    ASSERT_TRUE(job.WaitForNews(std::chrono::seconds(20)));
    FindJob::State s = job.Take();
    ASSERT_TRUE(s.hit.has_value());
    EXPECT_FALSE(s.finished);
    job.Answer(true);
    ASSERT_TRUE(job.WaitForNews(std::chrono::seconds(20)));
    s = job.Take();
    ASSERT_TRUE(s.hit.has_value());
    job.Answer(false);  // Yes or Cancel: the search ends
    ASSERT_TRUE(job.WaitForNews(std::chrono::seconds(20)));
    s = job.Take();
    EXPECT_TRUE(s.finished);
    EXPECT_TRUE(s.cancelled);
    EXPECT_FALSE(s.hit.has_value());
}

TEST(FindJob, RunsToItsEndWhenEveryHitIsDeclinedAndReportsNoCancel) {
    FixtureTree fx;
    fx.CreateFiles({"a/1.txt", "b/2.txt"});
    // Atomic because the callback runs on the worker while this thread is busy with the loop.
    std::atomic<int> calls = 0;
    int hits = 0;
    {
        FindJob job(RealFiles(), FindRequest{fx.Path(), QStringLiteral("*.txt")}, [&] { ++calls; });
        for (;;) {
            ASSERT_TRUE(job.WaitForNews(std::chrono::seconds(20)));
            const FindJob::State s = job.Take();
            if (s.finished) {
                EXPECT_FALSE(s.cancelled);
                // The tree has three directories counting the root, but the job reports 2.
                EXPECT_EQ(s.directories, 2);
                break;
            }
            ++hits;
            job.Answer(true);
        }
    }  // the worker has ended: its last call is in
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(calls, 3);  // each hit and the end; the directories are not told
}

// The first hit is neither taken nor answered before Cancel, and the answer that follows comes too
// late to matter.
TEST(FindJob, CancelWhileWaitingForAnAnswer) {
    FixtureTree fx;
    fx.CreateFiles({"1.txt", "2.txt"});
    FindJob job(RealFiles(), FindRequest{fx.Path(), QStringLiteral("*.txt")});
    ASSERT_TRUE(job.WaitForNews(std::chrono::seconds(20)));
    job.Cancel();
    job.Answer(true);
    // The destructor must not hang on the waiting worker either.
}

}  // namespace
