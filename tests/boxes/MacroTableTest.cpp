#include "boxes/MacroTable.h"

#include <gtest/gtest.h>

#include <QSet>

#include "support/QtPrinters.h"

namespace {

TEST(MacroTableTest, LinesAreOneBasedAndBounded) {
    MacroTable t;
    t.SetLine(1, "A");
    t.SetLine(108, "last");
    t.SetLine(109, "ignored");
    t.SetLine(0, "ignored");
    EXPECT_EQ(t.Line(1), QString("A"));
    EXPECT_EQ(t.Line(108), QString("last"));
    EXPECT_EQ(t.Line(109), QString());
    EXPECT_EQ(t.ToLines().size(), 108);
}

TEST(MacroTableTest, ReadsAtMost108LinesAndMissingStayEmpty) {
    QStringList lines;
    for (int i = 1; i <= 120; ++i) lines << QString::number(i);
    const auto full = MacroTable::FromLines(lines);
    EXPECT_EQ(full.Line(108), QString("108"));
    const auto partial = MacroTable::FromLines({"a", "", "c"});
    EXPECT_EQ(partial.Line(3), QString("c"));
    EXPECT_EQ(partial.Line(4), QString());
}

TEST(MacroTableTest, DefaultsUseTheProgramsThisDesktopHas) {
    const QSet<QString> have = {"xdg-open", "Rubbex", "systemsettings", "gnome-session-quit"};
    const auto t = MacroTable::Defaults([&](const QString& p) { return have.contains(p); });
    EXPECT_EQ(t.Line(25), QString("Open This Folder        , xdg-open $P"));
    EXPECT_EQ(t.Line(33), QString("Empty RecycleBin        , Rubbex /W=$W /S=1"));
    EXPECT_EQ(t.Line(22), QString("Control Panel           , systemsettings"));
    EXPECT_EQ(t.Line(27), QString("Set Date & Time Dialog  , systemsettings kcm_clock"));
    EXPECT_EQ(t.Line(34), QString("Exit Windows            , gnome-session-quit --power-off"));
    // No equivalent on this desktop, or none at all: empty.
    EXPECT_EQ(t.Line(19), QString());
    EXPECT_EQ(t.Line(20), QString());
    EXPECT_EQ(t.Line(28), QString());
    EXPECT_EQ(t.Line(30), QString());
    EXPECT_EQ(t.Line(1), QString());
    const auto bare = MacroTable::Defaults([](const QString&) { return false; });
    for (int i = 1; i <= MacroTable::kLines; ++i) EXPECT_EQ(bare.Line(i), QString()) << i;
}

}  // namespace
