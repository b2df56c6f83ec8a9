#pragma once
// The per-directory sort orders (the sort-result table): at most 256 items "directory:order",
// oldest first, keyed by the directory without its trailing "/" and without regard to case.
#include <QString>
#include <QStringList>

#include "platform/Result.h"

class SortOrderList {
public:
    static constexpr int kMaxEntries = 256;

    // Reads the list file (a missing or unreadable file leaves the table empty): every non-empty
    // line with a ":" is taken, until a line whose directory is already in the table.
    void Read(const QString& filePath);
    // Replaces the file with the table; an empty table leaves an existing file as it is.
    Result<void> Save(const QString& filePath) const;

    // The stored order of a directory, empty when none.
    QString Lookup(const QString& directory) const;
    // Replaces the directory's item by a new last one, forgetting the oldest beyond 256.
    void Record(const QString& directory, const QString& order);

    const QStringList& Items() const { return items_; }
    // The key of a directory: without a trailing "/", except the root itself.
    static QString KeyOf(const QString& directory);

private:
    int IndexOf(const QString& key) const;

    QStringList items_;
};
