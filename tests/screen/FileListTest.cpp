/*
 * Checks how the file list turns entries into text and how its cursor, pages, columns and tags
 * behave. The first tests format hand-made entries directly and compare the text cell by cell. The
 * others create real files, read them into a table and let the list draw onto a text screen in
 * memory, then look at rows, cell colours, glyphs and the calls an observer counted. The table has
 * to be read before the list is used, and the first placing of the cursor draws the page. Entries
 * count from 1, and the list area starts at cell 3 of row 7.
 */
#include <gtest/gtest.h>

#include "config/Settings.h"
#include "grid/TextCells.h"
#include "grid/TextScreen.h"
#include "screen/FileList.h"
#include "screen/FileListObserver.h"
#include "screen/FileTable.h"
#include "support/FixtureTree.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"

namespace {

// Every entry gets the same local time, 2001-02-03 04:05:06, so the expected texts can spell out
// the date and time columns.
FileEntry Make(const QString& fileName, const QString& attributes, uint64_t size = 0) {
    FileEntry e;
    e.fileName = fileName;
    e.attributes = AttributesFromLetters(attributes);
    e.size = size;
    e.mtimeMs = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)).toMSecsSinceEpoch();
    return e;
}

// Formats through the same function the list uses for drawing, with the settings passed as plain
// arguments. A given offset goes in as the wanted name scroll and comes back limited to what the
// name allows.
QString Text(const FileEntry& e, int columns, bool japanese = true, bool comma = false,
             int width = 80, int* offset = nullptr) {
    FileList::Format f;
    f.screenColumns = width;
    f.columns = columns;
    f.japanese = japanese;
    f.comma = comma;
    return FileList::FormatEntry(e, f, offset);
}

QString B(int n) { return QString(n, QLatin1Char(' ')); }

// Counts the notices the list sends out, so a test can tell what was redrawn without comparing the
// whole screen. The other notices have to be overridden but are of no interest here.
struct Recorder : FileListObserver {
    int statusNormal = 0, tagTotals = 0, fileFields = 0, lastFileFields = -1;
    void ShowPathFields() override {}
    void ShowTotals() override {}
    void ShowTagTotals() override { ++tagTotals; }
    void ShowFileFields(int index) override {
        ++fileFields;
        lastFileFields = index;
    }
    void ShowEmptyFields() override {}
    void ShowMask() override {}
    void StatusLine(const QString&, int form) override {
        // Form 1 rises by one per page drawn in these tests: it stays at 1 after a move within a
        // page and reaches 2 once another page appears.
        if (form == 1) ++statusNormal;
    }
};

// A list of `count` files f001... (plus sub-directories when asked) on an 80 x 25 screen.
struct ListFixture {
    explicit ListFixture(int count, QStringList extra = {}, bool parent = false) : screen(80, 25) {
        QStringList names = extra;
        // Three digits with leading zeros keep name order and number order the same, so without
        // extra names and without a parent, entry n is file n.
        for (int i = 1; i <= count; ++i) names << QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'));
        tree.CreateFiles(names);
        // Tests compare cells outside the cursor bar with ColorBack, so the whole screen is filled
        // with it before anything is drawn.
        screen.Main().SetBackColor(settings.ColorBack);
        screen.Main().Clear();
        table.SetCurDir(tree.Path());
        FileTable::ReadOptions o;
        // Reading the directory as a drive root leaves out "..", which makes f001 entry 1. With
        // parent set, ".." becomes entry 1 and every other entry moves down by one.
        o.driveRoot = !parent;
        table.ReadDirectory(o);
        list.SetObserver(&recorder);
    }
    QString Row(int r) { return screen.RowText(r); }

    // The order of these members matters: they are constructed from top to bottom, and the list is
    // built from the table, the screen and the settings, which have to exist by then.
    FixtureTree tree;
    TextScreen screen;
    Settings settings;
    FileTable table{RealFiles()};
    FileList list{table, screen, settings};
    Recorder recorder;
};

}  // namespace

