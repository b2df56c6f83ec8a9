// The list follows changes other programs make: one delayed read per burst, the cursor kept on
// its entry, nothing while a box is open or entries are tagged.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "config/Version.h"
#include "grid/Vk.h"
#include "platform/ChangeNotify.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/ChangeWatch.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

// The version stamp is joined to its neighbours at compile time, so the macro has to be a string
// literal.
const QString kSettled = QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                        "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n");

// The quotes keep a path with blanks together as one argument.
QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

class ChangeWatchTest : public ::testing::Test {
  protected:
    ChangeWatchTest() { tree_.CreateFiles({"m.txt", "p.txt", "z.txt"}); }
    // Each test calls this last, because the steps queued before it run inside d.Start. The
    // settings must be written before that.
    void Start(HeadlessDriver& d) {
        d.WriteSettings(kSettled);
        ASSERT_TRUE(d.Start(Quoted(tree_.Path())));
    }
    static QString CursorName(HeadlessDriver& d) {
        const int cursor = d.Main().List().ActiveFile();
        // List places count from 1, and a value below 1 means that there is no entry. The tests
        // read the result of FindEntry in the same way.
        return cursor >= 1 ? d.Main().Table().Entry(cursor).fileName : QString();
    }
    // Another program makes the files.
    void Touch(const QStringList& names) {
        QStringList paths;
        for (const QString& name : names) paths << tree_.PathOf(name);
        // Runs the touch command as a separate process and waits for it to end, so the files exist
        // when the next step starts.
        ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), paths), 0);
    }
    static void Seconds(HeadlessDriver& d, int n) {
        for (int i = 0; i < n; ++i) d.Advance(1000);
    }

    FixtureTree tree_;
};

TEST_F(ChangeWatchTest, AFileMadeElsewhereAppearsWithTheCursorOnItsEntry) {
    HeadlessDriver d;
    int reads = 0;
    d.Then([&] {
        d.Main().List().SetActiveFile(d.Main().Table().FindEntry(QStringLiteral("p.txt")));
        // Hooked up once the list has been filled, so the read at start is not counted.
        d.Context().beforeListing = [&] { ++reads; };
        // A burst of changes, before the list would look again.
        QStringList names;
        for (int i = 0; i < 50; ++i) names << QStringLiteral("a%1.txt").arg(i);
        Touch(names);
    });
    // The system reports the change in its own time, so the test waits for the notice and only
    // then moves the clock past the delay.
    d.Until([&] { return d.Main().Frame().ChangePending(); });
    Seconds(d, 3);
    d.Until([&] { return !d.Main().Directory().Reading(); }).Then([&] {
        // Fifty new files must lead to one read, not fifty.
        EXPECT_EQ(reads, 1);
        EXPECT_GE(d.Main().Table().FindEntry(QStringLiteral("a0.txt")), 1);
        // Compared by name, since the new entries can move p.txt to another place in the list.
        EXPECT_EQ(CursorName(d), QStringLiteral("p.txt"));
        EXPECT_FALSE(d.Main().Frame().ChangePending());
    });
    // A later change is noticed again.
    d.Then([&] { Touch({QStringLiteral("b.txt")}); });
    // Waiting for the notice again shows that the watch goes on after a read.
    d.Until([&] { return d.Main().Frame().ChangePending(); });
    Seconds(d, 3);
    d.Until([&] { return !d.Main().Directory().Reading(); }).Then([&] {
        EXPECT_EQ(reads, 2);
        EXPECT_GE(d.Main().Table().FindEntry(QStringLiteral("b.txt")), 1);
        EXPECT_EQ(CursorName(d), QStringLiteral("p.txt"));
    });
    Start(d);
}

TEST_F(ChangeWatchTest, NoReadWhileABoxIsOpenOrEntriesAreTagged) {
    HeadlessDriver d;
    d.Then([&] {
        d.Main().List().SetTag(d.Main().Table().FindEntry(QStringLiteral("z.txt")), true);
        Touch({QStringLiteral("new.txt")});
    });
    d.Until([&] { return d.Main().Frame().ChangePending(); });
    // One second more than was enough for the read in the test above, so a missing entry means
    // that the read was held back.
    Seconds(d, 4);
    d.Then([&] {
        EXPECT_LT(d.Main().Table().FindEntry(QStringLiteral("new.txt")), 1);
        EXPECT_TRUE(
            d.Main().Table().Entry(d.Main().Table().FindEntry(QStringLiteral("z.txt"))).tag);
        // The tag goes away and the help box opens with no time passing in between, so one
        // obstacle takes over from the other.
        d.Main().List().SetTag(d.Main().Table().FindEntry(QStringLiteral("z.txt")), false);
    });
    // A box (help) holds it off until it closes.
    d.Vk(Vk::F1);
    Seconds(d, 4);
    d.Then([&] { EXPECT_LT(d.Main().Table().FindEntry(QStringLiteral("new.txt")), 1); });
    d.Vk(Vk::Escape);
    Seconds(d, 1);
    // Nothing has touched the directory since the first step. The entry can appear only if the
    // change was kept while the read was held back.
    d.Until([&] { return d.Main().Table().FindEntry(QStringLiteral("new.txt")) >= 1; });
    Start(d);
}

TEST_F(ChangeWatchTest, FollowsTheListsDirectoryAndNetworkSharesReadOnFocus) {
    tree_.CreateFiles({"sub/x.txt"});
    HeadlessDriver d;
    d.Then([&] { d.Main().Directory().ChangeDirectory(tree_.PathOf(QStringLiteral("sub")), 1); });
    Seconds(d, 1);
    // Touched in the directory the list has moved to, not the one it started in, so the watch must
    // have moved along.
    d.Then([&] { Touch({QStringLiteral("sub/y.txt")}); });
    d.Until([&] { return d.Main().Frame().ChangePending(); });
    Seconds(d, 3);
    d.Until([&] { return d.Main().Table().FindEntry(QStringLiteral("y.txt")) >= 1; });
    d.Then([&] {
        EXPECT_TRUE(ChangeWatch::GivesNoEvents(QStringLiteral("cifs")));
        EXPECT_TRUE(ChangeWatch::GivesNoEvents(QStringLiteral("nfs4")));
        EXPECT_FALSE(ChangeWatch::GivesNoEvents(QStringLiteral("ext4")));
        Volume share;
        share.letter = QLatin1Char('N');
        // With "/" as its mount point the share takes in every path, so the listed directory
        // counts as lying on it.
        share.mountPoint = QStringLiteral("/");
        share.fsType = QStringLiteral("cifs");
        d.Volumes().SetVolumes({share});
        // No file changes here. For a file system without events, getting the focus is enough to
        // mark a change as pending.
        d.Main().OnActivate(true);
        EXPECT_TRUE(d.Main().Frame().ChangePending());
    });
    Start(d);
}

}  // namespace
