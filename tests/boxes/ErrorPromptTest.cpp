/*
 * Checks that each answer to the error box maps to the right choice, and that the box carries the
 * given text with a fixed caption, icon and set of buttons.
 */
#include <gtest/gtest.h>

#include "boxes/ErrorPrompt.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"

TEST(ErrorPrompt, AnswersAndTheSystemBoxItShows) {
    struct Case {
        MsgAnswer answer;
        // Cancel is not one of the three buttons, and it maps to Abort so that closing the box
        // never counts as Ignore or Retry.
        ErrorChoice choice;
    } cases[] = {{MsgAnswer::Abort, ErrorChoice::Abort},
                 {MsgAnswer::Retry, ErrorChoice::Retry},
                 {MsgAnswer::Ignore, ErrorChoice::Ignore},
                 {MsgAnswer::Cancel, ErrorChoice::Abort}};  // closed some other way
    for (const Case& c : cases) {
        // Fresh dialogs for each case keep the count of shown boxes at one.
        ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        EXPECT_EQ(ErrorPrompt(dialogs, QStringLiteral("Permission denied")), c.choice);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const MsgRequest& shown = dialogs.shown[0];
        EXPECT_EQ(shown.text, QStringLiteral("Permission denied"));
        EXPECT_EQ(shown.caption, QStringLiteral("Tarvik Filer"));
        EXPECT_EQ(shown.icon, MsgIcon::Warning);
        EXPECT_EQ(shown.buttons, MsgButtons::AbortRetryIgnore);
    }
}
