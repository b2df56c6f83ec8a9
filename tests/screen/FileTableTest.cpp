/*
 * Exercises directory reading, sorting, filtering and tagging against real files laid out in a
 * temporary tree. The usual path is to create the tree, set sizes, dates or links on it, read it
 * through the Read helper and compare the ordered names that come back. Two tests need no disk and
 * call the static splitting and key functions directly. Changes to the tree have to come before
 * the read, because the expectations look at what the table holds afterwards. A failed read
 * returns -1, while an empty result returns 0.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "screen/FileTable.h"
#include "screen/SortOrderList.h"
#include "support/FixtureTree.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"

namespace {

// Builds an entry in memory, so sort keys can be checked without a disk. The default date is local
// time, which is why the date key further down shows the same 2001/02/03 04:05:06.
FileEntry Entry(const QString& fileName, const QString& attributes, uint64_t size = 0,
                QDateTime date = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))) {
    FileEntry e;
    e.fileName = fileName;
    e.attributes = AttributesFromLetters(attributes);
    e.size = size;
    e.mtimeMs = date.toMSecsSinceEpoch();
    return e;
}

// Entries are numbered from 1 and FileCount is itself a valid index, hence the inclusive bound.
QStringList Names(const FileTable& t) {
    QStringList out;
    for (int i = 1; i <= t.FileCount(); ++i) out << t.Entry(i).fileName;
    return out;
}

// The directory has to be set before ReadDirectory, which takes the other choices from the
// options. The file mask is not among them: a test sets it on the table beforehand. The sort-order
// list is only pointed to, so it must outlive the call.
int Read(FileTable& t, const QString& dir, const QString& order, bool hidden = false,
         bool system = false, bool driveRoot = false, const SortOrderList* orders = nullptr) {
    t.SetCurDir(dir);
    FileTable::ReadOptions o;
    o.sortOrder = order;
    o.viewHidden = hidden;
    o.viewSystem = system;
    o.driveRoot = driveRoot;
    o.sortOrders = orders;
    return t.ReadDirectory(o);
}

}  // namespace

// The last dot separates the parts and belongs to neither, so "a.b.TXT" gives "a.b" and "TXT", and
// "..." gives ".." with no extension. The parent entry ".." is the exception: splitting it by the
// same rule would leave a single dot.
TEST(FileTable, SplitsNamesAtTheLastDot) {
    struct Row {
        const char* file;
        const char* name;
        const char* ext;
    } rows[] = {{"readme", "readme", ""},       {"a.txt", "a", "txt"},
                {"a.b.TXT", "a.b", "TXT"},      {"archive.", "archive", ""},
                {".profile", "", "profile"},    {"..", "..", ""},
                {"...", "..", ""},              {"日本語.テキスト", "日本語", "テキスト"}};
    for (const auto& r : rows) {
        QString name, ext;
        FileTable::SplitName(QString::fromUtf8(r.file), name, ext);
        EXPECT_EQ(name, QString::fromUtf8(r.name)) << r.file;
        EXPECT_EQ(ext, QString::fromUtf8(r.ext)) << r.file;
    }
}

// A key is a four-letter prefix followed by upper-cased, padded fields, so comparing strings gives
// the list order. D sorts before Z, which puts directories ahead of files, and S, H and R in the
// later places lift flagged files in the same way. The size is right-aligned so that text order
// equals numeric order, and the name follows size or date to settle ties. The parent's key starts
// with blanks, which sort before any letter. An unknown order letter gives an empty key.
TEST(FileTable, SortKeyTable) {
    const FileEntry file = Entry(QStringLiteral("foo.Doc"), QStringLiteral("-------"), 1234);
    const FileEntry dir = Entry(QStringLiteral("Sub"), QStringLiteral("----D--"));
    const FileEntry special = Entry(QStringLiteral("x.sys"), QStringLiteral("RHS----"), 5);
    const FileEntry parent = Entry(QStringLiteral(".."), QStringLiteral("----D--"));
    struct Row {
        const FileEntry& e;
        char order;
        const char* key;
    } rows[] = {
        {file, 'n', "ZZZZFOO     DOC"},
        {file, 'N', "ZZZZFOO     DOC"},
        {file, 'e', "ZZZZDOCFOO     "},
        {file, 's', "ZZZZ           1234FOO     DOC"},
        {file, 'd', "ZZZZ2001/02/03 04:05:06FOO     DOC"},
        {file, 'x', "ZZZZ"},
        {file, 'X', "ZZZZ"},
        {file, 'q', ""},
        {dir, 'n', "DZZZSUB        "},
        {special, 'n', "ZSHRX       SYS"},
        {parent, 'n', "        ..      "},
        {parent, 'd', "        ..      "},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FileTable::SortKey(r.e, QLatin1Char(r.order), 8, 3), QString::fromLatin1(r.key))
            << r.e.fileName.toStdString() << " " << r.order;
    // Names are padded (and cut) in cells, so full-width names line up with half-width ones.
    EXPECT_EQ(FileTable::SortKey(Entry(QStringLiteral("あい.txt"), QStringLiteral("-------")),
                                 QLatin1Char('n'), 6, 3),
              QStringLiteral("ZZZZあい  TXT"));
    // Cut to the widths, whether the name is ASCII or not.
    EXPECT_EQ(FileTable::SortKey(Entry(QStringLiteral("verylongname.cpp4"), QStringLiteral("-------")),
                                 QLatin1Char('n'), 8, 3),
              QStringLiteral("ZZZZVERYLONGCPP"));
    // With four cells for the name, "a" takes one and "あ" two. "い" would need cells four and five,
    // so it is dropped whole and a blank fills the last cell.
    EXPECT_EQ(FileTable::SortKey(Entry(QStringLiteral("aあいう.t"), QStringLiteral("-------")),
                                 QLatin1Char('e'), 4, 3),
              QStringLiteral("ZZZZT  Aあ "));
    // One character at a time: no "SS" for "ß".
    EXPECT_EQ(FileTable::SortKey(Entry(QStringLiteral("ß"), QStringLiteral("-------")),
                                 QLatin1Char('n'), 1, 0),
              QStringLiteral("ZZZZß"));
}

// Directories and ".." pass whatever the mask says, so "*.txt" yields four entries here: the
// parent, two directories and a.txt.
TEST(FileTable, MaskMatchesFilesOnly) {
    FixtureTree tree;
    tree.CreateFiles({"a.txt", "b.doc", "c.xls", "README", "sub.d/", "zdir/"});
    FileTable t{RealFiles()};
    t.SetMaskFile(QStringLiteral("*.txt"));
    ASSERT_EQ(Read(t, tree.Path(), "n"), 4);
    EXPECT_EQ(Names(t), (QStringList{"..", "sub.d", "zdir", "a.txt"}));
    t.SetMaskFile(QStringLiteral("*.txt;*.doc"));
    Read(t, tree.Path(), "n");
    EXPECT_EQ(Names(t), (QStringList{"..", "sub.d", "zdir", "a.txt", "b.doc"}));
    // "*.*" also has to match README, which has no dot.
    t.SetMaskFile(QStringLiteral("*.*"));
    Read(t, tree.Path(), "n");
    EXPECT_EQ(Names(t), (QStringList{"..", "sub.d", "zdir", "a.txt", "b.doc", "c.xls", "README"}));
}

// Blank padding decides this order. "fo" precedes "foo" because a blank sorts before O, and the
// bare "foo" precedes "foo.doc" because its extension field is blank.
TEST(FileTable, NameOrderPutsFooDocBeforeFooTxt) {
    FixtureTree tree;
    // Longer names around them must not change the order of the pair.
    tree.CreateFiles({"foo.txt", "foobarbazqux.a", "foo.doc", "fo.zzz", "foo"});
    FileTable t{RealFiles()};
    Read(t, tree.Path(), "n");
    EXPECT_EQ(Names(t), (QStringList{"..", "fo.zzz", "foo", "foo.doc", "foo.txt", "foobarbazqux.a"}));
}

TEST(FileTable, DescendingOrdersKeepTheParentFirst) {
    FixtureTree tree;
    tree.CreateFiles({"A/", "M/", "Z/", "a.txt", "m.txt", "z.txt"});
    FileTable t{RealFiles()};
    for (const char* order : {"N", "E", "S", "D"}) {
        Read(t, tree.Path(), order);
        EXPECT_EQ(t.Entry(1).fileName, QStringLiteral("..")) << order;
    }
    // Descending order is not the ascending list reversed: names turn round within the directories
    // and within the files, but directories still come first.
    Read(t, tree.Path(), "N");
    EXPECT_EQ(Names(t), (QStringList{"..", "Z", "M", "A", "z.txt", "m.txt", "a.txt"}));
    Read(t, tree.Path(), "n");
    EXPECT_EQ(Names(t), (QStringList{"..", "A", "M", "Z", "a.txt", "m.txt", "z.txt"}));
}

// Sizes and dates are chosen so that extension, size and date each give a different sequence, and
// a mix-up between them would show.
TEST(FileTable, ExtensionSizeAndDateOrders) {
    FixtureTree tree;
    tree.CreateFiles({"b.aaa", "a.ccc", "c.bbb"});
    tree.SetSize("b.aaa", 300);
    tree.SetSize("a.ccc", 20);
    tree.SetSize("c.bbb", 1);
    tree.SetMTime("b.aaa", QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    tree.SetMTime("a.ccc", QDateTime(QDate(2010, 1, 1), QTime(0, 0)));
    tree.SetMTime("c.bbb", QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    FileTable t{RealFiles()};
    Read(t, tree.Path(), "e");
    EXPECT_EQ(Names(t), (QStringList{"..", "b.aaa", "c.bbb", "a.ccc"}));
    Read(t, tree.Path(), "s");
    EXPECT_EQ(Names(t), (QStringList{"..", "c.bbb", "a.ccc", "b.aaa"}));
    Read(t, tree.Path(), "d");
    EXPECT_EQ(Names(t), (QStringList{"..", "a.ccc", "b.aaa", "c.bbb"}));
    Read(t, tree.Path(), "D");
    EXPECT_EQ(Names(t), (QStringList{"..", "c.bbb", "b.aaa", "a.ccc"}));
    // 300 + 20 + 1, so the listed ".." adds nothing to the total.
    EXPECT_EQ(t.TotalSize(), 321u);
}

// Hidden outranks read-only because its letter stands earlier in the key prefix: .c.txt has H in
// the third place where b.txt still has Z.
TEST(FileTable, ReadOnlyAndHiddenEntriesComeFirstInTheirList) {
    FixtureTree tree;
    tree.CreateFiles({"a.txt", "b.txt", ".c.txt"});
    tree.SetReadOnly("b.txt", true);
    FileTable t{RealFiles()};
    Read(t, tree.Path(), "n", /*hidden=*/true);
    EXPECT_EQ(Names(t), (QStringList{"..", ".c.txt", "b.txt", "a.txt"}));
    EXPECT_EQ(t.Entry(2).AttributeText(), QStringLiteral("-H-----"));
    EXPECT_EQ(t.Entry(3).AttributeText(), QStringLiteral("R------"));
    EXPECT_EQ(t.Entry(1).AttributeText().mid(1, 1), QStringLiteral("-"));  // ".." is never hidden
}

