// The file list in the running program: start directory, orders, paging, drives.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "config/Version.h"
#include "platform/ListFile.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/cDirectory.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

// Ends in a line break and leaves the [Tarvik] section open, so each test can append its own keys
// and have them read as part of that section.
const QString kSettled =
    QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP "\r\nNotDLLVersionCheck=True\r\n");

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

// Names in list order as the screen shows them in two columns (first column only).
QStringList FirstColumn(HeadlessDriver& d, int rows) {
    // The list starts on screen row 7 and its names at cell 3. Twelve cells cover the name field
    // only, so the size column never gets in. Trimming removes the padding at both ends but keeps
    // the gap before an extension, as in "FOO     .DOC", and a row without an entry comes out as
    // an empty string.
    QStringList out;
    for (int r = 7; r < 7 + rows; ++r) out << d.Row(r).mid(3, 12).trimmed();
    return out;
}

}  // namespace

TEST(FileListEndToEnd, StartsInTheDirectoryWithTheParentFirst) {
    FixtureTree tree;
    tree.CreateFiles({"FOO.TXT", "FOO.DOC", "foobarbazqux.x", "sub/", "archive.", ".profile"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\nViewHidden=True\r\n"));
    // The step is only queued here and runs inside Start, which is why settings, volumes and files
    // have to be in place before that call. It captures by reference, which holds because Start
    // finishes before the test's locals go away.
    d.Then([&] {
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.Path());
        EXPECT_EQ(d.Main().List().ActiveFile(), 1);
        // Parent, then directories, then files. A name gets 8 cells and its extension 4, so
        // ".profile" has an empty name and is cut to ".pro", and "foobarbazqux.x" becomes
        // "foobarba.x". A dot at the very end counts as part of the name; otherwise "archive."
        // would show a gap before its dot.
        EXPECT_EQ(FirstColumn(d, 7),
                  (QStringList{QStringLiteral("親 ﾃﾞｨﾚｸﾄﾘ"), "sub", ".pro", "archive.",
                               "FOO     .DOC", "FOO     .TXT", "foobarba.x"}));
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(FileListEndToEnd, DescendingOrderKeepsTheParentFirst) {
    FixtureTree tree;
    tree.CreateFiles({"a/", "z/", "a.txt", "z.txt"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\nSortOrder=N\r\nJapanese=False\r\n"));
    d.Then([&] {
        // Only the order inside each group is turned round: z before a among the directories, then
        // again among the files. The parent and the directories keep their places in front.
        EXPECT_EQ(FirstColumn(d, 5), (QStringList{"..", "z", "a", "z       .txt", "a       .txt"}));
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(FileListEndToEnd, CursorOnTheStartFile) {
    FixtureTree tree;
    tree.CreateFiles({"a", "b", "c"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    d.Then([&] {
        // The start argument names a file, so its directory is listed and the cursor goes to that
        // file. With ".." as entry 1, "c" is entry 4 and stands on row 7 + 3 = 10, where the bar
        // is checked next.
        EXPECT_EQ(d.Main().List().ActiveFile(), 4);
        EXPECT_EQ(d.Screen().CellAt(3, 10).back, d.Main().settings().ColorNomal);
    });
    ASSERT_TRUE(d.Start(tree.PathOf("c")));
}

TEST(FileListEndToEnd, SizesBeyondFourGigabytesInTheList) {
    FixtureTree tree;
    tree.CreateFiles({"big.img", "small"});
    // Exactly 5 x 1024^3 bytes: ten digits, too many for the 8-cell size field, so the short form
    // appears. The other size has exactly eight digits and is the longest kind that still shows in
    // full.
    tree.SetSize("big.img", 5368709120LL);
    tree.SetSize("small", 12345678);
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    d.Then([&] {
        EXPECT_EQ(d.Row(8).mid(3 + 12, 8), QStringLiteral(" 5.00 GB"));
        EXPECT_EQ(d.Row(9).mid(3 + 12, 8), QStringLiteral("12345678"));
        // The sum is well past 32 bits, so a total kept in a narrower type would fail here.
        EXPECT_EQ(d.Main().Table().TotalSize(), 5368709120ULL + 12345678ULL);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(FileListEndToEnd, PagingAndAutomaticColumns) {
    FixtureTree tree;
    QStringList names;
    for (int i = 1; i <= 39; ++i) names << QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
    tree.CreateFiles(names);  // with "..": 40 entries
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    d.Then([&] {
        FileList& list = d.Main().List();
        // Two columns of 17 rows hold 34 entries, so 40 entries need a second page, and that page
        // begins at entry 35. As ".." is entry 1, entry 35 is the file f34.
        EXPECT_EQ(list.PageCount(), 2);
        list.NextPage();
        EXPECT_EQ(list.ActiveFile(), 35);
        EXPECT_EQ(list.CurrentPage(), 2);
        EXPECT_EQ(d.Row(7).mid(3, 3), QStringLiteral("f34"));
        // Mode 9 picks the column count itself: 3 x 17 = 51 places hold all 40 entries, so the
        // list shrinks to one page while the cursor stays on the same entry.
        list.SetColumnMode(9);
        EXPECT_EQ(d.Main().settings().ColumnCount, 3);
        EXPECT_EQ(list.CurrentPage(), 1);
        EXPECT_EQ(list.ActiveFile(), 35);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    EXPECT_TRUE(d.Main().settings().AutoColumn);
}

TEST(FileListEndToEnd, MountPointLeadsToItsParentAndEnterWalksBack) {
    FixtureTree tree;
    tree.CreateFiles({"one/two/", "file"});
    HeadlessDriver d;
    // Drive D lies inside drive C's tree, so the same directory is the root of one volume and an
    // ordinary subdirectory of the other. The steps below depend on that overlap.
    Volume root;
    root.letter = QLatin1Char('C');
    root.mountPoint = QStringLiteral("/");
    Volume stick;
    stick.letter = QLatin1Char('D');
    stick.mountPoint = tree.Path();
    stick.type = DriveType::Removable;
    d.Volumes().SetVolumes({root, stick});
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\nJapanese=False\r\n"));
    d.Then([&] {
        FileTable& t = d.Main().Table();
        // A mount point is a directory inside its parent volume: it has "..".
        EXPECT_EQ(t.Entry(1).fileName, QStringLiteral(".."));
        EXPECT_EQ(t.Entry(2).fileName, QStringLiteral("one"));
        EXPECT_TRUE(d.Main().Directory().AtDriveRoot());
        // Entry 2 is "one", as checked above. Reading a directory replaces the table's contents,
        // so entry numbers have to be taken afresh after every change.
        d.Main().Directory().OpenDirectory(2);
        EXPECT_EQ(t.GetCurDir(), tree.PathOf("one"));
        EXPECT_EQ(t.Entry(1).fileName, QStringLiteral(".."));
        EXPECT_EQ(t.Entry(2).fileName, QStringLiteral("two"));
        d.Main().List().SetActiveFile(1);
        d.Main().Directory().OpenDirectory(1);  // ".."
        EXPECT_EQ(t.GetCurDir(), tree.Path());
        // After going up, the cursor stands on the directory just left, here "one" as entry 2, not
        // on the first entry. The same rule is checked below by name for the way out of the mount
        // point.
        EXPECT_EQ(d.Main().List().ActiveFile(), 2);
        d.Main().Directory().ParentDirectory();  // out of the mount point
        EXPECT_EQ(t.GetCurDir(), QFileInfo(tree.Path()).absolutePath());
        EXPECT_EQ(t.Entry(d.Main().List().ActiveFile()).fileName, QFileInfo(tree.Path()).fileName());
        d.Main().Directory().ChangeDirectory(QStringLiteral("/"), 1);
        EXPECT_NE(t.Entry(1).fileName, QStringLiteral(".."));  // only "/" has no parent
        // Going up from "/" has nowhere to go and leaves the directory as it is.
        d.Main().Directory().ParentDirectory();
        EXPECT_EQ(t.GetCurDir(), QStringLiteral("/"));
        // Drive letters: C: and back to D:, which remembers its directory.
        d.Main().Directory().ChangeDirectory(tree.PathOf("one/two"), 1);
        d.Main().Directory().ChangeDirectory(QStringLiteral("C:"), 1);
        EXPECT_EQ(t.GetCurDir(), QStringLiteral("/"));
        // A single letter is enough to name a drive, in either case and without the colon. It
        // leads back to the directory last used on that drive, not to its root.
        d.Main().Directory().ChangeDirectory(QStringLiteral("d"), 1);
        EXPECT_EQ(t.GetCurDir(), tree.PathOf("one/two"));
        // A path after the letter counts from the drive's mount point. The current directory is
        // one/two at this moment, so a relative reading would look for one/two/one instead.
        d.Main().Directory().ChangeDirectory(QStringLiteral("D:\\one"), 1);
        EXPECT_EQ(t.GetCurDir(), tree.PathOf("one"));
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(FileListEndToEnd, DriveNotReadyAsksRetryCancelAndCancelKeepsTheList) {
    FixtureTree home;
    home.CreateFiles({"kept"});
    FixtureTree media;
    HeadlessDriver d;
    Volume root;
    root.letter = QLatin1Char('C');
    root.mountPoint = QStringLiteral("/");
    Volume cd;
    cd.letter = QLatin1Char('E');
    cd.mountPoint = media.Path();
    cd.type = DriveType::CdRom;
    d.Volumes().SetVolumes({root, cd});
    d.Volumes().SetReady(QLatin1Char('E'), false);
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    d.Then([&] {
        // The answers are used up in order: the drive is still not ready after Retry, so the
        // question comes a second time, and Cancel then makes the change fail. Hence two dialogs
        // for one call.
        d.Dialogs().Answer(MsgAnswer::Retry);
        d.Dialogs().Answer(MsgAnswer::Cancel);
        EXPECT_FALSE(d.Main().Directory().ChangeDirectory(QStringLiteral("E:"), 1));
        ASSERT_EQ(d.Dialogs().shown.size(), 2u);
        const MsgRequest& ask = d.Dialogs().shown[0];
        // The system's error text followed by its number; on Linux 123 is ENOMEDIUM, and the 19
        // further down is ENODEV.
        EXPECT_EQ(ask.text, QStringLiteral("No medium found : 123"));
        EXPECT_EQ(ask.buttons, MsgButtons::RetryCancel);
        EXPECT_EQ(ask.icon, MsgIcon::Stop);
        EXPECT_EQ(ask.defaultButton, 1);
        // The failed change must leave both the directory and the entries already read untouched.
        EXPECT_EQ(d.Main().Table().GetCurDir(), home.Path());
        EXPECT_EQ(d.Main().Table().Entry(2).fileName, QStringLiteral("kept"));
        // A letter that names no volume at all.
        d.Dialogs().Answer(MsgAnswer::Cancel);
        EXPECT_FALSE(d.Main().Directory().ChangeDirectory(QStringLiteral("Q"), 1));
        EXPECT_EQ(d.Dialogs().shown.back().text, QStringLiteral("No such device : 19"));
    });
    ASSERT_TRUE(d.Start(Quoted(home.Path())));
}

TEST(FileListEndToEnd, MountPointWithOnlyHiddenFilesShowsItsParent) {
    FixtureTree tree;
    tree.CreateFiles({".hidden"});
    HeadlessDriver d;
    Volume root;
    root.letter = QLatin1Char('C');
    root.mountPoint = QStringLiteral("/");
    Volume stick;
    stick.letter = QLatin1Char('D');
    stick.mountPoint = tree.Path();
    d.Volumes().SetVolumes({root, stick});
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\nJapanese=False\r\n"));
    d.Then([&] {
        // Only "/" has no parent, so a mount point is never an empty list.
        EXPECT_EQ(d.Main().Table().FileCount(), 1);
        EXPECT_EQ(d.Main().Table().Entry(1).fileName, QStringLiteral(".."));
        EXPECT_EQ(d.Main().List().ActiveFile(), 1);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(FileListEndToEnd, MissingDirectoryFallsBackToTheCurrentOne) {
    FixtureTree tree;
    tree.CreateFiles({"x"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    d.Then([&] {
        // A missing target counts as success, unlike the cancelled drive change above: the call
        // returns true and the list stays in the current directory.
        EXPECT_TRUE(d.Main().Directory().ChangeDirectory(tree.PathOf("gone"), 1));
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.Path());
        // "x" is a plain file, so the file system itself would refuse "x/..". The call must still
        // succeed and end in the same directory.
        EXPECT_TRUE(d.Main().Directory().ChangeDirectory(QStringLiteral("x/.."), 1));
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.Path());
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(FileListEndToEnd, PerDirectoryOrderFromTheSortResultFile) {
    FixtureTree tree;
    tree.CreateFiles({"a", "b", "c"});
    tree.SetSize("a", 30);
    tree.SetSize("b", 10);
    tree.SetSize("c", 20);
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\nKeepSortOrder=False\r\nJapanese=False\r\n"));
    // Each line holds a directory, a colon and an order letter. It has to be written before Start,
    // because the first listing already uses it.
    ASSERT_TRUE(WriteListFile(d.ProgramDir() + QStringLiteral("/Tarvik.SOD"),
                              {tree.Path() + QStringLiteral(":s")})
                    .ok());
    d.Then([&] {
        // The order in force still reads X although the list below follows the directory's own
        // letter "s": sizes 10, 20, 30 give b, c, a. The special order therefore does not replace
        // the general one.
        EXPECT_EQ(d.Main().SortOrderInForce(), QStringLiteral("X"));
        EXPECT_EQ(FirstColumn(d, 4), (QStringList{"..", "b", "c", "a"}));
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(FileListEndToEnd, MaskHidesFilesButNoDirectories) {
    FixtureTree tree;
    tree.CreateFiles({"d/", "a.txt", "b.doc", "c.xls"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\nJapanese=False\r\nMaskFile=*.txt;*.doc\r\n"));
    d.Then([&] {
        EXPECT_EQ(d.Main().Directory().MaskFile(), QStringLiteral("*.txt;*.doc"));
        // Either pattern lets a file through; c.xls matches neither and is dropped. The directory
        // "d" matches neither as well but stays. The empty fifth row shows that the list ends
        // there.
        EXPECT_EQ(FirstColumn(d, 5), (QStringList{"..", "d", "a       .txt", "b       .doc", ""}));
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}
