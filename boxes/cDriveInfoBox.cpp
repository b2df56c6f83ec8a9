#include "boxes/cDriveInfoBox.h"

#include <optional>

#include "boxes/Vk.h"
#include "boxes/cDriveBox.h"
#include "platform/VolumeTable.h"
#include "screen/TextCells.h"

namespace {

struct InfoRow {
    int row;
    const char16_t* japanese;
    const char16_t* english;
    const char16_t* unitJapanese;
    const char16_t* unitEnglish;
};

constexpr InfoRow kRows[] = {
    {2, u"ディスク装置名               :", u"Disk Drive             :", u" ﾄﾞﾗｲﾌﾞ", u" drive"},
    {3, u"ディスクの種類               :", u"Drive Type             :", u" ﾄﾞﾗｲﾌﾞ", u" drive"},
    {4, u"ファイルシステム             :", u"File system            :", u"", u""},
    {5, u"ボリュームラベル             :", u"Volumn Label           :", u"", u""},
    {6, u"ボリュームシリアル           :", u"Volumn Serial          :", u"", u""},
    {7, u"全ディスク容量               :", u"Total disk space       :", u" ﾊﾞｲﾄ", u" byte"},
    {8, u"使用可能ディスク容量         :", u"Available on disk      :", u" ﾊﾞｲﾄ", u" byte"},
    {9, u"１クラスタあたりのセクタ数   :", u"Sector per cluster     :", u" ｾｸﾀ/ｸﾗｽﾀ",
     u" sectors/cluster"},
    {10, u"１セクタあたりのバイト数     :", u"Byte per sector        :", u" ﾊﾞｲﾄ/ｾｸﾀ",
     u" byte/sector"},
    {11, u"総クラスタ数                 :", u"Total cluster          :", u" ｸﾗｽﾀ", u" clustor"},
    {12, u"圧縮サポート                 :", u"File Compression       :", u"", u""},
    {13, u"暗号サポート                 :", u"File Encryption        :", u"", u""},
};

constexpr int kLeft = 3;
constexpr int kField = 12;

QString TypeText(DriveType type, bool japanese) {
    switch (type) {
        case DriveType::Removable:
            return japanese ? QStringLiteral("ﾘﾑｰﾊﾞﾌﾞﾙ") : QStringLiteral("Removable");
        case DriveType::Fixed:
            return japanese ? QStringLiteral("固定") : QStringLiteral("Fixed");
        case DriveType::Remote:
            return japanese ? QStringLiteral("ﾘﾓｰﾄ") : QStringLiteral("Remote");
        case DriveType::CdRom:
            return QStringLiteral("CD-ROM");
        case DriveType::RamDisk:
            return QStringLiteral("RAM");
        default:
            return QStringLiteral("UnKnown");
    }
}

QString YesNo(bool yes, bool japanese) {
    if (japanese) return yes ? QStringLiteral("はい") : QStringLiteral("いいえ");
    return yes ? QStringLiteral("Yes") : QStringLiteral("No");
}

}  // namespace

cDriveInfoBox::cDriveInfoBox(frmMain& main) : cBox(main, 18, HostArea::MessageBox) {}

QStringList cDriveInfoBox::Values(const Volume& volume, const DiskSpace* space,
                                  const VolumeDetails* details, bool japanese) {
    auto hex4 = [](uint32_t v) {
        return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper();
    };
    QStringList values;
    values << QString(volume.letter) << TypeText(volume.type, japanese)
           << (details ? details->fileSystem : volume.fsType) << volume.label
           << hex4(volume.serial >> 16) + u'-' + hex4(volume.serial & 0xFFFF);
    if (space)
        values << QString::number(space->total) << QString::number(space->available);
    else
        values << QString() << QString();
    if (details)
        values << QString::number(details->sectorsPerCluster)
               << QString::number(details->bytesPerSector)
               << QString::number(details->totalClusters) << YesNo(details->compression, japanese)
               << YesNo(details->encryption, japanese);
    else
        values << QString() << QString() << QString() << QString() << QString();
    return values;
}

void cDriveInfoBox::Show(const QString& path) {
    QString drive;
    {
        cDriveBox ask(Main());
        drive = ask.Show(LoadMessage(1071, true), LoadMessage(1168), path);
    }
    if (drive.isEmpty()) return;
    VolumeTable* volumes = Main().Context().volumes;
    if (!volumes) return;
    const std::optional<Volume> volume = volumes->VolumeByLetter(drive.at(0));
    // A letter with no volume behind it has no root to look at.
    if (!volume) return;

    // A volume that does not answer (a dead network mount) shows what the mount table knows.
    std::optional<DiskSpace> space;
    std::optional<VolumeDetails> details;
    if (volumes->IsReady(volume->mountPoint)) {
        if (auto s = volumes->Space(volume->mountPoint)) space = *s;
        if (auto d = volumes->Details(volume->mountPoint)) details = *d;
    }
    const bool japanese = Main().settings().Japanese;
    const QStringList values =
        Values(*volume, space ? &*space : nullptr, details ? &*details : nullptr, japanese);

    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(1071, true));
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const InfoRow& r = kRows[i];
        const QString label = QString::fromUtf16(japanese ? r.japanese : r.english);
        const QString unit = QString::fromUtf16(japanese ? r.unitJapanese : r.unitEnglish);
        // A value wider than its field (a long label, a 13-digit size) widens it as far as the
        // frame allows rather than losing digits.
        const int room = kWidth - 1 - kLeft - TextCells(label) - TextCells(unit);
        QString value = values.at(static_cast<int>(i));
        if (TextCells(value) > room) value = LeftCells(value, room);
        int column = PutText(kLeft, r.row, label);
        column = PutText(column, r.row,
                         PadCells(value, std::max(kField, TextCells(value)), PadSide::Right));
        PutText(column, r.row, unit);
    }
    Wait();
}

void cDriveInfoBox::OnKey(const KeyEvent& key) {
    if (key.keyCode == Vk::Return || key.keyCode == Vk::Escape) Close();
}

void cDriveInfoBox::OnMouse(const MouseEvent& event) {
    if (event.kind == MouseEvent::Press || event.kind == MouseEvent::DoubleClick) Close();
}
