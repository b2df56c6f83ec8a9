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
    file.Attr = attr.toLower();
    file.Method = method;
    file.CRC = crc;
    items_.append(std::move(file));
    ShareTexts(Count());
    return items_.last();
}

void ArcFiles::ShareTexts(int index) {
    if (index < 2) return;
    // Members come folder by folder with one method and attribute: equal texts share one copy,
    // which holds a listing of 100,000 members to a fraction of the memory.
    ArcFile& f = items_[index - 1];
    const ArcFile& before = items_[index - 2];
    if (f.Path == before.Path) f.Path = before.Path;
    if (f.Attr == before.Attr) f.Attr = before.Attr;
    if (f.Method == before.Method) f.Method = before.Method;
}
