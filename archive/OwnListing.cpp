/*
 * Builds a fixed-width listing as one string: title and version, column heads, a line for each
 * entry in the order given, then a total line with the archive's own time and path. Sizes and
 * times go through the same two helpers in entry lines and total line, which keeps their columns
 * aligned.
 */
#include "archive/OwnListing.h"

#include <QLocale>

#include "grid/TextCells.h"

namespace {

QString Thousands(std::int64_t value) {
    return QLocale(QLocale::English).toString(qlonglong(value));
}

// An invalid time gives 19 blanks, the width of a formatted one, so the name after it stays in its
// column.
QString Stamp(const QDateTime& time) {
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                          : QString(19, u' ');
}

const QString kDashes = QStringLiteral(
    "------------ ---- ---------- -------- ------------------------------------------");

}  // namespace

QString OwnListingText(const QString& libraryTitle, int version,
                       const QList<OwnListingEntry>& entries, const QString& archive,
                       const QDateTime& archiveTime) {
    const QString crlf = QStringLiteral("\r\n");
    // The version counts hundredths: 123 shows as "1.23".
    QString text = libraryTitle + QStringLiteral(" Version ") +
                   QString::number(version / 100.0, 'f', 2) + crlf;
    text += QStringLiteral("    Original Attr Date       Time     FileName") + crlf;
    text += kDashes + crlf;
    std::int64_t total = 0;
    for (const OwnListingEntry& entry : entries) {
        text += Thousands(entry.originalSize).rightJustified(12) + u' ' +
                entry.attribute.left(4).toLower() + u' ' + Stamp(entry.time) + u' ' + entry.name +
                crlf;
        total += entry.originalSize;
    }
    text += kDashes + crlf;
    // Six blanks stand for the attribute column: its four cells and the blank on either side.
    text += Thousands(total).rightJustified(12) + QStringLiteral("      ") + Stamp(archiveTime) +
            u' ' + ShortenPath(archive, 42) + crlf;
    return text;
}

QString OwnListingFailure(const QString& archive) {
    return u'\'' + archive + QStringLiteral("' のﾊﾝﾄﾞﾙの取得に失敗したのサ") +
           QStringLiteral("\r\n") + QStringLiteral("ヽ( ´ー｀)丿ﾌｯ");
}
