#pragma once
// The -lh5-/-lh6-/-lh7- compressor: LZ77 over an 8, 32 or 64 KiB window with lazy matching,
// coded in blocks of static Huffman tables. Input arrives in pieces; output goes to a sink.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "archivers/lzh/HuffmanTable.h"

namespace lzh {

class LzhEncoder {
  public:
    // Receives compressed bytes; false stops the encoder (a write failed).
    using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

    // dictionaryBits: 13 for -lh5-, 15 for -lh6-, 16 for -lh7-.
    LzhEncoder(int dictionaryBits, Sink sink);

    bool Write(const std::uint8_t* data, std::size_t size);
    bool Finish();
    std::uint64_t OutputBytes() const { return outputBytes_; }

  private:
    struct Match {
        int length = 0;
        int distance = 0;
    };

    void Compress(bool final);
    void Step();
    Match Find(std::int64_t at) const;
    void Insert(std::int64_t at);
    std::uint8_t ByteAt(std::int64_t at) const { return window_[at - base_]; }

    void EmitLiteral(std::uint8_t byte);
    void EmitMatch(const Match& match);
    void SendBlock();
    void WritePtLengths(const HuffmanTable& table, int countBits, int special);
    void WriteCharLengths(const HuffmanTable& chars, const HuffmanTable& temp);
    void PutBits(int count, std::uint32_t value);
    bool FlushOutput(bool final);

    std::int64_t dictionarySize_;
    int positionCodes_;  // NP
    int positionBits_;   // PBIT
    Sink sink_;
    bool failed_ = false;

    std::vector<std::uint8_t> window_;
    std::int64_t base_ = 0;  // stream position of window_[0]
    std::int64_t end_ = 0;   // stream position after the last byte received
    std::int64_t pos_ = 0;   // next byte to code
    std::vector<std::int64_t> head_;
    std::vector<std::int64_t> prev_;
    bool haveCurrent_ = false;
    Match current_;

    std::vector<std::uint16_t> codes_;
    std::vector<std::uint16_t> positions_;
    std::vector<std::uint32_t> charFreq_;
    std::vector<std::uint32_t> positionFreq_;

    std::uint64_t bitBuffer_ = 0;
    int bitCount_ = 0;
    std::vector<std::uint8_t> out_;
    std::uint64_t outputBytes_ = 0;
};

}  // namespace lzh
