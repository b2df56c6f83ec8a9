// The file list's key table and the commands it carries out itself, in the running program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>

#include "boxes/ExtLinkTable.h"
#include "config/Version.h"
#include "frontend/qt/ScreenWindow.h"
#include "grid/Vk.h"
#include "platform/ProfileFile.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/KeyDispatcher.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

// Checks the key table on its own first, asking KeyDispatcher for single keys with modifiers while
// no program runs. The KeyDispatch tests then run the whole program: they queue key presses and
// checks on a driver, and Start works through them in order. Each check therefore builds on the
// cursor, tags and directory that the steps before it left, and moving a step changes what the
// later ones see. Key sends a press and a release, while Vk leaves the key down, which the tests
// of held modifiers rely on.
const QString kSettled =
    QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP "\r\nNotDLLVersionCheck=True\r\n");

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

// Names "f001" ... "fNNN" with leading zeros, so the name order is the number order.
QStringList Numbered(int count) {
    QStringList names;
    // Pads to three digits, so 7 gives f007. Above 999 the name order would no longer be the
    // number order.
    for (int i = 1; i <= count; ++i) names << QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

// Sends only the release, to end a modifier that an earlier Vk step left held down.
void Release(HeadlessDriver& d, int qtKey) {
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(&d.Window(), &release);
}

int Active(HeadlessDriver& d) { return d.Main().List().ActiveFile(); }

}  // namespace

TEST(KeyTable, ModifierRules) {
    using C = ListCommand;
    // shift adds up 1 for Shift, 2 for Ctrl and 4 for Alt. In rows where bound is false, command
    // and parameter are only fillers and are not compared.
    struct Case {
        int key;
        int shift;
        bool bound;
        ListCommand command;
        int parameter;
    } cases[] = {
        {67, 3, false, C::Copy, 0},  // Shift+Ctrl+C
        {67, 5, false, C::Copy, 0},  // Alt+Shift+C
        {67, 6, false, C::Copy, 0},  // Alt+Ctrl+C
        {67, 4, false, C::Copy, 0},  // Alt+C
        {67, 0, true, C::Copy, 0},        {67, 2, true, C::NextPage, 0},
        {48, 0, false, C::Copy, 0},                                    // key 0
        {51, 0, true, C::Drive, 3},       {99, 0, true, C::Drive, 3},  // keypad 3
        {57, 1, true, C::ColumnMode, 9},  {52, 1, false, C::Copy, 0},  // Shift+4 is no column mode
        {101, 1, true, C::ColumnMode, 5}, {16, 1, true, C::ShiftLabels, 0},
        {17, 2, true, C::CtrlLabels, 0},  {220, 0, true, C::Root, 0},
        {220, 1, true, C::PathRoot, 0},   {111, 0, true, C::HomeDirectory, 0},
        {187, 1, true, C::LastEntry, 0},  {189, 0, true, C::FirstOfPage, 0},
        {121, 2, true, C::CtrlMacro, 10}, {112, 1, true, C::ShiftMacro, 1},
        {112, 0, true, C::Help, 0},       {46, 0, false, C::Copy, 0},  // Del has no command
    };
    for (const Case& c : cases) {
        const KeyDispatcher::Binding* b = KeyDispatcher::Find(c.key, c.shift);
        ASSERT_EQ(b != nullptr, c.bound) << c.key << " shift " << c.shift;
        // Unbound keys give a null pointer, so the row ends here before anything is read through
        // it.
        if (!b) continue;
        EXPECT_EQ(b->command, c.command) << c.key << " shift " << c.shift;
        EXPECT_EQ(b->parameter, c.parameter) << c.key << " shift " << c.shift;
    }
}

