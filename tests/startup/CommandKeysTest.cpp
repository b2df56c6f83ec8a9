// Every box command of the file list opens from its key, and Esc puts back the list as it was.
#include <gtest/gtest.h>

#include "config/Version.h"
#include "grid/Vk.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

// Runs the whole program once for each box command. Each pass makes a new HeadlessDriver, queues
// its steps and then calls Start, which runs them. The first step puts the cursor on a.txt and
// keeps the screen's text, the second presses the key and looks for the box's title, and the third
// presses Esc and compares the screen with the kept text.
QString Screen(HeadlessDriver& d) {
    QString text;
    for (int row = 0; row < 25; ++row) text += d.Row(row) + u'\n';
    return text;
}

TEST(CommandKeys, EachBoxKeyOpensItsBoxAndEscLeavesTheListAsItWas) {
    struct Case {
        const char* name;
        int vk;
        int shift;
        const char* title;  // a text of the open box
    };
    const Case cases[] = {
        {"F1 help", Vk::F1, 0, "コマンドの説明"},
        {"End help", Vk::End, 0, "コマンドの説明"},
        {"H change directory", 'H', 0, "ディレクトリの変更"},
        {"J jump", 'J', 0, "ディレクトリ・ジャンプ"},
        {"K make directory", 'K', 0, "ディレクトリの作成"},
        {"L drive", 'L', 0, "装置の変更"},
        {"S sort order", 'S', 0, "ファイルのソート"},
        {"Y mask", 'Y', 0, "ワイルド・カード"},
        {"Shift+D shown attributes", 'D', Shift::ShiftKey, "表示属性"},
        {"Shift+V drive information", 'V', Shift::ShiftKey, "ディスク情報"},
        {"C copy", 'C', 0, "ファイルの複写"},
        {"M move", 'M', 0, "ファイルの移動"},
        {"R run", 'R', 0, "実行"},
        {"X execute", 'X', 0, "コマンドの実行"},
        {"F2 macros", Vk::F1 + 1, 0, "マクロの実行"},
    };
    FixtureTree tree;
    tree.CreateFiles({"sub/", "a.txt"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessDriver d;
        d.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                       "\r\nNotDLLVersionCheck=True\r\n"
                                       "SkipTitle=True\r\n"));
        // One step fills this and a later one reads it, both by reference, so it has to live
        // outside them until Start returns.
        QString before;
        d.Then([&] {
            d.Main().List().SetActiveFile(d.Main().Table().FindEntry(QStringLiteral("a.txt")));
            before = Screen(d);
        });
        // A mode other than 0 shows that the list no longer has the keys. The title then tells
        // which box took them, so a key that opens a different box fails too.
        d.Vk(c.vk, c.shift).Then([&] {
            EXPECT_NE(d.Main().CurrentInputMode(), 0);
            EXPECT_TRUE(Screen(d).contains(QString::fromUtf8(c.title))) << Screen(d).toStdString();
        });
        d.Vk(Vk::Escape).Then([&] {
            EXPECT_EQ(d.Main().CurrentInputMode(), 0);
            // The clock may have moved on; the rest is exactly as before.
            EXPECT_EQ(Screen(d).mid(200), before.mid(200));
        });
        ASSERT_TRUE(d.Start(u'"' + tree.Path() + u'"'));
    }
}

}  // namespace
