#pragma once
// Canonical Huffman codes no longer than 16 bits, as the LHA block format needs them.
#include <cstdint>
#include <vector>

namespace lzh {

struct HuffmanTable {
    std::vector<std::uint8_t> lengths;  // 0 for unused symbols (and for a lone symbol)
    std::vector<std::uint16_t> codes;
    int used = 0;    // symbols with a non-zero frequency
    int single = 0;  // the symbol when fewer than two are used

    // Builds the table for `freq`; a table with fewer than two symbols has no codes at all:
    // the format sends such a table as one constant value.
    static HuffmanTable Build(const std::vector<std::uint32_t>& freq, int maxBits = 16);
};

}  // namespace lzh
