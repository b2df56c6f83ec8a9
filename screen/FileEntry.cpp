#include "screen/FileEntry.h"

#include <ctime>

// The offset comes from localtime_r, which reads the zone once; Qt's own local-time conversion
// asks the system for the zone file on every call, which a directory of 100,000 entries notices.
QDateTime FileEntry::Date() const {
    const int64_t msecs = mtimeMs;
    const time_t secs = static_cast<time_t>(msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000);
    struct tm parts;
    if (!localtime_r(&secs, &parts)) return QDateTime::fromMSecsSinceEpoch(msecs);
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, static_cast<int>(parts.tm_gmtoff));
}
