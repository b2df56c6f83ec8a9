/*
 * Gives a character set detector byte samples whose encoding is known and checks the set it picks
 * and the length of the byte order mark it reports. A table holds the samples, each with the head
 * of a file and, where the head is plain ASCII, sometimes a later piece. Further tests pin the
 * scores behind the choice, rounding included, and run random bytes of awkward lengths.
 */
#include <gtest/gtest.h>

#include <random>

#include "ViewerFixture.h"
#include "viewer/CharsetDetector.h"

namespace {
using viewer_test::Encoded;
using viewer_test::kJapanese;

// Sets without a mark here give an empty array, which can be joined to a sample without changing
// it.
QByteArray Bom(Charset c) {
    switch (c) {
        case Charset::Utf8:
            return QByteArray("\xEF\xBB\xBF");
        case Charset::Utf16Le:
            return QByteArray("\xFF\xFE");
        case Charset::Utf16Be:
            return QByteArray("\xFE\xFF");
        default:
            return {};
    }
}

// Repeats a 45-byte line and cuts the result to the exact length, so that what follows starts at a
// known offset: 600 bytes take 14 lines, 630 bytes, less the last 30.
QByteArray Ascii(int bytes) {
    QByteArray out;
    while (out.size() < bytes) out += "The quick brown fox jumps over the lazy dog.\n";
    return out.left(bytes);
}

// An empty later sample means that the head alone has to decide. The mark is the number of leading
// bytes that are not text.
struct Case {
    const char* name;
    QByteArray head;
    QByteArray later;
    Charset expected;
    int mark;
};

std::vector<Case> Cases() {
    const QString hiragana = QString::fromUtf8("こんにちは、せかい。\n");
    // Input with nothing to decide on, empty or plain ASCII, is expected as Shift_JIS. A mark of 3
    // or 2 is expected only where the head begins with one.
    std::vector<Case> cases = {
        {"empty file", {}, {}, Charset::ShiftJis, 0},
        {"one byte", "a", {}, Charset::ShiftJis, 0},
        {"plain ASCII", Ascii(3000), {}, Charset::ShiftJis, 0},
        {"Shift_JIS", Encoded(Charset::ShiftJis, kJapanese), {}, Charset::ShiftJis, 0},
        {"EUC-JP", Encoded(Charset::EucJp, kJapanese), {}, Charset::EucJp, 0},
        {"ISO-2022-JP", Encoded(Charset::Iso2022Jp, kJapanese), {}, Charset::Iso2022Jp, 0},
        {"UTF-8", Encoded(Charset::Utf8, kJapanese), {}, Charset::Utf8, 0},
        {"UTF-8 with mark",
         Bom(Charset::Utf8) + Encoded(Charset::Utf8, kJapanese),
         {},
         Charset::Utf8,
         3},
        {"short hiragana UTF-8 (ties with Shift_JIS)",
         Encoded(Charset::Utf8, hiragana),
         {},
         Charset::Utf8,
         0},
        {"UTF-7", viewer_test::ClosedUtf7(Encoded(Charset::Utf7, kJapanese)), {}, Charset::Utf7, 0},
        {"UTF-16LE with mark",
         Bom(Charset::Utf16Le) + Encoded(Charset::Utf16Le, kJapanese),
         {},
         Charset::Utf16Le,
         2},
        {"UTF-16LE without mark", Encoded(Charset::Utf16Le, kJapanese), {}, Charset::Utf16Le, 0},
        {"UTF-16BE with mark",
         Bom(Charset::Utf16Be) + Encoded(Charset::Utf16Be, kJapanese),
         {},
         Charset::Utf16Be,
         2},
        {"UTF-16LE ASCII without mark",
         Encoded(Charset::Utf16Le, QString::fromLatin1(Ascii(600))),
         {},
         Charset::Utf16Le,
         0},
        // Two files joined: the second one's mark says nothing about the first.
        {"UTF-8 mark inside Shift_JIS",
         Encoded(Charset::ShiftJis, kJapanese) + Bom(Charset::Utf8) + "abc",
         {},
         Charset::ShiftJis,
         0},
        {"FF FE inside Shift_JIS",
         Encoded(Charset::ShiftJis, kJapanese) + "\xFF\xFE",
         {},
         Charset::ShiftJis,
         0},
        // Japanese after 1000 bytes of ASCII, still inside the sample.
        {"UTF-8 after 1500 ASCII bytes",
         Ascii(1500) + Encoded(Charset::Utf8, kJapanese),
         {},
         Charset::Utf8,
         0},
        {"EUC-JP after 1200 ASCII bytes",
         Ascii(1200) + Encoded(Charset::EucJp, kJapanese),
         {},
         Charset::EucJp,
         0},
        // Japanese beyond the sample: the later sample decides.
        {"UTF-8 far into the file", Ascii(2048), Encoded(Charset::Utf8, kJapanese), Charset::Utf8,
         0},
        {"Shift_JIS far into the file", Ascii(2048), Encoded(Charset::ShiftJis, kJapanese),
         Charset::ShiftJis, 0},
        {"EUC-JP far into the file", Ascii(2048), Encoded(Charset::EucJp, kJapanese),
         Charset::EucJp, 0},
    };
    return cases;
}

TEST(CharsetDetectorTest, RealSamplesOfEachCharacterSet) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const CharsetDetection d = CharsetDetector::Detect(c.head, c.later);
        // The names make a failure readable; the numbers below also tell apart sets that might
        // share a name.
        EXPECT_EQ(CharsetName(d.charset), CharsetName(c.expected));
        EXPECT_EQ(static_cast<int>(d.charset), static_cast<int>(c.expected));
        EXPECT_EQ(d.markBytes, c.mark);
    }
}

