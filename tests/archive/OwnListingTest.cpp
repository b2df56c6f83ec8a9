/*
 * Checks the listing text line by line: a title with the version, a row per member and a closing
 * row with the total size. The dates are passed in, so the expected rows are fixed.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "archive/OwnListing.h"
#include "support/QtPrinters.h"

namespace {

TEST(OwnListing, MembersTotalAndTheArchivesOwnDateAsGiven) {
    const QDateTime member(QDate(2024, 3, 9), QTime(7, 5, 1));
    const QDateTime archiveTime(QDate(2026, 12, 31), QTime(23, 59, 58));
    const QList<OwnListingEntry> entries = {{1234567, QStringLiteral("A---"), member, "a.txt"},
                                            {5, QStringLiteral("R-HS"), QDateTime(), "sub/b"}};
    const QStringList lines = OwnListingText(QStringLiteral("Yz1.DLL"), 23, entries,
                                             QStringLiteral("/srv/x.yz1"), archiveTime)
                                  .split(QStringLiteral("\r\n"));
    // Seven lines and the empty piece that split leaves after the last line end.
    ASSERT_EQ(lines.size(), 8);  // the text ends with CR LF
    // The version comes in hundredths: 23 is shown as 0.23.
    EXPECT_EQ(lines[0], QStringLiteral("Yz1.DLL Version 0.23"));
    EXPECT_EQ(lines[3], QStringLiteral("   1,234,567 a--- 2024/03/09 07:05:01 a.txt"));
    // A member without a date keeps its columns.
    EXPECT_EQ(lines[4], QStringLiteral("           5 r-hs                     sub/b"));
    // 1,234,567 + 5 = 1,234,572.
    EXPECT_EQ(lines[6], QStringLiteral("   1,234,572      2026/12/31 23:59:58 /srv/x.yz1"));
    // An archive whose date could not be read keeps the columns too.
    const QStringList undated =
        OwnListingText(QStringLiteral("Rk32.DLL"), 100, {}, QStringLiteral("/a.rk"), QDateTime())
            .split(QStringLiteral("\r\n"));
    EXPECT_EQ(undated[4], QStringLiteral("           0                          /a.rk"));
}

}  // namespace
