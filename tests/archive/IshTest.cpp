// Ish conversion without its libraries (none is shipped): the ish tool box that picks the set,
// and the messages of creating ish files and of extraction's ish fallback for each set.
#include <gtest/gtest.h>

#include "ArchiveFixtures.h"
#include "archive/ArchiveCommands.h"
#include "archive/NubarOperations.h"
#include "grid/Vk.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

using namespace ArchiveFixtures;

// Then, Vk and Click only queue steps, which Start runs in order, so the checks stand after Start.
// Each case sets IshMode, opens the tool box, sends its keys and records the resulting IshMode;
// modes therefore lines up with cases, with the click's result last.
TEST(IshToolBox, KeysAndClicksChooseTheLibrarySet) {
    struct Step {
        int key;
        // 1 is Shift and 2 is Ctrl, as the labels of the cases show.
        int shift;
    };
    struct Case {
        const char* label;
        int start;
        std::vector<Step> keys;
        int expected;
    };
    const Case cases[] = {
        {"2 picks Aish32", 0, {{'2', 0}}, 1},
        {"1 picks Ish32", 1, {{'1', 0}}, 0},
        {"keypad 2", 0, {{98, 0}}, 1},
        {"Right, Enter", 0, {{Vk::Right, 0}, {Vk::Return, 0}}, 1},
        {"Left, Enter", 1, {{Vk::Left, 0}, {Vk::Return, 0}}, 0},
        {"Enter keeps the current one", 1, {{Vk::Return, 0}}, 1},
        {"Esc changes nothing", 0, {{Vk::Right, 0}, {Vk::Escape, 0}}, 0},
        {"Ctrl+D is Right, Ctrl+M Enter", 0, {{'D', 2}, {'M', 2}}, 1},
        {"Shift+2 does nothing", 0, {{'2', 1}, {Vk::Escape, 0}}, 0},
    };
    HeadlessDriver d;
    FakeArchiveHost* host = nullptr;
    std::unique_ptr<FakeArchiveHost> owner;
    std::vector<int> modes;
    // Runs ahead of the steps that use host, which stays null until then.
    d.Then([&] {
        owner = std::make_unique<FakeArchiveHost>(d.Main(), d.Context(), d.ProgramDir());
        host = owner.get();
    });
    for (const Case& c : cases) {
        // c is copied because the step runs after the loop has ended.
        d.Then([&, c] {
            d.Main().settings().IshMode = c.start;
            ArchiveCommands(*host, host->Roles()).ChooseIshTool();
        });
        // Each case has to leave the box closed for the next one: a digit or Enter accepts, and
        // where Shift+2 is ignored a final Esc closes it.
        for (const Step& step : c.keys) d.Vk(step.key, step.shift);
        d.Then([&] { modes.push_back(d.Main().settings().IshMode); });
    }
    // A click on the second item; the box is centred (34 by 7 in 80 by 25).
    d.Then([&] {
        // Starting from 0 means that the 1 expected below can come only from the click.
        d.Main().settings().IshMode = 0;
        ArchiveCommands(*host, host->Roles()).ChooseIshTool();
    });
    // (80 - 34) / 2 = 23 and (25 - 7) / 2 = 9 give the box's top left cell; the click lands 20
    // columns and 2 rows from it.
    d.Click(23 + 20, 9 + 2);
    d.Then([&] { modes.push_back(d.Main().settings().IshMode); });
    ASSERT_TRUE(d.Start());
    // Nine cases and the click make ten; checked first because the loop below indexes modes by
    // case.
    ASSERT_EQ(modes.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(modes[i], cases[i].expected) << cases[i].label;
    EXPECT_EQ(modes.back(), 1) << "click";
    EXPECT_TRUE(host->warnings.isEmpty());
}

// ExtractFile hands its message back as its result, while MakeIsh leaves its own in the host's
// warnings, so the two are collected separately.
TEST(IshWithoutLibraries, CreatingAndExtractingNameTheMissingSet) {
    struct Case {
        int ishMode;
        const char* created;   // the warning of creating ish files
        const char* fallback;  // extraction's result for a file of no archive type
    };
    const Case cases[] = {
        {0, "Ish32.DLLが見つかりません。", "Ish32.DLLが見つかりません。"},
        {1, "Aish32.DLL, AishMV32.DLLが見つかりません。",
         "Aish32.DLL, AishMV32.DLLが見つかりません。"},
        // Any other value goes to Ish32 unchecked: the ish check then fails.
        {2, "Ish32.DLLが見つかりません。", "%1\r\nは、Ishファイルではありません。"},
    };
    HeadlessDriver d;
    const QString home = d.Context().env.homeDir;
    WriteFiles(home, {{"plain.txt", "not an archive\n"}});
    std::unique_ptr<FakeArchiveHost> host;
    QStringList fallbacks;
    for (const Case& c : cases) {
        d.Then([&, c] {
            // A new host for each case starts without warnings, so the single one counted below
            // belongs to this case.
            host = std::make_unique<FakeArchiveHost>(d.Main(), d.Context(), d.ProgramDir());
            host->currentDir = home;
            host->cursor = FakeArchiveHost::ListEntry{"plain.txt", false};
            d.Main().settings().IshMode = c.ishMode;
            NubarOperations ops(*host, host->Roles(), home + QStringLiteral("/plain.txt"),
                                ArcType::None, home);
            fallbacks << ops.ExtractFile(home + QStringLiteral("/out"), nullptr);
            ArchiveCommands(*host, host->Roles()).MakeIsh();
        });
        d.Type(home).Vk(Vk::Return);
        d.Then([&, c] {
            // Inside a lambda ASSERT leaves only this step, which is enough to keep the index
            // below from being reached on an empty list.
            ASSERT_EQ(host->warnings.size(), 1) << c.ishMode;
            EXPECT_EQ(host->warnings[0], QString::fromUtf8(c.created)) << c.ishMode;
        });
    }
    ASSERT_TRUE(d.Start());
    ASSERT_EQ(fallbacks.size(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        QString expected = QString::fromUtf8(cases[i].fallback);
        // The messages for 0 and 1 hold no %1 and stay unchanged; the one for 2 gets the full
        // path.
        expected.replace(QStringLiteral("%1"), home + QStringLiteral("/plain.txt"));
        EXPECT_EQ(fallbacks[int(i)], expected) << cases[i].ishMode;
    }
}
