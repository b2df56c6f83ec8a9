/*
 * Asks for a drive through a drive box and then shows a table of facts about its volume. Show
 * looks the letter up, collects free space and details if the volume is ready, and passes them to
 * Values, which turns them into a list of texts. That list is matched by position with the label
 * and unit table kRows, so the two have to change together. Once drawn, the box stays until Enter,
 * Esc or a mouse press closes it.
 */
#include "boxes/cDriveInfoBox.h"

#include <optional>

#include "boxes/cDriveBox.h"
#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"
#include "platform/VolumeTable.h"

namespace {

// Show pairs entry i of the table with entry i of the Values list, so both need the same twelve
// items in the same order.
struct InfoRow {
    int row;
    int label;
    int unit;
};

// The rows: their line in the box, then the messages of their label and unit (0: none).
constexpr InfoRow kRows[] = {
    {2, 1306, 1318}, {3, 1307, 1318}, {4, 1308, 0},  {5, 1309, 0},   {6, 1310, 0},
    {7, 1311, 1319}, {8, 1312, 1319}, {9, 1313, 1320}, {10, 1314, 1321}, {11, 1315, 1322},
    {12, 1316, 0},   {13, 1317, 0},
};

constexpr int kLeft = 3;
// The least width of a value; a longer one takes more and pushes its unit to the right.
constexpr int kField = 12;

// Kinds without a case of their own fall to the default text, so a new DriveType still shows
// something.
QString TypeText(DriveType type, const MessageTable& messages) {
    switch (type) {
        case DriveType::Removable:
            return messages.LoadMessage(Msg::Removable);
        case DriveType::Fixed:
            return messages.LoadMessage(Msg::Fixed);
        case DriveType::Remote:
            return messages.LoadMessage(Msg::Remote);
        case DriveType::CdRom:
            return QStringLiteral("CD-ROM");
        case DriveType::RamDisk:
            return QStringLiteral("RAM");
        default:
            return QStringLiteral("UnKnown");
    }
}

QString YesNo(bool yes, const MessageTable& messages) {
    return messages.LoadMessage(yes ? Msg::YesAnswer : Msg::NoAnswer);
}

}  // namespace

cDriveInfoBox::cDriveInfoBox(BoxHost& main, VolumeTable* volumes)
    : cBox(main, InputMode::DriveInfo, HostArea::MessageBox), volumes_(volumes) {}

// Uses no box state: the language comes in as a flag, and the message table is built here. A null
// space or details still adds its blank entries, two and five of them, because leaving them out
// would move later values onto the wrong rows.
QStringList cDriveInfoBox::Values(const Volume& volume, const DiskSpace* space,
                                  const VolumeDetails* details, bool japanese) {
    // Four digits with leading zeros, so the serial number 0x1A2B00C3 is shown as "1A2B-00C3".
    auto hex4 = [](uint32_t v) {
        return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper();
    };
    const MessageTable messages({.Japanese = japanese});
    QStringList values;
    // The file system name found in the details takes precedence over the one in the volume entry.
    values << QString(volume.letter) << TypeText(volume.type, messages)
           << (details ? details->fileSystem : volume.fsType) << volume.label
           << hex4(volume.serial >> 16) + u'-' + hex4(volume.serial & 0xFFFF);
    if (space)
        values << QString::number(space->total) << QString::number(space->available);
    else
        values << QString() << QString();
    if (details)
        values << QString::number(details->sectorsPerCluster)
               << QString::number(details->bytesPerSector)
               << QString::number(details->totalClusters) << YesNo(details->compression, messages)
               << YesNo(details->encryption, messages);
    else
        values << QString() << QString() << QString() << QString() << QString();
    return values;
}

void cDriveInfoBox::Show(const QString& path) {
    // The inner scope destroys the question box before this box opens its own area.
    QString drive;
    {
        cDriveBox ask(Main(), volumes_);
        drive = ask.Show(LoadMessage(Msg::DiskInformation, true), LoadMessage(Msg::DriveInfoPrompt),
                         path);
    }
    if (drive.isEmpty()) return;
    VolumeTable* volumes = volumes_;
    if (!volumes) return;
    const std::optional<Volume> volume = volumes->VolumeByLetter(drive.at(0));
    // A letter with no volume behind it has no root to look at.
    if (!volume) return;

    // A volume that does not answer (a dead network mount) shows what the mount table knows.
    std::optional<DiskSpace> space;
    std::optional<VolumeDetails> details;
    // Readiness is asked first, so that neither query is made on a volume that does not answer.
    // Each query can also fail by itself, which blanks just its own rows.
    if (volumes->IsReady(volume->mountPoint)) {
        if (auto s = volumes->Space(volume->mountPoint)) space = *s;
        if (auto d = volumes->Details(volume->mountPoint)) details = *d;
    }
    const bool japanese = Main().settings().Japanese;
    const QStringList values =
        Values(*volume, space ? &*space : nullptr, details ? &*details : nullptr, japanese);

    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::DiskInformation, true));
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const InfoRow& r = kRows[i];
        const QString label = LoadMessage(r.label);
        const QString unit = r.unit ? LoadMessage(r.unit) : QString();
        // A value wider than its field (a long label, a 13-digit size) widens it as far as the
        // frame allows rather than losing digits.
        const int room = kWidth - 1 - kLeft - TextCells(label) - TextCells(unit);
        QString value = values.at(static_cast<int>(i));
        // With a 14-cell label and a 6-cell unit, room is 57 - 1 - 3 - 14 - 6 = 33 cells; only a
        // value beyond that is cut.
        if (TextCells(value) > room) value = LeftCells(value, room);
        int column = PutText(kLeft, r.row, label);
        // A 5-cell value is padded to 12 cells, while a 15-cell value keeps all 15.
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
