/*
 * Drives the attribute box through a fake host and checks both the attribute string it answers and
 * the cells it draws. A test queues steps on the host, and Run plays them in order. The first step
 * calls Show, which does not return until the box is answered or cancelled, so the keys, clicks
 * and checks queued after it act on the open box. Each script therefore has to end with something
 * that closes the box.
 */
#include <gtest/gtest.h>

#include "boxes/BoxChecks.h"
#include "boxes/cAttrBox.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"
#include "support/FakeBoxHost.h"
#include "support/QtPrinters.h"

namespace {

// A state row: label from column 8, ":" at 25, the old state at 27, the new one at 32.
QString StateRow(const QString& label, const char* old, const char* now) {
    // The pieces add up to the full box width: 8 + 17 + 2 + 5 + 11 + 1 = 44 columns. The label is
    // padded by cells, not characters, because a Japanese character takes two cells: the seven of
    // the read-only label fill 14 of the 17.
    return QStringLiteral("│       ") + PadCells(label, 17) + QStringLiteral(": ") +
           PadCells(QString::fromLatin1(old), 5) + PadCells(QString::fromLatin1(now), 11) +
           QStringLiteral("│");
}

// Opens the box on the given attributes, plays the steps and returns the answer. The initial text
// differs from the empty string that a cancel gives, so a Show that never returned can't pass for
// a cancel.
QString Answer(const QString& attributes, const std::function<void(FakeBoxHost&)>& steps) {
    FakeBoxHost d;
    QString answer = QStringLiteral("<not shown>");
    d.Then([&] {
        answer = cAttrBox(d.Main()).Show(QStringLiteral("属性の変更  [a.txt]"), attributes);
        // Checked right after Show returns: closing has to undo the input mode 3 that the box sets
        // while it is open.
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    // The steps have to be queued after the step that opens the box, or they would run with no box
    // to act on.
    steps(d);
    EXPECT_TRUE(d.Run());
    return answer;
}

TEST(cAttrBox, KeysEditTheFirstFourLetters) {
    struct Case {
        const char* name;
        QString given;
        // Key code and shift state; 1 stands for Shift and 2 for Ctrl.
        std::vector<std::pair<int, int>> keys;
        QString answer;
    };
    // The first four positions are the four rows, and Right and Left both flip the selected one.
    // With "----D", four Downs go through rows 2, 3 and 4 and back to row 1, so Right gives
    // "R---D". Letters from the fifth on have no row and come back as given.
    const Case cases[] = {
        {"Right turns read-only off",
         QStringLiteral("R--A-"),
         {{Vk::Right, 0}, {Vk::Return, 0}},
         QStringLiteral("---A-")},
        {"Left turns it on again",
         QStringLiteral("R--A-"),
         {{Vk::Right, 0}, {Vk::Left, 0}, {Vk::Return, 0}},
         QStringLiteral("R--A-")},
        {"system on",
         QStringLiteral("R--A-"),
         {{Vk::Down, 0}, {Vk::Down, 0}, {Vk::Right, 0}, {Vk::Return, 0}},
         QStringLiteral("R-SA-")},
        {"Up wraps to archive",
         QStringLiteral("R--A-"),
         {{Vk::Up, 0}, {Vk::Right, 0}, {Vk::Return, 0}},
         QStringLiteral("R----")},
        {"Down wraps to read-only",
         QStringLiteral("----D"),
         {{Vk::Down, 0},
          {Vk::Down, 0},
          {Vk::Down, 0},
          {Vk::Down, 0},
          {Vk::Right, 0},
          {Vk::Return, 0}},
         QStringLiteral("R---D")},
        {"the directory letter and later ones stay",
         QStringLiteral("-H--D-E"),
         {{Vk::Down, 0}, {Vk::Left, 0}, {Vk::Return, 0}},
         QStringLiteral("----D-E")},
        {"Ctrl+X and Ctrl+D",
         QStringLiteral("-----"),
         {{'X', 2}, {'D', 2}, {'M', 2}},
         QStringLiteral("-H---")},
        {"Esc", QStringLiteral("R--A-"), {{Vk::Right, 0}, {Vk::Escape, 0}}, QString()},
        {"Shift+Right is ignored",
         QStringLiteral("R--A-"),
         {{Vk::Right, 1}, {Vk::Return, 0}},
         QStringLiteral("R--A-")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer(c.given,
                         [&](FakeBoxHost& d) {
                             for (auto [vk, shift] : c.keys) d.Vk(vk, shift);
                         }),
                  c.answer)
            << c.name;
    }
}

TEST(cAttrBox, DrawsOldAndNewStates) {
    // The answer is dropped here, since the checks sit in steps between the keys. Each one sees
    // the box as the key before it left it.
    Answer(QStringLiteral("R--A-"), [](FakeBoxHost& d) {
        d.Then([&d] {
            EXPECT_EQ(d.Main().CurrentInputMode(), 3);
            Surface& area = BoxArea(d, QStringLiteral("picWindow"));
            // Centred on 80 columns: (80 - 44) / 2 = 18.
            EXPECT_EQ(area.Left(), 18);
            EXPECT_EQ(area.Top(), 7);
            EXPECT_EQ(area.Columns(), 44);
            EXPECT_EQ(area.Rows(), 11);
            EXPECT_TRUE(area.RowText(0).startsWith(QStringLiteral("╭── 属性の変更  [a.txt] ─")));
            EXPECT_EQ(CellText(area, 2, 27, 7), QStringLiteral("旧   新"));
            EXPECT_EQ(area.RowText(3), StateRow(QStringLiteral("リードオンリー"), "ON", "ON"));
            EXPECT_EQ(area.RowText(4), StateRow(QStringLiteral("隠しファイル"), "OFF", "OFF"));
            EXPECT_EQ(area.RowText(5), StateRow(QStringLiteral("システムファイル"), "OFF", "OFF"));
            EXPECT_EQ(area.RowText(6), StateRow(QStringLiteral("アーカイブ"), "ON", "ON"));
            // The highlight marks the new state of the selected row, cells 32 to 34, and neither
            // the old state at 27 nor the row below.
            EXPECT_TRUE(Highlighted(area, 32, 3));
            EXPECT_TRUE(Highlighted(area, 33, 3));
            EXPECT_FALSE(Highlighted(area, 27, 3));
            EXPECT_FALSE(Highlighted(area, 32, 4));
            EXPECT_EQ(area.RowText(8).indexOf(QStringLiteral("ESC:中断")), 18);
        });
        d.Vk(Vk::Right).Then([&d] {
            Surface& area = BoxArea(d, QStringLiteral("picWindow"));
            // The old state stays "ON" while the new one changes, so the row keeps showing what
            // the box was opened with.
            EXPECT_EQ(CellText(area, 3, 27, 8), QStringLiteral("ON   OFF"));
            EXPECT_TRUE(Highlighted(area, 34, 3));
        });
        d.Vk(Vk::Right).Then([&d] {
            // Back to "ON": no letter of "OFF" is left behind.
            EXPECT_EQ(CellText(BoxArea(d, QStringLiteral("picWindow")), 3, 27, 8),
                      QStringLiteral("ON   ON "));
        });
        d.Vk(Vk::Escape);
    });
}

// Screen positions are the box origin plus the box cell: hidden's state at cells 32 to 34 of row 4
// is hit at columns 50 to 52 of row 11. A click both flips a state and selects its row. The click
// at (52, 12) turns system on and Right turns it off again, giving "R--A-"; had the selection
// stayed on the first row, the answer would be "--SA-".
TEST(cAttrBox, MouseSwitchesStatesAndAnswers) {
    struct Case {
        const char* name;
        std::function<void(FakeBoxHost&)> play;
        QString answer;
    };
    // The box stands at column 18, row 7: edited states at screen columns 50 to 52, rows 10 to 13.
    const Case cases[] = {
        {"a click on hidden's state, then Enter",
         [](FakeBoxHost& d) { d.Click(51, 11).Vk(Vk::Return); }, QStringLiteral("RH-A-")},
        {"a click selects that row",
         [](FakeBoxHost& d) { d.Click(52, 12).Vk(Vk::Right).Vk(Vk::Return); },
         QStringLiteral("R--A-")},
        {"a click beside the state does nothing",
         [](FakeBoxHost& d) { d.Click(49, 11).Click(53, 11).Vk(Vk::Return); },
         QStringLiteral("R--A-")},
        {"a click on the Esc hint", [](FakeBoxHost& d) { d.Click(18 + 19, 7 + 8); }, QString()},
        {"a right click", [](FakeBoxHost& d) { d.Click(30, 9, MouseEvent::Right); }, QString()},
        {"a double click on a label is Enter",
         [](FakeBoxHost& d) { d.Click(51, 10).DoubleClick(30, 9); }, QStringLiteral("---A-")},
        {"the wheel moves the selection",
         [](FakeBoxHost& d) { d.Wheel(30, 9, -120).Vk(Vk::Right).Vk(Vk::Return); },
         QStringLiteral("RH-A-")},
    };
    // The case name is added to the failure message, because the compared strings alone don't tell
    // which script failed.
    for (const Case& c : cases)
        EXPECT_EQ(Answer(QStringLiteral("R--A-"), c.play), c.answer) << c.name;
}

TEST(cAttrBox, EnglishLabels) {
    FakeBoxHost d;
    // The language is set before the box opens, so that its labels are drawn in English.
    d.WriteSettings(SettingsWith(QStringLiteral("Japanese=False\r\n")));
    d.Then([&] {
        cAttrBox(d.Main()).Show(QStringLiteral("Change attributes  [a]"), QStringLiteral("-----"));
    });
    d.Then([&] {
        Surface& area = BoxArea(d, QStringLiteral("picWindow"));
        // Plain character positions serve here because the English text has one cell per
        // character. In the Japanese box, wide characters shift them against the columns.
        EXPECT_EQ(area.RowText(2).mid(27, 8), QStringLiteral("OLD  NEW"));
        EXPECT_EQ(area.RowText(3).mid(8, 9), QStringLiteral("Read only"));
        EXPECT_EQ(area.RowText(6).mid(8, 7), QStringLiteral("Archive"));
        EXPECT_TRUE(area.RowText(8).contains(QStringLiteral("Esc:Cancel")));
    });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Run());
}

}  // namespace
