/*
 * Settles a character's width by ordered tests, the first match winning.
 */
#include "grid/CellWidthRules.h"

#include <unicode/uchar.h>

#include "platform/TextCodec.h"

int CellsByRule(char32_t c) {
    if (c < 0x80) return 1;
    if (c >= 0xFF61 && c <= 0xFF9F) return 1;  // half-width katakana
    // Must precede ICU's test, which gives East Asian ambiguous characters one cell.
    if (c <= 0xFFFF && TextCodec::Cp932Bytes(c) == 2) return 2;
    int eaw = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
}
