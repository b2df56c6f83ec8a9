/*
 * Cuts a byte range of a file into line records without decoding it, holding only a sliding
 * buffer. Next asks FindEnd for a line end in the buffer, calls Fill when more bytes could change
 * the answer, and lets CutPiece split a line that is too long. bufStart_ is the file offset of the
 * buffer's first byte and pos_ the index of the first byte not yet handed out, so their sum is
 * where the next line starts. Content is handed out as views into the buffer, so it must be used
 * before the next call to Next, which may move the bytes.
 */
#include "viewer/LineScanner.h"

#include <algorithm>
#include <cstring>

namespace {
bool In(uint8_t b, uint8_t lo, uint8_t hi) { return b >= lo && b <= hi; }
}  // namespace

LineScanner::LineScanner(const ReadOnlyFile& file, Charset charset, uint64_t start, uint64_t end)
    : file_(file), charset_(charset), end_(end), bufStart_(start) {}

// Returns true only when bytes were added. A failed read sets failure_ as well as exhausted_, so
// the caller can tell an error from the end of the range.
bool LineScanner::Fill() {
    if (exhausted_) return false;
    const uint64_t from = bufStart_ + buf_.size();
    if (from >= end_) {
        exhausted_ = true;
        return false;
    }
    // Drop what was consumed before growing the buffer.
    if (pos_ > 0) {
        // Moving bufStart_ by the same amount keeps file offsets right; the end of the buffered
        // bytes, and so `from`, does not change.
        buf_.remove(0, pos_);
        bufStart_ += pos_;
        pos_ = 0;
    }
    const int64_t want = std::min<uint64_t>(kBlockBytes, end_ - from);
    const qsizetype old = buf_.size();
    buf_.resize(old + want);
    auto got = file_.ReadInto(from, buf_.data() + old, want);
    if (!got) {
        failure_ = got.error();
        buf_.resize(old);
        exhausted_ = true;
        return false;
    }
    // A short read leaves only the bytes that really came; the rest of the grown buffer is cut off
    // again.
    buf_.resize(old + *got);
    if (*got < want) exhausted_ = true;  // the file shrank
    return *got > 0;
}

bool LineScanner::FindEnd(qsizetype* at, int* length, bool* needMore) const {
    *needMore = false;
    const char* data = buf_.constData();
    const qsizetype size = buf_.size();
    if (UnitBytes(charset_) == 2) {
        const int lo = charset_ == Charset::Utf16Le ? 0 : 1;
        // Goes by whole code units, so pos_ must lie on a unit boundary. The other byte must be
        // zero: in little-endian text, 0A 30 is the character U+300A and not a line feed.
        for (qsizetype i = pos_; i + 1 < size; i += 2) {
            const char c = data[i + lo];
            if (data[i + 1 - lo] != 0 || (c != '\n' && c != '\r')) continue;
            *at = i;
            *length = 2;
            if (c == '\r') {
                // The unit after the CR is not buffered yet. Ending the line here would turn a CR
                // LF split between two blocks into two line ends.
                if (i + 3 >= size) {
                    if (!exhausted_) {
                        *needMore = true;
                        return false;
                    }
                } else if (data[i + 2 + lo] == '\n' && data[i + 3 - lo] == 0) {
                    *length = 4;
                }
            }
            return true;
        }
        return false;
    }
    const char* start = data + pos_;
    const auto* nl = static_cast<const char*>(std::memchr(start, '\n', size - pos_));
    const qsizetype span = (nl ? nl : data + size) - start;
    // The next CR is looked for once over all that is buffered and remembered (as a file
    // offset, the buffer moves), so files without CRs are not read twice for every line.
    const uint64_t here = bufStart_ + pos_;
    FindNextCr();
    const char* cr = nullptr;
    // Only a CR before the LF counts here; one further on belongs to a later line.
    if (nextCr_ != kNoCr && nextCr_ < here + static_cast<uint64_t>(span))
        cr = data + (nextCr_ - bufStart_);
    if (cr) {
        *at = cr - data;
        *length = 1;
        // A CR as the last buffered byte is left open until Fill has brought the next byte or set
        // exhausted_.
        if (*at + 1 >= size) {
            if (!exhausted_) {
                *needMore = true;
                return false;
            }
        } else if (data[*at + 1] == '\n') {
            *length = 2;
        }
        return true;
    }
    if (nl) {
        *at = nl - data;
        *length = 1;
        return true;
    }
    return false;
}