TEST(FileListText, EveryModeAt80Columns) {
    const FileEntry file = Make(QStringLiteral("report.txt"), QStringLiteral("R--A---"), 1234);
    const FileEntry dir = Make(QStringLiteral("Sub"), QStringLiteral("----D--"));
    const FileEntry bare = Make(QStringLiteral("README"), QStringLiteral("-------"), 5);
    // One column: name 28 cells, extension 7, size 11, then date, time and the first five
    // attribute letters, 75 cells in all.
    EXPECT_EQ(Text(file, 1), QStringLiteral("report") + B(22) + ".txt   " + B(7) +
                                 "1234  2001-02-03  04:05:06  R--A-");
    EXPECT_EQ(Text(dir, 1), QStringLiteral("Sub") + B(32) + "    < DIR >  2001-02-03  04:05:06  ----D");
    // Two columns: 8 cells for the name, 4 for the extension, 8 for the size and 16 for the short
    // date and time, which makes 36. Three columns drop the date and widen the size to 9, giving
    // 21.
    EXPECT_EQ(Text(file, 2), QStringLiteral("report  .txt    1234  01-02-03 04:05"));
    // Without an extension the name may run through all 12 cells instead of stopping at 8.
    EXPECT_EQ(Text(bare, 2), QStringLiteral("README      ") + "       5  01-02-03 04:05");
    EXPECT_EQ(Text(dir, 2), QStringLiteral("Sub         ") + " < DIR >  01-02-03 04:05");
    EXPECT_EQ(Text(file, 3), QStringLiteral("report  .txt     1234"));
    EXPECT_EQ(Text(dir, 3), QStringLiteral("Sub           < DIR >"));
    EXPECT_EQ(Text(file, 5), QStringLiteral("report  .txt"));
    // Five columns have no size field to say "< DIR >", so a slash marks the directory, placed
    // straight after the name without padding.
    EXPECT_EQ(Text(dir, 5), QStringLiteral("Sub/"));
    EXPECT_EQ(Text(Make(QStringLiteral("my.dir"), QStringLiteral("----D--")), 5),
              QStringLiteral("my      .dir/"));
    for (int c : {1, 2, 3}) {
        // Indexed by the column count, so place 0 is only a filler. Files and directories must
        // have equal widths or the columns would not line up.
        const int widths[] = {0, 75, 36, 21};
        EXPECT_EQ(TextCells(Text(file, c)), widths[c]) << c;
        EXPECT_EQ(TextCells(Text(dir, c)), widths[c]) << c;
    }
}

TEST(FileListText, ParentEntryInBothLanguages) {
    const FileEntry parent = Make(QStringLiteral(".."), QStringLiteral("----D--"));
    // Nine characters but ten cells, because the first one is double width. The paddings differ
    // for that reason: 10 + 29 and 2 + 37 both put "< DIR >" at cell 39.
    const QString jp = QStringLiteral("親 ﾃﾞｨﾚｸﾄﾘ");
    EXPECT_EQ(Text(parent, 1), jp + B(29) + "< DIR >  2001-02-03  04:05:06  ----D");
    EXPECT_EQ(Text(parent, 1, false), ".." + B(37) + "< DIR >  2001-02-03  04:05:06  ----D");
    EXPECT_EQ(Text(parent, 2), jp + B(3) + "< DIR >  01-02-03 04:05");
    EXPECT_EQ(Text(parent, 2, false), ".." + B(11) + "< DIR >  01-02-03 04:05");
    EXPECT_EQ(Text(parent, 3), jp + B(4) + "< DIR >");
    EXPECT_EQ(Text(parent, 3, false), ".." + B(12) + "< DIR >");
    EXPECT_EQ(Text(parent, 5), jp);
    // Only the plain ".." gets the directory slash; the Japanese label stands without one.
    EXPECT_EQ(Text(parent, 5, false), QStringLiteral("../"));
    for (int c : {1, 2, 3}) EXPECT_EQ(TextCells(Text(parent, c)), TextCells(Text(parent, c, false)));
}

