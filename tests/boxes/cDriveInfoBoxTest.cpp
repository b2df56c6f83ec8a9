/*
 * Checks the box that asks for a drive and then lists that drive's properties. Show runs two
 * stages, first the drive question in input mode 2, then the property list in mode 18, and both
 * draw on the same area, so the mode tells them apart. The values come from the fake host's volume
 * table, space figures and details, which have to be set before the box opens. The formatting of
 * values is also tested directly, without opening a box.
 */
#include <gtest/gtest.h>

#include "boxes/BoxChecks.h"
#include "boxes/cDriveInfoBox.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"
#include "platform/VolumeTable.h"
#include "support/FakeBoxHost.h"
#include "support/QtPrinters.h"

namespace {

// The root volume becomes C: and the second one D:, the letter under which the space and the
// details are then stored.
void TwoVolumes(FakeBoxHost& d) {
    Volume root;
    root.mountPoint = QStringLiteral("/");
    root.fsType = QStringLiteral("ext4");
    Volume usb;
    usb.mountPoint = QStringLiteral("/media/usb");
    usb.fsType = QStringLiteral("vfat");
    usb.label = QStringLiteral("USBメモリ");
    usb.serial = 0x1A2B03C4;
    usb.type = DriveType::Removable;
    d.Volumes().SetVolumes({root, usb});
    // Three different figures, so that a mix-up shows: the box has to give the first as the
    // capacity and the third as the usable space.
    d.Volumes().SetSpace(u'D', DiskSpace{16'000'000'000ULL, 9'000'000'000ULL, 8'500'000'000ULL});
    VolumeDetails details;
    details.fileSystem = QStringLiteral("vfat");
    details.bytesPerSector = 512;
    details.sectorsPerCluster = 64;
    details.totalClusters = 488'000;
    // Opposite values for the two flags, so that swapping their rows would be noticed.
    details.compression = false;
    details.encryption = true;
    d.Volumes().SetDetails(u'D', details);
}

// The path lies on the second volume, so the question starts at D and a plain Enter is enough to
// reach the properties.
TEST(cDriveInfoBox, AsksForTheDriveThenShowsItsProperties) {
    FakeBoxHost d;
    TwoVolumes(d);
    bool returned = false;
    d.Then([&] {
        cDriveInfoBox(d.Main(), &d.Volumes()).Show(QStringLiteral("/media/usb/photos"));
        returned = true;
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    d.Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 2);
        Surface& ask = BoxArea(d, QStringLiteral("picMessageBox"));
        EXPECT_TRUE(ask.RowText(0).contains(QStringLiteral("ディスク情報の表示  < A: - D: >")));
        EXPECT_TRUE(ask.RowText(2).contains(QStringLiteral("ドライブ名を指定して下さい.    D")));
    });
    d.Vk(Vk::Return).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 18);
        Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
        EXPECT_EQ(area.Columns(), 57);
        EXPECT_EQ(area.Rows(), 16);
        // (80 - 57) / 2, rounded down.
        EXPECT_EQ(area.Left(), 11);
        EXPECT_EQ(area.Top(), 4);
        EXPECT_TRUE(area.RowText(0).startsWith(QStringLiteral("╭── ディスク情報の表示 ─")));
        // Takes off the border and indent on the left and the border on the right, then the outer
        // blanks, so that label and value can be compared as one string.
        auto line = [&](int row) { return area.RowText(row).mid(3).chopped(1).trimmed(); };
        EXPECT_EQ(line(2), QStringLiteral("ディスク装置名               :           D ﾄﾞﾗｲﾌﾞ"));
        EXPECT_EQ(line(3), QStringLiteral("ディスクの種類               :    ﾘﾑｰﾊﾞﾌﾞﾙ ﾄﾞﾗｲﾌﾞ"));
        EXPECT_EQ(line(4), QStringLiteral("ファイルシステム             :        vfat"));
        // Values are set flush right in 12 cells, counted by width: "USBメモリ" takes 3 + 6 = 9
        // cells, which leaves three blanks.
        EXPECT_EQ(line(5), QStringLiteral("ボリュームラベル             :   USBメモリ"));
        EXPECT_EQ(line(6), QStringLiteral("ボリュームシリアル           :   1A2B-03C4"));
        EXPECT_EQ(line(7), QStringLiteral("全ディスク容量               : 16000000000 ﾊﾞｲﾄ"));
        EXPECT_EQ(line(8), QStringLiteral("使用可能ディスク容量         :  8500000000 ﾊﾞｲﾄ"));
        EXPECT_EQ(line(9), QStringLiteral("１クラスタあたりのセクタ数   :          64 ｾｸﾀ/ｸﾗｽﾀ"));
        EXPECT_EQ(line(10), QStringLiteral("１セクタあたりのバイト数     :         512 ﾊﾞｲﾄ/ｾｸﾀ"));
        EXPECT_EQ(line(11), QStringLiteral("総クラスタ数                 :      488000 ｸﾗｽﾀ"));
        EXPECT_EQ(line(12), QStringLiteral("圧縮サポート                 :      いいえ"));
        EXPECT_EQ(line(13), QStringLiteral("暗号サポート                 :        はい"));
        // Show is still waiting at this point, so the property box blocks its caller just as the
        // question does.
        EXPECT_FALSE(returned);
    });
    // Other keys leave it open; Enter closes it.
    d.Vk('A')
        .Vk(Vk::Space)
        .Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 18); })
        .Vk(Vk::Return);
    ASSERT_TRUE(d.Run());
    EXPECT_TRUE(returned);
}

