/*
 * Keeps the entries of a tree together with the display lines derived from them, index for index.
 * The constructor takes the entries and builds the display once; no method changes either
 * afterwards, so the two cannot drift apart. ParseLines and Lines convert between entries and
 * cache file text. The searches rely on the pre-order of the entries, where a directory's
 * descendants directly follow it.
 */
#include "tree/TreeEntryList.h"

#include <algorithm>

#include "platform/NativePath.h"

TreeEntryList::TreeEntryList(std::vector<TreeEntry> entries) : entries_(std::move(entries)) {
    BuildDisplay();
}

TreeEntryList::Parsed TreeEntryList::ParseLines(const QStringList& lines) {
    Parsed parsed;
    int number = 0;
    for (const QString& line : lines) {
        ++number;
        // Skipped lines still count, so badLine matches the position in the input.
        if (line.isEmpty()) continue;
        qsizetype digits = 0;
        while (digits < line.size() && line[digits].isDigit() && line[digits].unicode() < 0x80)
            ++digits;
        // Requires a path of at least one character after the blank: "01 /a" is good, "1 /a" and
        // "01 " are bad. The limit of four digits keeps toInt from overflowing.
        bool good = digits >= 2 && digits <= 4 && digits + 1 < line.size() &&
                    line[digits] == QLatin1Char(' ');
        if (good) {
            TreeEntry entry;
            entry.depth = line.left(digits).toInt();
            entry.path = line.mid(digits + 1);
            parsed.entries.push_back(std::move(entry));
            continue;
        }
        parsed.badLine = number;
        parsed.badText = line;
        break;
    }
    return parsed;
}

QString TreeEntryList::LineOf(const TreeEntry& entry) {
    // The path is appended after arg has run, so a "%1" inside a directory name stays untouched.
    // Depth 7 gives "07 ", depth 123 gives "123 ".
    return QStringLiteral("%1 ").arg(entry.depth, 2, 10, QLatin1Char('0')) + entry.path;
}

QStringList TreeEntryList::Lines() const {
    QStringList lines;
    lines.reserve(Count());
    for (const TreeEntry& e : entries_) lines.append(LineOf(e));
    return lines;
}

// "/media/usb/docs/" gives "docs". The loop stops at one character, which is what keeps "/" from
// becoming empty.
QString TreeEntryList::NameOf(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || p.size() == 1) return p;
    return p.mid(slash + 1);
}

// For depths 0, 1, 2, 1 the last line gets a Corner. The depth 2 line gets Vertical and Corner,
// because another depth 1 line follows, and the first depth 1 line gets a Tee.
void TreeEntryList::BuildDisplay() {
    display_.assign(entries_.size(), {});
    // Walking backwards, later[d] tells whether a later line of depth d follows before any
    // shallower one: that is, whether the current line's ancestor (or itself) at depth d has a
    // later sibling.
    std::vector<bool> later;
    for (size_t i = entries_.size(); i-- > 0;) {
        const TreeEntry& e = entries_[i];
        TreeDisplayLine& line = display_[i];
        if (i == 0) {
            line.name = e.path;
            break;
        }
        // Depths can come from a file and reach 9999; the clamp limits the marks per line.
        const int depth = std::clamp(e.depth, 0, 999);
        if (later.size() < static_cast<size_t>(depth) + 1) later.resize(depth + 1, false);
        line.name = NameOf(e.path);
        line.marks.reserve(depth);
        for (int k = 1; k < depth; ++k)
            line.marks.push_back(later[k] ? TreeMark::Vertical : TreeMark::Blank);
        if (depth > 0) line.marks.push_back(later[depth] ? TreeMark::Tee : TreeMark::Corner);
        later[depth] = true;
        // The deeper lines seen so far lie below this entry, so they are no siblings of anything
        // before it.
        std::fill(later.begin() + depth + 1, later.end(), false);
    }
}

int TreeEntryList::IndexOf(const QString& path) const {
    for (int i = 0; i < Count(); ++i)
        if (entries_[i].path == path) return i;
    return -1;
}

int TreeEntryList::ParentOf(int index) const {
    if (index <= 0 || index >= Count()) return -1;
    const int depth = entries_[index].depth;
    for (int i = index - 1; i >= 0; --i)
        if (entries_[i].depth < depth) return i;
    // If no earlier entry is shallower, as with a second entry of depth 0, the root counts as the
    // parent.
    return 0;
}

int TreeEntryList::FindInitial(int from, QChar letter) const {
    const QString initial(letter);
    for (int i = std::max(from + 1, 1); i < Count(); ++i)
        if (display_[i].name.startsWith(initial, Qt::CaseInsensitive)) return i;
    return -1;
}

QString TreeEntryList::ClipboardText(bool japanese) const {
    // Both arrays are indexed by the value of TreeMark, so their order must follow the enum:
    // Blank, Vertical, Tee, Corner.
    static const QString kJapanese[] = {QStringLiteral("\u3000"), QStringLiteral("\u2502"),
                                        QStringLiteral("\u251C"), QStringLiteral("\u2514")};
    static const QString kEnglish[] = {QStringLiteral("  "), QStringLiteral("| "),
                                       QStringLiteral("+-"), QStringLiteral("+-")};
    const QString* marks = japanese ? kJapanese : kEnglish;
    QString text;
    for (const TreeDisplayLine& line : display_) {
        for (TreeMark m : line.marks) text += marks[static_cast<int>(m)];
        text += DisplayPath(line.name);
        text += QStringLiteral("\r\n");
    }
    return text;
}
