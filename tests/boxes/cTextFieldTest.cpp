/*
 * Tests a one-line edit field directly on a text screen, without a window or an event loop. A
 * fixture places the field on a surface, and the tests call its methods and then read back text,
 * caret, scroll position and drawn cells. Text positions count UTF-16 units while drawing and
 * clicks count cells, so wide characters and surrogate pairs make the two differ.
 */
#include <gtest/gtest.h>

#include "boxes/cTextField.h"
#include "grid/Surface.h"
#include "grid/TextScreen.h"
#include "grid/Vk.h"
#include "support/QtPrinters.h"

namespace {
// The two colours must differ, so that swapped text and background are noticed.
constexpr Color kInk = 0x7F0000;
constexpr Color kPaper = 0xFFFFFF;

// The order of the members matters: the surface comes from the screen and the field is built on
// the screen, so the screen has to be constructed first and destroyed last.
struct Field {
    TextScreen screen{40, 5};
    Surface& area = screen.AddSurface(QStringLiteral("picInputWindow"), 20, 3);
    cTextField field{screen};

    explicit Field(int width = 10) {
        // The surface starts at screen cell 5, 1 and the field at cell 2, 1 within it, so a caret
        // n cells into the field is expected at screen column 5 + 2 + n, row 2.
        area.Move(5, 1);
        area.SetVisible(true);
        field.Place(&area, 2, 1, width);
        field.SetColors(kInk, kPaper);
        field.SetFocus(true);
    }
    void Key(int code, int shift = 0) { field.KeyDown(KeyEvent{code, shift, {}, false}); }
    // The field's cells as text.
    QString Shown() const {
        QString out;
        // Reads columns 2 to 11, which fits the default width of 10. Skipping the trailing half
        // returns a wide character once, so three of them and four blanks fill the ten cells.
        for (int c = 2; c < 12; ++c) {
            const Cell& cell = area.At(c, 1);
            if (cell.part != Cell::WideTrail) out += QString::fromUcs4(&cell.ch, 1);
        }
        return out;
    }
};
}  // namespace

