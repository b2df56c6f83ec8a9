// The program host's directory changes, on the real file list, and its Esc watches.
#include <gtest/gtest.h>

#include "config/InputMode.h"
#include "grid/Vk.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "startup/MainProgramHost.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

const QString kSettled = QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                        "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n");

int IndexOf(frmMain& main, const QString& name) {
    for (int i = 1; i <= main.Table().FileCount(); ++i)
        if (main.Table().Entry(i).fileName == name) return i;
    return 0;
}

}  // namespace

TEST(MainProgramHostTest, EnterDirectoryGoesToThePathGivenWhereverTheCursorIs) {
    FixtureTree tree;
    tree.CreateFiles({QStringLiteral("alpha/inside-alpha"), QStringLiteral("beta/inside-beta"),
                      QStringLiteral("gamma/deep/inside-deep")});
    HeadlessDriver d;
    d.WriteSettings(kSettled);
    d.Then([&] {
        frmMain& main = d.Main();
        ASSERT_EQ(main.Table().GetCurDir(), tree.Path());
        const int alpha = IndexOf(main, QStringLiteral("alpha"));
        ASSERT_GT(alpha, 0);
        main.List().SetActiveFile(alpha);
        MainProgramHost& host = main.Program();
        // Not the cursor entry: the directory named, with the cursor on its first entry.
        host.EnterDirectory(tree.PathOf(QStringLiteral("gamma/deep")));
        EXPECT_EQ(main.Table().GetCurDir(), tree.PathOf(QStringLiteral("gamma/deep")));
        EXPECT_EQ(main.List().ActiveFile(), 1);
        EXPECT_GT(IndexOf(main, QStringLiteral("inside-deep")), 0);
        // Back up, with the cursor on the directory left.
        host.GoParent();
        EXPECT_EQ(main.Table().GetCurDir(), tree.PathOf(QStringLiteral("gamma")));
        EXPECT_EQ(main.List().ActiveFile(), IndexOf(main, QStringLiteral("deep")));
    });
    ASSERT_TRUE(d.Start(QLatin1Char('"') + tree.Path() + QLatin1Char('"')));
}

// The window keeps one host for every command: a transfer's Esc watch ends with that transfer,
// and one started while another runs does not end the other's.
TEST(MainProgramHostTest, EscWatchesOfTheWindowsOneHostEndInTurn) {
    FixtureTree tree;
    HeadlessDriver d;
    d.WriteSettings(kSettled);
    d.Then([&] {
        frmMain& main = d.Main();
        MainProgramHost& host = main.Program();
        const int mode = host.SwapInputMode(InputMode::Busy);
        KeyEvent esc;
        esc.keyCode = Vk::Escape;
        bool outer = false, inner = false;
        host.WatchEsc(&outer);
        host.WatchEsc(&inner);
        main.OnKeyDown(esc);
        EXPECT_TRUE(inner);
        EXPECT_FALSE(outer);
        host.WatchEsc(nullptr);
        main.OnKeyDown(esc);
        EXPECT_TRUE(outer);
        host.WatchEsc(nullptr);
        outer = inner = false;
        main.OnKeyDown(esc);
        EXPECT_FALSE(outer || inner);
        host.SwapInputMode(mode);
    });
    ASSERT_TRUE(d.Start(QLatin1Char('"') + tree.Path() + QLatin1Char('"')));
}
