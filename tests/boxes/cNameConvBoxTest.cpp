/*
 * Checks the box that asks whether a file name should go to upper or lower case; it answers 1 for
 * upper, 2 for lower and 0 for Esc. The helper queues the step that opens the box, lets the caller
 * queue its input or checks behind it, plays the whole queue and hands back the answer.
 */
#include <gtest/gtest.h>

#include "boxes/BoxChecks.h"
#include "boxes/cNameConvBox.h"
#include "grid/Vk.h"
#include "support/FakeBoxHost.h"
#include "support/QtPrinters.h"

namespace {

int Answer(const std::function<void(FakeBoxHost&)>& steps) {
    FakeBoxHost d;
    // Differs from the three real answers, so a box that did not return is noticed.
    int answer = -1;
    d.Then([&] {
        answer = cNameConvBox(d.Main()).Show(QStringLiteral("ﾀｸﾞﾌｧｲﾙ"));
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    steps(d);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(d.Run());
    return answer;
}

// With two choices and U selected first, Up and Down both lead to L and a second Down returns to
// U. The Enter after Shift+L still gives 1, which shows that L was not taken.
TEST(cNameConvBox, KeysAnswer) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> keys;
        int answer;
    };
    const Case cases[] = {
        {"U", {{'U', 0}}, 1},
        {"L", {{'L', 0}}, 2},
        {"Enter on U", {{Vk::Return, 0}}, 1},
        {"Down, Enter", {{Vk::Down, 0}, {Vk::Return, 0}}, 2},
        {"Up switches too", {{Vk::Up, 0}, {Vk::Return, 0}}, 2},
        {"Down twice comes back", {{Vk::Down, 0}, {Vk::Down, 0}, {Vk::Return, 0}}, 1},
        {"Esc", {{Vk::Escape, 0}}, 0},
        {"Shift+L is ignored", {{'L', 1}, {Vk::Return, 0}}, 1},
        {"Ctrl+X is Down", {{'X', 2}, {'M', 2}}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer([&](FakeBoxHost& d) {
                      for (auto [vk, shift] : c.keys) d.Vk(vk, shift);
                  }),
                  c.answer)
            << c.name;
    }
}

TEST(cNameConvBox, DrawsBothChoicesAndTakesNoClicks) {
    EXPECT_EQ(Answer([](FakeBoxHost& d) {
                  d.Then([&d] {
                      EXPECT_EQ(d.Main().CurrentInputMode(), 21);
                      Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
                      EXPECT_EQ(area.Left(), 16);
                      EXPECT_EQ(area.Top(), 8);
                      EXPECT_TRUE(area.RowText(0).startsWith(
                          QStringLiteral("╭── 大文字／小文字変換  [ﾀｸﾞﾌｧｲﾙ] ─")))
                          << area.RowText(0).toStdString();
                      EXPECT_TRUE(area.RowText(2).startsWith(
                          QStringLiteral("│       U:ファイル名を大文字に変更 ")));
                      EXPECT_TRUE(area.RowText(4).startsWith(
                          QStringLiteral("│       L:ファイル名を小文字に変更 ")));
                      EXPECT_EQ(area.RowText(6).indexOf(QStringLiteral("Esc:中断")), 20);
                      // Both choices start in column 8, after the frame and seven blanks, so this
                      // one cell tells which is selected.
                      EXPECT_TRUE(Highlighted(area, 8, 2));
                      EXPECT_FALSE(Highlighted(area, 8, 4));
                  });
                  // Clicks do nothing, not even on the Esc hint; the wheel switches.
                  d.Click(16 + 21, 8 + 6).Click(16 + 10, 8 + 4).Click(30, 12, MouseEvent::Right);
                  // Had the left click on the L line selected it, this wheel notch would lead back
                  // to U and the two checks below would fail.
                  d.Wheel(30, 12, -120).Then([&d] {
                      Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
                      EXPECT_FALSE(Highlighted(area, 8, 2));
                      EXPECT_TRUE(Highlighted(area, 8, 4));
                  });
                  d.Vk(Vk::Return);
              }),
              2);
}

}  // namespace