TEST(FileTable, HiddenFilterSkipsDotNamesButNotTheParent) {
    FixtureTree tree;
    tree.CreateFiles({".profile", ".git/", "visible"});
    FileTable t{RealFiles()};
    Read(t, tree.Path(), "n");
    EXPECT_EQ(Names(t), (QStringList{"..", "visible"}));
    Read(t, tree.Path(), "n", true);
    EXPECT_EQ(Names(t), (QStringList{"..", ".git", ".profile", "visible"}));
    const FileEntry& profile = t.Entry(3);
    // The whole name after the leading dot counts as the extension, which leaves the name part
    // empty.
    EXPECT_EQ(profile.Name(), QString());
    EXPECT_EQ(profile.Extension(), QStringLiteral("profile"));
}

// The temporary directory does have a parent, so it is the flag and not the path that suppresses
// "..".
TEST(FileTable, DriveRootListsNoParent) {
    FixtureTree tree;
    tree.CreateFiles({"a"});
    FileTable t{RealFiles()};
    Read(t, tree.Path(), "n", false, false, /*driveRoot=*/true);
    EXPECT_EQ(Names(t), (QStringList{"a"}));
}

TEST(FileTable, NamesEndingInADot) {
    FixtureTree tree;
    tree.CreateFiles({"archive."});
    FileTable t{RealFiles()};
    Read(t, tree.Path(), "n");
    // Stops the test here if the file is not listed, since entry 2 is read next.
    ASSERT_EQ(t.FileCount(), 2);
    EXPECT_EQ(t.Entry(2).Name(), QStringLiteral("archive"));
    EXPECT_EQ(t.Entry(2).Extension(), QString());
}

