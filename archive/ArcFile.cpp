#include "archive/ArcFile.h"

#include <algorithm>
#include <cmath>

void SplitMemberName(const QString& member, QString& filename, QString& path) {
    // The later of the two separators wins, so "a\b/c.txt" gives "c.txt" and "a/b/". A name ending
    // in a separator gives an empty filename.
    const int cut = std::max(member.lastIndexOf(u'/'), member.lastIndexOf(u'\\'));
    if (cut < 0) {
        filename = member;
        path = QString(kArcSeparator);
        return;
    }
    filename = member.mid(cut + 1);
    path = member.left(cut);
    path.replace(u'\\', kArcSeparator);
    path += kArcSeparator;
}

QString AttributeLetters(int attributes) {
    // Must come before the bit tests: -1 has every bit set and would read as "ashr".
    if (attributes == -1) return {};
    QString text;
    text += (attributes & 0x20) ? u'A' : u'-';
    text += (attributes & 0x04) ? u'S' : u'-';
    text += (attributes & 0x02) ? u'H' : u'-';
    text += (attributes & 0x01) ? u'R' : u'W';
    return text.toLower();
}

float RatioFromPerMille(int perMille) {
    if (perMille == -1) return 0;
    // The value the one-decimal text reads back as: the text of perMille / 10 is exact, and
    // reading it rounds to the nearest double and then float, as this does without the text.
    return static_cast<float>(perMille / 10.0);
}

QDateTime FromDosDateTime(std::uint16_t date, std::uint16_t time) {
    // The year counts from 1980 and the seconds in steps of two. Date 0x5A21 is 2025-01-01; date 0
    // has month 0 and so is invalid.
    const QDate day(1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F);
    const QTime clock((time >> 11) & 0x1F, (time >> 5) & 0x3F, (time & 0x1F) * 2);
    if (!day.isValid() || !clock.isValid()) return {};
    return QDateTime(day, clock, Qt::LocalTime);
}

QDateTime FromFileTime(std::uint64_t fileTime) {
    constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;
    // Dividing by 10000 drops anything finer than a millisecond.
    const std::int64_t ms = (std::int64_t(fileTime) - kUnixEpochIn100ns) / 10000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
}
