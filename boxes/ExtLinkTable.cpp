/*
 * Converts a fixed array of key and macro-line slots to and from the lines of a list file, and
 * looks values up by key. Load passes the file's lines to FromLines and Save writes what ToLines
 * returns, so a slot's position is its line's position. Lookups scan from the first slot, so the
 * earlier of two equal function keys wins.
 */
#include "boxes/ExtLinkTable.h"

#include <QDir>
#include <cerrno>

#include "boxes/MacroLine.h"
#include "platform/ListFile.h"
#include "platform/WildcardMatch.h"
#include "config/MessageTable.h"

namespace {
const ExtLinkTable::Slot kDefault1{QStringLiteral("S01"), QStringLiteral("ﾊﾟｽ貼 , Snibbet $P")};
const ExtLinkTable::Slot kDefault2{QStringLiteral("S10"), QStringLiteral("ごみ空, Rubbex /W=$W")};

}  // namespace

ExtLinkTable::ExtLinkTable() {
    slots_[0] = kDefault1;
    slots_[1] = kDefault2;
}

void ExtLinkTable::Set(int index, const Slot& slot) {
    if (index >= 0 && index < kSlots) slots_[index] = slot;
}

ExtLinkTable ExtLinkTable::FromLines(const QStringList& lines) {
    ExtLinkTable table;
    for (int i = 0; i < kSlots; ++i) {
        const QString line = i < lines.size() ? lines[i] : QString();
        // The key is in columns 0 to 7, column 8 is dropped as a separator, and the value starts
        // at column 9, matching the padding in ToLines: "TXT", six blanks, then the value.
        const Slot slot{line.left(8).trimmed(), line.mid(9).trimmed()};
        // A line of blanks is an empty line too: it is written back as one.
        if (slot.IsEmpty()) {
            // Lines past the end of a short file also come here, so an empty file gives the same
            // table as the constructor.
            table.slots_[i] = i == 0 ? kDefault1 : i == 1 ? kDefault2 : Slot{};
            continue;
        }
        table.slots_[i] = slot;
    }
    return table;
}

QStringList ExtLinkTable::ToLines() const {
    QStringList lines;
    for (const Slot& s : slots_)
        lines << (s.IsEmpty() ? QString() : s.key.leftJustified(9, u' ') + s.value);
    return lines;
}

// Compares keys literally: a key "HTM*" does not count as a link for "HTML" here, though
// LinkedPrograms matches it.
bool ExtLinkTable::HasLink(const QString& extension) const {
    for (const Slot& s : slots_)
        if (!s.key.isEmpty() && s.key.compare(extension, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList ExtLinkTable::LinkedPrograms(const QString& extension) const {
    QStringList values;
    const QString name = QStringLiteral("DUMMY.") + extension;
    for (const Slot& s : slots_) {
        // An unused slot would otherwise become the pattern "*.".
        if (s.key.isEmpty()) continue;
        if (!WildcardMatch(QStringLiteral("*.") + s.key, name)) continue;
        values << s.value;
        if (values.size() >= kMaxChoices) break;
    }
    return values;
}

QString ExtLinkTable::FunctionKey(const QString& key) const {
    for (const Slot& s : slots_)
        if (s.key.compare(key, Qt::CaseInsensitive) == 0) return s.value;
    return {};
}

QStringList ExtLinkTable::FunctionKeyLabels(bool ctrl, int cells) const {
    QStringList labels;
    for (int i = 1; i <= 10; ++i) {
        // Two digits with a leading zero, as the keys are stored: 1 gives "S01" or "C01", 10 gives
        // "S10" or "C10".
        const QString key =
            QString(ctrl ? u'C' : u'S') + QString::number(i).rightJustified(2, u'0');
        const QString label = MacroLine::Label(FunctionKey(key));
        labels << (cells > 0 ? FitToCells(label, cells) : label);
    }
    return labels;
}

bool ExtLinkTable::WildcardMatch(const QString& pattern, const QString& name) {
    // MatchPattern takes the name first, the reverse of this function's order.
    return MatchPattern(name, pattern);
}

QString ExtLinkTable::FilePath(const QString& settingDir, const QString& exeBaseName) {
    return QDir(settingDir).filePath(exeBaseName + QStringLiteral(".EMD"));
}

ExtLinkTable ExtLinkTable::Load(const QString& path) {
    auto lines = ReadListFile(path);
    if (lines) return FromLines(*lines);
    if (lines.error().code == ENOENT) return ExtLinkTable();
    // Unreadable: no defaults either.
    ExtLinkTable empty;
    // The constructor has just filled these two slots, so they must be cleared; the others start
    // empty.
    empty.slots_[0] = {};
    empty.slots_[1] = {};
    return empty;
}

Result<void> ExtLinkTable::Save(const QString& path) const {
    return WriteListFile(path, ToLines());
}