TEST(cDriveInfoBox, EnglishRows) {
    FakeBoxHost d;
    d.WriteSettings(SettingsWith(QStringLiteral("Japanese=False\r\n")));
    TwoVolumes(d);
    // The step ends when the property box closes, which the click at the end of the script does.
    d.Then([&] { cDriveInfoBox(d.Main(), &d.Volumes()).Show(QStringLiteral("/media/usb")); });
    d.Vk(Vk::Return).Then([&] {
        Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
        auto line = [&](int row) { return area.RowText(row).mid(3).chopped(1).trimmed(); };
        EXPECT_TRUE(area.RowText(0).startsWith(QStringLiteral("╭── Disk information ─")));
        EXPECT_EQ(line(2), QStringLiteral("Disk Drive             :           D drive"));
        EXPECT_EQ(line(3), QStringLiteral("Drive Type             :   Removable drive"));
        EXPECT_EQ(line(5), QStringLiteral("Volumn Label           :   USBメモリ"));
        EXPECT_EQ(line(9), QStringLiteral("Sector per cluster     :          64 sectors/cluster"));
        EXPECT_EQ(line(11), QStringLiteral("Total cluster          :      488000 clustor"));
        EXPECT_EQ(line(12), QStringLiteral("File Compression       :          No"));
        EXPECT_EQ(line(13), QStringLiteral("File Encryption        :         Yes"));
    });
    d.Click(30, 10);
    ASSERT_TRUE(d.Run());
}

// Esc cancels the question, while Q is a valid answer to it that names no volume. In both cases
// Show has to return without opening the second stage, leaving the area hidden and the input mode
// at 0.
TEST(cDriveInfoBox, CancelOrADriveWithoutVolumeShowsNothing) {
    for (int key : {static_cast<int>(Vk::Escape), static_cast<int>('Q')}) {
        FakeBoxHost d;
        TwoVolumes(d);
        bool shown = false;
        d.Then([&] {
            cDriveInfoBox(d.Main(), &d.Volumes()).Show(QStringLiteral("/"));
            EXPECT_EQ(d.Main().CurrentInputMode(), 0);
            shown = true;
        });
        d.Vk(key);
        ASSERT_TRUE(d.Run());
        EXPECT_TRUE(shown);
        EXPECT_FALSE(BoxArea(d, QStringLiteral("picMessageBox")).Visible());
    }
}

