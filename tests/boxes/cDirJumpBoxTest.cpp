/*
 * Checks the directory jump box, which shows ten slots from a list file, answers the path of the
 * chosen one and lets slots be edited or emptied. The common helper writes the file, opens the
 * box, plays queued steps against it and reads the file back once the run is over. A test can so
 * compare the answer and the stored slots separately. Editing nests an input box inside the jump
 * box, and the input mode tells which of the two has the keys.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "boxes/BoxChecks.h"
#include "boxes/ListFiles.h"
#include "boxes/cDirJumpBox.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"
#include "platform/ListFile.h"
#include "support/FakeBoxHost.h"
#include "support/QtPrinters.h"

namespace {

// Ten lines, the last two empty, so that tests can reach both filled and empty slots.
QStringList Slots() {
    QStringList lines;
    for (int i = 1; i <= 8; ++i) lines << QStringLiteral("/jump/%1").arg(i);
    return lines << QString() << QString();
}

// The initial answer differs from the empty string of a cancel or an empty slot, so it shows when
// the box never returned.
struct Outcome {
    QString answer = QStringLiteral("<not shown>");
    QStringList written;
};

// Shows the jump box over the slots and plays the queued steps; returns the answer and the
// file as written when the box went.
Outcome Play(const QStringList& slotLines, const std::function<void(FakeBoxHost&)>& steps) {
    FakeBoxHost d;
    Outcome run;
    // Declared outside the step because the path is needed again after the run, when the file is
    // read back.
    QString file;
    d.Then([&] {
        file = ListFilePath(d.Places(), QStringLiteral(".JMP"));
        // Has to come before the box is constructed, since the box already holds its slots at that
        // point.
        EXPECT_TRUE((WriteListFile(file, slotLines)).ok());
        cDirJumpBox box(d.Main(), d.Places(), d.InputRoles());
        run.answer = box.Show();
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    steps(d);
    EXPECT_TRUE(d.Run());
    // If the file can't be read, the list stays empty and fails the comparison with the ten
    // expected slots.
    if (auto lines = ReadListFile(file)) run.written = *lines;
    return run;
}

TEST(cDirJumpBox, DrawsTheTenSlotsWithTheFirstSelected) {
    QStringList lines = Slots();
    // 87 characters, more than the 66 cells a slot has for its path, so this row has to be
    // shortened.
    lines[1] = QStringLiteral("/a/") + QString(80, u'b') + QStringLiteral("/end");
    const QString longPath = lines[1];
    Play(lines, [&](FakeBoxHost& d) {
        d.Then([&d, longPath] {
            EXPECT_EQ(d.Main().CurrentInputMode(), 14);
            Surface& area = BoxArea(d, QStringLiteral("picWindow"));
            EXPECT_EQ(area.Left(), 2);
            EXPECT_EQ(area.Top(), 5);
            EXPECT_EQ(area.Columns(), 76);
            EXPECT_EQ(area.Rows(), 14);
            EXPECT_TRUE(area.RowText(0).startsWith(QStringLiteral("╭── ディレクトリ・ジャンプ ─")));
            // Border, key name and colon take 8 columns, the path 66 and the right edge 2, which
            // makes 76. "/jump/1" fills 7 of the 66 and leaves 59 blanks.
            EXPECT_EQ(area.RowText(2),
                      QStringLiteral("│ F1  : /jump/1") + QString(59, u' ') + QStringLiteral(" │"));
            EXPECT_EQ(area.RowText(11),
                      QStringLiteral("│ F10 : ") + QString(66, u' ') + QStringLiteral(" │"));
            EXPECT_EQ(area.RowText(3).mid(8, 66), PadCells(ShortenPath(longPath, 66), 66));
            // The highlight covers the whole path field, columns 8 to 73, blanks included, but
            // neither the key name before it nor the next slot.
            for (int c = 8; c < 74; ++c) EXPECT_TRUE(Highlighted(area, c, 2)) << c;
            EXPECT_FALSE(Highlighted(area, 7, 2));
            EXPECT_FALSE(Highlighted(area, 8, 3));
            EXPECT_TRUE(
                area.RowText(13).endsWith(QStringLiteral("Esc:中断   Ins:登録   Del:削除──╯")));
            // The three hints take 8 cells each with gaps of 3, together 30, and end before column
            // 73. Esc therefore starts at 43. The key name is highlighted, the colon three cells
            // on is not.
            const int esc = 73 - 30;
            EXPECT_TRUE(Highlighted(area, esc, 13));
            EXPECT_FALSE(Highlighted(area, esc + 3, 13));
        });
        d.Vk(Vk::Escape);
    });
}

// The selection wraps at both ends: two Ups from slot 1 give 10 and 9, two Downs then 10 and 1. A
// function key answers its slot at once, without Enter, and an empty slot gives an empty answer.
TEST(cDirJumpBox, KeysChooseSlots) {
    const QStringList lines = Slots();
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> keys;
        QString answer;
    };
    const Case cases[] = {
        {"Enter on slot 1", {{Vk::Return, 0}}, lines[0]},
        {"F3", {{Vk::F1 + 2, 0}}, lines[2]},
        {"F10 on an empty slot", {{Vk::F1 + 9, 0}}, QString()},
        {"Up wraps to slot 10 and back",
         {{Vk::Up, 0}, {Vk::Up, 0}, {Vk::Down, 0}, {Vk::Down, 0}, {Vk::Return, 0}},
         lines[0]},
        {"Up three times is slot 8",
         {{Vk::Up, 0}, {Vk::Up, 0}, {Vk::Up, 0}, {Vk::Return, 0}},
         lines[7]},
        {"Ctrl+X is Down", {{'X', 2}, {Vk::Return, 0}}, lines[1]},
        {"Esc", {{Vk::Down, 0}, {Vk::Escape, 0}}, QString()},
        {"Shift+F3 does nothing", {{Vk::F1 + 2, 1}, {Vk::Return, 0}}, lines[0]},
    };
    for (const Case& c : cases) {
        const Outcome run = Play(lines, [&](FakeBoxHost& d) {
            for (auto [vk, shift] : c.keys) d.Vk(vk, shift);
        });
        EXPECT_EQ(run.answer, c.answer) << c.name;
        // Neither choosing a slot nor cancelling may change the stored list.
        EXPECT_EQ(run.written, lines) << c.name;
    }
}

TEST(cDirJumpBox, DelEmptiesTheSelectedSlotWithoutAQuestion) {
    // Ctrl+G has to act like Del. The casts give both list elements the type int, which the loop
    // needs to deduce one list type.
    for (int del : {static_cast<int>(Vk::Delete), static_cast<int>('G')}) {
        const Outcome run = Play(Slots(), [&](FakeBoxHost& d) {
            d.Vk(Vk::Down).Vk(del, del == 'G' ? 2 : 0).Then([&d] {
                EXPECT_EQ(BoxArea(d, QStringLiteral("picWindow")).RowText(3).mid(8, 66),
                          QString(66, u' '));
            });
            // Enter on the emptied slot closes the box with an empty answer, just as Esc does, and
            // yet the deletion is stored.
            d.Vk(Vk::Return);
        });
        EXPECT_EQ(run.answer, QString());
        QStringList expected = Slots();
        // The slot is emptied in place. The ones after it don't move up, so each path keeps its
        // function key.
        expected[1].clear();
        EXPECT_EQ(run.written, expected);
    }
}

TEST(cDirJumpBox, InsEditsTheSlotInAnInputBox) {
    // An empty slot offers the current directory; an answer replaces the slot.
    const Outcome run = Play(Slots(), [](FakeBoxHost& d) {
        // Up from slot 1 wraps to slot 10, which is empty, so the input box has to offer the
        // current directory.
        d.Vk(Vk::Up).Vk(Vk::Insert).Then([&d] {
            EXPECT_EQ(d.Main().CurrentInputMode(), 12);
            Surface& input = BoxArea(d, QStringLiteral("picInputWindow"));
            EXPECT_TRUE(input.RowText(0).contains(QStringLiteral("ジャンプ・ディレクトリの登録")));
            EXPECT_TRUE(
                input.RowText(2).contains(QStringLiteral("ディレクトリ名を指定してください.")));
            EXPECT_TRUE(input.RowText(4).contains(d.Context().env.currentDir));
            // The jump box stays drawn beneath.
            EXPECT_TRUE(BoxArea(d, QStringLiteral("picWindow")).Visible());
        });
        // End puts the caret behind the offered text, so that the typing extends the path. Enter
        // closes the input box alone, and mode 14 shows the jump box back in charge.
        d.Vk(Vk::End).Type(QStringLiteral("/sub")).Vk(Vk::Return).Then([&d] {
            EXPECT_EQ(d.Main().CurrentInputMode(), 14);
        });
        d.Vk(Vk::Return);
    });
    QStringList expected = Slots();
    // The path starts with the current directory of the run, so it is taken from the result and
    // its ending checked separately. value() gives an empty string if the list is too short, where
    // an index would be out of range.
    expected[9] = run.written.value(9);
    EXPECT_TRUE(expected[9].endsWith(QStringLiteral("/sub")));
    EXPECT_EQ(run.written, expected);
    EXPECT_EQ(run.answer, expected[9]);
}

TEST(cDirJumpBox, EscInTheInputBoxKeepsTheSlot) {
    const Outcome run = Play(Slots(), [](FakeBoxHost& d) {
        // Ctrl+V acts as Ins. The Esc that follows ends only the input box; the Enter after it
        // reaches the jump box, which answers slot 1.
        d.Vk('V', 2).Then([&d] { EXPECT_EQ(d.Main().CurrentInputMode(), 12); });
        d.Vk(Vk::Escape).Vk(Vk::Return);
    });
    EXPECT_EQ(run.answer, Slots()[0]);
    EXPECT_EQ(run.written, Slots());
}

TEST(cDirJumpBox, MouseActsAsFunctionKeysAndHints) {
    const QStringList lines = Slots();
    struct Case {
        const char* name;
        std::function<void(FakeBoxHost&)> play;
        QString answer;
    };
    // The box stands at column 2, row 5; slot n is on screen row 6 + n.
    const int hintRow = 5 + 13, esc = 2 + 73 - 30;
    const Case cases[] = {
        {"a click on slot 4", [](FakeBoxHost& d) { d.Click(30, 10); }, lines[3]},
        {"a click on the Esc hint", [&](FakeBoxHost& d) { d.Click(esc + 1, hintRow); }, QString()},
        {"a click on the Del hint",
         [&](FakeBoxHost& d) { d.Click(esc + 22, hintRow).Vk(Vk::Return); }, QString()},
        {"the wheel moves the selection",
         [](FakeBoxHost& d) {
             // Two notches down and one up leave slot 2 selected.
             d.Wheel(30, 10, -120).Wheel(30, 10, -120).Wheel(30, 10, 120).Vk(Vk::Return);
         },
         lines[1]},
    };
    for (const Case& c : cases) EXPECT_EQ(Play(lines, c.play).answer, c.answer) << c.name;
}

TEST(cDirJumpBox, WithoutAFileTheDefaultsAreWritten) {
    FakeBoxHost d;
    QString file;
    d.Then([&] {
        file = ListFilePath(d.Places(), QStringLiteral(".JMP"));
        // Removed before the box is constructed, so that the box has to fall back on the default
        // slots.
        QFile::remove(file);
        cDirJumpBox box(d.Main(), d.Places(), d.InputRoles());
        EXPECT_EQ(box.List().Slots(), JumpList::DefaultSlots(d.Context().env, *d.Context().files));
        // The box is left with Esc, and still the ten default slots are written.
        box.Show();
    });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Run());
    auto lines = ReadListFile(file);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), 10);
}

}  // namespace
