/*
 * Runs the directory scan on fixture trees and checks the entry lines it gives: a two-digit depth,
 * a blank and the path. The root stands in the list but not in the collected count, so a list has
 * collected + 1 entries. Errors are staged by wrapping the real file system in
 * FakeFailingFileSystem, other volumes by a SmallVolume inside the fixture. Two tests run the scan
 * on a worker through TreeScanJob and wait for its end before they take the result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <atomic>

#include "commands/FileOpTestSupport.h"
#include "platform/FakeFailingFileSystem.h"
#include "platform/FileAttributes.h"
#include "platform/NativePath.h"
#include "support/FixtureTree.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"
#include "tree/TreeScan.h"
#include "tree/TreeScanJob.h"

namespace {

// The entry lines with the fixture's path replaced by "R".
QStringList Relative(const TreeEntryList& list, const QString& root) {
    // The root must come without a slash at its end: the slash that marks the root line then
    // survives as "00 R/".
    QStringList lines;
    for (const QString& line : list.Lines()) {
        QString l = line;
        l.replace(root, QStringLiteral("R"));
        lines << l;
    }
    return lines;
}

TreeScanResult Scan(const QString& root, bool hidden = false, int limit = TreeScan::kLimit) {
    // Nobody sets this flag. Run hands back a finished result, so the flag need not outlive the
    // call.
    std::atomic<bool> cancel{false};
    return TreeScan::Run(RealFiles(), TreeScanRequest{root, hidden, false, limit}, cancel);
}

TEST(TreeScan, PreOrderWithCodeUnitOrderAndDepthFromTheRoot) {
    FixtureTree fx;
    fx.CreateFiles({"Windows/System32/drivers/", "Windows.old/", "B/", "a/", "file.txt",
                    "Windows/readme.txt"});
    const TreeScanResult r = Scan(fx.Path());
    // Siblings sort by name and a directory's children follow it at once. Sorting whole paths
    // would put Windows.old before Windows/System32, since '.' comes before '/'. Capitals come
    // before small letters, so a is last.
    EXPECT_EQ(Relative(r.list, fx.Path()),
              (QStringList{"00 R/", "01 R/B", "01 R/Windows", "02 R/Windows/System32",
                           "03 R/Windows/System32/drivers", "01 R/Windows.old", "01 R/a"}));
    EXPECT_EQ(r.collected, 6);
    EXPECT_EQ(r.unreadable, 0);
    EXPECT_FALSE(r.limitReached);
    EXPECT_FALSE(r.cancelled);
}

TEST(TreeScan, RootAloneWhenThereAreNoDirectories) {
    FixtureTree fx;
    fx.CreateFiles({"only.txt"});
    const TreeScanResult r = Scan(fx.Path() + QStringLiteral("/"));
    // A slash already at the end of the root is not doubled.
    EXPECT_EQ(r.list.Lines(), QStringList{QStringLiteral("00 ") + fx.Path() + QStringLiteral("/")});
}

TEST(TreeScan, LinksAreShownButNeverFollowed) {
    FixtureTree fx;
    fx.CreateFiles({"real/inner/"});
    fx.Symlink(fx.PathOf("real"), "link");
    // This link leads to its own directory: following it would go down without end.
    fx.Symlink(".", "real/loop");
    fx.Symlink("nowhere", "broken");
    fx.Symlink("real/inner/../../file", "tofile");
    const TreeScanResult r = Scan(fx.Path());
    // inner appears under real but not under link. Links that lead to no directory are left out.
    EXPECT_EQ(Relative(r.list, fx.Path()), (QStringList{"00 R/", "01 R/link", "01 R/real",
                                                        "02 R/real/inner", "02 R/real/loop"}));
}

TEST(TreeScan, HiddenDirectoriesOnlyWhenAsked) {
    FixtureTree fx;
    fx.CreateFiles({".cache/x/", "seen/"});
    EXPECT_EQ(Relative(Scan(fx.Path()).list, fx.Path()), (QStringList{"00 R/", "01 R/seen"}));
    EXPECT_EQ(Relative(Scan(fx.Path(), true).list, fx.Path()),
              (QStringList{"00 R/", "01 R/.cache", "02 R/.cache/x", "01 R/seen"}));
    // A stored hidden bit hides too, where the file system keeps it.
    if (WriteAttributes(RealFiles(), fx.PathOf("seen"), Attr::Hidden).ok()) {
        EXPECT_EQ(Relative(Scan(fx.Path()).list, fx.Path()), QStringList{"00 R/"});
    }
}

TEST(TreeScan, UnreadableDirectoriesAreListedWithoutChildrenAndCounted) {
    FixtureTree fx;
    fx.CreateFiles({"locked/inside/", "open/x/", "shut/inner/", "gone/", "broken/"});
    // One that cannot be opened, one that can be opened but not listed, one that vanished after
    // its parent was listed (not counted: nothing is there to read), and one whose type cannot
    // be asked (listed by what the directory says).
    FakeFailingFileSystem files(RealFiles());
    files.Fail(FakeFailingFileSystem::Opening, QFile::encodeName(fx.PathOf("locked")), EACCES);
    files.Fail(FakeFailingFileSystem::Listing, QFile::encodeName(fx.PathOf("shut")), EACCES);
    files.Fail(FakeFailingFileSystem::Looking, QFile::encodeName(fx.PathOf("broken")), EIO);
    files.VanishAfterListing(QFile::encodeName(fx.PathOf("gone")));
    std::atomic<bool> cancel{false};
    const TreeScanResult r = TreeScan::Run(files, TreeScanRequest{fx.Path()}, cancel);
    EXPECT_EQ(Relative(r.list, fx.Path()), (QStringList{"00 R/", "01 R/broken", "01 R/locked",
                                                        "01 R/open", "02 R/open/x", "01 R/shut"}));
    // locked and shut make the two. For broken only the question about its type failed, which does
    // not count as unreadable.
    EXPECT_EQ(r.unreadable, 2);
    // One for each of the three staged errors; how often the scan asks again is left open.
    EXPECT_GE(files.Failures(), 3);
}

TEST(TreeScan, ARootThatCannotBeOpenedIsTheRootAloneAndCounted) {
    FixtureTree fx;
    fx.CreateFiles({"a/"});
    FakeFailingFileSystem files(RealFiles());
    files.Fail(FakeFailingFileSystem::Opening, QFile::encodeName(fx.Path()), EACCES);
    std::atomic<bool> cancel{false};
    const TreeScanResult r = TreeScan::Run(files, TreeScanRequest{fx.Path()}, cancel);
    EXPECT_EQ(Relative(r.list, fx.Path()), QStringList{"00 R/"});
    EXPECT_EQ(r.unreadable, 1);
}

TEST(TreeScan, OtherVolumesShowAsDirectoriesWithoutChildren) {
    FixtureTree fx;
    fx.CreateFiles({"plain/sub/"});
    SmallVolume volume(fx.PathOf("mnt"), "1m");
    REQUIRE_VOLUME(volume);
    // Made once the volume is in place, so that they lie on it and not on the fixture's own disk.
    QDir().mkpath(fx.PathOf("mnt/inside/deeper"));
    const TreeScanResult r = Scan(fx.Path());
    EXPECT_EQ(Relative(r.list, fx.Path()),
              (QStringList{"00 R/", "01 R/mnt", "01 R/plain", "02 R/plain/sub"}));
}

TEST(TreeScan, NamesThatAreNotUtf8KeepTheirBytes) {
    FixtureTree fx;
    // The byte E9 on its own is not valid UTF-8, so the name goes to mkdir as raw bytes, and the
    // check below compares bytes too.
    ASSERT_EQ(mkdir((QFile::encodeName(fx.Path()) + "/caf\xE9").constData(), 0755), 0);
    const TreeScanResult r = Scan(fx.Path());
    ASSERT_EQ(r.list.Count(), 2);
    EXPECT_EQ(EncodePath(r.list.At(1).path), QFile::encodeName(fx.Path()) + "/caf\xE9");
}

TEST(TreeScan, LimitStopsTheScanAndSaysSo) {
    FixtureTree fx;
    for (int i = 0; i < 8; ++i) fx.MakeDir(QStringLiteral("d%1/e").arg(i));
    const TreeScanResult r = Scan(fx.Path(), false, 5);
    EXPECT_EQ(r.collected, 5);
    EXPECT_EQ(r.list.Count(), 6);
    EXPECT_TRUE(r.limitReached);
    // Eight d directories with one e each make 16. A scan that ends exactly at its limit has left
    // nothing out and does not report it.
    const TreeScanResult exact = Scan(fx.Path(), false, 16);
    EXPECT_EQ(exact.collected, 16);
    EXPECT_FALSE(exact.limitReached);
}

// A root file system has far more than sixteen thousand directories: /home, /tmp and /var come
// after /usr in most walks and must be in the tree all the same.
TEST(TreeScan, EveryDirectoryOfALargeVolumeIsCollected) {
    FixtureTree fx;
    // A memory file system of its own: sixteen thousand directories on a busy disk take long.
    SmallVolume volume(fx.PathOf("mem"), "64m");
    REQUIRE_VOLUME(volume);
    const QByteArray root = QFile::encodeName(fx.PathOf("mem"));
    ASSERT_EQ(mkdir((root + "/usr").constData(), 0755), 0);
    // These 16390, usr itself and the four directories below add up to 16395.
    for (int i = 0; i < 16390; ++i)
        ASSERT_EQ(mkdir((root + "/usr/" + QByteArray::number(i)).constData(), 0755), 0);
    for (const char* top : {"/home", "/home/user", "/tmp", "/var"})
        ASSERT_EQ(mkdir((root + top).constData(), 0755), 0);
    const TreeScanResult r = Scan(fx.PathOf("mem"));
    EXPECT_EQ(r.collected, 16395);
    EXPECT_FALSE(r.limitReached);
    // Above 0 means found, and not as the root, which is entry 0.
    for (const char* top : {"/home/user", "/tmp", "/var"})
        EXPECT_GT(r.list.IndexOf(fx.PathOf("mem") + top), 0) << top;
}

TEST(TreeScan, CancelKeepsWhatWasCollected) {
    FixtureTree fx;
    fx.CreateFiles({"a/", "b/"});
    // Set before the scan starts, so nothing below the root is collected.
    std::atomic<bool> cancel{true};
    const TreeScanResult r = TreeScan::Run(RealFiles(), TreeScanRequest{fx.Path()}, cancel);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.list.Count(), 1);
}

TEST(TreeScan, JobRunsOnAWorkerAndReportsTheEnd) {
    FixtureTree fx;
    fx.CreateFiles({"a/b/", "c/"});
    // Atomic because the worker counts it up, and declared outside the block so that it outlives
    // the job that refers to it.
    std::atomic<int> finished{0};
    {
        TreeScanJob job(RealFiles(), TreeScanRequest{fx.Path()}, [&] { ++finished; });
        ASSERT_TRUE(job.WaitFinished(std::chrono::seconds(20)));
        // a, a/b and c; the root makes the fourth entry in the list.
        EXPECT_EQ(job.Count(), 3);
        auto result = job.TakeResult();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->list.Count(), 4);
    }
    EXPECT_EQ(finished.load(), 1);  // told once, from the worker
}

TEST(TreeScan, JobCancelledAtOnceStillEnds) {
    FixtureTree fx;
    for (int i = 0; i < 30; ++i) fx.MakeDir(QStringLiteral("d%1/e").arg(i));
    TreeScanJob job(RealFiles(), TreeScanRequest{fx.Path()});
    job.Cancel();
    ASSERT_TRUE(job.WaitFinished(std::chrono::seconds(20)));
    auto result = job.TakeResult();
    ASSERT_TRUE(result.has_value());
    // How far the scan gets before the cancel is a matter of timing, so the check is on the
    // relation between list and count, which holds at any point.
    EXPECT_EQ(result->list.Count(), result->collected + 1);
}

TEST(TreeScan, MissingRootGivesTheRootLineAlone) {
    const TreeScanResult r = Scan(QStringLiteral("/nonexistent-tarvik-root"));
    EXPECT_EQ(r.list.Count(), 1);
    // A missing root counts as unreadable, unlike a child that vanishes during the scan.
    EXPECT_EQ(r.unreadable, 1);
}

}  // namespace