TEST(cDriveInfoBox, AVolumeThatDoesNotAnswerShowsWhatTheMountTableKnows) {
    FakeBoxHost d;
    TwoVolumes(d);
    // The volume stays in the table but no longer answers. The file system name is still known
    // from its table entry; sizes and flags are left blank, with their labels and units in place.
    d.Volumes().SetReady(u'D', false);
    d.Then([&] { cDriveInfoBox(d.Main(), &d.Volumes()).Show(QStringLiteral("D:")); });
    d.Vk(Vk::Return).Then([&] {
        Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
        auto line = [&](int row) { return area.RowText(row).mid(3).chopped(1).trimmed(); };
        EXPECT_EQ(line(4), QStringLiteral("ファイルシステム             :        vfat"));
        EXPECT_EQ(line(7), QStringLiteral("全ディスク容量               :             ﾊﾞｲﾄ"));
        // The value is blank and the row has no unit, so trimming leaves the label and its colon.
        EXPECT_EQ(line(12), QStringLiteral("圧縮サポート                 :"));
    });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Run());
}

// Calls Values directly, with no host. It gives 12 entries even without details, in the order of
// the rows: entry n is drawn on row n + 2, so 1 is the type, 4 the serial and 5 the capacity.
TEST(cDriveInfoBox, ValuesFormatSerialsAndKeepWideNumbersWhole) {
    Volume v;
    v.letter = u'E';
    // The upper half is zero, so the serial has to be padded to eight digits before it is split:
    // "0000-ABCD".
    v.serial = 0x0000ABCD;
    v.type = DriveType::Unknown;
    DiskSpace space{1'234'567'890'123ULL, 0, 0};
    const QStringList values = cDriveInfoBox::Values(v, &space, nullptr, true);
    ASSERT_EQ(values.size(), 12);
    EXPECT_EQ(values.at(1), QStringLiteral("UnKnown"));
    EXPECT_EQ(values.at(4), QStringLiteral("0000-ABCD"));
    EXPECT_EQ(values.at(5), QStringLiteral("1234567890123"));
    struct TypeCase {
        DriveType type;
        const char* japanese;
        const char* english;
    };
    for (const TypeCase& c : {TypeCase{DriveType::Fixed, "固定", "Fixed"},
                              TypeCase{DriveType::Remote, "ﾘﾓｰﾄ", "Remote"},
                              TypeCase{DriveType::CdRom, "CD-ROM", "CD-ROM"},
                              TypeCase{DriveType::RamDisk, "RAM", "RAM"}}) {
        // One volume is reused with another type each time. The space and details may be null,
        // since the type comes from the volume itself.
        v.type = c.type;
        EXPECT_EQ(cDriveInfoBox::Values(v, nullptr, nullptr, true).at(1),
                  QString::fromUtf8(c.japanese));
        EXPECT_EQ(cDriveInfoBox::Values(v, nullptr, nullptr, false).at(1),
                  QString::fromUtf8(c.english));
    }
}

// Thirteen digits are one more than the 12 cells of the value field. The number has to push the
// unit along and take the blank after the colon instead of losing a digit.
TEST(cDriveInfoBox, AThirteenDigitSizeIsShownWhole) {
    FakeBoxHost d;
    TwoVolumes(d);
    d.Volumes().SetSpace(u'D', DiskSpace{1'234'567'890'123ULL, 1, 1});
    d.Then([&] { cDriveInfoBox(d.Main(), &d.Volumes()).Show(QStringLiteral("D:")); });
    d.Vk(Vk::Return).Then([&] {
        Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
        EXPECT_TRUE(area.RowText(7).contains(QStringLiteral(":1234567890123 ﾊﾞｲﾄ")));
    });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Run());
}

}  // namespace
