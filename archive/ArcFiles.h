#pragma once
// The members of one listed archive, in listing order; 1-based as the view counts them.
#include <QList>

#include "archive/ArcFile.h"

class ArcFiles {
  public:
    // The key is accepted and not used, as callers have always passed one.
    ArcFile& Add(const QString& key, const QString& name, const QString& path,
                 std::int64_t compressedSize, std::int64_t originalSize, float ratio,
                 const QDateTime& date, const QString& attr, const QString& method,
                 std::uint32_t crc);
    ArcFile& Item(int index) { return items_[index - 1]; }
    const ArcFile& Item(int index) const { return items_[index - 1]; }
    int Count() const { return int(items_.size()); }
    // Lets a member's path, attribute and method texts share the previous member's when equal.
    void ShareTexts(int index);
    void Remove(int index) { items_.removeAt(index - 1); }
    void Clear() { items_.clear(); }

  private:
    QList<ArcFile> items_;
};
