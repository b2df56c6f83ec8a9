#pragma once
// Walks a text file line by line in blocks, without holding more than a block and one line.
// CR LF, LF and a lone CR each end a line (in 16-bit units for UTF-16). A line longer than
// kMaxPieceBytes comes in pieces cut between characters, so no row needs the whole line.
#include <QByteArray>
#include <QByteArrayView>
#include <bit>
#include <cstdint>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ReadOnlyFile.h"
#include "viewer/Charset.h"

struct LineRecord {
    uint64_t offset = 0;   // first byte of the piece
    uint64_t next = 0;     // first byte after it and its line end
    bool lineEnds = true;  // false for a piece that the next record continues
};

class LineScanner {
  public:
    static constexpr int64_t kBlockBytes = 1 << 20;
    static constexpr int64_t kMaxPieceBytes = 1 << 20;

    // Reads [start, end) of the file, which must outlive the scanner.
    LineScanner(const ReadOnlyFile& file, Charset charset, uint64_t start, uint64_t end);

    // The next line: its record and its bytes without the line end (valid until the next
    // call). False at the end of the range or on a read error.
    bool Next(LineRecord* record, QByteArrayView* content);
    const std::optional<Error>& Failure() const { return failure_; }

    // For the fast count of a whole file: the buffered bytes from the scan position through
    // the last line feed that no CR precedes, for character sets of one-byte units (empty
    // otherwise, or when no such line is buffered; Next() then reads on). *offset is the file
    // offset of its first byte. Consume() moves the scan over the part that was used.
    QByteArrayView CompleteLines(uint64_t* offset) const;
    void Consume(qsizetype bytes) { pos_ += bytes; }
    // The first line feed in [p, p + n) (null if none) and the tab bytes before it, in one pass.
    static inline const char* FindLineFeedCountingTabs(const char* p, qsizetype n, int64_t* tabs);

  private:
    bool Fill();  // reads the next block behind what is buffered; false when nothing came
    // Finds the line end at or after pos_: index of its first byte, and its length.
    bool FindEnd(qsizetype* at, int* length, bool* needMore) const;
    qsizetype CutPiece(qsizetype from, qsizetype limit) const;

    const ReadOnlyFile& file_;
    Charset charset_;
    uint64_t end_;
    QByteArray buf_;
    uint64_t bufStart_;  // file offset of buf_[0]
    qsizetype pos_ = 0;
    bool exhausted_ = false;
    // The next CR at or after the scan, as a file offset; searched up to crSearchedTo_, so
    // each buffered byte is searched once, not once for every line.
    void FindNextCr() const;
    static constexpr uint64_t kNoCr = UINT64_MAX;
    mutable uint64_t nextCr_ = kNoCr;
    mutable uint64_t crSearchedTo_ = 0;
    std::optional<Error> failure_;
};

// Counting the tabs apart cost a second search per line, as much as finding its end; inline, as
// the index calls it for every line.
inline const char* LineScanner::FindLineFeedCountingTabs(const char* p, qsizetype n,
                                                         int64_t* tabs) {
    // Tabs are few: their bits are counted one by one.
    const auto countBits = [](unsigned mask) {
        int bits = 0;
        for (; mask; mask &= mask - 1) ++bits;
        return bits;
    };
    int64_t count = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i tab = _mm_set1_epi8('\t');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        const auto tabMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tab)));
        if (lfs) {
            const int at = std::countr_zero(lfs);
            *tabs = count + countBits(tabMask & ((1u << at) - 1));
            return p + i + at;
        }
        count += countBits(tabMask);
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\n') {
            *tabs = count;
            return p + i;
        }
        count += p[i] == '\t';
    }
    *tabs = count;
    return nullptr;
}
