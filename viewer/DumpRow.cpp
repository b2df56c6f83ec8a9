/*
 * Turns up to 16 bytes into the hex and character texts of a dump row and joins them with the
 * offset for the screen. Make fills the hex text by halves, then walks the bytes once for the
 * characters, joining a lead byte to a trail byte that follows it. For a pair across a row's edge
 * it looks at the neighbouring rows: the earlier row shows the character and the later one a
 * blank.
 */
#include "viewer/DumpRow.h"

#include "platform/TextCodec.h"
#include "config/MessageTable.h"

namespace {
bool IsLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// This range takes in all lead bytes, so a byte's role depends on what comes before it; that is
// why LastByteAlone walks from the row's start.
bool IsTrail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
uint8_t U(QByteArrayView v, qsizetype i) { return static_cast<uint8_t>(v[i]); }

QString Pair(uint8_t lead, uint8_t trail) {
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    QString s = TextCodec::FromCp932(QByteArray(bytes, 2));
    return s.isEmpty() ? QStringLiteral(".") : s;
}

QString Single(uint8_t b) {
    if (b >= 0x20 && b <= 0x7E) return QString(QChar(b));
    // For example, 0xB1 becomes U+FF71.
    if (b >= 0xA1 && b <= 0xDF) return QString(QChar(0xFF61 + (b - 0xA1)));  // half-width kana
    return QStringLiteral(".");
}

QString HexHalf(QByteArrayView bytes, qsizetype from, int width) {
    QString s;
    for (qsizetype i = from; i < from + 8 && i < bytes.size(); ++i) {
        s += QStringLiteral("%1 ").arg(U(bytes, i), 2, 16, QLatin1Char('0')).toUpper();
    }
    // Eight bytes make 24 characters; a width of 23 cuts the last blank, where Make puts the "-".
    // Short rows are padded.
    return s.leftJustified(width, QLatin1Char(' '), true);
}

// True when the row's walk leaves its last byte alone (not taken as the second of a pair).
bool LastByteAlone(QByteArrayView row) {
    qsizetype i = 0;
    while (i < row.size()) {
        if (i + 1 < row.size() && IsLead(U(row, i)) && IsTrail(U(row, i + 1))) {
            i += 2;
        } else {
            if (i == row.size() - 1) return true;
            ++i;
        }
    }
    return false;
}
}  // namespace

DumpRow DumpRow::Make(QByteArrayView bytes, QByteArrayView previous, QByteArrayView next) {
    DumpRow row;
    row.hex = (HexHalf(bytes, 0, 23) + QLatin1Char('-') + HexHalf(bytes, 8, 24))
                  .leftJustified(48, QLatin1Char(' '), true);
    qsizetype i = 0;
    if (!previous.isEmpty() && !bytes.isEmpty() && LastByteAlone(previous) &&
        IsLead(U(previous, previous.size() - 1)) && IsTrail(U(bytes, 0))) {
        row.chars += QLatin1Char(' ');  // the previous row shows this pair
        i = 1;
    }
    while (i < bytes.size()) {
        const uint8_t b = U(bytes, i);
        if (i + 1 < bytes.size() && IsLead(b) && IsTrail(U(bytes, i + 1))) {
            row.chars += Pair(b, U(bytes, i + 1));
            i += 2;
            continue;
        }
        if (i == bytes.size() - 1 && !next.isEmpty() && IsLead(b) && IsTrail(U(next, 0))) {
            row.chars += Pair(b, U(next, 0));
        } else {
            row.chars += Single(b);
        }
        ++i;
    }
    return row;
}

QString DumpRow::ScreenText(uint64_t offset, int offsetDigits) const {
    // 17 cells, because a pair that begins in the row's last byte takes one cell beyond the 16.
    return QStringLiteral("%1  ").arg(offset, offsetDigits, 16, QLatin1Char('0')).toUpper() + hex +
           QStringLiteral(" | ") + FitToCells(chars, 17) + QLatin1Char('|');
}