TEST(FileTable, SizesBeyondFourGigabytes) {
    FixtureTree tree;
    tree.CreateFiles({"big.img"});
    // The value is 5 * 2^30 + 7. Held in 32 bits it would wrap to 1073741831.
    tree.SetSize("big.img", 5368709120LL + 7);
    FileTable t{RealFiles()};
    Read(t, tree.Path(), "n");
    EXPECT_EQ(t.Entry(2).size, 5368709127ULL);
    EXPECT_EQ(t.TotalSize(), 5368709127ULL);
}

TEST(FileTable, LinksShowAsWhatTheyPointTo) {
    FixtureTree tree;
    tree.CreateFiles({"real/", "file.txt"});
    tree.SetSize("file.txt", 42);
    tree.Symlink(tree.PathOf("real"), "linkdir");
    tree.Symlink(tree.PathOf("file.txt"), "linkfile");
    tree.Symlink(tree.PathOf("nowhere"), "broken");
    FileTable t{RealFiles()};
    Read(t, tree.Path(), "n");
    // A link to a directory sorts among the directories, while a link whose target is missing is
    // still listed, as a file.
    EXPECT_EQ(Names(t), (QStringList{"..", "linkdir", "real", "broken", "file.txt", "linkfile"}));
    EXPECT_TRUE(t.Entry(2).IsDirectory());
    EXPECT_FALSE(t.Entry(4).IsDirectory());
    // This is the target's size, not the length of the path stored in the link.
    EXPECT_EQ(t.Entry(6).size, 42u);
}

