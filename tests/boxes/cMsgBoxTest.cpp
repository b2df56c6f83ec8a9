/*
 * Plays keys, clicks and wheel turns into the message box and compares its answer, its drawn cells
 * and the window's input mode with what is expected. A test queues steps on a driver and nothing
 * happens until Run or Start plays them. The first step calls Show, which returns once the box is
 * answered, so the steps queued behind it act on the open box. Locals captured by reference carry
 * the results out to the checks. The answers are 6 for yes, 7 for no and 1 for a box without
 * buttons.
 */
#include <gtest/gtest.h>

#include "boxes/cMsgBox.h"
#include "config/Version.h"
#include "grid/Vk.h"
#include "startup/frmMain.h"
#include "support/FakeBoxHost.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {
// Key steps as they reach the program, one after the other.
struct KeyStep {
    int vk;
    // Sum of modifier bits: 1 is Shift, 2 is Ctrl and 4 is Alt, so Ctrl+Shift+Y is {'Y', 3}.
    int shift;
};

struct AnswerCase {
    const char* name;
    // Bit 4 asks yes or no; without it a key press closes the box with 1. Bits 16 and 32 choose
    // the colour of the prompt.
    int style;
    std::vector<KeyStep> keys;
    int answer;
    // The rows where Enter works leave this out, so the default has to stay false.
    bool enterDisabled = false;
};

// Opens a message box from a step, plays the keys into it and checks the answer; a key that
// should close nothing is followed by Esc (Yes/No) so the test still ends.
void PlayAnswerCase(const AnswerCase& c) {
    FakeBoxHost d;
    // No case expects -1, so a Show that did not return cannot pass by accident.
    int answer = -1, modeInside = -1;
    std::vector<Cell> before;
    d.Then([&] {
        // Taken before the box exists, so the comparison after Show tells whether the covered
        // cells came back.
        before = d.Screen().Compose();
        cMsgBox box(d.Main());
        box.EnterDisabled = c.enterDisabled;
        answer = box.Show(QStringLiteral("prompt"), c.style, QStringLiteral("title"));
        // The box object is still alive here. Mode and screen must therefore be restored by Show
        // itself, not by the destructor at the end of this step.
        EXPECT_EQ(d.Main().CurrentInputMode(), 0) << c.name;
        EXPECT_EQ(d.Screen().Compose(), before) << c.name;
    });
    // Sits between the step that waits in Show and the first key, so it reads the mode while the
    // box is still open.
    d.Then([&] { modeInside = d.Main().CurrentInputMode(); });
    for (const KeyStep& k : c.keys) d.Vk(k.vk, k.shift);
    // ASSERT returns from this helper alone, so the loop in the calling test goes on with the next
    // case.
    ASSERT_TRUE(d.Run()) << c.name;
    EXPECT_EQ(modeInside, 13) << c.name;
    EXPECT_EQ(answer, c.answer) << c.name;
}
}  // namespace

// Yes is selected at first, and Left and Right both lead to the other of the two buttons. One Left
// followed by Enter therefore gives 7, and two Lefts give 6 again.
TEST(cMsgBox, KeysAnswerTheBox) {
    const AnswerCase cases[] = {
        {"Y answers yes", 4, {{'Y', 0}}, 6},
        {"N answers no", 4, {{'N', 0}}, 7},
        {"Esc answers no", 4, {{Vk::Escape, 0}}, 7},
        {"Enter takes yes, selected at first", 4, {{Vk::Return, 0}}, 6},
        {"keypad Enter is Enter", 4, {{Vk::Separator, 0}}, 6},
        {"Right then Enter takes no", 4 | 32, {{Vk::Right, 0}, {Vk::Return, 0}}, 7},
        {"Left twice comes back to yes", 4, {{Vk::Left, 0}, {Vk::Left, 0}, {Vk::Return, 0}}, 6},
        {"Ctrl+M is Enter", 4, {{'M', 2}}, 6},
        {"Ctrl+S is Left", 4, {{'S', 2}, {Vk::Return, 0}}, 7},
        {"Shift+Y does nothing", 4, {{'Y', 1}, {Vk::Escape, 0}}, 7},
        {"Alt+Y does nothing", 4, {{'Y', 4}, {Vk::Escape, 0}}, 7},
        {"Ctrl+Shift+Y does nothing", 4, {{'Y', 3}, {Vk::Escape, 0}}, 7},
        {"Ctrl+Y does nothing", 4, {{'Y', 2}, {Vk::Escape, 0}}, 7},
        {"other keys do nothing", 4, {{'A', 0}, {Vk::F1, 0}, {'Y', 0}}, 6},
        {"Enter disabled", 4, {{Vk::Return, 0}, {'Y', 0}}, 6, true},
        {"Enter disabled, Esc still no", 4, {{Vk::Return, 0}, {Vk::Escape, 0}}, 7, true},
        {"any key closes", 0, {{'Q', 0}}, 1},
        {"Ctrl+M closes an any-key box", 16, {{'M', 2}}, 1},
        {"Shift alone does not close", 0, {{Vk::Shift, 1}, {'A', 1}, {'Y', 4}, {Vk::Space, 0}}, 1},
    };
    for (const AnswerCase& c : cases) PlayAnswerCase(c);
}