TEST(FileListText, SizeFieldsSwitchToTheShortForm) {
    struct Row {
        int columns;
        uint64_t size;
        bool comma;
        const char* field;
    } rows[] = {
        {2, 12345678, false, "12345678"},
        {2, 123456789, false, "  117 MB"},
        {2, 12345678, true, " 11.7 MB"},
        {2, 1234567, true, "1,234,567"},  // 9 characters: the short form
        {3, 123456789, false, "123456789"},
        {3, 1234567890, false, "  1.14 GB"},
        {1, 99999999999ULL, false, "99999999999"},
        {1, 100000000000ULL, false, "    93.1 GB"},
        {1, 123456789, true, "123,456,789"},
    };
    // A size is written in full as long as it fits its field, and otherwise in units of 1024 with
    // three digits, cut off and not rounded: 123456789 / 1048576 = 117.7 gives 117 MB, and
    // 1234567890 bytes are 1.149 GB, shown as 1.14. The limit depends on the field: eleven digits
    // still fit in one column, twelve do not.
    for (const auto& r : rows) {
        const FileEntry e = Make(QStringLiteral("x"), QStringLiteral("-------"), r.size);
        const QString text = Text(e, r.columns, true, r.comma);
        // The size begins right after the name and extension: 28 + 7 = 35 cells in one column, 8 +
        // 4 = 12 in the others.
        const int nameField = r.columns == 1 ? 35 : r.columns == 2 ? 12 : 12;
        const int sizeField = r.columns == 1 ? 11 : r.columns == 2 ? 8 : 9;
        QString expected = QString::fromLatin1(r.field);
        // With its commas the number needs 9 cells and the field has 8, so 1234567 / 1048576 =
        // 1.177 is expected, cut to 1.17 MB.
        if (expected == QLatin1String("1,234,567")) expected = QStringLiteral(" 1.17 MB");
        EXPECT_EQ(text.mid(nameField, sizeField), expected) << r.size;
    }
}

TEST(FileListText, NameOffsetIsLimitedToTheNamesEnd) {
    const FileEntry e = Make(QStringLiteral("averyveryverylongname.txt"), QStringLiteral("-------"));
    int offset = 5;
    // Scrolling moves only the name part: five characters on, "avery" is gone, while the extension
    // stays in place.
    EXPECT_EQ(Text(e, 2, true, false, 80, &offset).left(12), QStringLiteral("veryvery.txt"));
    EXPECT_EQ(offset, 5);
    offset = 100;
    EXPECT_EQ(Text(e, 2, true, false, 80, &offset).left(12), QStringLiteral("longname.txt"));
    // The name without its extension has 21 characters and 8 are visible, so 21 - 8 = 13 is the
    // furthest useful offset. The caller gets that value back in place of 100.
    EXPECT_EQ(offset, 13);
    const FileEntry shortName = Make(QStringLiteral("a.txt"), QStringLiteral("-------"));
    offset = 3;
    Text(shortName, 2, true, false, 80, &offset);
    // A name that fits its 8 cells cannot be scrolled at all, so the offset returns to 0.
    EXPECT_EQ(offset, 0);
}

TEST(FileList, PageTwoOfFortyEntriesInTwoColumns) {
    ListFixture f(40);
    f.list.SetActiveFile(1);
    EXPECT_EQ(f.list.CurrentPage(), 1);
    // Rows 7 to 23 give 17 entries per column and 34 per page. Entry 18 therefore heads the second
    // column, at cell 42, and entry 35 opens page 2.
    EXPECT_EQ(f.list.PageCount(), 2);
    EXPECT_TRUE(f.Row(7).startsWith(QStringLiteral("   f001")));
    EXPECT_EQ(f.Row(7).mid(42, 4), QStringLiteral("f018"));
    f.list.SetActiveFile(35);
    EXPECT_EQ(f.list.CurrentPage(), 2);
    EXPECT_EQ(f.Row(7).mid(3, 4), QStringLiteral("f035"));
    // Entry 40 is the sixth on its page: row 7 + 5 = 12. The next row must be blank, with nothing
    // left over from page 1.
    EXPECT_EQ(f.Row(12).mid(3, 4), QStringLiteral("f040"));
    EXPECT_EQ(f.Row(13).trimmed(), QString());
    // The cursor bar: the entry colour as fill, the background colour as text.
    const Cell& bar = f.screen.CellAt(3, 7);
    EXPECT_EQ(bar.back, f.settings.ColorNomal);
    EXPECT_EQ(bar.fore, f.settings.ColorBack);
    // The last cell of the 36-cell entry, so the bar covers its full width.
    EXPECT_EQ(f.screen.CellAt(3 + 35, 7).back, f.settings.ColorNomal);
    EXPECT_EQ(f.recorder.statusNormal, 2);
    EXPECT_EQ(f.recorder.lastFileFields, 35);
}

