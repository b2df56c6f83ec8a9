/*
 * Checks the list behind the directory tree and the cache file that stores it. ParseLines turns
 * lines made of a depth, a blank and a path into entries; TreeEntryList derives from them the line
 * marks, parents, searches and clipboard text. Lines stand in the order of a depth-first walk, so
 * parents and last children follow from depth and position. TreeCacheFile writes these lines and
 * reads them back, also from older files in another encoding, and reports the first damaged line.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/ListFile.h"
#include "support/QtPrinters.h"
#include "tree/TreeCacheFile.h"
#include "tree/TreeEntryList.h"

namespace {

// Keeps the entries only; a bad line would merely shorten the list, so the tests that care about
// it call ParseLines themselves.
TreeEntryList ListOf(const QStringList& lines) {
    return TreeEntryList(TreeEntryList::ParseLines(lines).entries);
}

// Marks as one letter each: ' ' blank, '|' vertical, 'T' tee, 'L' corner.
QString Marks(const TreeDisplayLine& line) {
    QString s;
    for (TreeMark m : line.marks)
        s += m == TreeMark::Blank      ? QLatin1Char(' ')
             : m == TreeMark::Vertical ? QLatin1Char('|')
             : m == TreeMark::Tee      ? QLatin1Char('T')
                                       : QLatin1Char('L');
    return s + line.name;
}

// A root below a mount point, with two branches of different depth. Z comes after the whole
// subtree of A, so the line beside that subtree has to run down to it.
const QStringList kDeep = {
    QStringLiteral("00 /media/usb/"),    QStringLiteral("01 /media/usb/A"),
    QStringLiteral("02 /media/usb/A/B"), QStringLiteral("03 /media/usb/A/B/C"),
    QStringLiteral("02 /media/usb/A/D"), QStringLiteral("03 /media/usb/A/D/E"),
    QStringLiteral("01 /media/usb/Z"),   QStringLiteral("02 /media/usb/Z/last"),
};

// An entry has one mark per level of depth. C shows "||L": A and B both have a later sibling, and
// C is the last child. E shows "| L": A still has Z to come, but D is the last child of A, so its
// level is blank.
TEST(TreeEntryList, MarksFollowLastChildrenAndDeepNesting) {
    const TreeEntryList list = ListOf(kDeep);
    ASSERT_EQ(list.Count(), 8);
    const QStringList expected = {
        QStringLiteral("/media/usb/"), QStringLiteral("TA"),     QStringLiteral("|TB"),
        QStringLiteral("||LC"),        QStringLiteral("|LD"),    QStringLiteral("| LE"),
        QStringLiteral("LZ"),          QStringLiteral(" Llast"),
    };
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(Marks(list.Display()[i]), expected[i]) << "line " << i;
}

// B is an only child and gets a corner, while the line to its left goes on because Z follows A.
TEST(TreeEntryList, FourLineCacheShowsTeeVerticalAndCorners) {
    const TreeEntryList list = ListOf({QStringLiteral("00 /"), QStringLiteral("01 /A"),
                                       QStringLiteral("02 /A/B"), QStringLiteral("01 /Z")});
    EXPECT_EQ(Marks(list.Display()[1]), QStringLiteral("TA"));
    EXPECT_EQ(Marks(list.Display()[2]), QStringLiteral("|LB"));
    EXPECT_EQ(Marks(list.Display()[3]), QStringLiteral("LZ"));
}

TEST(TreeEntryList, ClipboardTextInBothLanguages) {
    const TreeEntryList list =
        ListOf({QStringLiteral("00 /"), QStringLiteral("01 /A"), QStringLiteral("02 /A/x,y"),
                QStringLiteral("01 /Z"), QStringLiteral("02 /Z/q")});
    // In plain characters a tee and a corner look alike, both "+-", and each level above takes two
    // characters. The Japanese form uses one line-drawing character per level, and a full-width
    // blank where a branch has ended.
    EXPECT_EQ(list.ClipboardText(false), QStringLiteral("/\r\n+-A\r\n| +-x,y\r\n+-Z\r\n  +-q\r\n"));
    EXPECT_EQ(list.ClipboardText(true), QString::fromUtf8("/\r\n├A\r\n│└x,y\r\n└Z\r\n　└q\r\n"));
}

// A list of one root is valid: the root has no marks and shows its path as its name.
TEST(TreeEntryList, RootAloneAndLookups) {
    const TreeEntryList root = ListOf({QStringLiteral("00 /")});
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Display()[0].name, QStringLiteral("/"));
    EXPECT_EQ(root.IndexOf(QStringLiteral("/")), 0);

    const TreeEntryList list = ListOf(kDeep);
    EXPECT_EQ(list.IndexOf(QStringLiteral("/media/usb/A/D")), 4);
    EXPECT_EQ(list.IndexOf(QStringLiteral("/media/usb/a/d")), -1);  // exact match only
    // The parent is the nearest earlier entry one level up: entry 5 (D/E) belongs to 4 (D), entry
    // 6 (Z) to the root. The root itself has none, hence -1.
    EXPECT_EQ(list.ParentOf(5), 4);
    EXPECT_EQ(list.ParentOf(6), 0);
    EXPECT_EQ(list.ParentOf(0), -1);
}

// The search begins after the given entry, so repeating it from each hit steps through the
// matches: 'B' from 0 finds Boot at 1, and from 1 finds bin at 3.
TEST(TreeEntryList, InitialLetterSearchesForwardOnlyWithoutCase) {
    const TreeEntryList list =
        ListOf({QStringLiteral("00 /"), QStringLiteral("01 /Boot"), QStringLiteral("01 /a"),
                QStringLiteral("01 /bin"), QStringLiteral("01 /c")});
    EXPECT_EQ(list.FindInitial(0, QLatin1Char('B')), 1);
    EXPECT_EQ(list.FindInitial(1, QLatin1Char('B')), 3);
    EXPECT_EQ(list.FindInitial(3, QLatin1Char('B')), -1);  // no wrap-around
    EXPECT_EQ(list.FindInitial(4, QLatin1Char('C')), -1);  // on the last entry
}

TEST(TreeEntryList, ParseTakesLinesAsTheyStandAndStopsAtABadOne) {
    // badLine counts from 1, and 0 means that no line was bad.
    struct Case {
        QStringList lines;
        int count;
        int badLine;
    };
    // An empty line is skipped without being an error. A bad line ends the reading: in the fourth
    // case the valid "01 /b" after it is not taken, so one entry remains.
    const Case cases[] = {
        {{QStringLiteral("00 /"), QString(), QStringLiteral("01 /a")}, 2, 0},
        {{QStringLiteral("00 /"), QStringLiteral("05 /odd/depth")}, 2, 0},  // as it stands
        {{QStringLiteral("00 /"), QStringLiteral("100 /deep")}, 2, 0},
        {{QStringLiteral("00 /"), QStringLiteral("x1 /a"), QStringLiteral("01 /b")}, 1, 2},
        {{QStringLiteral("00 /"), QStringLiteral("01")}, 1, 2},
        {{QStringLiteral("00 /"), QStringLiteral("01/a")}, 1, 2},
        {{QStringLiteral("garbage")}, 0, 1},
    };
    for (const Case& c : cases) {
        const auto parsed = TreeEntryList::ParseLines(c.lines);
        EXPECT_EQ(static_cast<int>(parsed.entries.size()), c.count)
            << c.lines.join('|').toStdString();
        EXPECT_EQ(parsed.badLine, c.badLine) << c.lines.join('|').toStdString();
    }
    // Depth 3 directly below depth 0 leaves two levels without an entry; they are drawn as blanks
    // before the corner.
    const TreeEntryList odd = ListOf({QStringLiteral("00 /"), QStringLiteral("03 /x/y/z")});
    EXPECT_EQ(Marks(odd.Display()[1]), QStringLiteral("  Lz"));
}

class TreeCacheFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir_;
};

TEST_F(TreeCacheFileTest, NameWritesUtf16WithMarkAndReadsBack) {
    // The drive letter is turned into a capital for the file name.
    const QString path = TreeCacheFile::PathFor(dir_.path(), QLatin1Char('d'));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Tarvik_D.DIR")));
    const TreeEntryList list = ListOf(kDeep);
    ASSERT_TRUE(TreeCacheFile::Write(path, list).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(
        bytes.startsWith("\xFF\xFE"
                         "0\0"
                         "0\0"
                         " \0"
                         "/\0"));
    // The length is given because the bytes contain zeros, at which a plain C string would end. CR
    // and LF take two bytes each, low byte first.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)));
    auto read = TreeCacheFile::Read(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->badLine, 0);
    EXPECT_EQ(read->list.Lines(), list.Lines());
}

// A file without the UTF-16 mark is read as Shift-JIS, where each of the three characters takes
// two bytes. The Windows path is kept as it stands and not converted.
TEST_F(TreeCacheFileTest, OldAnsiFileIsRead) {
    const QString path = dir_.filePath(QStringLiteral("Tarvik_C.DIR"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("00 C:\\\r\n01 C:\\\x83\x65\x83\x58\x83\x67\r\n");  // "テスト" in Shift-JIS
    f.close();
    auto read = TreeCacheFile::Read(path);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read->list.Count(), 2);
    EXPECT_EQ(read->list.At(1).path, QString::fromUtf8("C:\\テスト"));
}

TEST_F(TreeCacheFileTest, DamagedFileGivesWhatWasReadAndTheLineAndStaysAsItWas) {
    const QString path = dir_.filePath(QStringLiteral("Tarvik_C.DIR"));
    ASSERT_TRUE(WriteListFile(path, {QStringLiteral("00 /"), QStringLiteral("01 /a"),
                                     QStringLiteral("#oops"), QStringLiteral("01 /b")})
                    .ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    // Closed so that the same QFile can be opened again after the read.
    f.close();
    auto read = TreeCacheFile::Read(path);
    // Damage is not an error: the read succeeds with the two entries before the bad line, so a
    // caller has to look at badLine to notice it. The entry after the bad line is dropped.
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->list.Count(), 2);
    EXPECT_EQ(read->badLine, 3);
    EXPECT_EQ(read->badText, QStringLiteral("#oops"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Reading must not repair or rewrite the damaged file.
    EXPECT_EQ(f.readAll(), before);
}

// A missing cache gives ENOENT, which lets a caller tell it from a damaged one. Writing does not
// create a missing directory: it fails and leaves no file behind.
TEST_F(TreeCacheFileTest, MissingFileAndFailedWrite) {
    auto missing = TreeCacheFile::Read(dir_.filePath(QStringLiteral("Tarvik_Q.DIR")));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
    const QString nowhere = dir_.filePath(QStringLiteral("gone/Tarvik_C.DIR"));
    EXPECT_FALSE(TreeCacheFile::Write(nowhere, ListOf(kDeep)).ok());
    EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
