// The box commands of the file list in the running program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "boxes/ListFiles.h"
#include "boxes/cInputBox.h"
#include "config/Version.h"
#include "grid/Vk.h"
#include "platform/ListFile.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/cDirectory.h"
#include "startup/BoxHooks.h"
#include "startup/ListBoxCommands.h"
#include "startup/MainProgramHost.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

// Runs the file list's box commands in a headless copy of the program and checks what they leave
// behind: input mode, directory, table, sort order, mask or dialogs. A test makes the files it
// needs, queues steps and keys on the driver and calls Start last. The queue is played during that
// call, so locals captured by reference are still alive. A command opens its box in one step, and
// later steps look at the box or feed it keys.
const QString kSettled = QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                        "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n");

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

class ListBoxCommandsTest : public ::testing::Test {
  protected:
    // Starts in the tree with extra settings; the steps queued on `d` run after the start.
    void Start(HeadlessDriver& d, const QString& settings = {}) {
        // The extra settings land in the [Tarvik] section that kSettled leaves open, so each one
        // needs its own line end, as in SortOrder=D followed by CR and LF.
        d.WriteSettings(kSettled + settings);
        ASSERT_TRUE(d.Start(Quoted(tree_.Path())));
    }
    QString CurDir(HeadlessDriver& d) { return d.Main().Table().GetCurDir(); }

    FixtureTree tree_;
};

// The typed path is taken against the directory in the list and its ".." is folded: work/sub/..
// from the root of the tree gives work. List and history both hold the resolved path, not the
// typed text.
TEST_F(ListBoxCommandsTest, ChangeDirectoryTakesARelativePathAgainstTheList) {
    tree_.CreateFiles({"work/sub/", "work/a.txt"});
    HeadlessDriver d;
    d.Then([&] { ListBoxCommands::ChangeDirectory(d.Main()); });
    d.Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);
        EXPECT_TRUE(d.Screen()
                        .Find(QStringLiteral("picInputWindow"))
                        ->RowText(0)
                        .contains(QStringLiteral("カレント・ディレクトリの変更")));
    });
    d.Type(QStringLiteral("work/sub/..")).Vk(Vk::Return).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
        EXPECT_EQ(CurDir(d), tree_.PathOf(QStringLiteral("work")));
        EXPECT_EQ(d.Main().List().ActiveFile(), 1);
        // The path went into the history.
        auto lines = ReadListFile(ListFilePath(d.Places(), QStringLiteral(".PHS")));
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->value(0), tree_.PathOf(QStringLiteral("work")));
    });
    // Esc changes nothing.
    d.Then([&] { ListBoxCommands::ChangeDirectory(d.Main()); });
    d.Type(QStringLiteral("sub")).Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(CurDir(d), tree_.PathOf(QStringLiteral("work")));
    });
    Start(d);
}

// A function key picks the line of the .JMP file by its distance from F1: F1 + 1 is F2 and picks
// the second line, two. F1 + 9 asks for a tenth line, and the file has two.
TEST_F(ListBoxCommandsTest, JumpGoesToTheChosenSlot) {
    tree_.CreateFiles({"one/", "two/x"});
    HeadlessDriver d;
    d.Then([&] {
        EXPECT_TRUE((WriteListFile(ListFilePath(d.Places(), QStringLiteral(".JMP")),
                                   {tree_.PathOf(QStringLiteral("one")),
                                    tree_.PathOf(QStringLiteral("two"))}))
                        .ok());
        ListBoxCommands::DirectoryJump(d.Main());
    });
    d.Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 14); });
    d.Vk(Vk::F1 + 1).Then([&] {
        EXPECT_EQ(CurDir(d), tree_.PathOf(QStringLiteral("two")));
        EXPECT_EQ(d.Main().List().ActiveFile(), 1);
    });
    // F10 on an empty slot does nothing.
    d.Then([&] { ListBoxCommands::DirectoryJump(d.Main()); });
    d.Vk(Vk::F1 + 9).Then([&] { EXPECT_EQ(CurDir(d), tree_.PathOf(QStringLiteral("two"))); });
    Start(d);
}

