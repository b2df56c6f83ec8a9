/*
 * Turns byte counts into decimal or short byte-size text and pads it on the left to a field width.
 */
#include "screen/SizeText.h"

#include <limits>

#include "platform/StrFormatByteSize.h"
#include "grid/TextCells.h"

QString SizeDigits(uint64_t size, bool comma) {
    QString digits = QString::number(size);
    if (!comma) return digits;
    // Works from the right so earlier insertions do not shift later ones: 1234567 gets commas at
    // 4, then 1, giving 1,234,567.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return digits;
}

QString SizeField(uint64_t size, int width, int byteFormFrom, bool comma) {
    QString text = SizeDigits(size, comma);
    if (text.size() >= byteFormFrom) {
        const auto capped = size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                ? std::numeric_limits<int64_t>::max()
                                : static_cast<int64_t>(size);
        text = StrFormatByteSize(capped);
    }
    return PadCells(text, width, PadSide::Right);
}