TEST(KeyTable, CtrlAliasesRunTheCommandsOfTheirKeys) {
    // ctrlKey is looked up with Ctrl, key with the modifiers in shift. Ctrl+C (67) has to match
    // PageDown (34), and Ctrl+Z (90) has to match Shift+Home (36 with 1).
    struct Alias {
        int ctrlKey;
        int key;
        int shift;
    } aliases[] = {
        {67, 34, 0}, {68, 39, 0}, {69, 38, 0}, {72, 8, 0},  {73, 32, 0}, {77, 13, 0},
        {82, 33, 0}, {83, 37, 0}, {87, 36, 0}, {88, 40, 0}, {89, 36, 0}, {90, 36, 1},
    };
    for (const Alias& a : aliases) {
        const KeyDispatcher::Binding* ctrl = KeyDispatcher::Find(a.ctrlKey, 2);
        const KeyDispatcher::Binding* plain = KeyDispatcher::Find(a.key, a.shift);
        ASSERT_TRUE(ctrl && plain) << a.ctrlKey;
        EXPECT_EQ(ctrl->command, plain->command) << a.ctrlKey;
        // An alias that differed here would share the command but not the rule on whether it needs
        // a cursor.
        EXPECT_EQ(ctrl->needsCursor, plain->needsCursor) << a.ctrlKey;
    }
}

TEST(KeyTable, EveryKeyAppearsOncePerTable) {
    const auto& all = KeyDispatcher::Bindings();
    // Starting j after i compares each pair once and no entry with itself. The same key may stand
    // in two tables, as C does plain and with Ctrl; within one table a second entry would make the
    // lookup ambiguous.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(all[i].keyCode == all[j].keyCode && all[i].table == all[j].table)
                << all[i].keyCode << " in table " << all[i].table;
}

