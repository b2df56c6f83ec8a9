#include "viewer/CharsetDetector.h"

#include <algorithm>
#include <cstdint>

namespace {
using Bytes = QByteArrayView;

uint8_t At(Bytes s, qsizetype i) { return static_cast<uint8_t>(s[i]); }
bool In(uint8_t b, uint8_t lo, uint8_t hi) { return b >= lo && b <= hi; }

// Counting of a byte that no multi-byte rule took.
int Plain(uint8_t b) { return b < 0x80 ? 1 : 0; }

// points * 100 / (2n), rounded to the nearest integer with halves to even.
int Scale(int64_t points, int64_t n) {
    if (n <= 0) return 0;
    const int64_t num = points * 100;
    const int64_t den = 2 * n;
    int64_t q = num / den;
    const int64_t twice = 2 * (num % den);
    if (twice > den || (twice == den && (q % 2) != 0)) ++q;
    return static_cast<int>(q);
}

int ShiftJis(Bytes s, qsizetype n) {
    int64_t pts = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t b = At(s, i);
        if (In(b, 0x81, 0x9F) || In(b, 0xE0, 0xEF)) {
            if (i + 1 < s.size()) {
                const uint8_t t = At(s, i + 1);
                if (In(t, 0x40, 0x7E) || In(t, 0x80, 0xFC)) {
                    pts += 4;
                    ++i;
                }
            }
        } else if (In(b, 0xA1, 0xDF)) {
            pts += 1;
        } else {
            pts += Plain(b);
        }
    }
    return Scale(pts, n);
}

int EucJp(Bytes s, qsizetype n) {
    int64_t pts = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t b = At(s, i);
        if (b == 0x8E) {
            if (i + 1 < s.size() && In(At(s, i + 1), 0xA1, 0xDF)) {
                pts += 4;
                ++i;
            }
        } else if (b == 0x8F) {
            if (i + 2 < s.size() && In(At(s, i + 1), 0xA1, 0xFE) && In(At(s, i + 2), 0xA1, 0xFE)) {
                pts += 6;
                i += 2;
            }
        } else if (In(b, 0xA1, 0xFE)) {
            if (i + 1 < s.size() && In(At(s, i + 1), 0xA1, 0xFE)) {
                pts += 4;
                ++i;
            }
        } else {
            pts += Plain(b);
        }
    }
    return Scale(pts, n);
}

int Iso2022Jp(Bytes s, qsizetype n) {
    int64_t pts = 0;
    bool twoByte = false;
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t b = At(s, i);
        if (b == 0x1B) {
            if (i + 2 < s.size() && (At(s, i + 1) == '(' || At(s, i + 1) == '$')) {
                twoByte = At(s, i + 1) == '$';
                pts += 6;
                i += 2;
            }
        } else if (!twoByte) {
            pts += b < 0x80 ? 1 : 0;
        } else if (i + 1 < s.size()) {
            if (i >= 1 && In(b, 0x21, 0x7E) && In(At(s, i - 1), 0x21, 0x7E)) {
                pts += 4;
                ++i;
            }
        }
    }
    return Scale(pts, n);
}

int Utf16(Bytes s, qsizetype n) {
    int64_t pts = 0;
    for (qsizetype i = 0; i < n && i + 1 < s.size(); i += 2) {
        const uint8_t hi = At(s, i + 1);
        if (In(hi, 0x00, 0x33) || In(hi, 0x4E, 0x9F) || In(hi, 0xD8, 0xDF) || hi >= 0xF8) {
            pts += 4;
        } else {
            break;
        }
    }
    return Scale(pts, n);
}

// Length of the sequence a UTF-8 lead byte starts (1 for a byte that starts none).
int Utf8Length(uint8_t b) {
    if (In(b, 0xC0, 0xDF)) return 2;
    if (In(b, 0xE0, 0xEF)) return 3;
    if (In(b, 0xF0, 0xF7)) return 4;
    if (In(b, 0xF8, 0xFB)) return 5;
    if (b >= 0xFC) return 6;
    return 1;
}

// The `count` - 1 bytes after the lead byte at i are continuation bytes (the caller checked
// that they lie inside the sample).
bool Continues(Bytes s, qsizetype i, int count) {
    for (int k = 1; k < count; ++k) {
        if (!In(At(s, i + k), 0x80, 0xBF)) return false;
    }
    return true;
}

int Utf8(Bytes s, qsizetype n) {
    int64_t pts = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t b = At(s, i);
        const int len = Utf8Length(b);
        if (len == 1) {
            pts += Plain(b);
        } else if (i + len <= s.size() && Continues(s, i, len)) {
            pts += 2 * len;
            i += len - 1;
        }
    }
    return Scale(pts, n);
}

