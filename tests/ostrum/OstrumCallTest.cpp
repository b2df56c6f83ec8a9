// The program's side of the settings dialog: everything goes to the files before the call, and
// after OK the screen is rebuilt from what the dialog left there.
#include <gtest/gtest.h>

#include "boxes/ExtLinkTable.h"
#include "grid/GlyphStrip.h"
#include "grid/Vk.h"
#include "platform/ProfileFile.h"
#include "screen/FileList.h"
#include "startup/OstrumCall.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"

namespace {
// The round frame and 2 columns are the starting values; they differ from what UserEdits writes,
// so a test can tell whether the file was read back.
const QString kSettled = QStringLiteral(
    "[Tarvik]\r\nVersion=069.402\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\nRoundFrame="
    "True\r\n"
    "ColumnCount=2\r\nAutoColumn=False\r\n");

// The cache is cleared first so that the answer comes from the file itself and not from an earlier
// read. A missing key gives an empty string.
QString Stored(HeadlessDriver& d, const char* key) {
    ProfileFile::ClearCache();
    return ProfileFile::Read(d.IniPath(), QStringLiteral("Tarvik"), QString::fromLatin1(key))
        .value_or(QString());
}

// What the dialog does when the user changes the frame, the frame colour and the columns.
void UserEdits(HeadlessDriver& d) {
    // The edits go to the settings file alone. The running program's own settings stay as they
    // were until it reads the file again.
    EXPECT_TRUE(
        (ProfileFile::WriteMany(
             d.IniPath(),
             {{QStringLiteral("Tarvik"), QStringLiteral("RoundFrame"), QStringLiteral("False")},
              {QStringLiteral("Tarvik"), QStringLiteral("ColorFrame"), QStringLiteral("255")},
              {QStringLiteral("Tarvik"), QStringLiteral("ColorBack"), QStringLiteral("0")},
              {QStringLiteral("Tarvik"), QStringLiteral("ColumnCount"), QStringLiteral("3")}}))
            .ok());
}
}  // namespace

TEST(OstrumCall, OkRebuildsTheScreenWithTheNewFrameColoursAndColumns) {
    FixtureTree tree;
    tree.CreateFiles({"sub/", "a.txt", "b.txt", "c.txt"});
    HeadlessDriver d;
    d.WriteSettings(kSettled);
    d.SetCurrentDir(tree.Path());
    QByteArray caption;
    QString columnsBefore, linksBefore;
    // This runs in the middle of the F10 command. It notes what the files hold at that moment, and
    // the checks on those notes come in the last step below.
    d.Context().settingsDialog = [&](const QByteArray& text) {
        caption = text;
        // The keyboard's change of the column count reached the file before the call.
        columnsBefore = Stored(d, "ColumnCount");
        linksBefore = ExtLinkTable::Load(ExtLinkTable::FilePath(d.Context().settingDir,
                                                                d.Context().env.exeBaseName))
                          .At(0)
                          .key;
        // The edits must come after the reads above, or columnsBefore would hold the dialog's 3
        // instead of the keyboard's 5.
        UserEdits(d);
        // The program takes 1 as OK and reads the settings back; the cancel test below returns 2.
        return 1;
    };
    ASSERT_TRUE(d.Start());
    d.Then([&] {
         EXPECT_EQ(d.Screen().CellAt(0, 1).glyphStyle & GlyphStyle::Round, GlyphStyle::Round);
         // The start value was 2, so finding 5 in the file during the call proves that this change
         // was written out before the dialog ran.
         d.Main().List().SetColumnMode(5);
     })
        .Vk(Vk::F10)
        .Then([&] {
            EXPECT_EQ(QString::fromUtf8(caption), QStringLiteral("Tarvik Filer - カスタマイズ"));
            EXPECT_EQ(columnsBefore, QStringLiteral("5"));
            EXPECT_EQ(linksBefore, QStringLiteral("S01"));
            EXPECT_TRUE(d.Row(1).startsWith(QStringLiteral("╔══"))) << d.Row(1).toStdString();
            // The round style bit on the frame's cell, set in the first step, must be gone once
            // the screen is rebuilt.
            EXPECT_EQ(d.Screen().CellAt(0, 1).glyphStyle & GlyphStyle::Round, 0);
            EXPECT_EQ(d.Main().settings().ColorFrame, 255u);
            EXPECT_EQ(d.Main().settings().ColumnCount, 3);
            // The setting and the list's real layout are checked apart: a setting read back
            // without a new layout would still show five columns.
            EXPECT_EQ(d.Main().List().Geometry().Columns(), 3);
            EXPECT_EQ(d.Screen().Main().BackColor(), 0u);
        });
    d.Run();
}

TEST(OstrumCall, CancelReadsNothingBack) {
    HeadlessDriver d;
    d.WriteSettings(kSettled);
    int calls = 0;
    d.Context().settingsDialog = [&](const QByteArray&) {
        ++calls;
        // The file is changed even though the dialog is cancelled, so the old frame and the 2
        // columns seen below prove that the program did not read it again.
        UserEdits(d);
        return 2;
    };
    ASSERT_TRUE(d.Start());
    d.Vk(Vk::F10).Then([&] {
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(d.Main().settings().RoundFrame);
        EXPECT_EQ(d.Main().settings().ColumnCount, 2);
        EXPECT_EQ(d.Screen().CellAt(0, 1).glyphStyle & GlyphStyle::Round, GlyphStyle::Round);
    });
    d.Run();
}

// No settingsDialog is set in the context here, so F10 has no dialog to call; the program must
// stay open with its settings unchanged.
TEST(OstrumCall, WithoutTheLibraryTheCommandDoesNothing) {
    HeadlessDriver d;
    d.WriteSettings(kSettled);
    ASSERT_TRUE(d.Start());
    d.Vk(Vk::F10).Then([&] {
        EXPECT_TRUE(d.Main().settings().RoundFrame);
        EXPECT_FALSE(d.Main().Closed());
    });
    d.Run();
}

TEST(OstrumCall, TheOstrumOptionShowsOnlyTheDialogInAnyLetterCase) {
    // The last form also has blanks around the option, which must not keep it from being
    // recognised.
    for (const char* option : {"/Ostrum", "/ostrum", "  /OSTRUM "}) {
        HeadlessDriver d;
        d.WriteSettings(kSettled);
        int calls = 0;
        // The comma counts the call and then returns 1, whatever the count is.
        d.Context().settingsDialog = [&](const QByteArray&) { return ++calls, 1; };
        // Start answers false because the main screen is not to be run after the dialog, even
        // though the dialog ended with OK.
        EXPECT_FALSE(d.Start(QString::fromLatin1(option))) << option;
        EXPECT_EQ(calls, 1) << option;
    }
}