TEST(KeyDispatch, ShiftCtrlCDoesNothingAndCtrlCPagesDown) {
    FixtureTree tree;
    // With ".." this makes 41 entries. A page holds 34, so there is a second page to go to.
    tree.CreateFiles(Numbered(40));
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // Shift+Ctrl, Shift+Alt and Alt alone must neither page down nor fall back to the plain C
    // command, which is why the boxes are checked too.
    d.Vk('C', 3).Vk('C', 5).Vk('C', 4).Then([&] {
        EXPECT_EQ(Active(d), 1);
        EXPECT_EQ(d.Main().List().CurrentPage(), 1);
        EXPECT_TRUE(d.Dialogs().shown.empty());
    });
    d.Vk('C', 2).Then([&] {
        EXPECT_EQ(Active(d), 35);  // two columns of 17: the first entry of page 2
        EXPECT_EQ(d.Main().List().CurrentPage(), 2);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(KeyDispatch, CursorPagingAndPageEnds) {
    FixtureTree tree;
    tree.CreateFiles(Numbered(80));  // ".." and 80 files: 81 entries, three pages of 34
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // From entry 1, two presses lead to 3.
    d.Key(Qt::Key_Down).Key(Qt::Key_Down).Then([&] { EXPECT_EQ(Active(d), 3); });
    d.Key(Qt::Key_Up).Then([&] { EXPECT_EQ(Active(d), 2); });
    // Right goes one column over, 17 lines further: 2 + 17 = 19.
    d.Key(Qt::Key_Right).Then([&] { EXPECT_EQ(Active(d), 19); });
    d.Key(Qt::Key_Left).Then([&] { EXPECT_EQ(Active(d), 2); });
    // The period goes to the last entry of the page, 34, and the comma back to its first.
    d.Key(Qt::Key_Period).Then([&] { EXPECT_EQ(Active(d), 34); });
    d.Key(Qt::Key_Comma).Then([&] { EXPECT_EQ(Active(d), 1); });
    // Each press goes on by a page of 34: from 1 to 35, then to 69, the first entry of page 3.
    d.Key(Qt::Key_PageDown).Key(Qt::Key_PageDown).Then([&] {
        EXPECT_EQ(Active(d), 69);
        EXPECT_EQ(d.Main().List().CurrentPage(), 3);
        // The page indicator follows the page drawn.
        EXPECT_EQ(d.Row(24).mid(68, 8), QStringLiteral("  3/ 3 頁"));
    });
    d.Key(Qt::Key_PageUp).Then([&] { EXPECT_EQ(Active(d), 35); });
    // Unlike the period, this goes to the end of the whole list, entry 81, and the next key goes
    // to its start.
    d.Key(Qt::Key_Greater, Qt::ShiftModifier).Then([&] { EXPECT_EQ(Active(d), 81); });
    d.Key(Qt::Key_Less, Qt::ShiftModifier).Then([&] { EXPECT_EQ(Active(d), 1); });
    // Ctrl aliases: X down, E up, D right, S left, R page up.
    d.Vk('X', 2).Vk('X', 2).Vk('E', 2).Then([&] { EXPECT_EQ(Active(d), 2); });
    d.Vk('D', 2).Then([&] { EXPECT_EQ(Active(d), 19); });
    d.Vk('S', 2).Then([&] { EXPECT_EQ(Active(d), 2); });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(KeyDispatch, TagsAndTotals) {
    FixtureTree tree;
    tree.CreateFiles({"a", "b", "sub/"});
    // The sizes are fixed so that the total can be checked: 1000 + 234 = 1234.
    tree.SetSize("a", 1000);
    tree.SetSize("b", 234);
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // ".." cannot be tagged; the cursor still moves down.
    d.Key(Qt::Key_Space).Then([&] {
        EXPECT_EQ(d.Main().Table().MarkFileCount(), 0);
        EXPECT_EQ(Active(d), 2);
    });
    d.Key(Qt::Key_Down).Key(Qt::Key_Space).Vk('I', 2).Then([&] {  // a by Space, b by Ctrl+I
        EXPECT_EQ(d.Main().Table().MarkFileCount(), 2);
        // The total size takes the first 10 places and the number of tagged files the next 5, both
        // set to the right.
        EXPECT_EQ(d.Row(5).mid(7, 15), QStringLiteral("      1234    2"));
    });
    // Both files are tagged already, so the count stays at 2; it would be 3 if sub were tagged as
    // well.
    d.Key(Qt::Key_Home).Then([&] {  // HomeKey on: the first press tags every file
        EXPECT_EQ(d.Main().Table().MarkFileCount(), 2);
    });
    d.Key(Qt::Key_Home).Then([&] {
        EXPECT_EQ(d.Main().Table().MarkFileCount(), 0);
        EXPECT_EQ(d.Row(5).mid(7, 15), QStringLiteral("         0    0"));
    });
    // Shift+Home and Ctrl+Z are the same command. With no tags it gives two, and run again it
    // gives none.
    d.Key(Qt::Key_Home, Qt::ShiftModifier).Then([&] {
        EXPECT_EQ(d.Main().Table().MarkFileCount(), 2);
    });
    d.Vk('Z', 2).Then([&] { EXPECT_EQ(d.Main().Table().MarkFileCount(), 0); });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(KeyDispatch, BackspaceLandsOnTheDirectoryLeftAndLeavesAMountPoint) {
    FixtureTree tree;
    tree.CreateFiles({"Work/Sub/", "Work/aaa/", "Work/zzz", "x"});
    HeadlessDriver d;
    Volume root;
    root.letter = QLatin1Char('C');
    root.mountPoint = QStringLiteral("/");
    Volume stick;
    // The tree is the top of a volume of its own, inside the volume mounted at "/", so that going
    // up from it crosses from one to the other.
    stick.letter = QLatin1Char('D');
    stick.mountPoint = tree.Path();
    d.Volumes().SetVolumes({root, stick});
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // Going up from Work/Sub has to find Sub by name in the new list, which also holds aaa and
    // zzz.
    d.Key(Qt::Key_Backspace).Then([&] {
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.PathOf("Work"));
        EXPECT_EQ(d.Main().Table().Entry(Active(d)).fileName, QStringLiteral("Sub"));
    });
    d.Vk('H', 2).Then([&] {  // Ctrl+H: to the drive root
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.Path());
        EXPECT_EQ(d.Main().Table().Entry(Active(d)).fileName, QStringLiteral("Work"));
    });
    // The list is now at the mount point. Backspace still goes up from there, to a directory of
    // the other volume.
    d.Key(Qt::Key_Backspace).Then([&] {
        EXPECT_EQ(d.Main().Table().GetCurDir(), QFileInfo(tree.Path()).absolutePath());
    });
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("Work/Sub"))));
}