TEST_F(ListBoxCommandsTest, MakeDirectoryCreatesEveryMissingParent) {
    tree_.CreateFiles({"data/a", "data/b", "data/zz"});
    HeadlessDriver d;
    // The second argument puts the cursor on entry 3, away from the top, so that a cursor reset by
    // the new read would show up.
    d.Then([&] { d.Main().Directory().ChangeDirectory(tree_.PathOf(QStringLiteral("data")), 3); });
    d.Then([&] { ListBoxCommands::MakeDirectory(d.Main()); });
    d.Type(QStringLiteral("Work/New")).Vk(Vk::Return).Then([&] {
        EXPECT_TRUE(QFileInfo(tree_.PathOf(QStringLiteral("data/Work/New"))).isDir());
        EXPECT_EQ(CurDir(d), tree_.PathOf(QStringLiteral("data")));
        // The list is read again with the cursor where it was.
        EXPECT_EQ(d.Main().Table().FindEntry(QStringLiteral("Work")), 2);
        // The cursor is kept by number, not by name. With ".." at 1 and Work now at 2, the file
        // that was at 2 has moved to 3, under the cursor.
        EXPECT_EQ(d.Main().List().ActiveFile(), 3);
    });
    // An absolute path is taken as it is.
    d.Then([&] { ListBoxCommands::MakeDirectory(d.Main()); });
    // The list is in data, so joining this path to it would make the directories somewhere else
    // and the check would fail.
    d.Type(tree_.PathOf(QStringLiteral("elsewhere/deep"))).Vk(Vk::Return).Then([&] {
        EXPECT_TRUE(QFileInfo(tree_.PathOf(QStringLiteral("elsewhere/deep"))).isDir());
    });
    Start(d);
}

TEST_F(ListBoxCommandsTest, MakeDirectoryReportsAFileInTheWay) {
    tree_.CreateFiles({"blocker"});
    HeadlessDriver d;
    // Answers are used in the order queued: Retry makes the command try again and fail on the same
    // file, then Abort ends it. Hence the two dialogs expected below.
    d.Dialogs().Answer(MsgAnswer::Retry);
    d.Dialogs().Answer(MsgAnswer::Abort);
    d.Then([&] { ListBoxCommands::MakeDirectory(d.Main()); });
    d.Type(QStringLiteral("blocker/new")).Vk(Vk::Return).Then([&] {
        ASSERT_EQ(d.Dialogs().shown.size(), 2u);
        EXPECT_EQ(d.Dialogs().shown[0].buttons, MsgButtons::AbortRetryIgnore);
        EXPECT_TRUE(d.Dialogs().shown[0].text.contains(QStringLiteral("blocker")));
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    Start(d);
}

// With two volumes the box's head still names a range from A: to D:, and the second volume answers
// to D.
TEST_F(ListBoxCommandsTest, DriveBoxChangesToTheAnsweredDrive) {
    tree_.CreateFiles({"usb/photos/"});
    HeadlessDriver d;
    Volume root, usb;
    root.mountPoint = QStringLiteral("/");
    usb.mountPoint = tree_.PathOf(QStringLiteral("usb"));
    d.Volumes().SetVolumes({root, usb});
    d.Then([&] { ListBoxCommands::DriveBox(d.Main()); });
    d.Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 2);
        EXPECT_TRUE(d.Screen()
                        .Find(QStringLiteral("picMessageBox"))
                        ->RowText(0)
                        .contains(QStringLiteral("装置の変更  < A: - D: >")));
    });
    d.Vk('D').Then([&] {
        EXPECT_EQ(CurDir(d), tree_.PathOf(QStringLiteral("usb")));
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    d.Then([&] { ListBoxCommands::DriveBox(d.Main()); });
    d.Vk(Vk::Escape).Then([&] { EXPECT_EQ(CurDir(d), tree_.PathOf(QStringLiteral("usb"))); });
    Start(d);
}

TEST_F(ListBoxCommandsTest, SortOrderAppliesTheAnswer) {
    tree_.CreateFiles({"a.txt", "b.doc"});
    HeadlessDriver d;
    d.Then([&] { ListBoxCommands::SortOrder(d.Main()); });
    // The two keys answer two questions in turn. In ascending order of extension b.doc would stand
    // at 2, right after ".."; a.txt in that place fits the descending order.
    d.Vk('E').Vk('D').Then([&] {
        EXPECT_EQ(d.Main().SortOrderInForce(), QStringLiteral("E"));
        EXPECT_EQ(d.Main().Table().FindEntry(QStringLiteral("a.txt")), 2);
    });
    d.Then([&] { ListBoxCommands::SortOrder(d.Main()); });
    d.Vk(Vk::Escape).Then([&] { EXPECT_EQ(d.Main().SortOrderInForce(), QStringLiteral("E")); });
    Start(d);
}

// With KeepSortOrder=False the order in force starts as X although the settings say D. Taking both
// questions as they are offered gives n, so the box presets neither X nor D.
TEST_F(ListBoxCommandsTest, SortOrderShowsNameWhenOrdersAreNotKept) {
    HeadlessDriver d;
    d.Then([&] {
        EXPECT_EQ(d.Main().SortOrderInForce(), QStringLiteral("X"));
        ListBoxCommands::SortOrder(d.Main());
    });
    d.Vk(Vk::Return).Vk(Vk::Return).Then([&] {
        EXPECT_EQ(d.Main().SortOrderInForce(), QStringLiteral("n"));
    });
    Start(d, QStringLiteral("KeepSortOrder=False\r\nSortOrder=D\r\n"));
}

TEST_F(ListBoxCommandsTest, MaskAppliesResetsAndIgnoresEsc) {
    tree_.CreateFiles({"a.txt", "b.doc", "c.txt"});
    HeadlessDriver d;
    d.Then([&] { ListBoxCommands::ChangeMask(d.Main()); });
    d.Type(QStringLiteral("*.txt")).Vk(Vk::Return).Then([&] {
        EXPECT_EQ(d.Main().Directory().MaskFile(), QStringLiteral("*.txt"));
        EXPECT_EQ(d.Main().Table().FindEntry(QStringLiteral("b.doc")), -1);
    });
    d.Then([&] { ListBoxCommands::ChangeMask(d.Main()); });
    d.Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(d.Main().Directory().MaskFile(), QStringLiteral("*.txt"));
    });
    d.Then([&] { ListBoxCommands::ChangeMask(d.Main()); });
    // Return on the untouched box resets the mask, so the box does not offer the mask in force as
    // its answer. Esc, by contrast, kept *.txt in the step before.
    d.Vk(Vk::Return).Then([&] {
        EXPECT_EQ(d.Main().Directory().MaskFile(), QStringLiteral("*.*"));
        EXPECT_GT(d.Main().Table().FindEntry(QStringLiteral("b.doc")), 0);
    });
    Start(d);
}

