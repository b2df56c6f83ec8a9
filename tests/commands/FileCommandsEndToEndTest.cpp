// The file commands in the running program: real boxes answered with keys, real files.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>

#include "boxes/Vk.h"
#include "commands/FileCommandKeys.h"
#include "commands/FileCommands.h"
#include "commands/FileOpTestSupport.h"
#include "commands/MainCommandHost.h"
#include "commands/TimeStampEditor.h"
#include "controls/DTPicker.h"
#include "platform/FileAttributes.h"
#include "platform/FileTimes.h"
#include "platform/window/frmTimeStamp.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

const QString kSettings = QStringLiteral(
    "[Tarvik]\r\nVersion=069.402\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"
    "Japanese=False\r\n");

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

// Puts the cursor on the entry and tags the others named.
void Select(frmMain& main, const QString& cursor, const QStringList& tags = {}) {
    FileTable& table = main.Table();
    for (const QString& name : tags) main.List().SetTag(table.FindEntry(name), true);
    if (!cursor.isEmpty()) main.List().SetActiveFile(table.FindEntry(cursor));
}

// The overwrite box is answered from a queue until the choice boxes are wired.
struct OverwriteAnswers {
    std::deque<int> answers;
    int asked = 0;
    OverwriteAnswers() {
        MainCommandHost::Hooks().askOverwrite = [this](frmMain&, bool) {
            ++asked;
            if (answers.empty()) return 0;
            int a = answers.front();
            answers.pop_front();
            return a;
        };
    }
    ~OverwriteAnswers() { MainCommandHost::Hooks().askOverwrite = nullptr; }
};

TEST(FileCommandsEndToEnd, CopyTaggedFilesThroughTheInputBox) {
    FixtureTree tree;
    tree.CreateFile("src/a.txt", "aa");
    tree.CreateFile("src/b.txt", "bb");
    tree.CreateFile("src/c.txt", "cc");
    tree.MakeDir("dst");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    int modeDuring = -1;
    d.Then([&] {
        Select(d.Main(), "b.txt", {"a.txt", "c.txt"});
        MainCommandHost host(d.Main());
        FileCommands(host).CopyCommand();
        EXPECT_EQ(ReadFile(tree.PathOf("dst/a.txt")), "aa");
        EXPECT_EQ(ReadFile(tree.PathOf("dst/c.txt")), "cc");
        EXPECT_FALSE(Exists(tree.PathOf("dst/b.txt")));
        EXPECT_EQ(d.Main().InputMode, 0);
        EXPECT_EQ(d.Main().List().ActiveFile(), d.Main().Table().FindEntry("b.txt"));
        EXPECT_EQ(d.Main().Frame().CommandHead(), 0);
    });
    d.Then([&] {
        modeDuring = d.Main().InputMode;
        EXPECT_EQ(d.Main().Frame().CommandHead(), 5);  // "複写" lit while asking
    });
    d.Type(tree.PathOf("dst"));
    d.Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
    EXPECT_NE(modeDuring, 0);  // the input box's own mode
}