TEST(KeyDispatch, EnterWalksIntoDirectoriesAndBack) {
    FixtureTree tree;
    tree.CreateFiles({"inner/deep/", "file"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\nJapanese=False\r\n"));
    // Directories come before files, so entry 2 is inner. In a directory entered from above, the
    // cursor starts on entry 1.
    d.Key(Qt::Key_Down).Key(Qt::Key_Return).Then([&] {
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.PathOf("inner"));
        EXPECT_EQ(Active(d), 1);
    });
    d.Vk('M', 2).Then([&] {  // Ctrl+M on "..": back, with the cursor on the directory left
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.Path());
        EXPECT_EQ(d.Main().Table().Entry(Active(d)).fileName, QStringLiteral("inner"));
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(KeyDispatch, DriveKeysRootAndHome) {
    FixtureTree tree;
    tree.CreateFiles({"stick/deep/", "home/"});
    HeadlessDriver d;
    Volume root;
    root.letter = QLatin1Char('C');
    root.mountPoint = QStringLiteral("/");
    Volume stick;
    stick.letter = QLatin1Char('D');
    stick.mountPoint = tree.PathOf("stick");
    stick.type = DriveType::Removable;
    d.Volumes().SetVolumes({root, stick});
    // Set before Start so that the home key leads into the tree and not to the real home
    // directory.
    d.Context().env.homeDir = tree.PathOf("home");
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\nKeepSortOrder=False\r\n"));
    // From stick/deep the root is the mount point of the volume that holds it, not "/".
    d.Key(Qt::Key_Backslash).Then([&] {  // the mount point of the current volume
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.PathOf("stick"));
        EXPECT_EQ(Active(d), 1);
    });
    // Puts another order in force first, so that the change back to X by the drive key can be
    // seen.
    d.Then([&] { d.Main().SetSortOrderInForce(QStringLiteral("s")); });
    d.Key(Qt::Key_3).Then([&] {  // C:
        EXPECT_EQ(d.Main().Table().GetCurDir(), QStringLiteral("/"));
        EXPECT_EQ(d.Main().SortOrderInForce(), QStringLiteral("X"));
        // 0 means that no command heading is left on the screen once the drive has changed.
        EXPECT_EQ(d.Main().Frame().CommandHead(), 0);
    });
    // The digits stand for the letters in order: 3 is C and 4 is D.
    d.Key(Qt::Key_4).Then([&] { EXPECT_EQ(d.Main().Table().GetCurDir(), tree.PathOf("stick")); });
    d.Key(Qt::Key_Slash).Then([&] {
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.PathOf("home"));
    });
    d.Key(Qt::Key_0).Then([&] {  // no command
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.PathOf("home"));
        EXPECT_TRUE(d.Dialogs().shown.empty());
    });
    // Key 1 is drive A:, which does not exist: the drive check asks, Cancel keeps the list.
    d.Then([&] { d.Dialogs().Answer(MsgAnswer::Cancel); });
    d.Key(Qt::Key_1).Then([&] {
        // Stops the step unless exactly one box was shown, so that reading shown[0] below is
        // valid.
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        EXPECT_EQ(d.Dialogs().shown[0].buttons, MsgButtons::RetryCancel);
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.PathOf("home"));
        EXPECT_EQ(d.Main().Frame().CommandHead(), 0);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("stick/deep"))));
}

TEST(KeyDispatch, HomeKeyWithoutHomeIsTheRootKey) {
    FixtureTree tree;
    tree.CreateFiles({"vol/dir/"});
    HeadlessDriver d;
    Volume root;
    root.letter = QLatin1Char('C');
    root.mountPoint = QStringLiteral("/");
    Volume vol;
    vol.letter = QLatin1Char('D');
    vol.mountPoint = tree.PathOf("vol");
    d.Volumes().SetVolumes({root, vol});
    // This directory is never created, so the home key has no place to go and leads to the
    // volume's mount point instead.
    d.Context().env.homeDir = tree.PathOf("gone");
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    d.Key(Qt::Key_Slash).Then([&] { EXPECT_EQ(d.Main().Table().GetCurDir(), tree.PathOf("vol")); });
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("vol/dir"))));
}

