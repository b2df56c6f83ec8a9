#pragma once
// The tree cache files: one per drive letter in the settings directory, "Tarvik_C.DIR" and so
// on, holding exactly the lines of the tree's entry list (UTF-16LE with a byte-order mark, CR LF;
// files without a mark, as older versions wrote them, are read too). Only an explicit request
// writes one, and a write replaces the file whole or leaves it as it was.
#include <QChar>
#include <QString>

#include "platform/Result.h"
#include "tree/TreeEntryList.h"

namespace TreeCacheFile {

// Error code of a file whose lines are not "depth blank path".
inline constexpr int kMalformed = -1;

QString PathFor(const QString& settingDir, QChar driveLetter,
                const QString& baseName = QStringLiteral("Tarvik"));

struct Contents {
    TreeEntryList list;  // the lines read before any bad one
    int badLine = 0;     // 1-based number of the first bad line, 0 when every line was good
    QString badText;
};

// A missing file is an error with code ENOENT; unreadable files carry their errno. A damaged
// file is not an error here: what could be read comes back with the bad line's number, so the
// caller shows both, and the file itself is never touched.
Result<Contents> Read(const QString& path);
Result<void> Write(const QString& path, const TreeEntryList& list);

}  // namespace TreeCacheFile
