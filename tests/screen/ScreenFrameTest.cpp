/*
 * Checks the texts the frame is made of, and then the frame itself, cell by cell, on a main window
 * object that never gets a real window. The first tests call static functions and need no set-up.
 * The others go through FrameFixture, where Build draws the frame in one language, calls on
 * frame() put values into it, and Cells or CellAt read them back from the text screen. Build has
 * to come first in these tests. The columns and rows are those of the 80 by 25 screen.
 */
#include <gtest/gtest.h>

#include "platform/ManualClock.h"
#include "screen/FileEntry.h"
#include "screen/ScreenFrame.h"
#include "startup/frmMain.h"
#include "support/QtPrinters.h"
#include "support/RecordingDialogs.h"

namespace {

// The frame drawn on a main window object without a window: enough for positions and colours.
struct FrameFixture : ::testing::Test {
    // Declared before main on purpose of lifetime: members are destroyed in reverse order, so the
    // window object goes first, while the clock, the dialogs and the context that points to them
    // still exist.
    ManualClock clock;
    RecordingDialogs dialogs;
    AppContext context;
    std::unique_ptr<frmMain> main;

    // The context is filled before frmMain is built from it.
    void SetUp() override {
        context.clock = &clock;
        context.dialogs = &dialogs;
        main = std::make_unique<frmMain>(context, CommandLine());
        // Pages and fields come from the calls below, not from a file list.
        main->Frame().AttachList(nullptr);
    }
    // The order matters: the language flag selects the messages, and drawing then uses them. A
    // second call draws the frame again, which is how a test switches the language.
    void Build(bool japanese = true) {
        main->settings().Japanese = japanese;
        main->ApplyMessageOptions();
        main->SetUpTextScreen();
    }
    ScreenFrame& frame() { return main->Frame(); }
    TextScreen& screen() { return main->Screen(); }
    // The text of `width` cells from a column; a wide character counts once, a glyph as its
    // box-drawing character.
    QString Cells(int column, int row, int width) {
        // The width counts cells, so the result can be shorter: the five cells of "空き:" give three
        // characters.
        QString text;
        for (int c = column; c < column + width; ++c) {
            const Cell& cell = screen().CellAt(c, row);
            // The second half of a full-width character holds no text of its own.
            if (cell.part == Cell::WideTrail) continue;
            // A glyph number of 0 or more means a line character; -1 means that the cell holds
            // ordinary text.
            const char32_t ch = cell.glyph >= 0 ? GlyphChar(cell.glyph, cell.glyphStyle) : cell.ch;
            // The length is given because a single char32_t has no terminator.
            text += QString::fromUcs4(&ch, 1);
        }
        return text;
    }
};

// Attributes are given as seven places, with "-" for one that is not set. The time is built as
// local time, so the fields show 07:08:09 in whatever zone the tests run.
FileEntry Entry(const QString& fileName, uint64_t size, const QString& attributes) {
    FileEntry e;
    e.fileName = fileName;
    e.size = size;
    e.attributes = AttributesFromLetters(attributes);
    e.mtimeMs = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)).toMSecsSinceEpoch();
    return e;
}

}  // namespace

TEST(ScreenFrameText, ClockSitsBetweenPathLabelAndVersion) {
    EXPECT_EQ(ScreenFrame::ClockColumn(80), 38);
    // The panel covers columns 38 to 59 and so ends before the version text at 64. Its text takes
    // 21 of the 22 cells: a blank, ten for the date, two blanks and eight for the time.
    EXPECT_EQ(ScreenFrame::ClockColumn(80) + ScreenFrame::ClockWidth - 1, 59);
    EXPECT_EQ(ScreenFrame::ClockText(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))),
              QStringLiteral(" 2024-03-05  07:08:09"));
}

