#pragma once
// One archive member as the archive view shows it.
#include <QDateTime>
#include <QString>
#include <cstdint>

struct ArcFile {
    QString filename;  // last name component
    QString Path;      // directory part followed by "/", or "/" for a member at the top
    std::int64_t OriginalSize = 0;
    std::int64_t CompressedSize = 0;
    float Ratio = 0;      // compressed size in percent of the original, one decimal
    QDateTime WriteTime;  // local time; invalid is the zero date
    QString Attr;         // lower case, "a--w"
    QString Method;
    std::uint32_t CRC = 0;
};

// Separator of member paths on this platform; archives are listed and named with it.
inline constexpr char16_t kArcSeparator = u'/';

// Splits a stored member name at its last "/" or "\": filename and Path as ArcFile keeps them.
void SplitMemberName(const QString& member, QString& filename, QString& path);
// Four letters from DOS attribute bits: A (0x20), S (0x04), H (0x02), then R for 0x01 or W,
// each missing one as "-", lower-cased; -1 (unknown) gives an empty text.
QString AttributeLetters(int attributes);
// The library's per-mille value as a percentage with one decimal; -1 (unknown) gives 0.
float RatioFromPerMille(int perMille);
// A DOS date and time as local date and time; an impossible value gives an invalid one.
QDateTime FromDosDateTime(std::uint16_t date, std::uint16_t time);
// A FILETIME (100 ns since 1601, UTC) as local time.
QDateTime FromFileTime(std::uint64_t fileTime);