TEST(FileList, MovingWithinAPageRedrawsOnlyTheTwoEntries) {
    ListFixture f(40);
    f.list.SetActiveFile(1);
    // A mark in another entry's place shows whether the page was drawn again.
    f.screen.Main().DrawText(42, 10, QStringLiteral("#"), Colors::Red, -1);
    // The mark sits in the second column, on an entry the move does not touch. Drawing the whole
    // page would overwrite it; drawing just the old and the new entry leaves it.
    f.list.CursorDown();
    EXPECT_EQ(f.list.ActiveFile(), 2);
    EXPECT_EQ(f.Row(10).mid(42, 1), QStringLiteral("#"));
    EXPECT_EQ(f.screen.CellAt(3, 7).back, f.settings.ColorBack);  // old bar gone
    EXPECT_EQ(f.screen.CellAt(3, 7).fore, f.settings.ColorNomal);
    EXPECT_EQ(f.screen.CellAt(3, 8).back, f.settings.ColorNomal);
    EXPECT_EQ(f.recorder.statusNormal, 1);
}

TEST(FileList, CursorMovementTable) {
    ListFixture f(100);  // 2 columns of 17: 34 per page, pages 1..3
    // Entry numbers before and after one move. Sideways moves go by 17, one column: 5 leads to 22
    // and 52 to 35. Page 3 holds entries 69 to 100, with its second column starting at 86. From 85
    // the target would be 102, which does not exist, so the cursor stays. From the first column of
    // page 2, moving left goes to the last entry of page 1, so 40 leads to 34.
    struct Step {
        int from;
        void (FileList::*move)();
        int to;
    } steps[] = {
        {1, &FileList::CursorUp, 1},          {1, &FileList::CursorDown, 2},
        {100, &FileList::CursorDown, 100},    {5, &FileList::CursorRight, 22},
        {22, &FileList::CursorRight, 35},     // last column: first of the next page
        {90, &FileList::CursorRight, 100},    // last page: the last entry
        {85, &FileList::CursorRight, 85},     // nothing to the right    {35, &FileList::CursorLeft, 34},
        {40, &FileList::CursorLeft, 34},      {5, &FileList::CursorLeft, 5},
        {25, &FileList::CursorLeft, 8},       {52, &FileList::CursorLeft, 35},
        {5, &FileList::NextPage, 35},         {80, &FileList::NextPage, 100},
        {5, &FileList::PreviousPage, 1},      {40, &FileList::PreviousPage, 1},
        {80, &FileList::PreviousPage, 35},    {5, &FileList::LastOfPage, 34},
        {70, &FileList::LastOfPage, 100},     {50, &FileList::FirstOfPage, 35},
        {5, &FileList::LastEntry, 100},       {50, &FileList::FirstEntry, 1},
    };
    for (const auto& s : steps) {
        // Each row sets its own starting point, so no result depends on the row before it.
        f.list.SetActiveFile(s.from);
        (f.list.*s.move)();
        EXPECT_EQ(f.list.ActiveFile(), s.to) << "from " << s.from;
    }
}

TEST(FileList, NoCursorNoMovement) {
    ListFixture f(0);
    EXPECT_EQ(f.table.FileCount(), 0);
    f.list.SetActiveFile(1);
    // An empty list has no valid cursor, and -1 stands for that. The moves and the tag key that
    // follow must do nothing with it, since there is no entry to read.
    EXPECT_EQ(f.list.ActiveFile(), -1);
    f.list.CursorDown();
    f.list.NextPage();
    f.list.ToggleTag();
    EXPECT_EQ(f.list.ActiveFile(), -1);
}