TEST(cTextField, TypingAndEditingKeys) {
    struct Case {
        const char* name;
        std::function<void(Field&)> steps;
        const char* text;
        int caret;
    } cases[] = {
        {"type", [](Field& f) { f.field.InsertText(QStringLiteral("abc")); }, "abc", 3},
        {"left then type",
         [](Field& f) {
             f.field.InsertText(QStringLiteral("ac"));
             f.Key(Vk::Left);
             f.field.InsertText(QStringLiteral("b"));
         },
         "abc", 2},
        {"backspace removes a surrogate pair whole",
         [](Field& f) {
             // The emoji takes two UTF-16 units, so the text has length 3; Backspace must remove
             // both units and leave the caret at 1.
             f.field.InsertText(QStringLiteral("a😀"));
             f.Key(Vk::Back);
         },
         "a", 1},
        {"home and delete",
         [](Field& f) {
             f.field.InsertText(QStringLiteral("xabc"));
             f.Key(Vk::Home);
             f.Key(Vk::Delete);
         },
         "abc", 0},
        {"overwrite after Ins",
         [](Field& f) {
             // The second argument is the caret position. After Ins, X and Y overwrite b and c,
             // and the caret moves from 1 to 3.
             f.field.SetText(QStringLiteral("abcd"), 1);
             f.Key(Vk::Insert);
             f.field.InsertText(QStringLiteral("XY"));
         },
         "aXYd", 3},
        {"shift selection replaced by typing",
         [](Field& f) {
             f.field.SetText(QStringLiteral("hello world"), 0);
             f.Key(Vk::Right, 1);
             f.Key(Vk::Right, 1);
             f.field.InsertText(QStringLiteral("J"));
         },
         "Jllo world", 1},
        {"ctrl+shift+left selects a word",
         [](Field& f) {
             f.field.SetText(QStringLiteral("cp /tmp/abc"));
             // Shift state 3 is Shift and Ctrl together. A slash ends a word, so only abc is
             // selected.
             f.Key(Vk::Left, 3);
             f.Key(Vk::Back);
         },
         "cp /tmp/", 8},
        {"ctrl+right jumps words",
         [](Field& f) {
             f.field.SetText(QStringLiteral("one two three"), 0);
             // Each jump goes to the start of the next word: from 0 to 4, then to 8.
             f.Key(Vk::Right, 2);
             f.Key(Vk::Right, 2);
         },
         "one two three", 8},
        {"ctrl+a then delete",
         [](Field& f) {
             f.field.SetText(QStringLiteral("all of it"));
             f.Key('A', 2);
             f.Key(Vk::Delete);
         },
         "", 0},
        {"control characters and lines of a paste",
         [](Field& f) { f.field.InsertText(QStringLiteral("a\tb\x01\nsecond")); }, "a b", 3},
    };
    // Each case gets a new field, so overwrite mode or a selection cannot carry over. In the paste
    // case the tab becomes a blank, the control character disappears and the text ends at the line
    // break.
    for (auto& c : cases) {
        Field f;
        c.steps(f);
        EXPECT_EQ(f.field.Text(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(f.field.CaretPosition(), c.caret) << c.name;
    }
}

TEST(cTextField, ClipboardKeys) {
    Field f;
    QString clip;
    // The field reaches the clipboard through these two functions, so the test leaves the real one
    // alone.
    f.field.readClipboard = [&] { return QStringLiteral("pasted\nignored"); };
    f.field.writeClipboard = [&](const QString& t) { clip = t; };
    f.field.SetText(QStringLiteral("abc"));
    f.Key(Vk::Left, 1);
    f.Key(Vk::Insert, 2);
    EXPECT_EQ(clip, QStringLiteral("c"));
    // Copying kept the selection, so Shift+Del still cuts the c.
    f.Key(Vk::Delete, 1);
    EXPECT_EQ(f.field.Text(), QStringLiteral("ab"));
    f.Key('V', 2);
    EXPECT_EQ(f.field.Text(), QStringLiteral("abpasted"));
}

TEST(cTextField, DrawsInItsColoursAndShowsTheCaret) {
    Field f;
    f.field.InsertText(QStringLiteral("日本語"));
    EXPECT_EQ(f.Shown(), QStringLiteral("日本語    "));
    const Cell& first = f.area.At(2, 1);
    EXPECT_EQ(first.fore, kInk);
    EXPECT_EQ(first.back, kPaper);
    EXPECT_EQ(first.part, Cell::WideLead);
    // Three wide characters: the caret stands six cells into the field, in screen cells.
    EXPECT_EQ(f.screen.GetCaret().column, 5 + 2 + 6);
    EXPECT_EQ(f.screen.GetCaret().row, 1 + 1);
    EXPECT_TRUE(f.screen.GetCaret().insert);
    // A disabled field shows no caret, which the screen reports as column -1.
    f.field.SetEnabled(false);
    EXPECT_EQ(f.screen.GetCaret().column, -1);
}

TEST(cTextField, ScrollsLongTextAndBlanksCutWideCharacters) {
    Field f;
    f.field.InsertText(QStringLiteral("0123456789abc"));
    // Caret after 13 characters in a 10-cell field: the view starts at cell 4.
    EXPECT_EQ(f.field.ScrollCells(), 4);
    EXPECT_EQ(f.Shown(), QStringLiteral("456789abc "));
    EXPECT_EQ(f.screen.GetCaret().column, 5 + 2 + 9);
    f.Key(Vk::Home);
    EXPECT_EQ(f.field.ScrollCells(), 0);
    EXPECT_EQ(f.Shown(), QStringLiteral("0123456789"));

    Field w;
    w.field.InsertText(QStringLiteral("a日本語文字"));
    // 11 cells + caret: the view starts at cell 2, which cuts 日 in half.
    EXPECT_EQ(w.field.ScrollCells(), 2);
    // The left cell holds a blank in place of the half character, four wide characters take eight
    // cells, and the last cell is for the caret.
    EXPECT_EQ(w.Shown(), QStringLiteral(" 本語文字 "));
}

TEST(cTextField, ClickPlacesTheCaret) {
    Field f;
    f.field.SetText(QStringLiteral("ab日c"));
    f.field.ClickAt(2 + 1);
    EXPECT_EQ(f.field.CaretPosition(), 1);
    // The cells are a, b, two for 日, then c. A click on the right half puts the caret behind the
    // character.
    f.field.ClickAt(2 + 3);  // right half of 日
    EXPECT_EQ(f.field.CaretPosition(), 3);
    f.field.ClickAt(2 + 9);  // beyond the text
    EXPECT_EQ(f.field.CaretPosition(), 4);
    // With true the click extends a selection from the old caret at 4 back to 0.
    f.field.ClickAt(2 + 0, true);
    EXPECT_EQ(f.field.SelectedText(), QStringLiteral("ab日c"));
}

TEST(cTextField, DisabledFieldIgnoresInput) {
    Field f;
    f.field.SetEnabled(false);
    f.field.InsertText(QStringLiteral("x"));
    f.Key(Vk::Insert);
    EXPECT_EQ(f.field.Text(), QString());
    EXPECT_TRUE(f.field.InsertMode());
}
