#pragma once
// One row of the hexadecimal dump: 16 bytes as hexadecimal digits and as characters, where a
// Shift-JIS pair shows as its character (a pair split over two rows at the end of the first).
#include <QByteArrayView>
#include <QString>
#include <cstdint>

struct DumpRow {
    QString hex;    // 48 characters: 8 bytes, "-", 8 bytes
    QString chars;  // one cell per byte, a pair as one full-width character

    // `bytes` are the row's (16, fewer in the last row); `previous` the row before (empty for
    // the first), `next` the row after (empty for the last).
    static DumpRow Make(QByteArrayView bytes, QByteArrayView previous, QByteArrayView next);
    // The row as the screen shows it, starting with its file offset.
    QString ScreenText(uint64_t offset, int offsetDigits = 8) const;
};