TEST(FileCommandsEndToEnd, CreateDestinationNoThenYes) {
    FixtureTree tree;
    tree.CreateFile("src/a.txt", "aa");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    const QString target = tree.PathOf("new/deeper");
    d.Then([&] {
        Select(d.Main(), "a.txt");
        MainCommandHost host(d.Main());
        FileCommands(host).MoveCommand();
        EXPECT_EQ(ReadFile(target + "/a.txt"), "aa");
        EXPECT_FALSE(Exists(tree.PathOf("src/a.txt")));
    });
    d.Type(target).Vk(Vk::Return);
    d.Then([&] { EXPECT_TRUE(d.Screen().Text().contains("Do you makeing new directory ?")); });
    d.Vk('N');
    d.Type(target).Vk(Vk::Return);
    d.Vk('Y');
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, EscWhileCopyingATreeStopsBeforeTheNextFile) {
    FixtureTree tree;
    for (int i = 0; i < 20; ++i) tree.CreateFile(QString("src/d/%1").arg(i), QByteArray(100, 'x'));
    tree.MakeDir("dst");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] {
        Select(d.Main(), "d");
        MainCommandHost host(d.Main());
        FileCommands(host).CopyCommand();
        const QStringList copied = QDir(tree.PathOf("dst/d")).entryList(QDir::Files);
        EXPECT_GE(copied.size(), 1);
        EXPECT_LT(copied.size(), 20);
        for (const QString& f : copied)
            EXPECT_EQ(ReadFile(tree.PathOf("dst/d/" + f)), QByteArray(100, 'x'));
        EXPECT_EQ(d.Main().InputMode, 0);
    });
    d.Type(tree.PathOf("dst")).Vk(Vk::Return);
    // Reaches the program between two files of the tree.
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, EscDuringOneLargeFileFinishesIt) {
    FixtureTree tree;
    tree.CreateFile("src/d/big", QByteArray(8 << 20, 'b'));
    tree.CreateFile("src/d/later", "later");
    tree.MakeDir("dst");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] {
        Select(d.Main(), "d");
        MainCommandHost host(d.Main());
        FileCommands(host).CopyCommand();
        // Whichever came first: a started file is complete, nothing after Esc is begun.
        const QStringList copied = QDir(tree.PathOf("dst/d")).entryList(QDir::Files);
        EXPECT_LE(copied.size(), 1);
        if (copied.contains("big")) {
            EXPECT_EQ(QFileInfo(tree.PathOf("dst/d/big")).size(), 8 << 20);
        }
    });
    d.Type(tree.PathOf("dst")).Vk(Vk::Return);
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, ClashAnswersForAllAndOnce) {
    FixtureTree tree;
    for (const char* n : {"1", "2", "3"}) {
        tree.CreateFile(QString("src/") + n, "new");
        tree.CreateFile(QString("dst/") + n, "old");
    }
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    OverwriteAnswers overwrite;
    overwrite.answers = {2, 12};  // overwrite once, then overwrite all
    d.Then([&] {
        Select(d.Main(), "", {"1", "2", "3"});
        MainCommandHost host(d.Main());
        FileCommands(host).CopyCommand();
        for (const char* n : {"1", "2", "3"})
            EXPECT_EQ(ReadFile(tree.PathOf(QString("dst/") + n)), "new");
        EXPECT_EQ(overwrite.asked, 2);
    });
    d.Type(tree.PathOf("dst")).Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, NewNameForAllThenEscInTheNameBoxStops) {
    FixtureTree tree;
    for (const char* n : {"1", "2"}) {
        tree.CreateFile(QString("src/") + n, "new");
        tree.CreateFile(QString("dst/") + n, "old");
    }
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    OverwriteAnswers overwrite;
    overwrite.answers = {3};
    d.Then([&] {
        Select(d.Main(), "", {"1", "2"});
        MainCommandHost host(d.Main());
        FileCommands(host).CopyCommand();
        EXPECT_EQ(ReadFile(tree.PathOf("dst/1x")), "new");
        EXPECT_EQ(ReadFile(tree.PathOf("dst/2")), "old");
        EXPECT_EQ(overwrite.asked, 1);
    });
    d.Type(tree.PathOf("dst")).Vk(Vk::Return);
    d.Vk(Vk::End).Type("x").Vk(Vk::Return);  // "1" becomes "1x"
    d.Vk(Vk::Escape);                        // the second clash: Esc ends the command
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, FailureOffersAbortRetryIgnore) {
    FixtureTree tree;
    tree.CreateFile("src/a", "a");
    tree.CreateFile("src/b", "b");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Dialogs().Answer(MsgAnswer::Ignore);
    d.Then([&] {
        Select(d.Main(), "", {"a", "b"});
        QFile::remove(tree.PathOf("src/a"));  // gone since the list was read
        MainCommandHost host(d.Main());
        FileCommands(host).CopyCommand();
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        const MsgRequest& r = d.Dialogs().shown[0];
        EXPECT_EQ(r.buttons, MsgButtons::AbortRetryIgnore);
        EXPECT_EQ(r.caption, "Tarvik Filer");
        EXPECT_TRUE(r.text.startsWith("コピーに失敗\nファイル: " + tree.PathOf("src/a")));
        EXPECT_EQ(ReadFile(tree.PathOf("dst/b")), "b");
    });
    d.Type(tree.PathOf("dst")).Vk(Vk::Return);
    d.Vk('Y');  // create the destination
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, DirectoryIntoItselfIsRefused) {
    FixtureTree tree;
    tree.CreateFile("src/d/x", "x");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] {
        Select(d.Main(), "d");
        MainCommandHost host(d.Main());
        FileCommands(host).CopyCommand();
        EXPECT_FALSE(Exists(tree.PathOf("src/d/sub")));
    });
    d.Type(tree.PathOf("src/d/sub")).Vk(Vk::Return);
    d.Then([&] { EXPECT_TRUE(d.Screen().Text().contains("Cannot copy a directory into itself")); });
    d.Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, DeleteAsksTwiceForADirectory) {
    FixtureTree tree;
    tree.CreateFile("src/d/x", "x");
    tree.CreateFile("src/f", "f");
    HeadlessDriver d;
    d.WriteSettings(kSettings + "EffectiveReturn=True\r\n");
    d.Then([&] {
        Select(d.Main(), "", {"d", "f"});
        MainCommandHost host(d.Main());
        FileCommands(host).DeleteCommand();
        EXPECT_FALSE(Exists(tree.PathOf("src/d")));
        EXPECT_FALSE(Exists(tree.PathOf("src/f")));
        EXPECT_EQ(d.Main().Table().FindEntry("f"), -1);
    });
    d.Then([&] { EXPECT_TRUE(d.Screen().Text().contains("Are you sure to delete files ?")); });
    d.Vk(Vk::Return);  // Enter does not answer while EffectiveReturn is on
    d.Vk('Y');
    d.Then([&] { EXPECT_TRUE(d.Screen().Text().contains("Directory ! Are you sure delete ?")); });
    d.Vk('Y');
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, RenameThroughTheInputBox) {
    FixtureTree tree;
    tree.CreateFile("src/old.txt", "o");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] {
        Select(d.Main(), "old.txt");
        MainCommandHost host(d.Main());
        FileCommands(host).RenameCommand();
        EXPECT_EQ(ReadFile(tree.PathOf("src/new.txt")), "o");
        EXPECT_GT(d.Main().Table().FindEntry("new.txt"), 0);
    });
    d.Vk(Vk::End);
    for (int i = 0; i < 7; ++i) d.Vk(Vk::Back);
    d.Type("new.txt").Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, VolumeNameOfAFileSystemWithoutToolSaysWhy) {
    FixtureTree tree;
    tree.CreateFile("f", "f");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Dialogs().Answer(MsgAnswer::Abort);
    d.Then([&] {
        MainCommandHost host(d.Main());
        FileCommands(host).VolumeNameCommand();
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        EXPECT_EQ(d.Dialogs().shown[0].buttons, MsgButtons::AbortRetryIgnore);
        EXPECT_FALSE(d.Dialogs().shown[0].text.isEmpty());
    });
    d.Type("LABEL").Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

}  // namespace

