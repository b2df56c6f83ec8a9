/*
 * Drives the help box with queued keys and clicks and reads the painted cells back as text,
 * colours and highlights. Play queues the blocking Show as the first step and the steps of a test
 * after it, so these run while the box is open; the queue is worked through when Run is called.
 * Positions given to Click count from the screen's corner, those given to At and RowText from the
 * box's own corner, which lies at column 2, row 4.
 */
#include <gtest/gtest.h>

#include "boxes/BoxChecks.h"
#include "boxes/cHelpBox.h"
#include "grid/Vk.h"
#include "support/FakeBoxHost.h"
#include "support/QtPrinters.h"

namespace {

// All three colour bytes are equal, so the value reads the same in either byte order.
constexpr Color kGrey = 0x808080;

// Settings are handed over as text and written before Show is queued; an empty string writes none,
// and the box then comes up in Japanese. closed turns true only once Show has returned, so the
// steps must end with something that closes the box.
void Play(const std::function<void(FakeBoxHost&)>& steps, const QString& settings = {}) {
    FakeBoxHost d;
    if (!settings.isEmpty()) d.WriteSettings(SettingsWith(settings));
    bool closed = false;
    d.Then([&] {
        cHelpBox(d.Main()).Show();
        closed = true;
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
        EXPECT_FALSE(BoxArea(d, QStringLiteral("picWindow")).Visible());
    });
    steps(d);
    EXPECT_TRUE(d.Run());
    EXPECT_TRUE(closed);
}

TEST(cHelpBox, SpaceTurnsThePagesAndEscCloses) {
    Play([](FakeBoxHost& d) {
        d.Then([&d] {
            EXPECT_EQ(d.Main().CurrentInputMode(), 4);
            Surface& area = BoxArea(d, QStringLiteral("picWindow"));
            EXPECT_EQ(area.Left(), 2);
            EXPECT_EQ(area.Top(), 4);
            EXPECT_EQ(area.Columns(), 76);
            EXPECT_EQ(area.Rows(), 20);
            EXPECT_TRUE(area.RowText(0).startsWith(QStringLiteral("╭── コマンドの説明 ─")));
            EXPECT_TRUE(area.RowText(0).endsWith(QStringLiteral("─ 1/2頁 ─╮")));
            EXPECT_TRUE(
                area.RowText(2).startsWith(QStringLiteral("│ [A]ttr      : ﾌｧｲﾙの属性変更 ")));
            EXPECT_TRUE(
                area.RowText(2).contains(QStringLiteral(" [T]ree      : ﾃﾞｨﾚｸﾄﾘ・ﾂﾘｰの表示 ")));
            // The second column of commands begins at cell 38, which the colour checks below use
            // as their base.
            EXPECT_EQ(area.At(38, 2).ch, U'[');
            EXPECT_TRUE(
                area.RowText(8).startsWith(QStringLiteral("│ [I]sh       : ish/majﾌｧｲﾙの作成")));
            EXPECT_TRUE(
                area.RowText(10).contains(QStringLiteral("/, \\        : ﾎｰﾑ/ﾙｰﾄ･ﾃﾞｨﾚｸﾄﾘに移動")));
            EXPECT_TRUE(
                area.RowText(15).contains(QStringLiteral("[Q]uit      : Tarvikの強制終了")));
            EXPECT_TRUE(area.RowText(19).endsWith(QStringLiteral("Esc:戻り   Space:次頁──╯")));
            // "/maj" and the Del/Ins line are grey.
            EXPECT_EQ(area.At(2 + 14, 8).fore, Colors::White);
            // Text starts at cell 2 and the label with its colon takes 14 cells, so the
            // description starts at 16. In "ish/maj" the slash has offset 3, cell 19; the grey
            // part covers four cells, and offset 7 is white again.
            EXPECT_EQ(area.At(2 + 14 + 3, 8).fore, kGrey);
            EXPECT_EQ(area.At(2 + 14 + 7, 8).fore, Colors::White);
            EXPECT_EQ(area.At(38, 17).fore, kGrey);
            EXPECT_EQ(area.At(38 + 14, 17).fore, kGrey);
            EXPECT_EQ(area.At(38, 16).fore, Colors::White);
            EXPECT_TRUE(Highlighted(area, 52, 19));
            // The Esc hint fills cells 52 to 59 and the Space hint 63 to 72. Only the key name is
            // highlighted: cell 55 is the colon after "Esc".
            EXPECT_FALSE(Highlighted(area, 55, 19));
            EXPECT_TRUE(Highlighted(area, 63, 19));
        });
        d.Vk(Vk::Space).Then([&d] {
            Surface& area = BoxArea(d, QStringLiteral("picWindow"));
            EXPECT_TRUE(area.RowText(0).endsWith(QStringLiteral("─ 2/2頁 ─╮")));
            EXPECT_TRUE(area.RowText(2).startsWith(QStringLiteral("│ Ctrl+C : 次頁")));
            EXPECT_TRUE(area.RowText(2).contains(QStringLiteral("Shift+Home : 反転選択")));
            EXPECT_EQ(area.RowText(13).left(30).trimmed(), QStringLiteral("│"));
            EXPECT_EQ(area.At(34, 12).fore, kGrey);
            EXPECT_TRUE(area.RowText(15).contains(QStringLiteral("Shift+V    : ﾃﾞｨｽｸ情報の表示")));
            EXPECT_TRUE(area.RowText(17).contains(QStringLiteral("F10    : Tarvikの環境設定")));
            EXPECT_TRUE(area.RowText(19).endsWith(QStringLiteral("Esc:戻り   Space:前頁──╯")));
        });
        // With two pages, a second Space leads back to the first, which is why the hint on page
        // two names the previous page.
        d.Vk(Vk::Space).Then([&d] {
            EXPECT_TRUE(BoxArea(d, QStringLiteral("picWindow"))
                            .RowText(0)
                            .endsWith(QStringLiteral("─ 1/2頁 ─╮")));
        });
        d.Vk(Vk::Escape);
    });
}

TEST(cHelpBox, ModifiedKeysDoNothing) {
    Play([](FakeBoxHost& d) {
        // Ctrl+C is no PgDn here, Shift+Space no Space, Ctrl+M no Enter.
        d.Vk('C', 2).Vk(Vk::Space, 1).Vk(Vk::Escape, 1).Vk(Vk::Escape, 2).Vk(Vk::Return).Vk('Q');
        // Mode 4 shows that the box is still open after the two modified Escapes, and the page
        // number that none of the keys turned the page.
        d.Then([&d] {
            EXPECT_EQ(d.Main().CurrentInputMode(), 4);
            EXPECT_TRUE(BoxArea(d, QStringLiteral("picWindow"))
                            .RowText(0)
                            .endsWith(QStringLiteral("─ 1/2頁 ─╮")));
        });
        d.Vk(Vk::Escape);
    });
}

TEST(cHelpBox, HintsAreClickable) {
    // The box stands at column 2, row 4; its hints on screen row 23.
    Play([](FakeBoxHost& d) {
        d.Click(2 + 63, 23).Then([&d] {
            EXPECT_TRUE(BoxArea(d, QStringLiteral("picWindow"))
                            .RowText(0)
                            .endsWith(QStringLiteral("─ 2/2頁 ─╮")));
        });
        // Cell 72 is the last one of the Space hint and turns back to page one. The second click
        // hits row 6 of the box, away from the hints, and must leave that page standing.
        d.Click(2 + 72, 23).Click(2 + 30, 10).Then([&d] {
            EXPECT_TRUE(BoxArea(d, QStringLiteral("picWindow"))
                            .RowText(0)
                            .endsWith(QStringLiteral("─ 1/2頁 ─╮")));
        });
        // Cell 59 is the last one of the Esc hint, so this click closes the box.
        d.Click(2 + 59, 23);
    });
}

// The bracketed labels and their rows stay as in Japanese; title, page word, descriptions and
// hints change.
TEST(cHelpBox, EnglishDescriptionsKeepTheLabels) {
    Play(
        [](FakeBoxHost& d) {
            d.Then([&d] {
                Surface& area = BoxArea(d, QStringLiteral("picWindow"));
                EXPECT_TRUE(
                    area.RowText(0).startsWith(QStringLiteral("╭── Command description ─")));
                EXPECT_TRUE(area.RowText(0).endsWith(QStringLiteral("─ 1/2Page ─╮")));
                EXPECT_TRUE(area.RowText(2).startsWith(
                    QStringLiteral("│ [A]ttr      : Change attributes")));
                EXPECT_TRUE(area.RowText(8).startsWith(
                    QStringLiteral("│ [I]sh       : Create ish/maj files")));
                EXPECT_TRUE(
                    area.RowText(19).endsWith(QStringLiteral("Esc:Return   Space:Next──╯")));
            });
            d.Vk(Vk::Escape);
        },
        QStringLiteral("Japanese=False\r\n"));
}

}  // namespace
