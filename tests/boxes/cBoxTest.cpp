/*
 * Checks what the boxes have in common: how a key is translated before a box acts on it, how
 * titles are put together, and how open boxes end when the program closes. The first two are
 * tested by direct calls. The last needs boxes nested inside one another, so it queues steps on a
 * headless driver, each run while the box from the step before is still waiting.
 */
#include <gtest/gtest.h>

#include "boxes/cBox.h"
#include "boxes/cInputBox.h"
#include "boxes/cMsgBox.h"
#include "grid/Vk.h"
#include "startup/frmMain.h"
#include "support/FakeBoxHost.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

// Plain keys pass, Shift passes only if the box accepts it, and Alt or a combination of modifiers
// is refused. Ctrl with certain letters becomes a movement key, and Ctrl+V and Ctrl+G count only
// with insertDelete set.
TEST(cBox, KeyConventions) {
    struct Case {
        int vk, shift;
        bool acceptShift, insertDelete;
        int result;  // 0: ignored
    } cases[] = {
        {'Y', 0, false, false, 'Y'},
        {'Y', Shift::ShiftKey, false, false, 0},
        {'Y', Shift::ShiftKey, true, false, 'Y'},
        {'Y', Shift::Alt, true, true, 0},
        {'Y', Shift::ShiftKey | Shift::Ctrl, true, true, 0},
        {'Y', Shift::Ctrl | Shift::Alt, true, true, 0},
        {'Y', Shift::ShiftKey | Shift::Alt, true, true, 0},
        {'C', Shift::Ctrl, false, false, Vk::Next},
        {'D', Shift::Ctrl, false, false, Vk::Right},
        {'E', Shift::Ctrl, false, false, Vk::Up},
        {'M', Shift::Ctrl, false, false, Vk::Return},
        {'R', Shift::Ctrl, false, false, Vk::Prior},
        {'S', Shift::Ctrl, false, false, Vk::Left},
        {'X', Shift::Ctrl, false, false, Vk::Down},
        {'V', Shift::Ctrl, false, false, 0},
        {'G', Shift::Ctrl, false, false, 0},
        {'V', Shift::Ctrl, false, true, Vk::Insert},
        {'G', Shift::Ctrl, false, true, Vk::Delete},
        {'A', Shift::Ctrl, true, true, 0},
        {Vk::Left, Shift::Ctrl, true, true, 0},
        {Vk::Separator, 0, false, false, Vk::Return},
    };
    for (const auto& c : cases) {
        KeyEvent key;
        key.keyCode = c.vk;
        key.shift = c.shift;
        const auto out = cBox::ApplyKeyConventions(key, c.acceptShift, c.insertDelete);
        EXPECT_EQ(out ? out->keyCode : 0, c.result) << c.vk << " shift " << c.shift;
        if (out) {
            // A translated key loses its shift state, so Ctrl+C arrives as a plain Next. A key
            // that passes unchanged keeps it, as Shift+Y does.
            EXPECT_EQ(out->shift, c.result == c.vk ? c.shift : 0) << c.vk;
        }
    }
}

TEST(cBox, TitlesFollowTheConvention) {
    FakeBoxHost d;
    EXPECT_EQ(cBox::BoxTitle(d.Main(), 1018, QStringLiteral("a.txt")),
              QStringLiteral("ファイルの複写  [a.txt]"));
    EXPECT_EQ(cBox::BoxTitle(d.Main(), 1018, cBox::TaggedSubject(d.Main())),
              QStringLiteral("ファイルの複写  [ﾀｸﾞﾌｧｲﾙ]"));
    // Without a subject the title ends after its text, with no brackets.
    EXPECT_EQ(cBox::BoxTitle(d.Main(), 1148), QStringLiteral("カレント・ディレクトリの変更"));
}

TEST(cBox, ClosingTheProgramEndsTheWaitingBoxes) {
    HeadlessDriver d;
    // The starting values differ from the expected results, so a Show that never returned would be
    // noticed.
    int message = -1;
    QString line = QStringLiteral("unset");
    bool cancelled = false;
    d.Then([&] {
        cInputBox box(d.Main(), d.InputRoles());
        line = box.Show(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("text"), 2);
        cancelled = box.CancelButton;
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    // Runs while the input box waits, so the message box is nested in it. The inner Show has to
    // return first, and mode 12 shows that control is back with the input box.
    d.Then([&] {
        message = cMsgBox(d.Main()).Show(QStringLiteral("inner"), 4);
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);
    });
    d.Then([&] {
        // The answer is stored first because RequestClose asks its question during the call.
        d.Dialogs().Answer(MsgAnswer::Yes);  // the forced-close question
        d.Main().RequestClose();
    });
    d.Start();
    EXPECT_EQ(message, 7);
    EXPECT_EQ(line, QString());
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(d.Main().Closed());
}
