#pragma once
// The listing text that YZ1 and RK archives get from us instead of from their library.
#include <QDateTime>
#include <QList>
#include <QString>

struct OwnListingEntry {
    std::int64_t originalSize = 0;
    QString attribute;
    QDateTime time;
    QString name;
};

// Header with the library's name and version, one line per member, the total and the archive's
// own date and path; lines end with CR LF.
QString OwnListingText(const QString& libraryTitle, int version,
                       const QList<OwnListingEntry>& entries, const QString& archive,
                       const QDateTime& archiveTime);
// The text shown when the archive cannot be opened for listing.
QString OwnListingFailure(const QString& archive);