TEST(FileList, AutomaticColumnsAreWrittenBack) {
    ListFixture thirty(30);
    thirty.list.SetColumnMode(9);
    EXPECT_TRUE(thirty.settings.AutoColumn);
    // Thirty entries fit into 2 x 17 = 34 places. Sixty are too many for three columns with 51, so
    // the next list goes to five. The chosen count is written into the settings, not only used for
    // drawing.
    EXPECT_EQ(thirty.settings.ColumnCount, 2);
    ListFixture sixty(60);
    sixty.list.SetColumnMode(9);
    sixty.list.SetActiveFile(1);
    EXPECT_EQ(sixty.settings.ColumnCount, 5);
    // In five columns the columns stand 15 cells apart, so the second begins at 3 + 15 = 18,
    // headed by entry 18.
    EXPECT_EQ(sixty.Row(7).mid(18, 4), QStringLiteral("f018"));
    sixty.list.SetColumnMode(1);
    EXPECT_FALSE(sixty.settings.AutoColumn);
    EXPECT_EQ(sixty.list.ActiveFile(), 1);
    // A fixed mode switches the automatic choice off. One column shows 17 entries, so 60 take
    // three full pages and a fourth with 9.
    EXPECT_EQ(sixty.list.PageCount(), 4);
}

TEST(FileList, ColumnModeRedrawsTheLayoutAroundTheSameEntry) {
    ListFixture f(40);
    f.list.SetActiveFile(20);
    f.list.SetColumnMode(5);
    EXPECT_EQ(f.list.ActiveFile(), 20);
    EXPECT_EQ(f.list.CurrentPage(), 1);
    // Entry 20 is the third in the second column, 20 - 17 = 3, which is row 9. The cursor keeps
    // its entry while its place on screen follows the new layout.
    EXPECT_EQ(f.Row(9).mid(18, 4), QStringLiteral("f020"));
    EXPECT_EQ(f.screen.CellAt(18, 9).back, f.settings.ColorNomal);
    EXPECT_EQ(f.screen.CellAt(18 + 12, 9).back, f.settings.ColorNomal);  // bar over 13 cells
    EXPECT_EQ(f.screen.CellAt(18 + 13, 9).back, f.settings.ColorBack);
}

TEST(FileList, TagsDrawMarksOnTheShownPageOnly) {
    ListFixture f(40);
    f.list.SetActiveFile(1);
    f.list.SetTag(2, true);
    EXPECT_EQ(f.screen.CellAt(1, 8).glyph, Glyph::TagMark);
    EXPECT_EQ(f.screen.CellAt(2, 8).glyph, Glyph::TagMark2);
    // Entries 2 and 36 are both the second of their page and share row 8. Once the tag of entry 2
    // is gone, a mark left there would mean that entry 36 had been drawn on the wrong page.
    f.list.SetTag(36, true);  // page 2, not shown
    EXPECT_EQ(f.screen.CellAt(1, 8 + 0).glyph, Glyph::TagMark);
    f.list.SetTag(2, false);
    // A cell without a special glyph reads -1.
    EXPECT_EQ(f.screen.CellAt(1, 8).glyph, -1);
    f.list.SetActiveFile(35);
    EXPECT_EQ(f.screen.CellAt(1, 8).glyph, Glyph::TagMark);  // entry 36 on page 2
    EXPECT_EQ(f.list.TaggedSize(), 0u);
    // Counted apart from the size: the one tagged file is empty, so a tagged size of 0 does not
    // mean that nothing is tagged.
    EXPECT_EQ(f.table.MarkFileCount(), 1);
}

TEST(FileList, ToggleSkipsTheParentAndMovesDown) {
    ListFixture f(3, {}, true);
    ASSERT_EQ(f.table.Entry(1).fileName, QStringLiteral(".."));
    f.list.SetActiveFile(1);
    // The parent can't be tagged, but the key still moves the cursor on, so holding it down runs
    // through the list without getting stuck. As no tag changed, no totals are announced either.
    f.list.ToggleTag();
    EXPECT_FALSE(f.table.Entry(1).tag);
    EXPECT_EQ(f.list.ActiveFile(), 2);
    EXPECT_EQ(f.recorder.tagTotals, 0);
    f.list.ToggleTag();
    EXPECT_TRUE(f.table.Entry(2).tag);
    EXPECT_EQ(f.list.ActiveFile(), 3);
    EXPECT_EQ(f.recorder.tagTotals, 1);
}

