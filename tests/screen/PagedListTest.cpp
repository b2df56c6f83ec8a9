// The paged-list engine under a second user: a plain list of strings in five columns at rows of
// its own, as the archive view and a list of hits use it, with no file table behind it.
#include <gtest/gtest.h>

#include <vector>

#include "grid/Color.h"
#include "grid/GlyphStrip.h"
#include "grid/TextScreen.h"
#include "screen/PagedList.h"
#include "support/QtPrinters.h"

namespace {

class StringItems : public PagedListSource {
  public:
    explicit StringItems(int count) : tags(count + 1, false) {
        for (int i = 1; i <= count; ++i)
            names << QStringLiteral("item%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    int Count() const override { return static_cast<int>(names.size()); }
    QString Text(int index, int* offset) override {
        if (offset) *offset = 0;
        return names[index - 1];
    }
    Color Fore(int) const override { return Colors::Cyan; }
    bool Tagged(int index) const override { return tags[index]; }
    bool SetTagged(int index, bool state) override {
        if (tags[index] == state) return false;
        tags[index] = state;
        return true;
    }
    // The first item stands for "..": it is never tagged.
    bool Taggable(int index) const override { return index != 1; }

    QStringList names;
    std::vector<bool> tags;
};

// Five columns 62 cells wide from row 3, four lines each: twenty items a page.
ListGeometry FiveColumnsAtRow3() { return ListGeometry(62, 3, 4, 5); }

struct PagedListTest : ::testing::Test {
    TextScreen screen{80, 25};
    Surface& surface = screen.Main();
    StringItems items{45};
    PagedList list{items, surface, FiveColumnsAtRow3, [] { return Colors::DarkBlue; }};
    QString At(int column, int row, int width) { return surface.RowText(row).mid(column, width); }
};

TEST_F(PagedListTest, PagesColumnsAndRowsFollowTheGeometry) {
    std::vector<int> cursors;
    int pagesDrawn = 0;
    list.onCursor = [&](int index) { cursors.push_back(index); };
    list.onPage = [&] { ++pagesDrawn; };
    list.SetActive(1);
    EXPECT_EQ(list.PageCount(), 3);
    EXPECT_EQ(list.CurrentPage(), 1);
    EXPECT_EQ(pagesDrawn, 1);
    // Down a column first, then the next column 12 cells to the right.
    EXPECT_EQ(At(3, 3, 6), QStringLiteral("item01"));
    EXPECT_EQ(At(3, 6, 6), QStringLiteral("item04"));
    EXPECT_EQ(At(15, 3, 6), QStringLiteral("item05"));
    EXPECT_EQ(At(51, 6, 6), QStringLiteral("item20"));
    EXPECT_EQ(At(3, 7, 6).trimmed(), QString());  // nothing below the list's rows
    EXPECT_EQ(At(3, 2, 6).trimmed(), QString());  // nor above
    // The cursor bar: the item's colour as background.
    EXPECT_EQ(surface.At(3, 3).back, Colors::Cyan);
    EXPECT_EQ(surface.At(15, 3).back, Colors::DarkBlue);

    list.Right();
    EXPECT_EQ(list.Active(), 5);
    EXPECT_EQ(surface.At(3, 3).back, Colors::DarkBlue);
    EXPECT_EQ(surface.At(15, 3).back, Colors::Cyan);
    list.NextPage();
    EXPECT_EQ(list.Active(), 21);
    EXPECT_EQ(list.CurrentPage(), 2);
    EXPECT_EQ(At(3, 3, 6), QStringLiteral("item21"));
    list.Last();
    EXPECT_EQ(list.Active(), 45);
    EXPECT_EQ(list.CurrentPage(), 3);
    EXPECT_EQ(At(15, 3, 6), QStringLiteral("item45"));  // the last page's second column
    EXPECT_EQ(At(15, 4, 6).trimmed(), QString());
    list.PreviousPage();
    EXPECT_EQ(list.Active(), 21);
    list.First();
    EXPECT_EQ(list.Active(), 1);
    EXPECT_EQ(cursors, (std::vector<int>{1, 5, 21, 45, 21, 1}));
    EXPECT_EQ(pagesDrawn, 5);
}

TEST_F(PagedListTest, TagsAreMarkedBesideTheirItemsAndSpaceSkipsWhatCannotBeTagged) {
    list.SetActive(1);
    EXPECT_FALSE(list.ToggleTag());  // the first item may not be tagged; the cursor still moves
    EXPECT_EQ(list.Active(), 2);
    EXPECT_TRUE(list.ToggleTag());
    EXPECT_TRUE(items.tags[2]);
    EXPECT_EQ(list.Active(), 3);
    // The mark takes the two cells left of the item's text.
    EXPECT_EQ(surface.At(1, 4).glyph, Glyph::TagMark);
    list.SetTag(2, false);
    EXPECT_EQ(surface.At(1, 4).glyph, -1);
    // A tag off the shown page changes the item but draws nothing.
    list.SetTag(30, true);
    EXPECT_TRUE(items.tags[30]);
    list.NextPage();
    EXPECT_EQ(surface.At(25, 4).glyph, Glyph::TagMark);  // item 30: third column, row 4
}

}  // namespace