namespace {

TEST(FileCommandsEndToEnd, TimeStampsThroughTheDialog) {
    FixtureTree tree;
    tree.CreateFile("src/a", "a");
    tree.CreateFile("src/b", "b");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    frmTimeStamp* shown = nullptr;
    TimeStampEditors() = [&] {
        auto dialog = std::make_unique<frmTimeStamp>();
        shown = dialog.get();
        return dialog;
    };
    const QDateTime chosen(QDate(2011, 3, 11), QTime(14, 46, 18));
    d.Then([&] {
        Select(d.Main(), "", {"a", "b"});
        MainCommandHost host(d.Main());
        FileCommands(host).TimeStampCommand();
        for (const char* n : {"a", "b"})
            EXPECT_EQ(ReadFileTimes(Bytes(tree.PathOf(QString("src/") + n)))->write.sec,
                      chosen.toSecsSinceEpoch());
    });
    d.Then([&] {
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->windowTitle().endsWith("  [Tag files]"));
        EXPECT_FALSE(shown->dtpCreateDate->isEnabled());
        shown->dtpWriteDate->SetValue(chosen);
        shown->dtpWriteTime->SetValue(chosen);
        shown->cmdTimeStamp[0]->click();
    });
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
    TimeStampEditors() = nullptr;
}