// In the table above, Enter then Y ends in 6, which Enter on the selected yes would give too. Here
// the mode is read between the two keys, and 13 shows that Enter left the box open.
TEST(cMsgBox, EnterDisabledLeavesTheBoxOpen) {
    FakeBoxHost d;
    int answer = -1;
    bool openAfterEnter = false;
    d.Then([&] {
        cMsgBox box(d.Main());
        box.EnterDisabled = true;
        answer = box.Show(QStringLiteral("delete?"), 4, {});
    });
    d.Vk(Vk::Return).Then([&] { openAfterEnter = d.Main().CurrentInputMode() == 13; }).Vk('Y');
    ASSERT_TRUE(d.Run());
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(answer, 6);
}

// The whole program: the row read runs on into the screen frame's edge.
TEST(cMsgBox, LayoutOnA100By30Screen) {
    HeadlessDriver d;
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                   "\r\nNotDLLVersionCheck=True\r\nFormWidth="
                                   "100\r\nFormHeight=30\r\n"));
    const Color back = 8323072;  // the default ColorBack
    d.Then([&] {
        cMsgBox box(d.Main());
        box.Show(QStringLiteral("Tarvik を終了しますか?"), 4 | 32, QStringLiteral("タイトル"));
    });
    d.Then([&] {
        ASSERT_EQ(d.Screen().Columns(), 100);
        Surface* area = d.Screen().Find(QStringLiteral("picMessageBox"));
        ASSERT_NE(area, nullptr);
        // The box is centred: (100 - 44) / 2 = 28, and (30 - 7) / 2 = 11 after rounding down.
        EXPECT_EQ(area->Left(), 28);
        EXPECT_EQ(area->Top(), 11);
        EXPECT_EQ(area->Columns(), 44);
        EXPECT_EQ(area->Rows(), 7);
        // Title gap from column 3, the title from column 4 in yellow.
        EXPECT_EQ(area->RowText(0), QStringLiteral("╭── タイトル ") + QString(30, QChar(0x2500)) +
                                        QStringLiteral("╮"));
        EXPECT_EQ(area->At(4, 0).fore, Colors::Yellow);
        EXPECT_EQ(area->At(3, 0).back, back);
        // The prompt, centred, in yellow (a question).
        EXPECT_EQ(d.Row(11 + 2).mid(28),
                  QStringLiteral("│          Tarvik を終了しますか?          │") +
                      QString(27, QLatin1Char(' ')) + QStringLiteral("│"));  // the screen frame's edge
        // Japanese characters take two cells, so the prompt is 22 cells wide and starts at (44 -
        // 22) / 2 = 11.
        EXPECT_EQ(area->At(11, 2).fore, Colors::Yellow);
        // Yes from column 12 highlighted, No ending before column 32 in white.
        EXPECT_EQ(area->RowText(4), QStringLiteral("│           Y:はい      N:いいえ           │"));
        EXPECT_EQ(area->At(12, 4).back, Colors::Yellow);
        EXPECT_EQ(area->At(12, 4).fore, back);
        EXPECT_EQ(area->At(24, 4).back, back);
        EXPECT_EQ(area->At(24, 4).fore, Colors::White);
    });
    // Right moves the highlight without answering, so the box can still be inspected in the step
    // that follows.
    d.Vk(Vk::Right).Then([&] {
        Surface* area = d.Screen().Find(QStringLiteral("picMessageBox"));
        EXPECT_EQ(area->At(12, 4).back, back);
        EXPECT_EQ(area->At(24, 4).back, Colors::Yellow);
    });
    d.Vk('N');
    ASSERT_TRUE(d.Start());
}