TEST(FileList, TagAllAndReverseWithAndWithoutHomeKey) {
    // One character per entry in list order, x for tagged, so a whole state compares as one short
    // string.
    auto tags = [](FileTable& t) {
        QString s;
        for (int i = 1; i <= t.FileCount(); ++i) s += t.Tagged(i) ? QLatin1Char('x') : QLatin1Char('.');
        return s;
    };
    {
        ListFixture f(2, {"d1/"}, true);  // .., d1, f001, f002
        f.settings.HomeKey = true;
        f.list.SetActiveFile(1);
        f.list.TagAll();
        // With HomeKey on, tagging all takes the files and passes over the directory as well as
        // the parent.
        EXPECT_EQ(tags(f.table), QStringLiteral("..xx"));
        f.list.SetTag(2, true);
        // The second call clears, and it also takes away the directory's tag that was set by hand
        // in between.
        f.list.TagAll();
        EXPECT_EQ(tags(f.table), QStringLiteral("...."));
        f.list.SetTag(2, true);
        f.list.SetTag(3, true);
        f.list.ReverseTags();
        EXPECT_EQ(tags(f.table), QStringLiteral("...x"));
        EXPECT_EQ(f.list.ActiveFile(), 1);
    }
    {
        ListFixture f(2, {"d1/"}, true);
        f.settings.HomeKey = false;
        f.list.SetActiveFile(1);
        f.list.TagAll();
        // With HomeKey off, the directory is tagged too; the parent never is.
        EXPECT_EQ(tags(f.table), QStringLiteral(".xxx"));
        EXPECT_TRUE(f.table.AllTagged());
        f.list.SetTag(3, false);
        f.list.ReverseTags();
        EXPECT_EQ(tags(f.table), QStringLiteral("..x."));
        EXPECT_TRUE(f.table.AllTagged());  // reverse leaves the state alone
        // Whether this call tags or clears depends on the remembered state, not on the tags
        // themselves. Only one entry is tagged here, but the state still says all, so everything
        // is cleared.
        f.list.TagAll();
        EXPECT_EQ(tags(f.table), QStringLiteral("...."));
    }
}

TEST(FileList, NameScrollStopsAtTheEndAndResetsOnMove) {
    ListFixture f(2, {"averyveryverylongname.txt"});
    f.list.SetActiveFile(1);
    ASSERT_EQ(f.table.Entry(1).fileName, QStringLiteral("averyveryverylongname.txt"));
    f.list.ScrollName(1, +1);
    EXPECT_EQ(f.Row(7).mid(3, 12), QStringLiteral("veryvery.txt"));
    for (int i = 0; i < 30; ++i) f.list.ScrollName(1, +1);
    // The scroll stops at offset 13, where the last 8 characters of the name are visible.
    EXPECT_EQ(f.Row(7).mid(3, 12), QStringLiteral("longname.txt"));
    f.list.ScrollName(1, -1);
    // One step back shows at once, at offset 12. Had the offset gone on counting through the
    // surplus steps, this step would change nothing on screen.
    EXPECT_EQ(f.Row(7).mid(3, 12), QStringLiteral("ylongnam.txt"));
    f.list.CursorDown();
    f.list.CursorUp();
    // Leaving the entry drops its scroll, so it shows from the start again, and a further step
    // back stays at 0.
    EXPECT_EQ(f.Row(7).mid(3, 12), QStringLiteral("averyver.txt"));
    f.list.ScrollName(1, -1);
    EXPECT_EQ(f.Row(7).mid(3, 12), QStringLiteral("averyver.txt"));
}

TEST(FileList, EntryColoursByAttribute) {
    ListFixture f(0);
    // Each row takes away the attribute that decided the one before, which fixes the precedence:
    // system, hidden, read-only, directory, then the normal colour. A read-only directory
    // therefore gets the read-only colour.
    struct Row {
        const char* attributes;
        Color color;
    } rows[] = {{"RHS-D--", f.settings.ColorSystem}, {"RH--D--", f.settings.ColorHidden},
                {"R---D--", f.settings.ColorReadOnly}, {"----D--", f.settings.ColorSubDir},
                {"---A---", f.settings.ColorNomal}};
    for (const auto& r : rows)
        EXPECT_EQ(f.list.EntryColor(Make(QStringLiteral("x"), QString::fromLatin1(r.attributes))),
                  r.color)
            << r.attributes;
}
