/*
 * Runs the input box in the whole program and checks the history lists that open from it. A box is
 * opened inside a queued step, and Show returns only when the box closes, so the steps and keys
 * queued after it act on the open box. Answers can therefore be checked once Start has returned.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "boxes/BoxChecks.h"
#include "boxes/ListFiles.h"
#include "boxes/cInputBox.h"
#include "grid/Vk.h"
#include "platform/ListFile.h"
#include "startup/BoxHooks.h"
#include "startup/MainProgramHost.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

// The boxes are wired when the main window is set up (InstallBoxHooks).
class BoxHooksTest : public ::testing::Test {};

TEST_F(BoxHooksTest, UpInAPathLineOpensThePathHistoryAboveTheInputBox) {
    HeadlessDriver d;
    // Differs from the empty answer that Esc gives, so the last check also proves that Show
    // returned.
    QString answer = QStringLiteral("<not shown>");
    std::vector<Cell> underHistory;
    d.Then([&] {
        EXPECT_TRUE((WriteListFile(ListFilePath(d.Places(), QStringLiteral(".PHS")),
                                   {QStringLiteral("/srv/one"), QStringLiteral("/srv/two")}))
                        .ok());
        answer = cInputBox(d.Main(), d.InputRoles())
                     .Show(QStringLiteral("複写"), QStringLiteral("先"), {}, cInputBox::Path);
    });
    d.Then([&] { underHistory = d.Screen().Compose(); });
    d.Vk(Vk::Up).Then([&] {
        // The input modes seen here are 0 for no box, 12 for the input box, 7 for the path history
        // and 8 for the command history.
        EXPECT_EQ(d.Main().CurrentInputMode(), 7);
        EXPECT_TRUE(BoxArea(d, QStringLiteral("picInputWindow")).Visible());
        EXPECT_TRUE(BoxArea(d, QStringLiteral("picWindow")).Visible());
    });
    // The list opens on its first line, so one Down reaches "/srv/two". Return puts it into the
    // field and leaves the input box open.
    d.Vk(Vk::Down).Vk(Vk::Return).Then([&] {
        // Back in the input box with the chosen line, the screen as it was but for the field.
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);
        EXPECT_FALSE(BoxArea(d, QStringLiteral("picWindow")).Visible());
        EXPECT_TRUE(BoxArea(d, QStringLiteral("picInputWindow"))
                        .RowText(4)
                        .contains(QStringLiteral("/srv/two")));
    });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(answer, QString());
    EXPECT_EQ(d.Main().CurrentInputMode(), 0);
}

TEST_F(BoxHooksTest, EscInTheHistoryRestoresTheScreenExactly) {
    HeadlessDriver d;
    std::vector<Cell> before;
    d.Then([&] {
        cInputBox(d.Main(), d.InputRoles())
            .Show(QStringLiteral("t"), QStringLiteral("p"), {}, cInputBox::Path);
    });
    d.Then([&] { before = d.Screen().Compose(); });
    // Without this check, the comparison after Esc would also pass if the history had never
    // appeared.
    d.Vk(Vk::Up).Then([&] { EXPECT_NE(d.Screen().Compose(), before); });
    d.Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);
        EXPECT_EQ(d.Screen().Compose(), before);
    });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Start());
}

TEST_F(BoxHooksTest, UpInACommandLineOpensTheCommandHistory) {
    HeadlessDriver d;
    QString answer;
    d.Then([&] {
        EXPECT_TRUE((WriteListFile(ListFilePath(d.Places(), QStringLiteral(".HIS")),
                                   {QStringLiteral("make all")}))
                        .ok());
        answer = cInputBox(d.Main(), d.InputRoles())
                     .Show(QStringLiteral("実行"), QStringLiteral("p"), {}, cInputBox::Command);
    });
    d.Vk(Vk::Up).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 8); });
    // The first Return takes the line into the field, the second closes the input box with it.
    d.Vk(Vk::Return).Vk(Vk::Return);
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(answer, QStringLiteral("make all"));
}

TEST_F(BoxHooksTest, PathAnswersEnterThePathHistoryWhenTheDirectoryExists) {
    HeadlessDriver d;
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("work"));
    d.SetCurrentDir(dir.path());
    d.Then([&] {
        cInputBox(d.Main(), d.InputRoles())
            .Show(QStringLiteral("t"), QStringLiteral("p"), {}, cInputBox::Path);
    });
    // A relative answer is resolved against the current directory and recorded as a full path
    // without the trailing slash.
    d.Type(QStringLiteral("work/")).Vk(Vk::Return);
    d.Then([&] {
        cInputBox(d.Main(), d.InputRoles())
            .Show(QStringLiteral("t"), QStringLiteral("p"), {}, cInputBox::Path);
    });
    // No such directory exists, so this answer must not enter the history.
    d.Type(QStringLiteral("not-yet")).Vk(Vk::Return);
    ASSERT_TRUE(d.Start());
    auto lines = ReadListFile(ListFilePath(d.Places(), QStringLiteral(".PHS")));
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, QStringList{dir.path() + QStringLiteral("/work")});
}

}  // namespace
