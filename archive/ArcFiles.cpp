/*
 * Appends one listed member to the archive's list, filling an ArcFile from separate values.
 */
#include "archive/ArcFiles.h"

ArcFile& ArcFiles::Add(const QString& key, const QString& name, const QString& path,
                       std::int64_t compressedSize, std::int64_t originalSize, float ratio,
                       const QDateTime& date, const QString& attr, const QString& method,
                       std::uint32_t crc) {
    (void)key;
    ArcFile file;
    file.filename = name;
    file.Path = path;
    file.CompressedSize = compressedSize;
    file.OriginalSize = originalSize;
    file.Ratio = ratio;
    file.WriteTime = date;
    // Lower case here keeps Attr uniform whatever case the caller's letters have.
    file.Attr = attr.toLower();
    file.Method = method;
    file.CRC = crc;
    items_.append(file);
    // The reference points into the list, so use it before the list is changed again.
    return items_.last();
}