TEST_F(ListBoxCommandsTest, ViewAttributesReadsTheListAgainWhenAccepted) {
    tree_.CreateFiles({".hidden", "plain"});
    HeadlessDriver d;
    d.Then([&] {
        EXPECT_EQ(d.Main().Table().FindEntry(QStringLiteral(".hidden")), -1);
        ListBoxCommands::ViewAttributes(d.Main());
    });
    // Down leaves the first choice, Right changes the value there and Return accepts; the setting
    // this reaches is ViewHidden.
    d.Vk(Vk::Down).Vk(Vk::Right).Vk(Vk::Return).Then([&] {
        EXPECT_TRUE(d.Main().settings().ViewHidden);
        EXPECT_GT(d.Main().Table().FindEntry(QStringLiteral(".hidden")), 0);
    });
    Start(d);
}

// Both / and usb contain the directory of the list. Return takes the drive offered, and the label
// STICK shows that the closer mount point is the one preset.
TEST_F(ListBoxCommandsTest, DriveInformationStartsOnTheListsDrive) {
    tree_.CreateFiles({"usb/"});
    HeadlessDriver d;
    Volume root, usb;
    root.mountPoint = QStringLiteral("/");
    usb.mountPoint = tree_.PathOf(QStringLiteral("usb"));
    usb.label = QStringLiteral("STICK");
    d.Volumes().SetVolumes({root, usb});
    d.Then([&] { d.Main().Directory().ChangeDirectory(tree_.PathOf(QStringLiteral("usb")), 1); });
    d.Then([&] { ListBoxCommands::DriveInformation(d.Main()); });
    d.Vk(Vk::Return).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 18);
        EXPECT_TRUE(d.Screen()
                        .Find(QStringLiteral("picMessageBox"))
                        ->RowText(5)
                        .contains(QStringLiteral("STICK")));
    });
    d.Vk(Vk::Escape).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 0); });
    Start(d);
}

TEST_F(ListBoxCommandsTest, HelpOpensOnPageOne) {
    HeadlessDriver d;
    d.Then([&] { ListBoxCommands::Help(d.Main()); });
    d.Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 4);
        EXPECT_TRUE(d.Screen()
                        .Find(QStringLiteral("picWindow"))
                        ->RowText(0)
                        .contains(QStringLiteral("1/2頁")));
    });
    d.Vk(Vk::Escape).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 0); });
    Start(d);
}

// The hooks return the answer of their box, so each call waits inside its step while the steps
// queued after it check the mode and press the keys. The results are complete only when Start
// returns, which is why they are compared after it.
TEST_F(ListBoxCommandsTest, FileCommandsAskThroughTheBoxes) {
    tree_.CreateFiles({"a.txt"});
    HeadlessDriver d;
    int overwrite = -1;
    QString attributes;
    int letterCase = -1;
    d.Then([&] {
        overwrite = d.Context().boxes.askOverwrite(d.Main(), true);
        // Runs once the box has closed, thus later than the check for mode 11 queued below.
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    d.Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 11); }).Vk('O', 1);
    d.Then([&] {
        attributes =
            d.Context().boxes.attrBox(d.Main(), QStringLiteral("t"), QStringLiteral("----"));
    });
    // Up and Right change one place: four dashes went in, and five characters come back with A as
    // the fourth.
    d.Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 3); })
        .Vk(Vk::Up)
        .Vk(Vk::Right)
        .Vk(Vk::Return);
    d.Then([&] { letterCase = d.Context().boxes.nameConvBox(d.Main(), QStringLiteral("a.txt")); });
    d.Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 21); }).Vk('L');
    Start(d);
    EXPECT_EQ(overwrite, 12);
    EXPECT_EQ(attributes, QStringLiteral("---A-"));
    EXPECT_EQ(letterCase, 2);
}

}  // namespace
