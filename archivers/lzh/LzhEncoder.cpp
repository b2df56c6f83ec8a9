/*
 * Compresses a byte stream into blocks, each with its own Huffman tables. Write appends input to a
 * sliding window and codes it as long as enough lookahead is present; Finish codes the rest, sends
 * the last block and pads the last byte. Step searches hash chains of earlier positions for a
 * match and queues literals and matches while counting their frequencies; SendBlock builds tables
 * from the counts and writes the queue through PutBits. Positions are counted from the start of
 * the stream, so dropping old window bytes shifts base_ alone. A refusal by the sink sets failed_,
 * which stays set and ends the coding.
 */
#include "archivers/lzh/LzhEncoder.h"

#include <algorithm>
#include <cstring>

namespace lzh {
namespace {

constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;                                 // shortest match worth coding
// 510 codes: 0 to 255 are the literal bytes, 256 to 509 the match lengths 3 to 256.
constexpr int kCharCodes = 255 + kMaxMatch + 2 - kThreshold;  // NC: literals and match lengths
constexpr int kCharBits = 9;                                  // CBIT
constexpr int kTempCodes = 19;                                // NT
constexpr int kTempBits = 5;                                  // TBIT
constexpr int kHashBits = 15;
constexpr int kMaxChain = 256;
constexpr int kLazyLimit = 64;  // a match this long is taken without looking one further
// With 260 bytes ahead, the search at pos_ and the lazy one at pos_ + 1 can both reach a full
// 256-byte match, and each byte of that match still has the three bytes Insert hashes.
constexpr int kLookahead = kMaxMatch + 4;
constexpr std::size_t kBlockCodes = 0x7FFF;  // codes per block; the block header counts in 16 bits
constexpr std::size_t kInputChunk = 1 << 18;

int BitLength(unsigned value) {
    int bits = 0;
    while (value != 0) {
        value >>= 1;
        ++bits;
    }
    return bits;
}

// A table of one symbol could be sent as one code of length 0, which the format allows and
// lhasa reads, but libarchive then decodes the block wrongly ("Bad lzh data"). A second symbol
// counted once gives a table of two one-bit codes instead, which every reader takes.
// The second symbol is the one just below (above, for symbol 0), which libarchive also reads
// in a table of code lengths where a lone 0 before the lengths' gap field did not.
void WithTwoSymbols(std::vector<std::uint32_t>& freq) {
    const auto used = [](std::uint32_t f) { return f != 0; };
    if (std::count_if(freq.begin(), freq.end(), used) >= 2) return;
    const auto only = std::find_if(freq.begin(), freq.end(), used);
    const std::size_t symbol = only == freq.end() ? 0 : std::size_t(only - freq.begin());
    // A lone 'x' (120) gets 'w' (119) as its partner; a lone 0 gets 1.
    freq[symbol == 0 ? 1 : symbol - 1] += 1;
}

}  // namespace

// Position codes are bit lengths from 0 to dictionaryBits, hence one more code than bits: 14 for a
// 13-bit dictionary, whose count fits 4 bits, while 16 or 17 codes need 5. In head_ and prev_, -1
// means no earlier position.
LzhEncoder::LzhEncoder(int dictionaryBits, Sink sink)
    : dictionarySize_(std::int64_t(1) << dictionaryBits),
      positionCodes_(dictionaryBits + 1),
      positionBits_(dictionaryBits <= 13 ? 4 : 5),
      sink_(std::move(sink)),
      head_(std::size_t(1) << kHashBits, -1),
      prev_(std::size_t(dictionarySize_), -1),
      charFreq_(kCharCodes, 0),
      positionFreq_(positionCodes_, 0) {
    codes_.reserve(kBlockCodes);
    positions_.reserve(kBlockCodes);
}

bool LzhEncoder::Write(const std::uint8_t* data, std::size_t size) {
    while (size > 0 && !failed_) {
        // Keep one dictionary of history before the coding position, drop the rest.
        std::int64_t keepFrom = std::max(base_, pos_ - dictionarySize_);
        // Erasing moves the remaining window, so it waits until at least 256 KiB can go at once.
        // Find looks back less than one dictionary from pos_, so it does not reach an erased byte.
        if (keepFrom - base_ >= std::int64_t(kInputChunk)) {
            window_.erase(window_.begin(), window_.begin() + (keepFrom - base_));
            base_ = keepFrom;
        }
        std::size_t piece = std::min(size, kInputChunk);
        window_.insert(window_.end(), data, data + piece);
        end_ += std::int64_t(piece);
        data += piece;
        size -= piece;
        // Leaves up to 259 bytes uncoded, because a longer match may show up once more input
        // arrives.
        Compress(false);
    }
    return !failed_;
}

// To be called once, after the last Write: the zero bits that fill up the last byte would break a
// stream that went on. Three pending bits get five zeros. Empty input sends no block and gives no
// output.
bool LzhEncoder::Finish() {
    Compress(true);
    if (!codes_.empty()) SendBlock();
    if (bitCount_ > 0) PutBits(8 - bitCount_ % 8, 0);
    return FlushOutput(true) && !failed_;
}

void LzhEncoder::Compress(bool final) {
    while (!failed_ && (final ? pos_ < end_ : end_ - pos_ >= kLookahead)) Step();
}

// Codes the bytes at pos_, either as one literal or as a whole match. current_ holds the match
// found for pos_ while haveCurrent_ is set.
void LzhEncoder::Step() {
    if (!haveCurrent_) {
        // The search has to come before Insert(pos_), or the position would find itself at
        // distance 0.
        current_ = Find(pos_);
        haveCurrent_ = true;
    }
    if (current_.length < kThreshold) {
        Insert(pos_);
        EmitLiteral(ByteAt(pos_));
        ++pos_;
        haveCurrent_ = false;
        return;
    }
    Insert(pos_);
    if (current_.length < kLazyLimit && pos_ + 1 < end_) {
        // pos_ is already in the chains here, so a run of equal bytes can match at distance 1 from
        // pos_ + 1.
        Match next = Find(pos_ + 1);
        if (next.length > current_.length) {
            EmitLiteral(ByteAt(pos_));
            ++pos_;
            // haveCurrent_ stays set: the longer match belongs to the new pos_, and the next Step
            // starts from it without a second search.
            current_ = next;
            return;
        }
    }
    EmitMatch(current_);
    // Positions inside the match are entered too, so later data can refer to them; pos_ itself
    // went in above.
    for (int k = 1; k < current_.length; ++k) Insert(pos_ + k);
    pos_ += current_.length;
    haveCurrent_ = false;
}

// Walks the chain from the newest position to older ones and replaces the best match just for a
// longer one, so among equal lengths the shortest distance wins. A match may run past `at` into
// the bytes being coded, which is how a run is coded at distance 1.
LzhEncoder::Match LzhEncoder::Find(std::int64_t at) const {
    Match best;
    if (end_ - at < kThreshold) return best;
    const int maxLength = int(std::min<std::int64_t>(kMaxMatch, end_ - at));
    const std::uint8_t* here = &window_[at - base_];
    unsigned hash =
        ((unsigned(here[0]) << 10) ^ (unsigned(here[1]) << 5) ^ here[2]) & ((1u << kHashBits) - 1);
    std::int64_t candidate = head_[hash];
    // Distances stop one short of the dictionary size: every decoder's window holds that much.
    const std::int64_t oldest = at - (dictionarySize_ - 1);
    int chain = kMaxChain;
    while (candidate >= 0 && candidate >= oldest && chain-- > 0) {
        const std::uint8_t* there = &window_[candidate - base_];
        // A candidate can beat the best one only if it also agrees at index best.length, so one
        // comparison rules out most of the losers.
        if (there[best.length] == here[best.length] && there[0] == here[0]) {
            int length = 0;
            while (length < maxLength && there[length] == here[length]) ++length;
            if (length > best.length) {
                best.length = length;
                best.distance = int(at - candidate);
                if (length == maxLength) break;
            }
        }
        // prev_ is a ring indexed by the low bits of the position. Links have to lead strictly
        // backwards, which also guarantees that the walk ends.
        std::int64_t older = prev_[std::size_t(candidate & (dictionarySize_ - 1))];
        if (older >= candidate) break;
        candidate = older;
    }
    // Different bytes can share a hash, so a candidate may agree in just one or two; that counts
    // as no match.
    if (best.length < kThreshold) best = Match{};
    return best;
}

void LzhEncoder::Insert(std::int64_t at) {
    // The last two bytes of the input have no three-byte string to hash and stay out of the
    // chains.
    if (end_ - at < kThreshold) return;
    const std::uint8_t* here = &window_[at - base_];
    unsigned hash =
        ((unsigned(here[0]) << 10) ^ (unsigned(here[1]) << 5) ^ here[2]) & ((1u << kHashBits) - 1);
    prev_[std::size_t(at & (dictionarySize_ - 1))] = head_[hash];
    head_[hash] = at;
}

void LzhEncoder::EmitLiteral(std::uint8_t byte) {
    codes_.push_back(byte);
    ++charFreq_[byte];
    if (codes_.size() >= kBlockCodes) SendBlock();
}

void LzhEncoder::EmitMatch(const Match& match) {
    // Length 3 becomes code 256 and length 256 becomes 509. The distance is stored less one, and
    // its bit length is its Huffman symbol: distance 1000 gives position 999 and symbol 10.
    const int code = match.length + (256 - kThreshold);
    const unsigned position = unsigned(match.distance - 1);
    codes_.push_back(std::uint16_t(code));
    positions_.push_back(std::uint16_t(position));
    ++charFreq_[code];
    ++positionFreq_[BitLength(position)];
    if (codes_.size() >= kBlockCodes) SendBlock();
}

// Writes the number of codes, the table for code lengths, the literal and length table, the
// position table and then the codes. It works on a copy of charFreq_, since symbols added for the
// readers' sake are not in the block.
void LzhEncoder::SendBlock() {
    std::vector<std::uint32_t> charFreq = charFreq_;
    WithTwoSymbols(charFreq);
    // Nor does libarchive read a literal table of fewer than three lengths (only bytes 0 and 1).
    if (charFreq[2] == 0 && std::all_of(charFreq.begin() + 3, charFreq.end(),
                                        [](std::uint32_t f) { return f == 0; }))
        charFreq[2] = 1;
    HuffmanTable chars = HuffmanTable::Build(charFreq);
    PutBits(16, std::uint32_t(codes_.size()));
    if (chars.used >= 2) {
        // Count the code-length symbols exactly as WriteCharLengths will send them.
        std::vector<std::uint32_t> tempFreq(kTempCodes, 0);
        int n = kCharCodes;
        while (n > 0 && chars.lengths[n - 1] == 0) --n;
        for (int i = 0; i < n;) {
            int k = chars.lengths[i++];
            if (k == 0) {
                int run = 1;
                while (i < n && chars.lengths[i] == 0) {
                    ++i;
                    ++run;
                }
                if (run <= 2)
                    tempFreq[0] += run;
                else if (run <= 18)
                    ++tempFreq[1];
                else if (run == 19) {
                    ++tempFreq[0];
                    ++tempFreq[1];
                } else
                    ++tempFreq[2];
            } else {
                // Symbols 0 to 2 stand for runs of zeros, so length k is sent as symbol k + 2.
                ++tempFreq[k + 2];
            }
        }
        WithTwoSymbols(tempFreq);
        HuffmanTable temp = HuffmanTable::Build(tempFreq);
        if (temp.used >= 2) {
            WritePtLengths(temp, kTempBits, 3);
        } else {
            PutBits(kTempBits, 0);
            PutBits(kTempBits, std::uint32_t(temp.single));
        }
        WriteCharLengths(chars, temp);
    } else {
        PutBits(kTempBits, 0);
        PutBits(kTempBits, 0);
        PutBits(kCharBits, 0);
        PutBits(kCharBits, std::uint32_t(chars.single));
    }
    // No second symbol is added here: with fewer than two used, the table is a count of 0 followed
    // by the symbol.
    HuffmanTable positions = HuffmanTable::Build(positionFreq_);
    if (positions.used >= 2) {
        WritePtLengths(positions, positionBits_, -1);
    } else {
        PutBits(positionBits_, 0);
        PutBits(positionBits_, std::uint32_t(positions.single));
    }

    std::size_t nextPosition = 0;
    for (std::uint16_t code : codes_) {
        PutBits(chars.lengths[code], chars.codes[code]);
        if (code >= 256) {
            unsigned position = positions_[nextPosition++];
            int bits = BitLength(position);
            PutBits(positions.lengths[bits], positions.codes[bits]);
            // The top bit is implied by the bit length, so the bits below it are enough: position
            // 5 (101) has symbol 3 and sends 01.
            if (bits > 1) PutBits(bits - 1, position & ((1u << (bits - 1)) - 1));
        }
        if (out_.size() >= (1u << 16) && !FlushOutput(false)) return;
    }
    // Up to seven bits stay in bitBuffer_; the next block goes on in the same byte.
    FlushOutput(false);
    codes_.clear();
    positions_.clear();
    std::fill(charFreq_.begin(), charFreq_.end(), 0);
    std::fill(positionFreq_.begin(), positionFreq_.end(), 0);
}

// Sends lengths up to 6 in three bits. Longer ones are a row of ones closed by a zero: 7 is 1110,
// 8 is 11110. Trailing zero lengths are left out and covered by the count.
void LzhEncoder::WritePtLengths(const HuffmanTable& table, int countBits, int special) {
    int n = int(table.lengths.size());
    while (n > 0 && table.lengths[n - 1] == 0) --n;
    PutBits(countBits, std::uint32_t(n));
    for (int i = 0; i < n;) {
        int k = table.lengths[i++];
        if (k <= 6)
            PutBits(3, std::uint32_t(k));
        else
            PutBits(k - 3, (1u << (k - 3)) - 2);
        // After the third length, two bits tell how many of the next three are zero and skipped. A
        // `special` of -1 turns this off, as i is at least 1 here.
        if (i == special) {
            while (i < 6 && i < int(table.lengths.size()) && table.lengths[i] == 0) ++i;
            PutBits(2, std::uint32_t(i - 3) & 3);
        }
    }
}

// Has to split runs just as the counting loop in SendBlock does, or it would send a symbol that
// was given no code. Change both together.
void LzhEncoder::WriteCharLengths(const HuffmanTable& chars, const HuffmanTable& temp) {
    int n = kCharCodes;
    while (n > 0 && chars.lengths[n - 1] == 0) --n;
    PutBits(kCharBits, std::uint32_t(n));
    auto sendTemp = [&](int symbol) { PutBits(temp.lengths[symbol], temp.codes[symbol]); };
    for (int i = 0; i < n;) {
        int k = chars.lengths[i++];
        if (k == 0) {
            int run = 1;
            while (i < n && chars.lengths[i] == 0) {
                ++i;
                ++run;
            }
            if (run <= 2) {
                for (int r = 0; r < run; ++r) sendTemp(0);
            } else if (run <= 18) {
                sendTemp(1);
                PutBits(4, std::uint32_t(run - 3));
            } else if (run == 19) {
                // 19 lies between the ranges: four bits reach 3 + 15 = 18 and the long form starts
                // at 20. It goes out as one zero and a run of 18. A run of 40 is symbol 2 with the
                // value 20.
                sendTemp(0);
                sendTemp(1);
                PutBits(4, 15);
            } else {
                sendTemp(2);
                PutBits(kCharBits, std::uint32_t(run - 20));
            }
        } else {
            sendTemp(k + 2);
        }
    }
}

// Appends the low `count` bits of `value`, highest first. With 101 pending, six bits 000011 give
// the byte 10100001 and leave a 1.
void LzhEncoder::PutBits(int count, std::uint32_t value) {
    if (count == 0) return;
    bitBuffer_ = (bitBuffer_ << count) | (value & ((std::uint64_t(1) << count) - 1));
    bitCount_ += count;
    while (bitCount_ >= 8) {
        bitCount_ -= 8;
        out_.push_back(std::uint8_t(bitBuffer_ >> bitCount_));
    }
    bitBuffer_ &= (std::uint64_t(1) << bitCount_) - 1;
}

bool LzhEncoder::FlushOutput(bool final) {
    (void) final;
    if (out_.empty() || failed_) return !failed_;
    // Counts bytes as they are handed to the sink, including a piece it then refuses.
    outputBytes_ += out_.size();
    if (!sink_(out_.data(), out_.size())) failed_ = true;
    out_.clear();
    return !failed_;
}

}  // namespace lzh
