/*
 * Checks the two pages of key help as data, without drawing them. Each line has a row, a column, a
 * label and message numbers, and the tests hold these to the page layout in both languages. The
 * grey entries and one unusual label are pinned exactly, so changing them means changing the tests
 * too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "boxes/HelpPages.h"
#include "config/MessageTable.h"
#include "grid/TextCells.h"
#include "support/QtPrinters.h"

namespace {

TEST(HelpPagesTest, EveryLineHasItsPlaceAndTextsInBothLanguages) {
    struct Column {
        int page, column, labelCells, lines;
    };
    for (const Column& c : {Column{1, 2, 14, 16}, Column{1, 38, 14, 16}, Column{2, 2, 9, 15},
                            Column{2, 34, 13, 14}}) {
        // A failure shows page and column as one number: 138 is page 1, column 38.
        SCOPED_TRACE(c.page * 100 + c.column);
        std::set<int> rows;
        for (const HelpLine& line : HelpPage(c.page)) {
            if (line.column != c.column) continue;
            // The insert fails when two lines of one column share a row, where one would overwrite
            // the other.
            EXPECT_TRUE(rows.insert(line.row).second) << "row " << line.row;
            EXPECT_GE(line.row, 2);
            EXPECT_LE(line.row, 17);
            EXPECT_EQ(TextCells(line.label), c.labelCells) << line.label.toStdString();
            EXPECT_TRUE(line.label.endsWith(QStringLiteral(": ")));
            ASSERT_FALSE(line.parts.empty());
            for (bool japanese : {true, false}) {
                MessageTable table(MessageOptions{japanese});
                int cells = 0;
                for (const HelpPart& part : line.parts) {
                    ASSERT_TRUE(MessageTable::Raw(part.message)) << part.message;
                    // The same text in the other language has a number 1000 higher, so 1043 pairs
                    // with 2043.
                    ASSERT_TRUE(MessageTable::Raw(part.message + 1000)) << part.message;
                    cells += TextCells(table.LoadMessage(part.message));
                }
                // Inside the frame, and the left column clear of the right one.
                const int rightColumn = c.page == 1 ? 38 : 34;
                // On page 1 a left line has used 2 + 14 = 16 cells after its label, which leaves
                // 22 for its texts before column 38. A right line has 75 - 52 = 23.
                EXPECT_LE(line.column + c.labelCells + cells, c.column == 2 ? rightColumn : 75)
                    << line.label.toStdString();
            }
        }
        EXPECT_EQ(static_cast<int>(rows.size()), c.lines);
    }
}

// A whole line can be grey or just one of its parts. Lines are noted by label and parts by message
// number, so one list shows both in page order.
TEST(HelpPagesTest, GreyMarksOnlyTheKeysWithoutCommands) {
    std::vector<QString> grey;
    for (int page : {1, 2})
        for (const HelpLine& line : HelpPage(page)) {
            if (line.grey) grey.push_back(line.label);
            for (const HelpPart& part : line.parts)
                if (part.grey) grey.push_back(QString::number(part.message));
        }
    EXPECT_EQ(grey, (std::vector<QString>{QStringLiteral("1024"), QStringLiteral("Del, Ins    : "),
                                          QStringLiteral("Shift+E    : ")}));
    // Page 2 leaves row 13 of its left column empty.
    for (const HelpLine& line : HelpPage(2)) EXPECT_FALSE(line.column == 2 && line.row == 13);
}

TEST(HelpPagesTest, TheRootKeyLabelIsSlashCommaBlankBackslash) {
    const auto& page = HelpPage(1);
    auto it = std::find_if(page.begin(), page.end(),
                           [](const HelpLine& l) { return l.column == 38 && l.row == 10; });
    ASSERT_NE(it, page.end());
    // Four characters, eight blanks and the colon with its blank make the 14 cells of a page 1
    // label.
    EXPECT_EQ(it->label, QStringLiteral("/, \\") + QString(8, u' ') + QStringLiteral(": "));
    EXPECT_EQ(it->parts.front().message, 1043);
}

}  // namespace
