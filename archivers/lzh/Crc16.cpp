/*
 * Computes the CRC a byte at a time through a table built at compile time; the value is kept
 * between Update calls, so data may arrive in chunks of any size.
 */
#include "archivers/lzh/Crc16.h"

#include <array>

namespace lzh {
namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = i;
        for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
        table[i] = static_cast<std::uint16_t>(r);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

}  // namespace

void Crc16::Update(const std::uint8_t* data, std::size_t size) {
    std::uint16_t crc = value_;
    // Starting from 0, the single byte 1 picks kTable[1] and gives 0xC0C1.
    for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    value_ = crc;
}

}  // namespace lzh
