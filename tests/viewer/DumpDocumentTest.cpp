/*
 * Checks the hex dump view at two levels: single rows built from sixteen-byte slices, and a
 * document that serves and searches rows of a file on disk. Row numbers count from 0, sixteen
 * bytes each.
 */
#include <gtest/gtest.h>

#include "ViewerFixture.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"
#include "viewer/DumpDocument.h"

namespace {
using viewer_test::Encoded;

TEST(DumpRowTest, RowsShowOffsetHexAndCharacters) {
    const DumpRow full = DumpRow::Make("ABCDEFGHIJKLMNOP", {}, {});
    EXPECT_EQ(full.hex, "41 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50 ");
    EXPECT_EQ(full.ScreenText(0x20),
              "00000020  41 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50  | ABCDEFGHIJKLMNOP |");
    // The length is given because the first byte is NUL, which would otherwise end the array at
    // once.
    const DumpRow part = DumpRow::Make(QByteArray("\x00\x7F\xB1z", 4), {}, {});
    // A short row keeps the full 48 columns: 11 digits and spaces padded to 23, the dash, then 24
    // spaces.
    EXPECT_EQ(part.hex, QString("00 7F B1 7A").leftJustified(23) + "-" + QString(24, ' '));
    EXPECT_EQ(part.chars, QString::fromUtf8("..ｱz"));
    EXPECT_EQ(part.ScreenText(0).size(), 8 + 2 + 48 + 3 + 17 + 1);
}

TEST(DumpRowTest, ShiftJisPairAcrossRowsShowsAtTheEndOfTheFirst) {
    const QByteArray a =
        QByteArray(15, 'a') + Encoded(Charset::ShiftJis, QString::fromUtf8("あ")).left(1);
    const QByteArray b =
        Encoded(Charset::ShiftJis, QString::fromUtf8("あ")).mid(1) + "bcdefghijklmnop";
    // The neighbours are passed as previous and next row. The first row borrows the trail byte
    // from the next one, and the second shows a space where that byte stands.
    const DumpRow first = DumpRow::Make(a, {}, b);
    const DumpRow second = DumpRow::Make(b, a, {});
    EXPECT_EQ(first.chars, QString(15, 'a') + QString::fromUtf8("あ"));
    EXPECT_EQ(second.chars, " bcdefghijklmnop");
    // A pair inside a row is one character.
    EXPECT_EQ(DumpRow::Make(Encoded(Charset::ShiftJis, QString::fromUtf8("日本")), {}, {}).chars,
              QString::fromUtf8("日本"));
}

TEST(DumpDocumentTest, RowsComeFromOffsetsToTheEndOfAnySize) {
    viewer_test::Files files;
    QByteArray bytes(1000003, 'x');
    bytes.replace(1000000, 3, "END");
    auto doc = DumpDocument::Open(RealFiles(), files.Write(QStringLiteral("big.bin"), bytes));
    ASSERT_TRUE(doc.ok());
    // 1000003 / 16 leaves 3 bytes over, so row 62500, at offset 0xF4240, holds just "END".
    EXPECT_EQ((*doc)->RowCount(), 62501);
    auto last = (*doc)->Rows(62500, 5);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_TRUE(last[0].text.startsWith("000F4240  45 4E 44"));
    EXPECT_TRUE(last[0].text.contains("| END "));
    EXPECT_EQ((*doc)->Find("END", 0, true), 62500);
    EXPECT_EQ((*doc)->Find("END", 62499, true), 62500);
    // A backward search from the row before the match gives -1 and does not wrap round.
    EXPECT_EQ((*doc)->Find("END", 62499, false), -1);
}

TEST(DumpDocumentTest, MissingFileIsAnError) {
    viewer_test::Files files;
    auto doc = DumpDocument::Open(RealFiles(), files.Path(QStringLiteral("none.bin")));
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(doc.error().code, ENOENT);
}
}  // namespace
