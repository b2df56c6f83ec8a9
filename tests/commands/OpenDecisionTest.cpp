/*
 * Runs a table of directory entries through the three ways of opening one and compares the chosen
 * action with the row's expected value, so which condition wins is pinned down without a running
 * program.
 */
#include <gtest/gtest.h>

#include "commands/OpenDecision.h"

namespace {

// Rows are filled by position. The three actions share one type, so swapping their order here
// would still compile and check the wrong function.
struct DecisionCase {
    const char* what;
    OpenSubject subject;
    OpenAction open, edit, shell;
};

TEST(OpenDecisionTest, EachKindOfEntry) {
    using A = OpenAction;
    const ProgramKind none = ProgramKind::NotProgram;
    // The row with both the link and the archive flag fixes the precedence: Open takes the link,
    // EditVariant passes over it and opens the archive, and ShellOpen heeds neither and gives
    // RunOrView.
    const DecisionCase cases[] = {
        {"empty list",
         {true, false, false, false, false, none},
         A::Nothing,
         A::Nothing,
         A::Nothing},
        {"parent",
         {false, true, true, false, false, none},
         A::GoParent,
         A::GoParent,
         A::OpenFolder},
        {"directory",
         {false, true, false, false, false, none},
         A::EnterDirectory,
         A::EnterDirectory,
         A::OpenFolder},
        {"linked extension",
         {false, false, false, true, false, none},
         A::RunExtLink,
         A::Edit,
         A::RunOrView},
        {"archive in nubar",
         {false, false, false, false, true, none},
         A::OpenArchive,
         A::OpenArchive,
         A::RunOrView},
        {"link beats archive",
         {false, false, false, true, true, none},
         A::RunExtLink,
         A::OpenArchive,
         A::RunOrView},
        {"console program",
         {false, false, false, false, false, ProgramKind::Console},
         A::AskConsole,
         A::AskConsole,
         A::AskConsole},
        {"windowed program",
         {false, false, false, false, false, ProgramKind::Windowed},
         A::RunOrView,
         A::Edit,
         A::RunOrView},
        {"document",
         {false, false, false, false, false, none},
         A::RunOrView,
         A::Edit,
         A::RunOrView},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenDecision::Open(c.subject), c.open) << c.what;
        EXPECT_EQ(OpenDecision::EditVariant(c.subject), c.edit) << c.what;
        EXPECT_EQ(OpenDecision::ShellOpen(c.subject), c.shell) << c.what;
    }
}

}  // namespace