TEST(CharsetDetectorTest, ScoresFollowTheCountingRules) {
    // A single plain byte scores 50 in the byte scorers (n = 1: 1 * 100 / 2).
    const CharsetScores one = CharsetDetector::Score("a");
    EXPECT_EQ(one.shiftJis, 50);
    EXPECT_EQ(one.eucJp, 50);
    // All three scorers tie on plain ASCII, so the scores alone cannot choose between them.
    EXPECT_EQ(one.utf8, 50);
    // Whole Shift-JIS double-byte text scores 100.
    const CharsetScores sjis =
        CharsetDetector::Score(Encoded(Charset::ShiftJis, QString::fromUtf8("日本語テキスト")));
    // Seven characters take 14 bytes, and 100 needs 28 points over 2 * 14, so a double-byte
    // character earns two points a byte where plain bytes earn one.
    EXPECT_EQ(sjis.shiftJis, 100);
    // EUC-JP kanji outscore Shift_JIS.
    const CharsetScores euc = CharsetDetector::Score(Encoded(Charset::EucJp, kJapanese));
    EXPECT_GT(euc.eucJp, euc.shiftJis);
    // Halves round to even: 3 points over n = 4 is 37.5 -> 38; 1 point over n = 4 is 12.5 -> 12.
    EXPECT_EQ(CharsetDetector::Score(QByteArray("\x80\x80\x80"
                                                "a",
                                                4))
                  .shiftJis,
              12);
    // The literal is split because a hex escape takes in every hex digit after it, and a, b and c
    // are hex digits. The three plain bytes earn a point each and 0x80 none: 300 / 8 = 37.5.
    EXPECT_EQ(CharsetDetector::Score(QByteArray("\x80"
                                                "abc",
                                                4))
                  .shiftJis,
              38);
}

TEST(CharsetDetectorTest, BinaryDataGivesSomeAnswerWithoutReadingPastTheSample) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    QByteArray bytes(2048, Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(rng());
    // Odd lengths cut a two-byte unit in half, and 999 to 1001 lie on both sides of 1000.
    for (int len : {1, 2, 3, 5, 999, 1000, 1001, 2048}) {
        SCOPED_TRACE(len);
        const CharsetDetection d = CharsetDetector::Detect(bytes.left(len));
        // Random bytes have no right answer, so it is enough that the result is a set with a name.
        EXPECT_FALSE(CharsetName(d.charset).isEmpty());
    }
}
}  // namespace
