/*
 * Checks the sort order box, which turns a one-letter order into a new one: n, e, s and d name the
 * key, lower case sorts ascending, upper case descending, and X means no sorting. The box works in
 * two levels, first the key and then the direction; X has no direction and closes at once, and Esc
 * gives an empty answer. The helper opens the box with a given order, plays the caller's steps
 * into it and returns the letter.
 */
#include <gtest/gtest.h>

#include "boxes/BoxChecks.h"
#include "boxes/cSortOrderBox.h"
#include "grid/Vk.h"
#include "support/FakeBoxHost.h"
#include "support/QtPrinters.h"

namespace {

QString Answer(const QString& order, const std::function<void(FakeBoxHost&)>& steps,
               const QString& settings = {}) {
    FakeBoxHost d;
    // Written before the run, so the box opens with these settings. Without them its texts are
    // Japanese.
    if (!settings.isEmpty()) d.WriteSettings(SettingsWith(settings));
    // Esc answers with an empty string, so the start value has to be something else.
    QString answer = QStringLiteral("<not shown>");
    d.Then([&] {
        answer = cSortOrderBox(d.Main()).Show(order);
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    steps(d);
    EXPECT_TRUE(d.Run());
    return answer;
}

// Level 2 starts on ascending whatever the case of the old letter: S with two Enters comes back as
// s, and Right is needed to get S. Going up and down again forgets the direction, too. The same
// letter can mean two things: in "D then D" the first is the date key and the second is
// descending. Left and Right wrap around at both ends of the key line.
TEST(cSortOrderBox, KeysChooseKeyThenDirection) {
    struct Case {
        const char* name;
        QString order;
        std::vector<int> keys;
        QString answer;
    };
    const Case cases[] = {
        {"S: Enter, Right, Enter",
         QStringLiteral("S"),
         {Vk::Return, Vk::Right, Vk::Return},
         QStringLiteral("S")},
        {"S: Enter, Enter", QStringLiteral("S"), {Vk::Return, Vk::Return}, QStringLiteral("s")},
        {"X: Enter", QStringLiteral("X"), {Vk::Return}, QStringLiteral("X")},
        {"X: Down", QStringLiteral("X"), {Vk::Down}, QStringLiteral("X")},
        {"N then U", QStringLiteral("d"), {'N', 'U'}, QStringLiteral("n")},
        {"E then D", QStringLiteral("n"), {'E', 'D'}, QStringLiteral("E")},
        {"D then D", QStringLiteral("n"), {'D', 'D'}, QStringLiteral("D")},
        {"X closes at once", QStringLiteral("s"), {'X'}, QStringLiteral("X")},
        {"Right steps n to e",
         QStringLiteral("n"),
         {Vk::Right, Vk::Return, Vk::Return},
         QStringLiteral("e")},
        {"Right from X wraps to n",
         QStringLiteral("X"),
         {Vk::Right, Vk::Return, Vk::Return},
         QStringLiteral("n")},
        {"Left from n wraps to X",
         QStringLiteral("n"),
         {Vk::Left, Vk::Return},
         QStringLiteral("X")},
        {"Down goes to level 2",
         QStringLiteral("e"),
         {Vk::Down, Vk::Left, Vk::Return},
         QStringLiteral("E")},
        {"Up goes back to level 1 ascending",
         QStringLiteral("s"),
         {Vk::Return, Vk::Right, Vk::Up, Vk::Right, Vk::Return, Vk::Return},
         QStringLiteral("d")},
        {"N, E, S, X and Down do nothing on level 2",
         QStringLiteral("s"),
         {Vk::Return, 'N', 'E', 'S', 'X', Vk::Down, Vk::Return},
         QStringLiteral("s")},
        {"Esc on level 1", QStringLiteral("n"), {Vk::Escape}, QString()},
        {"Esc on level 2", QStringLiteral("n"), {Vk::Return, Vk::Escape}, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer(c.order,
                         [&](FakeBoxHost& d) {
                             // The keys go in without modifiers, since the cases hold key codes
                             // alone.
                             for (int vk : c.keys) d.Vk(vk);
                         }),
                  c.answer)
            << c.name;
    }
}

// Looks at the box between keys: level 1, level 2 on ascending, level 2 on descending, and level 1
// again. The answer is not looked at, as Esc ends the box.
TEST(cSortOrderBox, DrawsTheLevels) {
    Answer(QStringLiteral("S"), [](FakeBoxHost& d) {
        d.Then([&d] {
            EXPECT_EQ(d.Main().CurrentInputMode(), 20);
            Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
            EXPECT_EQ(area.Left(), 16);
            EXPECT_EQ(area.Top(), 8);
            EXPECT_EQ(area.Columns(), 48);
            EXPECT_EQ(area.Rows(), 9);
            EXPECT_TRUE(area.RowText(0).startsWith(QStringLiteral("╭── ファイルのソート ─")));
            EXPECT_EQ(area.RowText(2),
                      QStringLiteral("│  N:名前  E:拡張子  S:サイズ  D:日付  X:なし  │"));
            // "S:サイズ" from column 21.
            EXPECT_TRUE(Highlighted(area, 21, 2));
            EXPECT_TRUE(Highlighted(area, 28, 2));
            EXPECT_FALSE(Highlighted(area, 3, 2));
            EXPECT_EQ(area.RowText(4),
                      QStringLiteral("│") + QString(46, u' ') + QStringLiteral("│"));
            EXPECT_EQ(area.RowText(6).indexOf(QStringLiteral("ESC:中断")), 20);
        });
        // The direction line appears with level 2, while the chosen key keeps its highlight. U:昇順
        // fills columns 3 to 8 and D:降順 starts at 11, so these two cells show which direction is
        // selected.
        d.Vk(Vk::Return).Then([&d] {
            Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
            EXPECT_TRUE(area.RowText(4).startsWith(QStringLiteral("│  U:昇順  D:降順 ")));
            EXPECT_TRUE(Highlighted(area, 3, 4));
            EXPECT_FALSE(Highlighted(area, 11, 4));
            EXPECT_TRUE(Highlighted(area, 21, 2));
        });
        d.Vk(Vk::Right).Then([&d] {
            Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
            EXPECT_FALSE(Highlighted(area, 3, 4));
            EXPECT_TRUE(Highlighted(area, 11, 4));
        });
        // Back on level 1 the direction line must be blanked, with no item of level 2 left behind.
        d.Vk(Vk::Up).Then([&d] {
            EXPECT_EQ(BoxArea(d, QStringLiteral("picMessageBox")).RowText(4),
                      QStringLiteral("│") + QString(46, u' ') + QStringLiteral("│"));
        });
        d.Vk(Vk::Escape);
    });
}

TEST(cSortOrderBox, EnglishItems) {
    Answer(
        QStringLiteral("D"),
        [](FakeBoxHost& d) {
            d.Then([&d] {
                Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
                EXPECT_TRUE(area.RowText(0).startsWith(QStringLiteral("╭── Sort files ─")));
                EXPECT_TRUE(area.RowText(2).startsWith(
                    QStringLiteral("│  N:Name  E:Extension  S:Size  D:Date  X:None ")));
                // The English items have other widths than the Japanese ones: D:Date fills columns
                // 32 to 37, where D:日付 starts at 31. An upper-case D still selects the date key.
                EXPECT_TRUE(Highlighted(area, 33, 2));
                EXPECT_EQ(area.RowText(6).indexOf(QStringLiteral("Esc:Cancel")), 19);
            });
            d.Vk(Vk::Return).Then([&d] {
                EXPECT_TRUE(BoxArea(d, QStringLiteral("picMessageBox"))
                                .RowText(4)
                                .startsWith(QStringLiteral("│  U:Ascend  D:Descend ")));
            });
            d.Vk(Vk::Escape);
        },
        QStringLiteral("Japanese=False\r\n"));
}

// A click on a key both selects it and opens level 2, and a click on a direction answers. E:拡張子
// fills columns 11 to 18, D:日付 31 to 36 and X:なし 39 to 44. On level 2 the key line no longer
// reacts: the click on X is ignored and Enter gives n.
TEST(cSortOrderBox, MouseClicksItems) {
    struct Case {
        const char* name;
        std::function<void(FakeBoxHost&)> play;
        QString answer;
    };
    // The box stands at column 16, row 8: key line on screen row 10, directions on row 12.
    const Case cases[] = {
        {"E then the descending item",
         [](FakeBoxHost& d) { d.Click(16 + 12, 10).Click(16 + 13, 12); }, QStringLiteral("E")},
        {"D then the ascending item",
         [](FakeBoxHost& d) { d.Click(16 + 31, 10).Click(16 + 4, 12); }, QStringLiteral("d")},
        {"X", [](FakeBoxHost& d) { d.Click(16 + 40, 10); }, QStringLiteral("X")},
        {"key items do nothing on level 2",
         [](FakeBoxHost& d) { d.Vk(Vk::Return).Click(16 + 40, 10).Vk(Vk::Return); },
         QStringLiteral("n")},
        {"the Esc hint", [](FakeBoxHost& d) { d.Click(16 + 21, 8 + 6); }, QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(Answer(QStringLiteral("n"), c.play), c.answer) << c.name;
}

}  // namespace