// Returns a length of at most `limit` that does not split a character. There must be more than
// `limit` bytes from `from` on, since the UTF-8 case looks at the byte after the piece, and `from`
// must be the start of a character. Apart from the UTF-16 case, the result is kept at 1 or more so
// that Next moves on.
qsizetype LineScanner::CutPiece(qsizetype from, qsizetype limit) const {
    const auto* p = reinterpret_cast<const uint8_t*>(buf_.constData()) + from;
    qsizetype cut = limit;
    switch (charset_) {
        // Moves back while the byte after the cut is a continuation byte: if E3 81 82 starts one
        // byte before the limit, the cut ends up before E3.
        case Charset::Utf8:
            while (cut > 1 && In(p[cut], 0x80, 0xBF)) --cut;
            break;
        case Charset::Utf16Le:
        case Charset::Utf16Be: {
            cut &= ~qsizetype(1);
            // This is the high byte of the piece's last unit. D8 to DB marks the first half of a
            // surrogate pair, which then goes to the next piece with its second half.
            const uint8_t hi = charset_ == Charset::Utf16Le ? p[cut - 1] : p[cut - 2];
            if (cut > 2 && In(hi, 0xD8, 0xDB)) cut -= 2;
            break;
        }
        case Charset::ShiftJis:
        case Charset::EucJp: {
            // A second byte can have the same value as a first byte, so looking back from the
            // limit would not tell where a character starts. The walk has to begin at the piece's
            // start; with two-byte characters and a limit of 5 it stops at 4.
            qsizetype i = 0;
            while (i < limit) {
                qsizetype len = 1;
                const uint8_t b = p[i];
                if (charset_ == Charset::ShiftJis) {
                    if (In(b, 0x81, 0x9F) || In(b, 0xE0, 0xFC)) len = 2;
                } else if (b == 0x8F) {
                    len = 3;
                } else if (b == 0x8E || In(b, 0xA1, 0xFE)) {
                    len = 2;
                }
                if (i + len > limit) break;
                i += len;
            }
            cut = std::max<qsizetype>(i, 1);
            break;
        }
        default:
            break;  // 7-bit forms: any byte boundary
    }
    return cut;
}

void LineScanner::FindNextCr() const {
    const uint64_t here = bufStart_ + pos_;
    // The remembered CR still lies ahead, so no search is needed.
    if (nextCr_ != kNoCr && nextCr_ >= here) return;
    nextCr_ = kNoCr;
    const uint64_t from = std::max(crSearchedTo_, here);
    const uint64_t bufferEnd = bufStart_ + static_cast<uint64_t>(buf_.size());
    if (from >= bufferEnd) return;
    const char* data = buf_.constData();
    const auto* found =
        static_cast<const char*>(std::memchr(data + (from - bufStart_), '\r', bufferEnd - from));
    if (found) nextCr_ = bufStart_ + static_cast<uint64_t>(found - data);
    // Bytes before this offset are not searched again: after a CR at 100 the next search starts at
    // 101, and without one only newly filled bytes are looked at.
    crSearchedTo_ = found ? nextCr_ + 1 : bufferEnd;
}

// Gives the buffered lines from pos_ through the last usable LF as one run, without reading more
// or moving pos_. With "ab\ncd\nef\rgh" buffered the run is "ab\ncd\n". The result is empty, and
// `offset` left alone, for UTF-16, after a failure or when no line is complete.
QByteArrayView LineScanner::CompleteLines(uint64_t* offset) const {
    if (failure_ || UnitBytes(charset_) != 1) return {};
    const char* data = buf_.constData();
    const qsizetype size = buf_.size();
    qsizetype limit = size;
    const uint64_t here = bufStart_ + pos_;
    // A CR ends a line too (alone or before an LF): the run stops before the line that has one.
    FindNextCr();
    if (nextCr_ != kNoCr && nextCr_ < bufStart_ + static_cast<uint64_t>(size))
        limit = static_cast<qsizetype>(nextCr_ - bufStart_);
    if (limit <= pos_) return {};
    const auto* lf = static_cast<const char*>(::memrchr(data + pos_, '\n', limit - pos_));
    if (!lf) return {};
    *offset = here;
    return QByteArrayView(data + pos_, lf + 1 - (data + pos_));
}

bool LineScanner::Next(LineRecord* record, QByteArrayView* content) {
    if (failure_) return false;
    for (;;) {
        qsizetype at = 0;
        int length = 0;
        bool needMore = false;
        const bool found = FindEnd(&at, &length, &needMore);
        const qsizetype available = buf_.size() - pos_;
        // The content leaves out the line end while `next` lies behind it, so each record starts
        // where the one before stopped.
        if (found && at - pos_ <= kMaxPieceBytes) {
            record->offset = bufStart_ + pos_;
            record->next = bufStart_ + at + length;
            record->lineEnds = true;
            *content = QByteArrayView(buf_.constData() + pos_, at - pos_);
            pos_ = at + length;
            return true;
        }
        if (!found && (needMore || available <= kMaxPieceBytes)) {
            if (Fill()) continue;
            if (failure_) return false;
            // Fill has set exhausted_ by now, so the repeated FindEnd no longer asks for more and
            // the loop cannot hang.
            if (needMore) continue;  // nothing follows: the CR ends the line alone
        }
        // A text that closes with a line end gives no extra empty line after it.
        if (available == 0) return false;
        // The last line without a line end, or a piece of a very long line.
        const bool last = available <= kMaxPieceBytes;
        // Also reached when a line end was found too far away; the pieces then go on until the
        // rest fits.
        const qsizetype len = last ? available : CutPiece(pos_, kMaxPieceBytes);
        record->offset = bufStart_ + pos_;
        record->next = record->offset + len;
        record->lineEnds = last;
        *content = QByteArrayView(buf_.constData() + pos_, len);
        pos_ += len;
        return true;
    }
}
