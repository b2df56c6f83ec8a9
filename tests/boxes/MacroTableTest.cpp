/*
 * Exercises the table of 108 macro lines, first in memory and then through its file. Defaults
 * takes a lookup function that says whether a program is present, and the tests pass their own so
 * that results do not depend on the machine. Load falls back to those defaults only when the file
 * is missing; an existing file, readable or not, leaves unfilled lines empty.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include "boxes/MacroTable.h"
#include "platform/TextCodec.h"
#include "support/QtPrinters.h"
#include "support/TestScripts.h"

namespace {

TEST(MacroTableTest, LinesAreOneBasedAndBounded) {
    MacroTable t;
    t.SetLine(1, "A");
    t.SetLine(108, "last");
    // Lines run from 1 to 108. Writes to 109 and 0 are dropped without disturbing their
    // neighbours.
    t.SetLine(109, "ignored");
    t.SetLine(0, "ignored");
    EXPECT_EQ(t.Line(1), QString("A"));
    EXPECT_EQ(t.Line(108), QString("last"));
    EXPECT_EQ(t.Line(109), QString());
    // The full length is returned even though just two lines were set.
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
    // Labels are padded to 24 characters before the comma, so the blanks are part of the expected
    // text.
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
    // With no program found, even the labels disappear: a line is filled whole or left empty.
    const auto bare = MacroTable::Defaults([](const QString&) { return false; });
    for (int i = 1; i <= MacroTable::kLines; ++i) EXPECT_EQ(bare.Line(i), QString()) << i;
}

}  // namespace

namespace {

TEST(MacroTableFileTest, MissingFileGivesDefaultsAndSaveRoundTrips) {
    QTemporaryDir dir;
    const QString path = MacroTable::FilePath(dir.path(), "Tarvik");
    EXPECT_TRUE(path.endsWith("/Tarvik.MCR"));
    auto t = MacroTable::Load(path, [](const QString& p) { return p == "xdg-open"; });
    EXPECT_EQ(t.Line(25), QString("Open This Folder        , xdg-open $P"));
    t.SetLine(38, "page two B, tool $C");
    ASSERT_TRUE(t.Save(path).ok());
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.startsWith("\xff\xfe")) << "UTF-16LE with byte-order mark";
    auto back = MacroTable::Load(path, [](const QString&) { return false; });
    EXPECT_EQ(back.ToLines(), t.ToLines());
}

TEST(MacroTableFileTest, UnreadableFileLeavesTheTableEmpty) {
    QTemporaryDir dir;
    const QString path = MacroTable::FilePath(dir.path(), "Tarvik");
    QDir().mkpath(path);  // a directory where the file should be
    // The lookup accepts every program, so any use of the defaults would fill some lines and fail
    // the loop below.
    auto t = MacroTable::Load(path, [](const QString&) { return true; });
    for (int i = 1; i <= MacroTable::kLines; ++i) EXPECT_EQ(t.Line(i), QString()) << i;
    EXPECT_FALSE(t.Save(path).ok());
}

TEST(MacroTableFileTest, ReadsAnsiFilesFromWindows) {
    QTemporaryDir dir;
    const QString path = MacroTable::FilePath(dir.path(), "Tarvik");
    // Only the second line holds CP932 text. CRLF must not remain in the line, and the comma
    // inside it must not split it.
    WriteFile(dir.path(), "Tarvik.MCR", "a\r\n" + TextCodec::ToCp932("日本語, x $C") + "\r\n");
    auto t = MacroTable::Load(path, [](const QString&) { return true; });
    EXPECT_EQ(t.Line(2), QString("日本語, x $C"));
    // The file is shorter than the table, and the rest stays empty although the lookup would allow
    // every default.
    EXPECT_EQ(t.Line(3), QString());
}

}  // namespace
