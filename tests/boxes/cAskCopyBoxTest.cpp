/*
 * Plays keys, clicks and wheel turns against the boxes that ask what to do when a copied or moved
 * file already exists. Steps are queued on a FakeBoxHost and played by Run: the first opens the
 * box, whose Show does not return until a later step answers it, so checks queued in between see
 * the box on the screen. Answers are 1 to 4 for the choices U, O, C and N, 10 more for U or O with
 * Shift, and 0 for Esc.
 */
#include <gtest/gtest.h>

#include "boxes/BoxChecks.h"
#include "boxes/cAskCopyBox.h"
#include "boxes/cAskMoveBox.h"
#include "grid/Vk.h"
#include "support/FakeBoxHost.h"
#include "support/QtPrinters.h"

namespace {

// The shift value is a sum of 1 for Shift, 2 for Ctrl and 4 for Alt, so 3 is Shift+Ctrl and 5 is
// Shift+Alt.
struct KeyStep {
    int vk;
    int shift = 0;
};

// Shows one box, plays the steps into it and returns its answer. The start value -1 is not an
// answer of the box, so it shows up when Show never returned.
template <typename Box>
int Answer(const std::function<void(FakeBoxHost&)>& steps) {
    FakeBoxHost d;
    int answer = -1;
    d.Then([&] {
        Box box(d.Main());
        answer = box.Show();
        // The box sets an input mode while it is open and has to put it back to 0 before its
        // caller goes on.
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    // Queued after the step that opens the box, so the input reaches the box and not the screen
    // below it.
    steps(d);
    EXPECT_TRUE(d.Run());
    return answer;
}

int KeyAnswer(const std::vector<KeyStep>& keys) {
    return Answer<cAskCopyBox>([&](FakeBoxHost& d) {
        for (const KeyStep& k : keys) d.Vk(k.vk, k.shift);
    });
}

TEST(cAskCopyBox, KeysAnswer) {
    struct Case {
        const char* name;
        std::vector<KeyStep> keys;
        int answer;
    };
    // Shift adds 10 only for U and O, which can apply to all files: Down twice and Shift+Enter
    // gives 3, not 13. Where a key should be ignored, a second key follows to close the box, and
    // its plain answer shows that the first one changed nothing.
    const Case cases[] = {
        {"U", {{'U'}}, 1},
        {"O", {{'O'}}, 2},
        {"C", {{'C'}}, 3},
        {"N", {{'N'}}, 4},
        {"Shift+U", {{'U', 1}}, 11},
        {"Shift+O", {{'O', 1}}, 12},
        {"Shift+C is C", {{'C', 1}}, 3},
        {"Shift+N is N", {{'N', 1}}, 4},
        {"Esc", {{Vk::Escape}}, 0},
        {"Enter on U", {{Vk::Return}}, 1},
        {"Shift+Enter on U", {{Vk::Return, 1}}, 11},
        {"Down, Enter", {{Vk::Down}, {Vk::Return}}, 2},
        {"Down, Shift+Enter", {{Vk::Down}, {Vk::Return, 1}}, 12},
        {"Down twice, Shift+Enter", {{Vk::Down}, {Vk::Down}, {Vk::Return, 1}}, 3},
        {"Up on U wraps to N", {{Vk::Up}, {Vk::Return}}, 4},
        {"Down on N wraps to U", {{Vk::Up}, {Vk::Down}, {Vk::Return}}, 1},
        {"Ctrl+X is Down", {{'X', 2}, {Vk::Return}}, 2},
        {"Ctrl+M is Enter", {{Vk::Down}, {'M', 2}}, 2},
        {"keypad Enter", {{Vk::Separator}}, 1},
        {"Shift+Ctrl+U is ignored", {{'U', 3}, {Vk::Escape}}, 0},
        {"Shift+Alt+O is ignored", {{'O', 5}, {Vk::Escape}}, 0},
        {"Alt+U is ignored", {{'U', 4}, {Vk::Escape}}, 0},
        {"Shift+Down is ignored", {{Vk::Down, 1}, {Vk::Return}}, 1},
        {"other letters do nothing", {{'Y'}, {'A'}, {Vk::Return}}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyAnswer(c.keys), c.answer) << c.name;
}

TEST(cAskCopyBox, DrawsTheQuestionTheChoicesAndTheHints) {
    FakeBoxHost d;
    d.Then([&] { cAskCopyBox(d.Main()).Show(); });
    d.Then([&] {
        // Runs while Show is still waiting, so this is the copy box's own mode.
        EXPECT_EQ(d.Main().CurrentInputMode(), 10);
        Surface& area = BoxArea(d, QStringLiteral("picWindow"));
        EXPECT_EQ(area.Left(), 16);
        EXPECT_EQ(area.Top(), 6);
        EXPECT_EQ(area.Columns(), 48);
        EXPECT_EQ(area.Rows(), 12);
        // No title: the top frame line is whole.
        EXPECT_EQ(area.RowText(0),
                  QStringLiteral("╭") + QString(46, QChar(0x2500)) + QStringLiteral("╮"));
        // 39 cells, centred from column 4.
        EXPECT_EQ(
            area.RowText(2).indexOf(QStringLiteral("ファイルは既に存在します。複写しますか?")), 4);
        EXPECT_TRUE(
            area.RowText(4).startsWith(QStringLiteral("│       U:ﾀｲﾑｽﾀﾝﾌﾟが新しい時に複写する ")));
        EXPECT_TRUE(area.RowText(5).startsWith(QStringLiteral("│       O:上書きで複写する ")));
        EXPECT_TRUE(
            area.RowText(6).startsWith(QStringLiteral("│       C:名前を変更して複写する ")));
        EXPECT_TRUE(area.RowText(7).startsWith(QStringLiteral("│       N:複写しない ")));
        // The frame takes column 0 and seven blanks follow, so the letter U is in column 8 and its
        // colon in column 9. The box opens with the U row selected.
        EXPECT_TRUE(Highlighted(area, 8, 4));
        EXPECT_TRUE(Highlighted(area, 9, 4));
        EXPECT_FALSE(Highlighted(area, 8, 5));
        EXPECT_EQ(area.RowText(9),
                  QStringLiteral("│         Esc:中断     Shift+:一括設定         │"));
    });
    d.Vk(Vk::Down).Then([&] {
        Surface& area = BoxArea(d, QStringLiteral("picWindow"));
        EXPECT_FALSE(Highlighted(area, 8, 4));
        EXPECT_TRUE(Highlighted(area, 8, 5));
    });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Run());
}

// Positions are screen cells: a click at row 12 is box row 12 - 6 = 6, the C choice. A choice row
// reacts over its blank part too, as the click at column 60, box column 44, shows. The Esc hint is
// hit at box column 11, inside the word. The wheel moves the selection even with the pointer on
// the question, where a click does nothing.
TEST(cAskCopyBox, MouseClicksActAsLetters) {
    struct Case {
        const char* name;
        std::function<void(FakeBoxHost&)> play;
        int answer;
    };
    // The box stands at column 16, row 6; choice rows are screen rows 10 to 13.
    const Case cases[] = {
        {"a click on the C row", [](FakeBoxHost& d) { d.Click(30, 12); }, 3},
        {"a click right of the text", [](FakeBoxHost& d) { d.Click(60, 11); }, 2},
        {"Shift and a click on the U row",
         [](FakeBoxHost& d) { d.Click(30, 10, MouseEvent::Left, Shift::ShiftKey); }, 11},
        {"a click on the Esc hint", [](FakeBoxHost& d) { d.Click(16 + 11, 6 + 9); }, 0},
        {"a click on the question does nothing",
         [](FakeBoxHost& d) { d.Click(30, 8).Vk(Vk::Return); }, 1},
        {"the wheel moves the selection",
         [](FakeBoxHost& d) { d.Wheel(30, 8, -120).Vk(Vk::Return); }, 2},
        {"the wheel wraps", [](FakeBoxHost& d) { d.Wheel(30, 8, 120).Vk(Vk::Return); }, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(Answer<cAskCopyBox>(c.play), c.answer) << c.name;
}

// Same layout and same answers as the copy box, so Shift+O gives 12 here too; only the wording and
// the input mode, 11 instead of 10, differ.
TEST(cAskMoveBox, UsesTheMoveTextsAndItsOwnMode) {
    FakeBoxHost d;
    int answer = -1;
    d.Then([&] { answer = cAskMoveBox(d.Main()).Show(); });
    d.Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 11);
        Surface& area = BoxArea(d, QStringLiteral("picWindow"));
        EXPECT_TRUE(
            area.RowText(2).contains(QStringLiteral("ファイルは既に存在します。移動しますか?")));
        EXPECT_TRUE(area.RowText(4).contains(QStringLiteral("U:ﾀｲﾑｽﾀﾝﾌﾟが新しい時に移動する")));
        EXPECT_TRUE(area.RowText(5).contains(QStringLiteral("O:上書きで移動する")));
        EXPECT_TRUE(area.RowText(6).contains(QStringLiteral("C:名前を変更して移動する")));
        EXPECT_TRUE(area.RowText(7).contains(QStringLiteral("N:移動しない")));
    });
    d.Vk('O', 1);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(answer, 12);
}

TEST(cAskMoveBox, EnglishTexts) {
    FakeBoxHost d;
    // The settings are written before Run, so they are in place when the box is opened.
    d.WriteSettings(SettingsWith(QStringLiteral("Japanese=False\r\n")));
    d.Then([&] { cAskMoveBox(d.Main()).Show(); });
    d.Then([&] {
        Surface& area = BoxArea(d, QStringLiteral("picWindow"));
        EXPECT_TRUE(area.RowText(2).contains(
            QStringLiteral("File already exists. Are you sure to Move ?")));
        EXPECT_TRUE(area.RowText(7).contains(QStringLiteral("N:Not Move.")));
        EXPECT_TRUE(area.RowText(9).contains(QStringLiteral("Esc:Cancel")));
        EXPECT_TRUE(area.RowText(9).contains(QStringLiteral("Shift+:All")));
        // The ten characters of the hint start at column 28 and end just before column 38, the
        // same right edge as the Japanese hint has in the copy box.
        EXPECT_EQ(area.RowText(9).indexOf(QStringLiteral("Shift+:All")) + 10, 38);
    });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Run());
}

}  // namespace
