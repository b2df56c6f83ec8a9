#pragma once
// One entry of the file list, as the directory read builds it.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

#include "platform/NativePath.h"

struct FileEntry {
    bool tag = false;
    QString fileName;    // the whole name as shown (invalid UTF-8 shows replacement characters)
    QByteArray rawName;  // the name's bytes on disk, for names that are not valid UTF-8; else empty
    QString name;        // before the last "."; ".." for the parent entry
    QString extension;   // after the last "."; empty when there is none
    uint64_t size = 0;   // 0 for directories
    QDateTime date;      // last write, local time
    QString attributes;  // "RHSADCE" with "-" for each absent attribute, e.g. "----D--"

    bool IsDirectory() const { return attributes.size() > 4 && attributes[4] == QLatin1Char('D'); }
    bool IsParent() const { return fileName == QStringLiteral(".."); }
    // The name to hand to the file system: the original bytes when the name was not valid UTF-8.
    QByteArray NativeName() const { return rawName.isEmpty() ? fileName.toUtf8() : rawName; }
    // The name for building paths: like fileName, but bytes that are not UTF-8 survive (see
    // DecodePath). Not for showing.
    QString PathName() const { return rawName.isEmpty() ? fileName : DecodePath(rawName); }
};
