/*
 * Checks the box that switches the display of system and hidden files. Play starts a driver with
 * known settings, opens the box, runs the caller's steps and returns whether the box was accepted,
 * together with both settings read after it closed. The key, mouse and drawing tests use the box
 * fake; one test runs the whole program, because there the key passes through the window's own
 * mapping first.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "boxes/BoxChecks.h"
#include "boxes/cViewAttrBox.h"
#include "grid/Vk.h"
#include "startup/frmMain.h"
#include "support/FakeBoxHost.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

// What Show returned and the two settings afterwards. A cancelled box must give {false, false,
// true}, the values Play starts from.
struct Outcome {
    bool accepted = false;
    bool system = false;
    bool hidden = false;
};

// The box on the box fake, or in the whole program where the window's key mapping counts.
bool Started(FakeBoxHost& d) { return d.Run(); }
// Both drivers are run under one name, so Play need not know that one has Run and the other Start.
bool Started(HeadlessDriver& d) { return d.Start(); }

// type_identity_t keeps the compiler from deducing Driver from the steps. A lambda can then
// convert to std::function, and Driver is the default or the one named in the call.
template <typename Driver = FakeBoxHost>
Outcome Play(const std::type_identity_t<std::function<void(Driver&)>>& steps,
             bool english = false) {
    Driver d;
    // The two settings start out different, so mixing up the rows would show in the outcome.
    d.WriteSettings(SettingsWith(QStringLiteral("ViewSystem=False\r\nViewHidden=True\r\n") +
                                 (english ? QStringLiteral("Japanese=False\r\n") : QString())));
    Outcome out;
    d.Then([&] {
        out.accepted = cViewAttrBox(d.Main()).Show();
        // Read from the window's settings after Show, so the checks see what the box stored and
        // not what it had on screen.
        out.system = d.Main().settings().ViewSystem;
        out.hidden = d.Main().settings().ViewHidden;
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    steps(d);
    EXPECT_TRUE(Started(d));
    return out;
}

// Left and Right both flip the state of the selected row; Up and Down both go to the other row.
// Changes are kept back until Enter: after Right, Down, Right and Esc the settings are still false
// and true.
TEST(cViewAttrBox, KeysSwitchAndAccept) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        Outcome outcome;
    };
    const Case cases[] = {
        {"Enter keeps both", {Vk::Return}, {true, false, true}},
        {"Right switches system", {Vk::Right, Vk::Return}, {true, true, true}},
        {"Down, Left switches hidden", {Vk::Down, Vk::Left, Vk::Return}, {true, false, false}},
        {"Up switches rows too", {Vk::Up, Vk::Right, Vk::Return}, {true, false, false}},
        {"Esc changes nothing", {Vk::Right, Vk::Down, Vk::Right, Vk::Escape}, {false, false, true}},
        {"keypad Enter does not accept",
         {Vk::Right, Vk::Separator, Vk::Escape},
         {false, false, true}},
    };
    for (const Case& c : cases) {
        const Outcome out = Play([&](FakeBoxHost& d) {
            for (int vk : c.keys) d.Vk(vk);
        });
        EXPECT_EQ(out.accepted, c.outcome.accepted) << c.name;
        EXPECT_EQ(out.system, c.outcome.system) << c.name;
        EXPECT_EQ(out.hidden, c.outcome.hidden) << c.name;
    }
}

// Sends Qt keys to the window, where the keypad and main Enter are separate keys. Had the keypad
// one accepted, the Esc behind it would come too late and accepted would be true.
TEST(cViewAttrBox, KeypadEnterFromTheWindowDoesNotAcceptButTheMainEnterDoes) {
    Outcome out = Play<HeadlessDriver>([](HeadlessDriver& d) {
        d.Key(Qt::Key_Right).Key(Qt::Key_Enter, Qt::KeypadModifier).Key(Qt::Key_Escape);
    });
    EXPECT_FALSE(out.accepted);
    out = Play<HeadlessDriver>([](HeadlessDriver& d) { d.Key(Qt::Key_Right).Key(Qt::Key_Return); });
    EXPECT_TRUE(out.accepted);
    EXPECT_TRUE(out.system);
}

TEST(cViewAttrBox, DrawsTheStatesInBothLanguages) {
    Play([](FakeBoxHost& d) {
        d.Then([&d] {
            EXPECT_EQ(d.Main().CurrentInputMode(), 27);
            Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
            EXPECT_EQ(area.Columns(), 31);
            EXPECT_EQ(area.Rows(), 8);
            EXPECT_EQ(area.Left(), 24);
            EXPECT_EQ(area.Top(), 8);
            EXPECT_TRUE(area.RowText(0).startsWith(QStringLiteral("╭── ファイル表示属性の変更 ")));
            EXPECT_EQ(area.RowText(2), QStringLiteral("│  システムファイル : 非表示  │"));
            // 表示 is one character shorter than 非表示, so a full-width blank follows it and the right
            // frame stays in line.
            EXPECT_EQ(area.RowText(3), QStringLiteral("│  隠しファイル     : 表示　  │"));
            EXPECT_TRUE(Highlighted(area, 22, 2));
            EXPECT_FALSE(Highlighted(area, 22, 3));
            EXPECT_EQ(area.RowText(5).indexOf(QStringLiteral("ESC:中断")), 11);
        });
        // Ends the box so that Show returns and the run can finish; the outcome is not looked at.
        d.Vk(Vk::Escape);
    });
    Play(
        [](FakeBoxHost& d) {
            d.Then([&d] {
                Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
                EXPECT_EQ(area.Columns(), 35);
                EXPECT_TRUE(
                    area.RowText(0).startsWith(QStringLiteral("╭── Change show of attributes ")));
                EXPECT_EQ(area.RowText(2), QStringLiteral("│        System file  : OFF       │"));
                EXPECT_EQ(area.RowText(3), QStringLiteral("│        Hidden file  : ON        │"));
                EXPECT_EQ(area.RowText(5).indexOf(QStringLiteral("ESC:Cancel")), 12);
            });
            d.Vk(Vk::Escape);
        },
        true);
}

// A click on a row selects and flips it in one go. In Japanese a row reacts from column 3 to 27,
// in English from 9 to 26. A click outside the rows and the Esc hint accepts, even on the frame:
// column 28 on row 10 is just past the end and closes the box.
TEST(cViewAttrBox, MouseSwitchesRowsCancelsAndAccepts) {
    struct Case {
        const char* name;
        std::function<void(FakeBoxHost&)> play;
        Outcome outcome;
        // Left out in the Japanese cases; the last case sets it, because its columns fit the wider
        // English box.
        bool english = false;
    };
    // The Japanese box stands at column 24, row 8; the English one at column 22.
    const Case cases[] = {
        {"a click on the hidden row, then Enter",
         [](FakeBoxHost& d) { d.Click(24 + 3, 11).Vk(Vk::Return); },
         {true, false, false}},
        {"a click at the row's end",
         [](FakeBoxHost& d) { d.Click(24 + 27, 10).Vk(Vk::Return); },
         {true, true, true}},
        {"a click on the Esc hint",
         [](FakeBoxHost& d) { d.Click(24 + 12, 13); },
         {false, false, true}},
        {"a click anywhere else accepts",
         [](FakeBoxHost& d) { d.Click(24 + 3, 10).Click(24 + 28, 10); },
         {true, true, true}},
        {"a click on the frame accepts",
         [](FakeBoxHost& d) { d.Click(24, 12); },
         {true, false, true}},
        {"English row columns 9 to 26",
         [](FakeBoxHost& d) { d.Click(22 + 26, 11).Click(22 + 8, 10); },
         {true, false, false},
         true},
    };
    for (const Case& c : cases) {
        const Outcome out = Play(c.play, c.english);
        EXPECT_EQ(out.accepted, c.outcome.accepted) << c.name;
        EXPECT_EQ(out.system, c.outcome.system) << c.name;
        EXPECT_EQ(out.hidden, c.outcome.hidden) << c.name;
    }
}

}  // namespace