int Base64Value(uint8_t c) {
    if (In(c, 'A', 'Z')) return c - 'A';
    if (In(c, 'a', 'z')) return c - 'a' + 26;
    if (In(c, '0', '9')) return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int Utf7(Bytes s, qsizetype n) {
    int64_t pts = 0;
    bool shifted = false;
    int run = 0;
    int k = 0;
    int mask = 0;
    int last = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t b = At(s, i);
        if (!shifted) {
            if (b == '+') {
                shifted = true;
                run = 1;
            } else {
                pts += Plain(b);  // "-" outside a shift is plain too
            }
            continue;
        }
        if (b == '-') {
            if (run == 1) {
                pts += 4;
            } else if (run > 3 && k < 6 && (last & mask) == 0) {
                pts += 2 * (run + 1);
            }
            shifted = false;
            run = 0;
        } else if (int v = Base64Value(b); v >= 0) {
            k = (6 * run) % 8;
            mask = (1 << k) - 1;
            last = v;
            ++run;
        } else {
            shifted = false;
            run = 0;
        }
    }
    return Scale(pts, n);
}

// The whole sample is UTF-8 (a sequence cut by the sample's end allowed) and holds at least
// one multi-byte sequence.
bool IsMultiByteUtf8(Bytes s) {
    bool multi = false;
    for (qsizetype i = 0; i < s.size();) {
        const uint8_t b = At(s, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        if (In(b, 0xC2, 0xDF))
            len = 2;
        else if (In(b, 0xE0, 0xEF))
            len = 3;
        else if (In(b, 0xF0, 0xF4))
            len = 4;
        else
            return false;
        for (int k = 1; k < len; ++k) {
            if (i + k >= s.size()) return true;
            if (!In(At(s, i + k), 0x80, 0xBF)) return false;
        }
        multi = true;
        i += len;
    }
    return multi;
}

Charset Decide(Bytes sample) {
    CharsetScores sc = CharsetDetector::Score(sample);
    // Lower-case ASCII pairs up into plausible UTF-16 units; UTF-16 text without a mark
    // shows itself by the zero bytes of its line ends and blanks, which 8-bit text never has.
    if (!sample.contains('\0')) sc.utf16 = 0;
    const int best = std::max({sc.shiftJis, sc.eucJp, sc.iso2022Jp, sc.utf16, sc.utf8, sc.utf7});
    if (sc.shiftJis == best) {
        // UTF-8 is this system's own encoding: a tie with Shift_JIS goes to it when the
        // sample really is UTF-8.
        if (sc.utf8 == best && IsMultiByteUtf8(sample)) return Charset::Utf8;
        return Charset::ShiftJis;
    }
    if (sc.utf16 == best) return Charset::Utf16Le;
    if (sc.iso2022Jp == best) return Charset::Iso2022Jp;
    if (sc.utf7 == best) return Charset::Utf7;
    if (sc.utf8 == best) return Charset::Utf8;
    if (sc.eucJp == best) return Charset::EucJp;
    return Charset::ShiftJis;
}
}  // namespace

namespace CharsetDetector {

bool IsPlainSevenBit(QByteArrayView bytes) {
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (b >= 0x80 || b == 0x1B) return false;
    }
    return true;
}

CharsetScores Score(QByteArrayView sample) {
    sample = sample.first(std::min<qsizetype>(sample.size(), kSampleBytes));
    qsizetype n = std::min<qsizetype>(sample.size(), kExaminedBytes);
    // While the examined bytes say nothing, look at the rest of the sample too.
    if (IsPlainSevenBit(sample.first(n))) n = sample.size();
    CharsetScores sc;
    sc.shiftJis = ShiftJis(sample, n);
    sc.eucJp = EucJp(sample, n);
    sc.iso2022Jp = Iso2022Jp(sample, n);
    sc.utf16 = Utf16(sample, n);
    sc.utf8 = Utf8(sample, n);
    sc.utf7 = Utf7(sample, n);
    return sc;
}

CharsetDetection Detect(QByteArrayView head, QByteArrayView later) {
    head = head.first(std::min<qsizetype>(head.size(), kSampleBytes));
    if (head.isEmpty()) return {};
    const auto b = [&](qsizetype i) { return i < head.size() ? At(head, i) : -1; };
    // A byte-order mark is certain, but only where a file starts.
    if (b(0) == 0xFF && b(1) == 0xFE) return {Charset::Utf16Le, 2};
    if (b(0) == 0xFE && b(1) == 0xFF) return {Charset::Utf16Be, 2};
    if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return {Charset::Utf8, 3};
    const Charset first = Decide(head);
    if (first == Charset::ShiftJis && !later.isEmpty() && IsPlainSevenBit(head)) {
        return {Decide(later), 0};
    }
    return {first, 0};
}
}  // namespace CharsetDetector
