/*
 * Exercises the table of key-and-program lines that links file types and function keys to external
 * commands. Text lines go in through FromLines, are looked up by slot, by file type or by function
 * key, and come out again through ToLines. Load and Save carry the same lines to and from disk.
 * Slots are counted from 0 in the table but from 1 in the line helper, and the order of slots
 * matters because lookups report matches in that order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "boxes/ExtLinkTable.h"
#include "support/QtPrinters.h"

namespace {

// Builds a full file of kSlots lines, empty except for the given ones. The slot number is counted
// from 1, so {5, "C01      x"} lands in lines[4] and is read back with At(4). A number below 1 or
// above kSlots would index outside the list.
QStringList Lines(std::initializer_list<std::pair<int, QString>> entries) {
    QStringList lines;
    for (int i = 0; i < ExtLinkTable::kSlots; ++i) lines << QString();
    for (const auto& [slot, text] : entries) lines[slot - 1] = text;
    return lines;
}

TEST(ExtLinkTableTest, DefaultsAreTheTwoToolKeys) {
    ExtLinkTable t;
    EXPECT_EQ(t.At(0).key, QString("S01"));
    EXPECT_EQ(t.At(0).value, QString("ﾊﾟｽ貼 , Snibbet $P"));
    EXPECT_EQ(t.At(1).key, QString("S10"));
    EXPECT_EQ(t.At(1).value, QString("ごみ空, Rubbex /W=$W"));
    EXPECT_TRUE(t.At(2).IsEmpty());
}

// The key sits in the first eight characters, the ninth is skipped and the value starts at the
// tenth. "TXT" is followed by six blanks, which fill places four to nine, and the blanks inside
// the key field are not part of the key.
TEST(ExtLinkTableTest, ReadsKeyFromFirstEightAndValueFromTenth) {
    const auto t = ExtLinkTable::FromLines(
        Lines({{1, "TXT      Edit, gedit $C"}, {2, "LONGKEY99rest of it"}, {5, "C01      x"}}));
    EXPECT_EQ(t.At(0).key, QString("TXT"));
    EXPECT_EQ(t.At(0).value, QString("Edit, gedit $C"));
    // A ninth key character is taken as the separator.
    EXPECT_EQ(t.At(1).key, QString("LONGKEY9"));
    EXPECT_EQ(t.At(1).value, QString("rest of it"));
    EXPECT_EQ(t.At(4).key, QString("C01"));
}

TEST(ExtLinkTableTest, EmptyFirstOrSecondLineGivesTheDefault) {
    const auto t = ExtLinkTable::FromLines(Lines({{3, "PDF      v, evince $C"}}));
    EXPECT_EQ(t.At(0).key, QString("S01"));
    EXPECT_EQ(t.At(1).key, QString("S10"));
    EXPECT_EQ(t.At(2).key, QString("PDF"));
    // A list with no lines at all counts as having its first two lines empty.
    const auto shortFile = ExtLinkTable::FromLines({});
    EXPECT_EQ(shortFile.At(0).key, QString("S01"));
    // A line of blanks is written back as an empty line, so it reads as one the first time too.
    const auto blank = ExtLinkTable::FromLines({QStringLiteral("   \t "), QStringLiteral("\v")});
    EXPECT_EQ(blank.At(0).key, QString("S01"));
    EXPECT_EQ(blank.At(1).key, QString("S10"));
    // Writing and reading once more must change nothing, otherwise a table would drift each time
    // it is loaded and saved.
    EXPECT_EQ(ExtLinkTable::FromLines(blank.ToLines()).ToLines(), blank.ToLines());
}

// The three characters of "T?T" get six blanks behind them, so the value starts at the tenth
// character, where FromLines looks for it. An unused slot becomes an empty line rather than being
// left out, which keeps later slots at their line numbers.
TEST(ExtLinkTableTest, WritesKeyPaddedToNineAndRoundTrips) {
    ExtLinkTable t;
    t.Set(3, {"T?T", "Two, b $C"});
    const QStringList lines = t.ToLines();
    ASSERT_EQ(lines.size(), ExtLinkTable::kSlots);
    EXPECT_EQ(lines[0], QString("S01      ﾊﾟｽ貼 , Snibbet $P"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QString("T?T      Two, b $C"));
    const auto back = ExtLinkTable::FromLines(lines);
    for (int i = 0; i < ExtLinkTable::kSlots; ++i) {
        EXPECT_EQ(back.At(i).key, t.At(i).key) << i;
        EXPECT_EQ(back.At(i).value, t.At(i).value) << i;
    }
}

// The two lookups differ on purpose. HasLink needs a key equal to the type apart from case, so T?T
// alone does not count as a link. LinkedPrograms takes wildcard matches too and returns them in
// slot order.
TEST(ExtLinkTableTest, WildcardKeysCollectOnlyWhenSomeKeyEquals) {
    ExtLinkTable t;
    t.Set(2, {"TXT", "One, a $C"});
    t.Set(3, {"T?T", "Two, b $C"});
    EXPECT_TRUE(t.HasLink("txt"));
    EXPECT_EQ(t.LinkedPrograms("txt"), QStringList({"One, a $C", "Two, b $C"}));
    ExtLinkTable onlyWild;
    onlyWild.Set(2, {"T?T", "Two, b $C"});
    EXPECT_FALSE(onlyWild.HasLink("txt"));
    EXPECT_EQ(onlyWild.LinkedPrograms("TXT"), QStringList({"Two, b $C"}));
}

TEST(ExtLinkTableTest, CollectsAtMostEleven) {
    ExtLinkTable t;
    // Fills 28 slots, 2 to 29, with a key that matches any type, so the result is limited by
    // kMaxChoices and not by the number of matches.
    for (int i = 2; i < 30; ++i) t.Set(i, {"*", QString::number(i)});
    EXPECT_EQ(t.LinkedPrograms("c").size(), ExtLinkTable::kMaxChoices);
}

struct MatchCase {
    const char* pattern;
    const char* name;
    bool match;
};

// Case is ignored and the whole name must match. A question mark takes exactly one character, so
// *.t?t refuses DUMMY.tt, while a star may take none, so *.* accepts DUMMY. with nothing after its
// dot.
TEST(ExtLinkTableTest, WildcardMatch) {
    const MatchCase cases[] = {
        {"*.txt", "DUMMY.TXT", true},   {"*.t?t", "DUMMY.txt", true},
        {"*.t?t", "DUMMY.tt", false},   {"*.*", "DUMMY.", true},
        {"*.tx", "DUMMY.txt", false},   {"*.tar.gz", "DUMMY.tar.gz", true},
        {"*.gz", "DUMMY.tar.gz", true}, {"*.S01", "DUMMY.txt", false},
        {"*.", "DUMMY.", true},         {"*.JPG", "DUMMY.jpg", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtLinkTable::WildcardMatch(c.pattern, c.name), c.match)
            << c.pattern << " " << c.name;
}

TEST(ExtLinkTableTest, FunctionKeysAndLabels) {
    ExtLinkTable t;
    // Both slots name the same key apart from case, and the lower slot wins. The label is the part
    // before the comma with its trailing blanks removed.
    t.Set(2, {"c03", "Term   , x-terminal-emulator"});
    t.Set(3, {"C03", "second, never"});
    EXPECT_EQ(t.FunctionKey("C03"), QString("Term   , x-terminal-emulator"));
    EXPECT_EQ(t.FunctionKey("S05"), QString());
    const QStringList shift = t.FunctionKeyLabels(false);
    ASSERT_EQ(shift.size(), 10);
    EXPECT_EQ(shift[0], QString("ﾊﾟｽ貼"));
    EXPECT_EQ(shift[9], QString("ごみ空"));
    EXPECT_EQ(shift[4], QString());
    EXPECT_EQ(t.FunctionKeyLabels(true)[2], QString("Term"));
    // Fitted for the status line: six cells, a full-width character counting two.
    t.Set(7, {"C04", "全角文字です, x"});
    // With a width, each label is cut or padded to exactly that many cells. "全角文字です" needs twelve
    // cells and keeps three characters, "ﾊﾟｽ貼" takes 3 + 2 cells and gets one blank, and a key
    // with no entry becomes six blanks.
    const QStringList fitted = t.FunctionKeyLabels(true, 6);
    EXPECT_EQ(fitted[2], QString("Term  "));
    EXPECT_EQ(fitted[3], QString("全角文"));
    EXPECT_EQ(fitted[0], QString("      "));
    EXPECT_EQ(t.FunctionKeyLabels(false, 6)[0], QString("ﾊﾟｽ貼 "));
}

}  // namespace

namespace {

TEST(ExtLinkTableFileTest, FileRoundTripAndFailures) {
    QTemporaryDir dir;
    const QString path = ExtLinkTable::FilePath(dir.path(), "Tarvik");
    EXPECT_TRUE(path.endsWith("/Tarvik.EMD"));
    auto t = ExtLinkTable::Load(path);
    EXPECT_EQ(t.At(0).key, QString("S01"));
    t.Set(5, {"PDF", "View, evince $C"});
    ASSERT_TRUE(t.Save(path).ok());
    auto back = ExtLinkTable::Load(path);
    EXPECT_EQ(back.At(5).value, QString("View, evince $C"));
    EXPECT_EQ(back.ToLines(), t.ToLines());

    QTemporaryDir other;
    const QString blocked = ExtLinkTable::FilePath(other.path(), "Tarvik");
    // A directory at the file's path makes the path exist while it cannot be read as a file. That
    // has to stay distinct from a missing file, which gives the defaults.
    QDir().mkpath(blocked);
    auto unreadable = ExtLinkTable::Load(blocked);
    EXPECT_TRUE(unreadable.At(0).IsEmpty()) << "no defaults unless the file is missing";
    EXPECT_FALSE(unreadable.Save(blocked).ok());
}

}  // namespace
