// A directory whose name is not valid UTF-8: entered with Enter, left with Backspace.
#include <gtest/gtest.h>

#include "config/Version.h"
#include "grid/Vk.h"
#include "platform/NativePath.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"
#include "support/RawNames.h"

namespace {

const QString kSettings = QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                         "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n");

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

TEST(RawNameDirectory, EnterShowsItsFilesAndBackspaceReturnsOntoIt) {
    FixtureTree tree;
    tree.CreateFiles({"a.txt", "other/"});
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, so an ordinary conversion to QString
    // would lose them.
    const QByteArray bad("bad\xFF\xFE");
    MakeRawDir(RawPath(tree.Path(), bad));
    WriteRawFile(RawPath(tree.Path(), bad + "/inner.txt"), "in");
    WriteRawFile(RawPath(tree.Path(), bad + "/more\xE9.txt"), "more");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] {
        FileTable& table = d.Main().Table();
        // The lookup uses the decoded form, from which the bytes can be recovered. The entry's
        // fileName is a different string, made for display, with replacement characters in place
        // of the bad bytes.
        const int index = table.FindEntry(DecodePath(bad));
        ASSERT_GT(index, 0);
        EXPECT_EQ(table.Entry(index).fileName, QString::fromUtf8(bad));  // shown replaced
        d.Main().List().SetActiveFile(index);
    });
    d.Vk(Vk::Return);
    d.Then([&] {
        FileTable& table = d.Main().Table();
        // Compared as bytes, because the path has to encode back to the exact name on the disk;
        // display text would hide a lost byte.
        EXPECT_EQ(EncodePath(table.GetCurDir()), RawPath(tree.Path(), bad));
        EXPECT_EQ(table.FileCount(), 3);  // "..", inner.txt and more?.txt
        EXPECT_GT(table.FindEntry("inner.txt"), 0);
        EXPECT_GT(table.FindEntry(DecodePath("more\xE9.txt")), 0);
        const QString screen = d.Screen().Text();
        EXPECT_TRUE(screen.contains("inner")) << screen.toStdString();
        EXPECT_TRUE(screen.contains(QString::fromUtf8("bad\xFF\xFE"))) << screen.toStdString();
        // The recoverable form of a name must not reach the screen, which shows the replacement
        // characters instead.
        EXPECT_FALSE(HasEscapedBytes(screen));
    });
    d.Vk(Vk::Back);
    d.Then([&] {
        FileTable& table = d.Main().Table();
        EXPECT_EQ(table.GetCurDir(), tree.Path());
        const int active = d.Main().List().ActiveFile();
        // Entries count from 1, so a cursor below that stops the step before it is used as an
        // index.
        ASSERT_GE(active, 1);
        // The raw bytes identify the directory that was left, where the display name could equally
        // belong to another one with different bad bytes.
        EXPECT_EQ(table.Entry(active).rawName, bad);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(RawNameDirectory, StartsInItOrOnAFileInItFromTheCommandLine) {
    FixtureTree tree;
    const QByteArray bad("bad\xFF\xFE");
    MakeRawDir(RawPath(tree.Path(), bad));
    WriteRawFile(RawPath(tree.Path(), bad + "/a.txt"), "a");
    WriteRawFile(RawPath(tree.Path(), bad + "/z\xE9.txt"), "z");
    struct Case {
        QByteArray argument;
        QByteArray cursorName;  // empty: the first entry
    };
    // Both arguments lead to the same current directory. The second names a file that is not the
    // first entry, so a cursor left at the top would fail.
    for (const Case& c : {Case{bad, {}}, Case{bad + "/z\xE9.txt", "z\xE9.txt"}}) {
        SCOPED_TRACE(c.argument.toStdString());
        HeadlessDriver d;
        d.WriteSettings(kSettings);
        d.Then([&] {
            FileTable& table = d.Main().Table();
            EXPECT_EQ(EncodePath(table.GetCurDir()), RawPath(tree.Path(), bad));
            const int active = d.Main().List().ActiveFile();
            ASSERT_GE(active, 1);
            if (!c.cursorName.isEmpty()) {
                EXPECT_EQ(table.Entry(active).NativeName(), c.cursorName);
            }
        });
        // The path goes in as a QString, so the raw bytes travel in decoded form. The step queued
        // above runs during this call.
        ASSERT_TRUE(d.Start(Quoted(DecodePath(RawPath(tree.Path(), c.argument)))));
    }
}

}  // namespace