// The bytes FF and FE cannot occur in UTF-8, so the displayed name holds replacement characters
// and can't be turned back into the real one. The raw bytes are kept beside it, and native paths
// must be built from them.
TEST(FileTable, NamesThatAreNotUtf8KeepTheirBytes) {
    FixtureTree tree;
    tree.CreateRawFile(QByteArray("bad\xff\xfe.txt"));
    FileTable t{RealFiles()};
    Read(t, tree.Path(), "n");
    ASSERT_EQ(t.FileCount(), 2);
    const FileEntry& e = t.Entry(2);
    EXPECT_TRUE(e.fileName.contains(QChar(0xFFFD)));
    EXPECT_EQ(e.rawName, QByteArray("bad\xff\xfe.txt"));
    EXPECT_EQ(e.NativeName(), QByteArray("bad\xff\xfe.txt"));
    EXPECT_EQ(t.NativePathOf(2), QFile::encodeName(tree.Path()) + QByteArray("/bad\xff\xfe.txt"));
}

TEST(FileTable, UnreadableDirectoryGivesTheSystemsText) {
    FixtureTree tree;
    tree.CreateFiles({"plain"});
    FileTable t{RealFiles()};
    EXPECT_EQ(Read(t, tree.PathOf("missing"), "n"), -1);
    EXPECT_EQ(t.ReadError(), QStringLiteral("No such file or directory"));
    EXPECT_EQ(Read(t, tree.PathOf("plain"), "n"), -1);
    EXPECT_EQ(t.ReadError(), QStringLiteral("Not a directory"));
    EXPECT_EQ(t.FileCount(), 0);
}