TEST(KeyDispatch, RefreshShowsNewFilesWithTheCursorOnTheFirstEntry) {
    FixtureTree tree;
    tree.CreateFiles({"a", "b"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // The file is made while the program runs, with the cursor on entry 3, so both the new count
    // and the return to entry 1 come from the refresh.
    d.Key(Qt::Key_Down).Key(Qt::Key_Down).Then([&] { tree.CreateFiles({"c"}); });
    d.Key(Qt::Key_F5).Then([&] {
        // The count includes "..", so a, b and c make 4.
        EXPECT_EQ(d.Main().Table().FileCount(), 4);
        EXPECT_EQ(Active(d), 1);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(KeyDispatch, ColumnModesAndNameScroll) {
    FixtureTree tree;
    tree.CreateFiles({"a-name-much-longer-than-its-field.txt"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // On a US keyboard this is Shift+1, and the percent sign below is Shift+5; the digit is the
    // number of columns.
    d.Key(Qt::Key_Exclam, Qt::ShiftModifier).Then([&] {
        EXPECT_EQ(d.Main().settings().ColumnCount, 1);
    });
    d.Key(Qt::Key_Percent, Qt::ShiftModifier).Then([&] {
        EXPECT_EQ(d.Main().settings().ColumnCount, 5);
        EXPECT_FALSE(d.Main().settings().AutoColumn);
    });
    // The program picks the number itself here: one column for a list whose only file has a long
    // name.
    d.Key(Qt::Key_ParenLeft, Qt::ShiftModifier).Then([&] {  // Shift+9: automatic
        EXPECT_TRUE(d.Main().settings().AutoColumn);
        EXPECT_EQ(d.Main().settings().ColumnCount, 1);
    });
    // The cursor goes to entry 2, the file, whose name stands on row 8 and begins "a-n".
    d.Key(Qt::Key_Down).Then([&] { EXPECT_EQ(d.Row(8).mid(3, 3), QStringLiteral("a-n")); });
    // Each press moves the name by one character, so after two the field begins at "nam". One
    // press back makes it "-na".
    d.Key(Qt::Key_Right, Qt::ShiftModifier).Key(Qt::Key_Right, Qt::ShiftModifier).Then([&] {
        EXPECT_EQ(d.Row(8).mid(3, 3), QStringLiteral("nam"));
    });
    d.Key(Qt::Key_Left, Qt::ShiftModifier).Then([&] {
        EXPECT_EQ(d.Row(8).mid(3, 3), QStringLiteral("-na"));
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(KeyDispatch, CommandsOfLaterModulesDoNothingUntilInstalled) {
    FixtureTree tree;
    tree.CreateFiles({"a"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // Counts calls of the handler. It lives outside the steps because the handler refers to it
    // during the whole run.
    int copies = 0;
    d.Then([&] {
        const QString before = d.Screen().Text();
        // The key goes straight to the window within one step, so nothing else can draw between
        // the two readings of the screen.
        d.Main().OnKeyDown(KeyEvent{67, 0, QStringLiteral("c"), false});
        EXPECT_EQ(d.Screen().Text(), before);
        d.Main().Keys().SetHandler(ListCommand::Copy, [&](int) { ++copies; });
    });
    d.Key(Qt::Key_C).Then([&] { EXPECT_EQ(copies, 1); });
    // A box holds the keys: the list's table is not consulted.
    d.Then([&] { d.Main().SetInputMode(12); });
    d.Key(Qt::Key_C).Then([&] {
        EXPECT_EQ(copies, 1);
        d.Main().SetInputMode(0);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(KeyDispatch, ShiftHeldShowsTheMacroLabelsUntilAKeyIsReleased) {
    FixtureTree tree;
    tree.CreateFiles({"a"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // The function-key table with its defaults: S01 and S10 have labels.
    ExtLinkTable table;
    table.Set(2, {QStringLiteral("C02"), QStringLiteral("Two,x")});
    // The file has to be on disk before Start for the program to find it.
    ASSERT_TRUE(table.Save(ExtLinkTable::FilePath(d.ProgramDir(), QStringLiteral("Tarvik"))).ok());
    // Vk does not release the key, so the labels are still up in the steps that follow.
    d.Vk(Vk::Shift, 1).Then([&] {
        const QString row = d.Row(24);
        EXPECT_TRUE(row.startsWith(QStringLiteral("Shift ﾊﾟｽ貼"))) << row.toStdString();
        EXPECT_TRUE(d.Main().Keys().ModifierHelp());
        EXPECT_EQ(d.Screen().CellAt(72, 24).back, d.Main().settings().ColorStatus);
    });
    d.Then([&] {
        // Auto-repeat of Shift draws nothing new.
        d.Screen().Main().DrawText(0, 24, QStringLiteral("x"), Colors::White, -1);
        d.Main().OnKeyDown(KeyEvent{16, 1, {}, true});
        EXPECT_EQ(d.Row(24).left(1), QStringLiteral("x"));
    });
    d.Then([&] { Release(d, Qt::Key_Shift); });
    d.Then([&] {
        EXPECT_FALSE(d.Main().Keys().ModifierHelp());
        // The corner of the frame and the page indicator share row 24 with the labels, so both
        // have to be drawn again on release.
        EXPECT_EQ(d.Screen().CellAt(0, 24).glyph, Glyph::BottomLeft);
        EXPECT_EQ(d.Row(24).mid(68, 8), QStringLiteral("  1/ 1 頁"));
    });
    d.Vk(Vk::Control, 2).Then([&] {
        // The label is the part of "Two,x" before the comma, and it stands in the second place
        // because it was set for key 2.
        EXPECT_TRUE(d.Row(24).startsWith(QStringLiteral("Ctrl         Two")));
    });
    d.Then([&] { Release(d, Qt::Key_Control); });
    d.Then([&] { EXPECT_EQ(d.Screen().CellAt(0, 24).glyph, Glyph::BottomLeft); });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(KeyDispatch, WithoutALinkFileShiftShowsTheDefaultLabels) {
    FixtureTree tree;
    tree.CreateFiles({"a"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    d.Key(Qt::Key_Shift, Qt::ShiftModifier);  // press and release
    // A full press and release leaves no labels behind, so the next step starts from the plain
    // frame.
    d.Then([&] { EXPECT_EQ(d.Screen().CellAt(0, 24).glyph, Glyph::BottomLeft); });
    d.Vk(Vk::Shift, 1).Then([&] {
        EXPECT_EQ(d.Row(24).left(12), QStringLiteral("Shift ﾊﾟｽ貼  "));
        EXPECT_EQ(d.Screen().CellAt(6, 24).back, d.Main().settings().ColorStatus);
    });
    // Released while a dialog has the keyboard: the labels go with the keyboard.
    d.Then([&] {
        // After the focus is lost, the release of Shift goes elsewhere and never reaches this
        // window. Losing the focus therefore has to clear the labels itself.
        d.Main().OnActivate(false);
        EXPECT_FALSE(d.Main().Keys().ModifierHelp());
        EXPECT_EQ(d.Screen().CellAt(0, 24).glyph, Glyph::BottomLeft);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(KeyDispatch, QuitClosesAndWritesTheKeyboardSettings) {
    FixtureTree tree;
    tree.CreateFiles({"a"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    d.Key(Qt::Key_NumberSign, Qt::ShiftModifier);  // Shift+3: three columns
    d.Key(Qt::Key_Q).Then([&] { EXPECT_TRUE(d.Main().Closed()); });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    // Read after Start has returned, because the settings are written when the program closes.
    EXPECT_EQ(
        ProfileFile::Read(d.IniPath(), QStringLiteral("Tarvik"), QStringLiteral("ColumnCount")),
        std::optional<QString>(QStringLiteral("3")));
}

TEST(KeyDispatch, EscAsksBeforeQuitting) {
    FixtureTree tree;
    tree.CreateFiles({"a"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    d.Key(Qt::Key_Escape).Then([&] {
        // While the question is open it has its own heading, 10, and its own input mode, 13.
        // Answering N has to bring both back to 0.
        EXPECT_EQ(d.Main().Frame().CommandHead(), 10);
        EXPECT_EQ(d.Main().CurrentInputMode(), 13);
    });
    d.Vk('N').Then([&] {
        EXPECT_FALSE(d.Main().Closed());
        EXPECT_EQ(d.Main().Frame().CommandHead(), 0);
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    // Comes last because Y closes the program, and no list would be left for further keys.
    d.Key(Qt::Key_Escape).Vk('Y').Then([&] { EXPECT_TRUE(d.Main().Closed()); });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(KeyDispatch, ShiftPSwitchesThePathInputSkip) {
    FixtureTree tree;
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // Y turns the skip on and N turns it off again, so both answers are seen to reach the setting.
    d.Key(Qt::Key_P, Qt::ShiftModifier).Vk('Y').Then([&] {
        EXPECT_TRUE(d.Main().settings().SkipPath);
    });
    d.Key(Qt::Key_P, Qt::ShiftModifier).Vk('N').Then([&] {
        EXPECT_FALSE(d.Main().settings().SkipPath);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    // Kept for this run only.
    EXPECT_FALSE(
        ProfileFile::Read(d.IniPath(), QStringLiteral("Tarvik"), QStringLiteral("SkipPath"))
            .has_value());
}
