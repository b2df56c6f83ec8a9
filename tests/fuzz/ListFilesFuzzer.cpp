// The files other programs or people may have written: the settings file, the path and command
// histories, the jump list, the macro and extension-link tables and the tree cache, each read,
// written and read again, which must give what the first read gave. The first byte chooses.
#include <QString>
#include <QStringList>

#include "FuzzSupport.h"
#include "boxes/ExtLinkTable.h"
#include "boxes/HistoryList.h"
#include "boxes/JumpList.h"
#include "boxes/MacroTable.h"
#include "config/Settings.h"
#include "config/SettingsFile.h"
#include "platform/ListFile.h"
#include "tree/TreeCacheFile.h"

namespace {

// The names passed here live in the work folder, so the files behind them last only until the next
// InputFile call empties it.
QString Path(const char* name) { return QString::fromStdString(fuzz::WorkFolder() + "/" + name); }

// List files are written with each lone surrogate as U+FFFD, so that is what reads back.
QStringList Written(QStringList lines) {
    for (QString& line : lines) {
        // A high surrogate directly followed by a low one is a valid pair and both are stepped
        // over. Any other surrogate is replaced: D83D DE00 stays as it is, while D83D followed by
        // "a" becomes FFFD and "a". The length of the line never changes.
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c.isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                line[i] = QChar::ReplacementCharacter;
        }
    }
    return lines;
}

// Compares the two Settings objects and not the text of the file, since arbitrary input need not
// be laid out the way the program writes it.
void SettingsRoundTrip(const uint8_t* data, size_t size) {
    fuzz::InputFile(data, size, "Tarvik.Ini");
    SettingsFile file(QString::fromStdString(fuzz::WorkFolder()), QStringLiteral("Tarvik"));
    ::Settings first;
    first.ReadAll(file);
    auto written = first.WriteBeforeDialog(file, Path("Tarvik"));
    if (!written) fuzz::Fail("settings not written: " + written.error().message.toStdString());
    ::Settings again;
    again.ReadAll(file);
    fuzz::Check(first == again, "settings read back differ");
}

// The list is saved over its own input file. Its entries are copied before Save, and the first
// list is gone before the second one is built from the same path, so the two share nothing but the
// file.
void History(const uint8_t* data, size_t size, HistoryList::Kind kind) {
    fuzz::InputFile(data, size, "Tarvik.HIS");
    QStringList first;
    {
        HistoryList list(Path("Tarvik.HIS"), kind);
        first = list.Entries();
        fuzz::Check(bool(list.Save()), "history not written");
    }
    HistoryList again(Path("Tarvik.HIS"), kind);
    fuzz::Check(again.Entries() == Written(first), "history read back differs");
}

// Works as History does, with the slots in place of the entries: copy, save in place, leave the
// scope, read again.
void Jumps(const uint8_t* data, size_t size) {
    fuzz::InputFile(data, size, "Tarvik.JMP");
    QStringList first;
    {
        JumpList list(Path("Tarvik.JMP"), {});
        first = list.Slots();
        fuzz::Check(bool(list.Save()), "jump list not written");
    }
    JumpList again(Path("Tarvik.JMP"), {});
    fuzz::Check(again.Slots() == Written(first), "jump list read back differs");
}

void Macros(const uint8_t* data, size_t size) {
    fuzz::InputFile(data, size, "Tarvik.MCR");
    // Both loads get the same predicate with the same constant answer, so a difference between the
    // tables can't come from it.
    const auto none = [](const QString&) { return false; };
    const MacroTable first = MacroTable::Load(Path("Tarvik.MCR"), none);
    // Saving under a second name keeps the input out of the second load: had Save written nothing,
    // the old file could not pass for its result.
    fuzz::Check(bool(first.Save(Path("again.MCR"))), "macros not written");
    fuzz::Check(MacroTable::Load(Path("again.MCR"), none).ToLines() == Written(first.ToLines()),
                "macros read back differ");
}

void Links(const uint8_t* data, size_t size) {
    fuzz::InputFile(data, size, "Tarvik.EXT");
    const ExtLinkTable first = ExtLinkTable::Load(Path("Tarvik.EXT"));
    fuzz::Check(bool(first.Save(Path("again.EXT"))), "extension links not written");
    // Kept in a variable because the failure message prints this table next to the first one.
    const QStringList again = ExtLinkTable::Load(Path("again.EXT")).ToLines();
    if (again != Written(first.ToLines()))
        fuzz::Fail("extension links read back differ: " +
                   again.join(u'|').toStdString() + " / " + first.ToLines().join(u'|').toStdString());
}

void TreeCache(const uint8_t* data, size_t size) {
    fuzz::InputFile(data, size, "Tarvik_C.DIR");
    auto first = TreeCacheFile::Read(Path("Tarvik_C.DIR"));
    // Input that is refused as a tree cache ends the run without a failure; only what was read has
    // to survive the round trip.
    if (!first) return;
    fuzz::Check(bool(TreeCacheFile::Write(Path("again.DIR"), first->list)), "tree cache not written");
    auto again = TreeCacheFile::Read(Path("again.DIR"));
    // The first read may have met a bad line, as the input is arbitrary. The file written from its
    // list must have none, so badLine is checked only here.
    fuzz::Check(again && again->badLine == 0 && again->list.Lines() == Written(first->list.Lines()),
                "tree cache read back differs");
}

void Lines(const uint8_t* data, size_t size) {
    fuzz::InputFile(data, size, "lines");
    auto first = ReadListFile(Path("lines"));
    if (!first) return;
    fuzz::Check(bool(WriteListFile(Path("again"), *first)), "list file not written");
    auto again = ReadListFile(Path("again"));
    // Only the number of lines is compared here, not their text.
    fuzz::Check(bool(again) && again->size() == first->size(), "list file lines lost");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Gives 0 to 7, so the default branch below stands for exactly one value, 7.
    const uint8_t which = data[0] % 8;
    // The choosing byte is taken off, so the file under test starts at the second byte; an input
    // of one byte gives an empty file.
    ++data;
    --size;
    switch (which) {
        case 0: SettingsRoundTrip(data, size); break;
        case 1: History(data, size, HistoryList::Kind::Path); break;
        case 2: History(data, size, HistoryList::Kind::Command); break;
        case 3: Jumps(data, size); break;
        case 4: Macros(data, size); break;
        case 5: Links(data, size); break;
        case 6: TreeCache(data, size); break;
        default: Lines(data, size); break;
    }
    return 0;
}
