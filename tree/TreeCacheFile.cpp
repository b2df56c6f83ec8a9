/*
 * Moves a tree's entry list to and from its cache file: the ListFile functions handle the file,
 * TreeEntryList the line format.
 */
#include "tree/TreeCacheFile.h"

#include <QDir>

#include "platform/ListFile.h"

namespace TreeCacheFile {

QString PathFor(const QString& settingDir, QChar driveLetter, const QString& baseName) {
    return QDir(settingDir)
        .filePath(baseName + QLatin1Char('_') + driveLetter.toUpper() + QStringLiteral(".DIR"));
}

Result<Contents> Read(const QString& path) {
    auto lines = ReadListFile(path);
    if (!lines) return lines.error();
    TreeEntryList::Parsed parsed = TreeEntryList::ParseLines(*lines);
    Contents contents;
    // Constructing the list also builds its display lines. Moving the entries out leaves badLine
    // and badText intact, as they are separate members.
    contents.list = TreeEntryList(std::move(parsed.entries));
    contents.badLine = parsed.badLine;
    contents.badText = parsed.badText;
    return contents;
}

Result<void> Write(const QString& path, const TreeEntryList& list) {
    return WriteListFile(path, list.Lines());
}

}  // namespace TreeCacheFile
