/*
 * Plays keys and clicks into three boxes, the macro box, the program choice and the result view,
 * and checks screen, input mode and outcome. Steps are queued on a HeadlessDriver and run in order
 * by Start. A box's Show holds its own step until the box closes, so the steps queued behind it
 * act on the open box. What a box looked like must therefore be captured inside a step, while its
 * result can be checked after Start.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "boxes/cArcResult.h"
#include "boxes/cExtMacroBox.h"
#include "boxes/cInputBox.h"
#include "commands/cMacroBox.h"
#include "grid/Vk.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"
#include "support/ScriptedExecHost.h"

namespace {

class cMacroBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        host = std::make_unique<ScriptedHost>(root.path());
        // The name that $C in a macro is replaced with; its blank shows that such a name stays in
        // one piece.
        host->Cursor("a b.txt");
        MacroTable table;
        table.SetLine(1, "First   , tool one $C");
        table.SetLine(2, "Second  , tool two");
        table.SetLine(38, "Page2 B , tool page-two-b");
        table.SetLine(80, "Page3 H , tool three");
        ASSERT_TRUE(table.Save(host->MacroFilePath()).ok());
    }

    // Opens the macro box in a step; the keys queued after it play into it.
    void OpenBox(HeadlessDriver& d, const QString& corner = QStringLiteral("ｶﾚﾝﾄﾌｧｲﾙ:a b.txt")) {
        // The corner text is captured by value because the step runs only in Start, long after the
        // argument is gone.
        d.Then([this, &d, corner] {
            cMacroBox box(d.Main(), *host, d.InputRoles());
            box.Show(corner);
            // Reached only when Show has returned, so this is the mode after the box has closed.
            modeAfter = d.Main().CurrentInputMode();
        });
        d.Then([this, &d] { screen = d.Screen().Text(); });
    }

    QTemporaryDir root;
    std::unique_ptr<ScriptedHost> host;
    // Starts as -1, so a step that never ran cannot pass for the expected mode 0.
    int modeAfter = -1;
    QString screen;
};

TEST_F(cMacroBoxTest, ShowsTheFirstPageAndStartsByLetter) {
    HeadlessDriver d;
    int mode = -1;
    OpenBox(d);
    // Queued between the box and the letter key, so it sees the box open and still untouched.
    d.Then([&] {
        mode = d.Main().CurrentInputMode();
        const QString text = d.Screen().Text();
        EXPECT_TRUE(text.contains("マクロの実行 [P1]")) << text.toStdString();
        EXPECT_TRUE(text.contains("ｶﾚﾝﾄﾌｧｲﾙ:a b.txt"));
        EXPECT_TRUE(text.contains("A:First   , tool one $C"));
        EXPECT_TRUE(text.contains("S:"));
        EXPECT_TRUE(text.contains("Esc:終了  Ins:登録  Del:削除  PgUp:前頁  PgDn:次頁"))
            << text.toStdString();
    });
    d.Vk('A');
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(mode, 5);
    EXPECT_EQ(modeAfter, 0);
    // Only the part behind the comma is run; the title "First" is for display.
    EXPECT_EQ(host->Started(), QStringList({"tool one | a b.txt"}));
}

TEST_F(cMacroBoxTest, PageTwoKeyBStartsLine38AndPagesStopAtTheEnds) {
    HeadlessDriver d;
    OpenBox(d);
    // PgUp has no effect on page 1; the three PgDn then go to page 2, to page 3, and stay there.
    d.Vk(Vk::Prior).Vk(Vk::Next).Vk(Vk::Next).Vk(Vk::Next);
    d.Then([&] { EXPECT_TRUE(d.Screen().Text().contains("[P3]")); });
    d.Vk(Vk::Prior).Then([&] { EXPECT_TRUE(d.Screen().Text().contains("[P2]")); });
    // The same letter starts "tool two" on page 1, so the page shown decides which line is meant.
    d.Vk('B');
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(host->Started(), QStringList({"tool page-two-b"}));
}

TEST_F(cMacroBoxTest, EnterStartsTheSelectedEntryAndSelectionWraps) {
    HeadlessDriver d;
    OpenBox(d);
    // Up from A wraps to 9; Right moves 18 entries on (9 -> R); Down to S; Left back... Up from S
    // to R, then Down twice from A reaches C; here: Down once to B.
    d.Vk(Vk::Up).Vk(Vk::Down).Vk(Vk::Down).Vk(Vk::Return);
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(host->Started(), QStringList({"tool two"}));
}

TEST_F(cMacroBoxTest, EscStartsNothingAndEmptyEntriesStartNothing) {
    HeadlessDriver d;
    OpenBox(d);
    d.Vk(Vk::Escape);
    OpenBox(d);
    d.Vk('Z');
    ASSERT_TRUE(d.Start());
    EXPECT_TRUE(host->runner.calls.empty());
    EXPECT_EQ(modeAfter, 0);
}

// Goes two levels deep: Ins opens the input line (mode 12) over the macro box, and Down opens the
// help (mode 6) over the input line. Esc closes just the topmost one, so the text typed next still
// goes into the input line, and a second Esc after Return is needed to leave the macro box.
TEST_F(cMacroBoxTest, InsEditsTheSelectedEntryAndTheFileIsWrittenOnRelease) {
    HeadlessDriver d;
    int inputMode = -1, helpMode = -1, backMode = -1;
    QString help;
    OpenBox(d);
    d.Vk(Vk::Down).Vk(Vk::Down);  // C, empty
    d.Vk(Vk::Insert).Then([&] { inputMode = d.Main().CurrentInputMode(); });
    d.Vk(Vk::Down).Then([&] {
        helpMode = d.Main().CurrentInputMode();
        help = d.Screen().Text();
    });
    d.Vk(Vk::Escape).Then([&] { backMode = d.Main().CurrentInputMode(); });
    d.Type("New , tool $P").Vk(Vk::Return);
    d.Then([&] { EXPECT_TRUE(d.Screen().Text().contains("C:New , tool $P")); });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(inputMode, 12);
    EXPECT_EQ(helpMode, 6);
    EXPECT_TRUE(help.contains("マクロ命令"));
    EXPECT_TRUE(help.contains("$P : ｶﾚﾝﾄﾃﾞｨﾚｸﾄﾘのﾊﾟｽと置換します。"));
    EXPECT_TRUE(help.contains("$J : 時刻と置換します。(HHMMSS形式)"));
    EXPECT_EQ(backMode, 12);
    const auto saved =
        MacroTable::Load(host->MacroFilePath(), [](const QString&) { return false; });
    EXPECT_EQ(saved.Line(3), QString("New , tool $P"));
    EXPECT_EQ(saved.Line(1), QString("First   , tool one $C"));
}

TEST_F(cMacroBoxTest, DelAsksAndEmptiesTheEntry) {
    HeadlessDriver d;
    int askMode = -1;
    OpenBox(d);
    d.Vk(Vk::Delete).Then([&] {
        askMode = d.Main().CurrentInputMode();
        EXPECT_TRUE(d.Screen().Text().contains("マクロを削除しますか?"));
    });
    // Declining leaves the entry and the selection as they were, so the second request concerns A
    // again.
    d.Vk('N').Then([&] { EXPECT_TRUE(d.Screen().Text().contains("A:First")); });
    d.Vk('G', 2);  // Ctrl+G is Del
    d.Vk('Y').Then([&] { EXPECT_FALSE(d.Screen().Text().contains("A:First")); });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(askMode, 13);
    const auto saved =
        MacroTable::Load(host->MacroFilePath(), [](const QString&) { return false; });
    EXPECT_EQ(saved.Line(1), QString());
}

TEST_F(cMacroBoxTest, MouseClickOnAnEntryStartsIt) {
    HeadlessDriver d;
    OpenBox(d);
    d.Then([&] {
        // Find the cell of "B:" on the screen and click it.
        for (int r = 0; r < d.Screen().Rows(); ++r) {
            const int c = d.Screen().RowText(r).indexOf("B:Second");
            if (c >= 0) {
                // Three cells on from the "B" is the "e" of "Second", so the click falls on the
                // entry's text and not on its letter.
                d.Click(c + 3, r);
                return;
            }
        }
        ADD_FAILURE() << "entry B not shown";
    });
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(host->Started(), QStringList({"tool two"}));
}

// The box has ten rows, F1 to F10, of which the three lines fill the first three. The answer is
// the whole chosen line; an empty row and Esc both give an empty answer.
TEST(cExtMacroBoxTest, ChoosesByFunctionKeyEnterOrNothing) {
    struct Case {
        std::vector<std::pair<int, int>> keys;
        QString answer;
    };
    const QStringList lines = {"One, a $C", "Two, b $C", "Three, c $C"};
    // F1 + 1 is the code of F2 and so means row 2, and F1 + 9 is F10, the last and empty row. Down
    // twice from row 1 reaches row 3.
    const Case cases[] = {
        {{{Vk::F1 + 1, 0}}, "Two, b $C"},
        {{{Vk::Down, 0}, {Vk::Down, 0}, {Vk::Return, 0}}, "Three, c $C"},
        {{{Vk::Up, 0}, {Vk::Return, 0}}, ""},  // wraps to row 10, which has no value
        {{{Vk::F1 + 9, 0}}, ""},
        {{{Vk::Escape, 0}}, ""},
        {{{Vk::Return, 0}}, "One, a $C"},
    };
    for (const Case& c : cases) {
        HeadlessDriver d;
        // Differs from every expected answer, so an empty result can only come from Show itself.
        QString answer = "unset";
        int mode = -1;
        QString shown;
        d.Then([&] {
            cExtMacroBox box(d.Main());
            answer = box.Show(lines);
        });
        d.Then([&] {
            mode = d.Main().CurrentInputMode();
            shown = d.Screen().Text();
        });
        for (auto [vk, shift] : c.keys) d.Vk(vk, shift);
        ASSERT_TRUE(d.Start());
        EXPECT_EQ(mode, 23);
        EXPECT_TRUE(shown.contains("拡張子連動実行・プログラム選択"));
        EXPECT_TRUE(shown.contains("F10 :"));
        EXPECT_TRUE(shown.contains("F2  : Two, b $C"));
        EXPECT_TRUE(shown.contains("Esc:中断"));
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(cArcResultTest, ShowsTheLastLinesAndClosesOnAnyOtherKey) {
    HeadlessDriver d;
    QString text;
    for (int i = 1; i <= 100; ++i) text += QString("line %1\r\n").arg(i);
    text += "何かキーを押してください...";
    int mode = -1, modeAfter = -1;
    QString bottom, afterUp;
    d.Then([&] {
        cArcResult box(d.Main());
        box.Show(text);
        modeAfter = d.Main().CurrentInputMode();
    });
    d.Then([&] {
        mode = d.Main().CurrentInputMode();
        bottom = d.Screen().RowText(d.Screen().Rows() - 1);
    });
    d.Vk(Vk::Up).Vk(Vk::Left).Then([&] { afterUp = d.Screen().RowText(d.Screen().Rows() - 1); });
    d.Vk('A');
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(mode, 17);
    EXPECT_EQ(modeAfter, 0);
    EXPECT_TRUE(bottom.startsWith("何かキーを押してください...")) << bottom.toStdString();
    EXPECT_TRUE(afterUp.startsWith("line 100")) << afterUp.toStdString();
}

TEST(cArcResultTest, LinesExpandTabs) {
    // The second argument is the tab width in cells: "a" takes one cell, so the tab fills three up
    // to column 4. CR LF, a single LF and a single CR each end one line.
    EXPECT_EQ(cArcResult::Lines("a\tb\r\nc\nd\re", 4), QStringList({"a   b", "c", "d", "e"}));
    // A full-width character takes two cells, which leaves two for the tab.
    EXPECT_EQ(cArcResult::Lines("全\tx", 4), QStringList({"全  x"}));
    // Lines wider than the screen go on in the next rows; a wide character is never split.
    EXPECT_EQ(cArcResult::Lines("abcdefghij", 8, 4), QStringList({"abcd", "efgh", "ij"}));
    // With three cells to a row, "ab" leaves one cell, too few for a full-width character, and two
    // such characters would need four.
    EXPECT_EQ(cArcResult::Lines("ab全全\nxy", 8, 3), QStringList({"ab", "全", "全", "xy"}));
    // A line that fills its row exactly is not followed by an empty row.
    EXPECT_EQ(cArcResult::Lines("abc", 8, 3), QStringList({"abc"}));
}

}  // namespace
