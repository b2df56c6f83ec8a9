/*
 * Tests the ten numbered jump places and the file behind them. A JumpList takes the file path and
 * a set of defaults, which count only when no file exists, and it has written its ten slots by the
 * time it is destroyed. Position carries the meaning, so an empty line is an empty slot and is
 * kept both in memory and on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "boxes/JumpList.h"
#include "platform/FileSystem.h"
#include "platform/ListFile.h"
#include "platform/TextCodec.h"
#include "support/QtPrinters.h"

namespace {

class JumpListTest : public ::testing::Test {
  protected:
    QString File() const { return dir_.filePath(QStringLiteral("Tarvik.JMP")); }
    // Counts from 1, so slot 0 holds "/slot1".
    static QStringList Numbered(int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i) lines << QStringLiteral("/slot") + QString::number(i);
        return lines;
    }
    QTemporaryDir dir_;
};

// Twelve lines are cut to ten, three are filled up with seven empty slots, and a gap at index 4
// stays where it is without pulling later places forward.
TEST_F(JumpListTest, SlotsComeFromTheFirstTenLinesAndTenAreWritten) {
    struct Case {
        QStringList file;
        QStringList places;
    };
    const QStringList ten = Numbered(10);
    QStringList three = Numbered(3) + QStringList(7, QString());
    QStringList gap = ten;
    gap[4].clear();
    const Case cases[] = {
        {Numbered(12), ten},
        {Numbered(3), three},
        {gap, gap},
        {{}, QStringList(10, QString())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.join(u',').toStdString());
        ASSERT_TRUE(WriteListFile(File(), c.file));
        {
            // Ten defaults are offered although the file exists. The last case, an existing file
            // with no lines, must still give ten empty slots.
            JumpList list(File(), Numbered(10));
            EXPECT_EQ(list.Slots(), c.places);
        }
        auto written = ReadListFile(File());
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, c.places);
    }
}

TEST_F(JumpListTest, DefaultsOnlyWhenThereIsNoFile) {
    const QStringList defaults = {QStringLiteral("/etc"), QStringLiteral("/tmp")};
    {
        JumpList list(File(), defaults);
        EXPECT_EQ(list.Slot(0), QStringLiteral("/etc"));
        EXPECT_EQ(list.Slot(1), QStringLiteral("/tmp"));
        EXPECT_EQ(list.Slot(9), QString());
        // Slots 0 to 9 can be set; 10 and -1 are ignored without changing a neighbour.
        list.SetSlot(9, QStringLiteral("/srv/日本"));
        list.SetSlot(1, QString());
        list.SetSlot(10, QStringLiteral("/ignored"));
        list.SetSlot(-1, QStringLiteral("/ignored"));
    }
    // The same defaults are passed again, but the file now exists, so the cleared slot 1 stays
    // empty and "/tmp" does not return.
    JumpList again(File(), defaults);
    QStringList expected(10, QString());
    expected[0] = QStringLiteral("/etc");
    expected[9] = QStringLiteral("/srv/日本");
    EXPECT_EQ(again.Slots(), expected);
}

// The empty second line keeps its slot, so "/tmp" is found in slot 2 and not in slot 1.
TEST_F(JumpListTest, ReadsAnsiFiles) {
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TextCodec::ToCp932(QStringLiteral("/home/作業\r\n\r\n/tmp\r\n")));
    f.close();
    JumpList list(File(), {});
    EXPECT_EQ(list.Slot(0), QStringLiteral("/home/作業"));
    EXPECT_EQ(list.Slot(1), QString());
    EXPECT_EQ(list.Slot(2), QStringLiteral("/tmp"));
}

TEST_F(JumpListTest, AFileThatCannotBeReadKeepsItsPlace) {
    ASSERT_TRUE(QDir().mkpath(File()));  // a directory where the file should be
    {
        JumpList list(File(), Numbered(10));
        // An unreadable file gives empty slots, not the defaults, and nothing may be saved over
        // it.
        EXPECT_EQ(list.Slots(), QStringList(10, QString()));
        list.SetSlot(0, QStringLiteral("/x"));
        EXPECT_FALSE(list.Save());
    }
    EXPECT_TRUE(QFileInfo(File()).isDir());
}

TEST_F(JumpListTest, DefaultSlotsAreExistingPlacesWithTheTemporaryDirectoryThird) {
    Environment env;
    env.homeDir = dir_.path();
    // The trailing slash must be gone from the third place, which is compared with the bare
    // directory path.
    env.tempRoot = dir_.path() + QStringLiteral("/");
    PosixFileSystem fs;
    const QStringList places = JumpList::DefaultSlots(env, fs);
    ASSERT_EQ(places.size(), 10);
    EXPECT_EQ(places.at(2), dir_.path());
    EXPECT_EQ(places.at(8), QString());
    EXPECT_EQ(places.at(9), QString());
    for (const QString& slot : places)
        if (!slot.isEmpty()) {
            EXPECT_TRUE(QFileInfo(slot).isDir()) << slot.toStdString();
        }
}

}  // namespace
