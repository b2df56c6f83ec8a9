#include "grid/CellWidth.h"

#include "grid/CellWidthRules.h"

namespace {
// Generated at build time from the same rules (CellWidthTableGenerator): a constant table, so a
// start pays neither for asking ICU about every code point nor for loading its data.
#include "CellWidthTable.inc"
}  // namespace

int CharCells(char32_t c) {
    if (c < 0x80) return 1;
    if (c < 0x10000) return (kTwoCellBits[c / 8] >> (c % 8) & 1) ? 2 : 1;
    return CellsByRule(c);
}