// Bit 16 wins over bit 32, as 16 | 32 gives red, and bit 4 has no say in the colour. Without a
// title the top edge has no gap: 42 line cells between two corners.
TEST(cMsgBox, StylesColourThePromptAndEmptyTitleKeepsTheFrame) {
    struct Case {
        int style;
        Color color;
    } cases[] = {{0, Colors::White},
                 {16, Colors::Red},
                 {32, Colors::Yellow},
                 {16 | 32, Colors::Red},
                 {4 | 16, Colors::Red}};
    for (const Case& c : cases) {
        FakeBoxHost d;
        d.Then([&] { cMsgBox(d.Main()).Show(QStringLiteral("abcd"), c.style, {}); });
        d.Then([&] {
            Surface* area = d.Screen().Find(QStringLiteral("picMessageBox"));
            // Four letters in 44 cells start at (44 - 4) / 2 = 20.
            EXPECT_EQ(area->At(20, 2).ch, U'a');
            EXPECT_EQ(area->At(20, 2).fore, c.color) << c.style;
            EXPECT_EQ(area->RowText(0),
                      QStringLiteral("╭") + QString(42, QChar(0x2500)) + QStringLiteral("╮"));
            if (!(c.style & 4)) {
                // (44 - 27) / 2 = 8
                EXPECT_EQ(area->At(8, 4).ch, U'何');
                // The 27 cells of the hint run from column 8 to 34, so column 35 is blank again.
                EXPECT_EQ(area->At(34, 4).ch, U'.');
                EXPECT_EQ(area->At(35, 4).ch, U' ');
            }
        });
        // Esc closes both kinds of box: it means no where there are buttons and is simply a key
        // press where there are none.
        d.Vk(Vk::Escape);
        ASSERT_TRUE(d.Run());
    }
}

// The first box is left on no and the second is answered with a bare Enter. Its 6 shows that the
// selection does not pass from one box object to the next.
TEST(cMsgBox, EnglishButtonsAndFreshBoxStartsOnYes) {
    FakeBoxHost d;
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                   "\r\nNotDLLVersionCheck=True\r\nJapanese=False\r\n"));
    int first = -1, second = -1;
    d.Then([&] { first = cMsgBox(d.Main()).Show(QStringLiteral("one"), 4); });
    d.Then([&] {
        // The shorter English texts still fill the same width: 1 + 11 + 5 + 11 + 4 + 11 + 1 = 44.
        EXPECT_EQ(d.Screen().Find(QStringLiteral("picMessageBox"))->RowText(4),
                  QStringLiteral("│") + QString(11, QLatin1Char(' ')) + QStringLiteral("Y:Yes") +
                      QString(11, QLatin1Char(' ')) + QStringLiteral("N:No") +
                      QString(11, QLatin1Char(' ')) + QStringLiteral("│"));
    });
    d.Vk(Vk::Right).Vk(Vk::Return);
    d.Then([&] { second = cMsgBox(d.Main()).Show(QStringLiteral("two"), 4); });
    d.Vk(Vk::Return);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 6);
}

// In the coordinates, 18 and 9 are the box's left column and top row, and the second number is the
// cell inside it. On row 4, Y fills columns 12 to 17 and N columns 24 to 31, so 17 still answers
// yes while 20 falls in the gap. The wheel works at (5, 5), outside the box.
TEST(cMsgBox, MouseClicksAndWheel) {
    struct Case {
        const char* name;
        int style;
        std::function<void(FakeBoxHost&)> act;
        int answer;
    } cases[] = {
        {"click on Y", 4, [](FakeBoxHost& d) { d.Click(18 + 12, 9 + 4); }, 6},
        {"click on the last cell of Y", 4, [](FakeBoxHost& d) { d.Click(18 + 17, 9 + 4); }, 6},
        {"click on N", 4, [](FakeBoxHost& d) { d.Click(18 + 25, 9 + 4); }, 7},
        {"click between the buttons does nothing", 4,
         [](FakeBoxHost& d) { d.Click(18 + 20, 9 + 4).Vk('Y'); }, 6},
        {"wheel toggles then Enter", 4, [](FakeBoxHost& d) { d.Wheel(5, 5, -120).Vk(Vk::Return); },
         7},
        {"wheel twice comes back", 4,
         [](FakeBoxHost& d) { d.Wheel(5, 5, -120).Wheel(5, 5, 120).Vk(Vk::Return); }, 6},
        {"click on row 4 closes an any-key box", 0, [](FakeBoxHost& d) { d.Click(18 + 2, 9 + 4); },
         1},
        {"click elsewhere leaves an any-key box open", 0,
         [](FakeBoxHost& d) { d.Click(18 + 2, 9 + 2).Click(1, 1).Vk(Vk::Space); }, 1},
        {"right click is no answer", 4,
         [](FakeBoxHost& d) { d.Click(18 + 12, 9 + 4, MouseEvent::Right).Vk('N'); }, 7},
    };
    for (const auto& c : cases) {
        FakeBoxHost d;
        int answer = -1;
        d.Then([&] { answer = cMsgBox(d.Main()).Show(QStringLiteral("click"), c.style); });
        // Must come after the step that opens the box, as the input is played in the order it was
        // queued.
        c.act(d);
        ASSERT_TRUE(d.Run()) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}
