#pragma once
// The archive view's member table: one row per member in the order of the view's sort, with
// the texts the list shows, and the line layouts of the view (short form and detailed line).
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

#include "archive/ArchiveTypes.h"

class ArcFiles;

struct NubarMember {
    QString name;  // last name component
    QString path;  // empty at the top, else the directory part ending in "/"
    std::int64_t originalSize = 0;
    std::int64_t compressedSize = 0;
    QDateTime date;
    QString attr;
    QString method;
    float ratio = 0;  // compressed size in percent of the original
    std::uint32_t crc = 0;
    std::uint8_t crcDigits = 0;  // 4 or 8; 0 shows none
    bool tagged = false;

    // The texts are made only for the rows drawn: a list of 100,000 members keeps numbers.
    QString RatioText() const;  // "45.5%"
    QString DateText() const;   // "yyyy/MM/dd hh:mm:ss"
    QString CrcText() const;

    // The name as the archive stores it: path followed by name.
    QString StoredName() const { return path + name; }
    // The name split at its last ".".
    QString Base() const;
    QString Extension() const;
};

class NubarTable {
  public:
    // Fills the table from a listing, in the order `sortOrder` (ArcSortOrder) gives; `crcDigits`
    // is the type's CRC width (4 or 8; 0 shows none). The members' texts are taken from `files`.
    void Load(ArcFiles&& files, const QString& sortOrder, int crcDigits);

    int Count() const { return int(rows_.size()); }
    NubarMember& Item(int index) { return rows_[index - 1]; }
    const NubarMember& Item(int index) const { return rows_[index - 1]; }
    int TaggedCount() const;
    bool AnyTagged() const { return TaggedCount() > 0; }
    // The row of a stored name, or 0.
    int Find(const QString& storedName) const;

    // The sort key of a member for an order letter ("n", "e", "s", "d"; others give "").
    static QString SortKey(const NubarMember& member, QChar order);
    // The short form of the five-column layout: name in `nameCells`, ".", extension in 3.
    static QString ShortLine(const NubarMember& member, int nameCells);
    // The detailed line of a member for an archive type on a screen W columns wide.
    static QString DetailedLine(const NubarMember& member, ArcType type, int screenWidth,
                                bool comma);

  private:
    QList<NubarMember> rows_;
};
