#pragma once
// One entry of the file list, as callers see it. The list itself keeps its entries packed
// (FileRecords) and makes one of these when asked; the name parts, the attribute letters and the
// local date are worked out when asked for, not stored.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

#include "platform/FileAttributes.h"
#include "platform/NativePath.h"

struct FileEntry {
    QString fileName;    // the whole name as shown (invalid UTF-8 shows replacement characters)
    QByteArray rawName;  // the name's bytes on disk, for names that are not valid UTF-8; else empty
    uint64_t size = 0;   // 0 for directories
    int64_t mtimeMs = 0;     // last write, milliseconds since the epoch (UTC)
    uint32_t attributes = 0;  // Attr:: bits
    bool tag = false;

    // Before the last "."; ".." for the parent entry.
    QString Name() const {
        const qsizetype dot = ExtensionDot();
        return dot < 0 ? fileName : fileName.left(dot);
    }
    // After the last "."; empty when there is none.
    QString Extension() const {
        const qsizetype dot = ExtensionDot();
        return dot < 0 ? QString() : fileName.mid(dot + 1);
    }
    // "RHSADCE" with "-" for each absent attribute, e.g. "----D--".
    QString AttributeText() const { return AttributeLetters(attributes); }
    bool Has(uint32_t bit) const { return (attributes & bit) != 0; }
    // Last write in local time.
    QDateTime Date() const;

    bool IsDirectory() const { return Has(Attr::Directory); }
    bool IsParent() const { return fileName == QStringLiteral(".."); }
    // The name to hand to the file system: the original bytes when the name was not valid UTF-8.
    QByteArray NativeName() const { return rawName.isEmpty() ? fileName.toUtf8() : rawName; }
    // The name for building paths: like fileName, but bytes that are not UTF-8 survive (see
    // DecodePath). Not for showing.
    QString PathName() const { return rawName.isEmpty() ? fileName : DecodePath(rawName); }

  private:
    qsizetype ExtensionDot() const { return IsParent() ? -1 : fileName.lastIndexOf(QLatin1Char('.')); }
};