// With the drive-root flag there is no ".." either, so nothing remains. The result is 0, which
// callers can tell from the -1 of a failed read.
TEST(FileTable, EverythingFilteredIsAnEmptyTable) {
    FixtureTree tree;
    tree.CreateFiles({".hidden"});
    FileTable t{RealFiles()};
    EXPECT_EQ(Read(t, tree.Path(), "n", false, false, true), 0);
}

TEST(FileTable, PerDirectoryOrderForX) {
    FixtureTree tree;
    tree.CreateFiles({"a", "b", "c"});
    tree.SetSize("a", 3);
    tree.SetSize("b", 1);
    tree.SetSize("c", 2);
    SortOrderList orders;
    // Recorded in upper case with a trailing slash, yet found for the plain path: neither
    // difference may matter.
    orders.Record(tree.Path().toUpper() + QStringLiteral("/"), QStringLiteral("s"));
    FileTable t{RealFiles()};
    Read(t, tree.Path(), "X", false, false, false, &orders);
    EXPECT_EQ(t.UsedSortOrder(), QStringLiteral("s"));
    EXPECT_EQ(Names(t), (QStringList{"..", "b", "c", "a"}));
    // With no order recorded, X itself stays the used order. Its key is only the prefix, so just
    // the number of entries is checked, not their sequence.
    SortOrderList none;
    Read(t, tree.Path(), "X", false, false, false, &none);
    EXPECT_EQ(t.UsedSortOrder(), QStringLiteral("X"));
    EXPECT_EQ(t.FileCount(), 4);
}

TEST(FileTable, TagsCountsAndFind) {
    FixtureTree tree;
    tree.CreateFiles({"Alpha.TXT", "beta"});
    tree.SetSize("Alpha.TXT", 10);
    tree.SetSize("beta", 5);
    FileTable t{RealFiles()};
    Read(t, tree.Path(), "n");
    EXPECT_EQ(t.FindEntry(QStringLiteral("alpha.txt")), 2);
    EXPECT_EQ(t.FindEntry(QStringLiteral("gamma")), -1);
    EXPECT_FALSE(t.AnyTagged());
    EXPECT_TRUE(t.SetTag(2, true));
    // Tagging an entry again still succeeds but must not count it twice: the count below is 2
    // after three successful calls.
    EXPECT_TRUE(t.SetTag(2, true));
    EXPECT_TRUE(t.SetTag(3, true));
    // The table has three entries, so 4 and 0 lie just outside the valid indexes and are refused.
    EXPECT_FALSE(t.SetTag(4, true));
    EXPECT_FALSE(t.SetTag(0, true));
    EXPECT_EQ(t.MarkFileCount(), 2);
    EXPECT_EQ(t.TaggedSize(), 15u);
    t.SetTag(2, false);
    EXPECT_EQ(t.MarkFileCount(), 1);
    // A new read starts untagged.
    t.SetAllTagged(true);
    // Reading the same directory again is enough to drop the tags.
    Read(t, tree.Path(), "n");
    EXPECT_EQ(t.MarkFileCount(), 0);
    EXPECT_FALSE(t.AllTagged());
}
