/*
 * Holds the table as text lines and splits each at its last colon, so a directory name may itself
 * contain colons. Lookup() and Record() both normalize the directory through KeyOf() and find it
 * with a linear, case-insensitive scan. Since Record() appends at the end, the front holds the
 * oldest items, which are the ones dropped.
 */
#include "screen/SortOrderList.h"

#include "platform/ListFile.h"

namespace {

QString KeyOfItem(const QString& item) { return item.left(item.lastIndexOf(QLatin1Char(':'))); }

}  // namespace

QString SortOrderList::KeyOf(const QString& directory) {
    QString key = directory;
    while (key.size() > 1 && (key.endsWith(QLatin1Char('/')) || key.endsWith(QLatin1Char('\\'))))
        key.chop(1);
    return key;
}

int SortOrderList::IndexOf(const QString& key) const {
    for (int i = 0; i < items_.size(); ++i)
        if (KeyOfItem(items_[i]).compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void SortOrderList::Read(const QString& filePath) {
    items_.clear();
    auto lines = ReadListFile(filePath);
    if (!lines) return;
    for (const QString& line : *lines) {
        if (line.isEmpty() || !line.contains(QLatin1Char(':'))) continue;
        if (IndexOf(KeyOfItem(line)) >= 0) break;
        items_.append(line);
    }
}

Result<void> SortOrderList::Save(const QString& filePath) const {
    if (items_.isEmpty()) return {};
    return WriteListFile(filePath, items_);
}

QString SortOrderList::Lookup(const QString& directory) const {
    const int i = IndexOf(KeyOf(directory));
    if (i < 0) return QString();
    const QString& item = items_[i];
    return item.mid(item.lastIndexOf(QLatin1Char(':')) + 1);
}

void SortOrderList::Record(const QString& directory, const QString& order) {
    const QString key = KeyOf(directory);
    const int i = IndexOf(key);
    // Taking the old item out keeps one item per directory; Read() stops at a repeated one and
    // would lose the lines after it.
    if (i >= 0) items_.removeAt(i);
    items_.append(key + QLatin1Char(':') + order);
    while (items_.size() > kMaxEntries) items_.removeFirst();
}