// The title is cut or padded to seven characters and followed by a blank, so the version number
// always starts at the ninth. "Tarvik Filer" is cut to "Tarvik ", which explains the two blanks.
TEST(ScreenFrameText, VersionTextFollowsTheTitle) {
    struct Case {
        const char* title;
        const char* text;
    } cases[] = {
        {"Tarvik Filer", "Tarvik  V0.69"},
        {"MyFiler", "MyFiler V0.69"},
        {"FM", "FM      V0.69"},
        {"A much longer title", "A much  V0.69"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenFrame::VersionText(QString::fromUtf8(c.title)), QString::fromUtf8(c.text))
            << c.title;
}

// The current page takes three columns. The page count takes two up to 98 and three from 99 on, so
// " 12/98" becomes "  2/ 99". With no pages, asterisks stand in for both numbers.
TEST(ScreenFrameText, PageIndicatorWidths) {
    const QString page = QStringLiteral("頁");
    EXPECT_EQ(ScreenFrame::PageIndicator(2, 2, page), QStringLiteral("  2/ 2 頁"));
    EXPECT_EQ(ScreenFrame::PageIndicator(12, 98, page), QStringLiteral(" 12/98 頁"));
    EXPECT_EQ(ScreenFrame::PageIndicator(2, 99, page), QStringLiteral("  2/ 99 頁"));
    EXPECT_EQ(ScreenFrame::PageIndicator(150, 200, QStringLiteral("Page")),
              QStringLiteral("150/200 Page"));
    EXPECT_EQ(ScreenFrame::PageIndicator(0, 0, page), QStringLiteral("**/** 頁"));
}

// The full number is used as long as it fits, 8 columns in one field and 10 in the other. 12345678
// just fits into 8, but "12,345,678" does not and becomes 11.7 MB. The short form keeps three
// digits and cuts the rest: 5000000000 / 1024^3 is 4.656 and gives 4.65.
TEST(ScreenFrameText, SizeFieldsFallBackToTheShortForm) {
    struct Case {
        uint64_t size;
        bool comma;
        const char* field8;
        const char* field10;
    } cases[] = {
        {123456789, false, "  117 MB", " 123456789"},
        {12345678, false, "12345678", "  12345678"},
        {12345678, true, " 11.7 MB", "12,345,678"},
        {123456789, true, "  117 MB", "    117 MB"},
        {5'000'000'000ull, false, " 4.65 GB", "5000000000"},
        {50'000'000'000ull, false, " 46.5 GB", "   46.5 GB"},
        {0, true, "       0", "         0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenFrame::SizeField(
                      Entry(QStringLiteral("f"), c.size, QStringLiteral("-------")), c.comma),
                  QString::fromUtf8(c.field8))
            << c.size;
        EXPECT_EQ(ScreenFrame::NumberField(c.size, c.comma), QString::fromUtf8(c.field10))
            << c.size;
    }
    // A directory shows a fixed mark of the same eight columns in place of its size.
    EXPECT_EQ(
        ScreenFrame::SizeField(Entry(QStringLiteral("d"), 0, QStringLiteral("----D--")), false),
        QStringLiteral(" < DIR >"));
}

// Blanks before the comma are dropped but leading ones stay. Without a comma the whole text is the
// label.
TEST(ScreenFrameText, MacroLabelIsTheTextBeforeTheComma) {
    EXPECT_EQ(ScreenFrame::MacroLabel(QStringLiteral("ﾊﾟｽ貼 , Snibbet.exe $P")),
              QStringLiteral("ﾊﾟｽ貼"));
    EXPECT_EQ(ScreenFrame::MacroLabel(QStringLiteral("  Edit  ,x,y")), QStringLiteral("  Edit"));
    EXPECT_EQ(ScreenFrame::MacroLabel(QStringLiteral("no comma ")), QStringLiteral("no comma"));
}

// 30 April 2019 is the last day of Heisei, year 31, so the change of era has to go by the day and
// not by the year. 2024 is Reiwa 6.
TEST(ScreenFrameText, EraDate) {
    EXPECT_EQ(ScreenFrame::EraDateText(QDate(2024, 3, 5)), QStringLiteral("令和06年03月05日"));
    EXPECT_EQ(ScreenFrame::EraDateText(QDate(2019, 4, 30)), QStringLiteral("平成31年04月30日"));
}

TEST_F(FrameFixture, LabelsCaptionsAndJunctions) {
    Build();
    const Settings& s = main->settings();
    EXPECT_EQ(Cells(4, 1, 6), QStringLiteral("ﾎﾞﾘｭｰﾑ"));
    EXPECT_EQ(screen().CellAt(4, 1).fore, Colors::Yellow);
    // The blank beside the label replaces the line character, so no glyph may remain there.
    EXPECT_EQ(screen().CellAt(3, 1).glyph, -1);  // the gap in the frame line
    EXPECT_EQ(Cells(64, 1, 13), QStringLiteral("Tarvik  V0.69"));
    EXPECT_EQ(screen().CellAt(64, 1).fore, s.ColorVersion);
    EXPECT_EQ(Cells(2, 3, 5), QStringLiteral("空き:"));
    EXPECT_EQ(screen().CellAt(2, 3).fore, s.ColorInfoTitle);
    EXPECT_EQ(Cells(6, 5, 1), QStringLiteral(":"));
    EXPECT_EQ(screen().CellAt(6, 5).fore, Colors::White);
    EXPECT_EQ(Cells(63, 4, 5), QStringLiteral("ﾏｽｸ :"));
    EXPECT_EQ(screen().CellAt(0, 6).glyph, Glyph::TeeRight);
    EXPECT_EQ(screen().CellAt(79, 6).glyph, Glyph::TeeLeft);
    EXPECT_EQ(screen().CellAt(79, 3).glyph, Glyph::TeeLeft);
    // The divider at 18 starts in the top line, row 1; those at 25 and 61 start in row 3 and end
    // in row 6.
    for (int c : {18, 25, 61})
        EXPECT_EQ(screen().CellAt(c, c == 18 ? 1 : 3).glyph, Glyph::TeeDown) << c;
    for (int c : {25, 61}) EXPECT_EQ(screen().CellAt(c, 6).glyph, Glyph::TeeUp) << c;
    EXPECT_EQ(screen().CellAt(0, 24).glyph, Glyph::BottomLeft);
    EXPECT_EQ(screen().CellAt(79, 24).glyph, Glyph::BottomRight);
    // The clock is a surface of its own, found by name, so it can be drawn without touching the
    // frame line beneath it.
    Surface* clock = screen().Find(QStringLiteral("picClock"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->Left(), 38);
    EXPECT_EQ(clock->Columns(), 22);
}

// Items count from 1 in the order shown, so 4 is "L" and 6 is "M"; 0 highlights none. Without a
// highlight just the letter has the head colour, while the colon and the name stand on the
// background.
TEST_F(FrameFixture, CommandHeadHighlightsOneItem) {
    Build();
    const Settings& s = main->settings();
    EXPECT_EQ(
        screen().RowText(0),
        QStringLiteral(
            "E:編集  R:実行  T:ツリー  L:装置  C:複写  M:移動  D:削除  N:名前  A:属性  Q:終了"));
    EXPECT_EQ(screen().CellAt(0, 0).back, s.ColorCmdHead);
    EXPECT_EQ(screen().CellAt(1, 0).back, s.ColorBack);
    EXPECT_EQ(screen().CellAt(2, 0).fore, s.ColorCmdName);
    // The first three items with their two blanks take 8, 8 and 10 cells, which gives column 26; a
    // full-width character counts as two.
    frame().SetCommandHead(4);
    // "L:装置" starts at column 26 and is one highlighted text.
    for (int c = 26; c < 32; ++c) EXPECT_EQ(screen().CellAt(c, 0).back, s.ColorCmdHead) << c;
    EXPECT_EQ(screen().CellAt(28, 0).fore, s.ColorCmdHeadFont);
    // With red as the head font colour, the next check can tell it apart from the background
    // colour. s refers to the same settings object and sees the change.
    main->settings().ColorCmdHeadFont = Colors::Red;
    frame().SetCommandHead(6);
    EXPECT_EQ(screen().CellAt(42, 0).back, s.ColorCmdHead);
    EXPECT_EQ(screen().CellAt(42, 0).fore,
              s.ColorBack);  // the move item keeps the background colour
    frame().SetCommandHead(0);
    // Column 27 is the colon of "L:装置", which has the head colour only while the whole item is
    // highlighted.
    EXPECT_EQ(screen().CellAt(27, 0).back, s.ColorBack);
    Build(false);
    EXPECT_EQ(
        screen().RowText(0).trimmed(),
        QStringLiteral(
            "E:Edit  R:Run  T:Tree  L:Log disk  C:Copy  M:Move  D:Del  N:Name  A:Attr  Q:Quit"));
}

// The compressed flag has no letter of its own. It turns the highlight of the letters that are set
// from yellow to green; letters not set stay white on the background.
TEST_F(FrameFixture, AttributesHighlightGreenWhenCompressed) {
    Build();
    const Settings& s = main->settings();
    frame().ShowFileFields(Entry(QStringLiteral("packed.bin"), 10, QStringLiteral("R----C-")));
    EXPECT_EQ(Cells(69, 5, 9), QStringLiteral("R H S A D"));
    EXPECT_EQ(screen().CellAt(69, 5).back, Colors::Green);
    EXPECT_EQ(screen().CellAt(69, 5).fore, s.ColorBack);
    EXPECT_EQ(screen().CellAt(71, 5).back, s.ColorBack);
    EXPECT_EQ(screen().CellAt(71, 5).fore, Colors::White);
    // The second entry is drawn over the first, so green must give way to yellow.
    frame().ShowFileFields(Entry(QStringLiteral("plain.txt"), 10, QStringLiteral("R--A---")));
    EXPECT_EQ(screen().CellAt(69, 5).back, Colors::Yellow);
    EXPECT_EQ(screen().CellAt(75, 5).back, Colors::Yellow);
    EXPECT_EQ(screen().CellAt(77, 5).back, s.ColorBack);
}

TEST_F(FrameFixture, FileFieldsOfTheCursorEntry) {
    Build();
    frame().ShowFileFields(
        Entry(QStringLiteral("a-rather-long-name.txt"), 123456789, QStringLiteral("-------")));
    // The name field is twelve cells wide and a longer name is cut without a mark.
    EXPECT_EQ(Cells(33, 4, 12), QStringLiteral("a-rather-lon"));
    EXPECT_EQ(Cells(52, 4, 8), QStringLiteral("  117 MB"));
    EXPECT_EQ(Cells(33, 5, 10), QStringLiteral("2024-03-05"));
    EXPECT_EQ(Cells(52, 5, 8), QStringLiteral("07:08:09"));
    // A short name after a long one leaves nothing of the long one behind.
    frame().ShowFileFields(Entry(QStringLiteral("sub"), 0, QStringLiteral("----D--")));
    // Padding to the full width is what wipes out the earlier name.
    EXPECT_EQ(Cells(33, 4, 12), QStringLiteral("sub         "));
    EXPECT_EQ(Cells(52, 4, 8), QStringLiteral(" < DIR >"));
}

TEST_F(FrameFixture, EmptyListValues) {
    Build();
    // Puts in values other than zero first, so that the zeros below show that ShowEmptyFields
    // overwrites the totals too.
    frame().ShowTotals(5000, 12, 100, 2);
    frame().ShowEmptyFields();
    EXPECT_EQ(Cells(7, 4, 15), QStringLiteral("         0    0"));
    EXPECT_EQ(Cells(7, 5, 15), QStringLiteral("         0    0"));
    EXPECT_EQ(Cells(33, 4, 12), QStringLiteral("********.***"));
    EXPECT_EQ(Cells(52, 4, 8), QStringLiteral("********"));
    EXPECT_EQ(Cells(33, 5, 10), QStringLiteral("****-**-**"));
    EXPECT_EQ(Cells(52, 5, 8), QStringLiteral("**:**:**"));
    EXPECT_EQ(Cells(69, 5, 9), QStringLiteral("R H S A D"));
}

TEST_F(FrameFixture, TotalsAndMask) {
    Build();
    // Set after Build: the fields read the setting each time they are drawn.
    main->settings().Comma = true;
    frame().ShowTotals(1234567, 42, 2048, 3);
    EXPECT_EQ(Cells(7, 4, 15), QStringLiteral(" 1,234,567   42"));
    EXPECT_EQ(Cells(7, 5, 15), QStringLiteral("     2,048    3"));
    frame().ShowMask(QStringLiteral("*.txt;*.doc;*.md"));
    // The mask field holds ten cells, so the rest of a long mask is cut off.
    EXPECT_EQ(Cells(69, 4, 10), QStringLiteral("*.txt;*.do"));
}

TEST_F(FrameFixture, StatusLineForms) {
    Build();
    const Settings& s = main->settings();
    // The fixture has detached the file list, so the page numbers have to be given by hand before
    // the line is drawn.
    frame().SetPages(2, 200);
    frame().StatusLine(QString(), ScreenFrame::Normal);
    EXPECT_EQ(Cells(58, 24, 7), QStringLiteral("F1:ﾍﾙﾌﾟ"));
    // "  2/200 頁" fills columns 68 to 77 exactly, right up to the junction at 78.
    EXPECT_EQ(Cells(68, 24, 10), QStringLiteral("  2/200 頁"));
    EXPECT_EQ(screen().CellAt(78, 24).glyph, Glyph::TeeRight);
    EXPECT_EQ(screen().CellAt(2, 24).back, s.ColorStatus);
    EXPECT_EQ(screen().CellAt(58, 24).fore, s.ColorStatusFont);
    EXPECT_EQ(screen().CellAt(1, 24).glyph, Glyph::TeeLeft);

    frame().StatusLine(QStringLiteral("ディレクトリ検索中..."), ScreenFrame::Message);
    EXPECT_EQ(Cells(2, 24, 21), QStringLiteral("ディレクトリ検索中..."));
    // The message ends at column 22, but the coloured bar goes on beyond it.
    EXPECT_EQ(screen().CellAt(41, 24).back, s.ColorStatus);

    // The function is asked for one set of ten labels, chosen by the flag: false for Shift, true
    // for Ctrl. Entries left empty still keep their place in the line.
    frame().SetMacroLabels([](bool ctrl) {
        QStringList labels(10);
        labels[0] = ctrl ? QStringLiteral("Ctrl1, x") : QStringLiteral("ﾊﾟｽ貼 , Snibbet.exe $P");
        labels[9] = QStringLiteral("TooLongLabel, y");
        return labels;
    });
    frame().StatusLine(QString(), ScreenFrame::ShiftLabels);
    // The word takes six cells, and each label six plus a blank. The fifth starts at 6 + 4 * 7 =
    // 34 and ends at 39; after a gap of four the sixth starts at 44, and the tenth at 44 + 4 * 7 =
    // 72.
    EXPECT_EQ(Cells(0, 24, 13), QStringLiteral("Shift ﾊﾟｽ貼  "));
    EXPECT_EQ(Cells(72, 24, 8), QStringLiteral("TooLon  "));
    EXPECT_EQ(screen().CellAt(6, 24).back, s.ColorStatus);
    EXPECT_EQ(screen().CellAt(12, 24).back, s.ColorBack);  // one blank after a label
    EXPECT_EQ(screen().CellAt(39, 24).back, s.ColorStatus);
    for (int c = 40; c < 44; ++c) EXPECT_EQ(screen().CellAt(c, 24).back, s.ColorBack) << c;
    EXPECT_EQ(screen().CellAt(44, 24).back, s.ColorStatus);
    frame().StatusLine(QString(), ScreenFrame::CtrlLabels);
    // "Ctrl" is padded to the width of "Shift ", so the labels start in the same column in both
    // forms.
    EXPECT_EQ(screen().RowText(24).left(11), QStringLiteral("Ctrl  Ctrl1"));
}

// "Page" needs two cells more than "頁", so the indicator starts at 66 and not 68, which leaves the
// right end of a three-digit count at column 77 in both languages.
TEST_F(FrameFixture, EnglishPageIndicatorStandsTwoCellsFurtherLeft) {
    Build(false);
    frame().SetPages(1, 3);
    frame().StatusLine(QString(), ScreenFrame::Normal);
    EXPECT_EQ(Cells(66, 24, 11), QStringLiteral("  1/ 3 Page"));
    frame().SetPages(0, 0);
    frame().StatusLine(QString(), ScreenFrame::Normal);
    EXPECT_EQ(Cells(66, 24, 10), QStringLiteral("**/** Page"));
}
