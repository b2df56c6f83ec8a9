#pragma once
// Decides the character set of a text file from a sample of its bytes: six scorers, one per
// character set, and a fixed rule with a fixed order for ties.
#include <QByteArrayView>

#include "viewer/Charset.h"

struct CharsetScores {
    int shiftJis = 0;
    int eucJp = 0;
    int iso2022Jp = 0;
    int utf16 = 0;
    int utf8 = 0;
    int utf7 = 0;
};

struct CharsetDetection {
    Charset charset = Charset::ShiftJis;
    int markBytes = 0;  // length of the byte-order mark the text starts after
};

namespace CharsetDetector {
inline constexpr int kSampleBytes = 2048;
inline constexpr int kExaminedBytes = 1000;

// `head` is the start of the file (at most kSampleBytes). A byte-order mark counts only there.
// When the head is plain 7-bit text, `later` (a sample from where the file first stops being
// 7-bit, if anywhere) decides instead, so Japanese that starts deep in a file is still seen.
CharsetDetection Detect(QByteArrayView head, QByteArrayView later = {});

// The six scores of one sample (no byte-order marks).
CharsetScores Score(QByteArrayView sample);

// No byte from 0x80 up and no escape (which ISO-2022-JP text starts with).
bool IsPlainSevenBit(QByteArrayView bytes);
}  // namespace CharsetDetector