TEST(FileCommandsEndToEnd, AttributesAreWrittenAndUnstorableOnesPrompt) {
    FixtureTree tree;
    tree.CreateFile("src/a", "a");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    QString shownAttributes;
    MainCommandHost::Hooks().attrBox = [&](frmMain&, const QString&, const QString& attrs) {
        shownAttributes = attrs;
        return QStringLiteral("R---");
    };
    d.Then([&] {
        Select(d.Main(), "a");
        MainCommandHost host(d.Main());
        FileCommands(host).AttributeCommand();
        auto attrs = ReadAttributes(tree.PathOf("src/a"));
        ASSERT_TRUE(attrs.ok());
        EXPECT_TRUE(*attrs & Attr::ReadOnly);
        EXPECT_EQ(d.Main().Table().Entry(d.Main().Table().FindEntry("a")).attributes[0], 'R');
    });
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
    MainCommandHost::Hooks().attrBox = nullptr;
}

TEST(FileCommandsEndToEnd, CaseConversionRenamesAndKeepsTheCursor) {
    FixtureTree tree;
    tree.CreateFile("src/Readme.TXT", "r");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    MainCommandHost::Hooks().nameConvBox = [](frmMain&, const QString& subject) {
        EXPECT_EQ(subject, "Readme.TXT");
        return 2;
    };
    d.Then([&] {
        Select(d.Main(), "Readme.TXT");
        MainCommandHost host(d.Main());
        FileCommands(host).CaseCommand();
        EXPECT_EQ(ReadFile(tree.PathOf("src/readme.txt")), "r");
        EXPECT_GT(d.Main().Table().FindEntry("readme.txt"), 0);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
    MainCommandHost::Hooks().nameConvBox = nullptr;
}

}  // namespace

namespace {

TEST(FileCommandsEndToEnd, KeysRunTheCommands) {
    FixtureTree tree;
    tree.CreateFile("src/a", "a");
    tree.CreateFile("src/b", "b");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    bool unknownHandled = true;
    d.Then([&] {
        d.Main().SetDispatcher([&](const KeyEvent& key) { FileCommandKey(d.Main(), key); });
        KeyEvent shiftCtrlC;
        shiftCtrlC.keyCode = 'C';
        shiftCtrlC.shift = Shift::Ctrl | Shift::ShiftKey;
        unknownHandled = FileCommandKey(d.Main(), shiftCtrlC);
        Select(d.Main(), "a");
    });
    d.Vk('C');  // copy a
    d.Type(tree.PathOf("dst")).Vk(Vk::Return).Vk('Y');
    d.Then([&] { Select(d.Main(), "b"); });
    d.Vk('D').Vk('Y');  // delete b
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
    // Steps may run while a command still works; by now every command has returned.
    EXPECT_EQ(ReadFile(tree.PathOf("dst/a")), "a");
    EXPECT_FALSE(Exists(tree.PathOf("src/b")));
    EXPECT_EQ(d.Main().Table().FindEntry("b"), -1);
    EXPECT_EQ(d.Main().InputMode, 0);
    EXPECT_FALSE(unknownHandled);
}

}  // namespace

namespace {

TEST(FileCommandsEndToEnd, KeysDuringATransferStartNoOtherCommand) {
    FixtureTree tree;
    for (int i = 0; i < 10; ++i) tree.CreateFile(QString("src/d/%1").arg(i), "x");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] {
        d.Main().SetDispatcher([&](const KeyEvent& key) { FileCommandKey(d.Main(), key); });
        Select(d.Main(), "d");
    });
    d.Vk('C');
    d.Type(tree.PathOf("dst")).Vk(Vk::Return).Vk('Y');
    d.Vk('D');  // arrives while the tree is copied: no delete question opens
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
    EXPECT_EQ(QDir(tree.PathOf("dst/d")).entryList(QDir::Files).size(), 10);
    EXPECT_TRUE(Exists(tree.PathOf("src/d/0")));
    EXPECT_EQ(d.Main().InputMode, 0);
}

}  // namespace
