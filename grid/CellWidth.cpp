/*
 * Gives the cell width of a code point, testing ASCII, half-width katakana, CP932 and East Asian
 * Width in that order. Results below 0x10000 are computed once, under call_once, and then read
 * from a table.
 */
#include "grid/CellWidth.h"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>
#include <mutex>

#include "platform/TextCodec.h"

namespace {
int ComputeCells(char32_t c) {
    if (c < 0x80) return 1;
    if (c >= 0xFF61 && c <= 0xFF9F) return 1;  // half-width katakana
    // Must precede the Unicode test: U+2500 has ambiguous width there but two bytes in CP932, so
    // it takes 2 cells.
    if (c <= 0xFFFF && TextCodec::Cp932Bytes(c) == 2) return 2;
    int eaw = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
}

const std::array<uint8_t, 0x10000>& BmpTable() {
    static std::array<uint8_t, 0x10000> table{};
    static std::once_flag once;
    std::call_once(once, [] {
        for (char32_t c = 0; c < 0x10000; ++c) table[c] = static_cast<uint8_t>(ComputeCells(c));
    });
    return table;
}
}  // namespace

int CharCells(char32_t c) {
    if (c < 0x80) return 1;
    if (c < 0x10000) return BmpTable()[c];
    return ComputeCells(c);
}
