/*
 * Checks that path bytes turn into text and back without loss, even when they are not valid UTF-8.
 * DecodePath keeps each undecodable byte as a lone low surrogate, EncodePath turns it back into
 * that byte, and DisplayPath swaps it for U+FFFD for showing, which cannot be reversed.
 */
#include <gtest/gtest.h>

#include "platform/NativePath.h"
#include "support/QtPrinters.h"

namespace {

// Byte 0xFF becomes U+DCFF; the tables only pass bytes from 0x80 up, since ASCII bytes are never
// invalid.
QString Escaped(std::initializer_list<unsigned char> bytes) {
    QString s;
    for (unsigned char b : bytes) s += QChar(static_cast<char16_t>(0xDC00 + b));
    return s;
}

struct RoundTrip {
    const char* what;
    QByteArray bytes;
    QString text;
    int replaced;  // bytes the shown form replaces with U+FFFD
};

TEST(NativePath, BytesRoundTripThroughText) {
    const RoundTrip cases[] = {
        {"empty", "", "", 0},
        {"ascii path", "/tmp/a b/c.txt", "/tmp/a b/c.txt", 0},
        {"valid UTF-8", "/d/\xE6\x97\xA5\xE6\x9C\xAC", QString::fromUtf8("/d/日本"), 0},
        {"four-byte UTF-8 is a surrogate pair, not escapes", "\xF0\x9F\x98\x80",
         QString::fromUtf8("\xF0\x9F\x98\x80"), 0},
        {"a real U+FFFD is a character", "\xEF\xBF\xBD", QString(QChar(0xFFFD)), 0},
        {"invalid bytes", "bad\xFF\xFE", "bad" + Escaped({0xFF, 0xFE}), 2},
        {"mixed and a cut-off sequence", "/\xE6\x97\xA5\xFF/x\xE6\x97",
         QString::fromUtf8("/日") + Escaped({0xFF}) + "/x" + Escaped({0xE6, 0x97}), 3},
        {"an encoded surrogate is three bytes, not the escape it looks like", "\xED\xB2\x80",
         Escaped({0xED, 0xB2, 0x80}), 3},
        {"overlong slash", "a\xC0\xAF", "a" + Escaped({0xC0, 0xAF}), 2},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", Escaped({0xF4, 0x90, 0x80, 0x80}), 4},
        {"Latin-1 name", "caf\xE9.txt", "caf" + Escaped({0xE9}) + ".txt", 1},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = DecodePath(c.bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(EncodePath(text), c.bytes);
        EXPECT_EQ(HasEscapedBytes(text), c.replaced > 0);
        const QString shown = DisplayPath(text);
        EXPECT_FALSE(HasEscapedBytes(shown));
        // Subtracting the U+FFFD already in the text leaves those added for display; for the real
        // U+FFFD row that is 1 - 1 = 0.
        EXPECT_EQ(shown.count(QChar(0xFFFD)) - text.count(QChar(0xFFFD)), c.replaced);
        if (c.replaced == 0) {
            EXPECT_EQ(text, QString::fromUtf8(c.bytes));
        }
    }
}

TEST(NativePath, SurrogatesNoByteStandsBehindEncodeAsReplacement) {
    // Only U+DC80..U+DCFF are escapes; U+DC41 would otherwise pass for "A".
    const QByteArray replacement("\xEF\xBF\xBD");
    EXPECT_EQ(EncodePath(QString(QChar(0xDC41))), replacement);
    EXPECT_EQ(EncodePath(QString(QChar(0xD800)) + "x"), replacement + "x");
    // The lowest escape yields a single byte, invalid as UTF-8 by itself, and not the replacement
    // character.
    EXPECT_EQ(EncodePath(QString(QChar(0xDC80))), QByteArray("\x80"));
}

}  // namespace
