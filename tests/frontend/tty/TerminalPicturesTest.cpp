/*
 * Checks the byte strings that show a picture in a terminal, as sixel or through the kitty
 * graphics protocol, and the probe that finds out which of the two a terminal has. Sixel output is
 * compared literally. Kitty output is cut into its chunks, joined, decoded and compared with the
 * source picture. The probe is fed recorded answers until it is done, and then asked for the
 * protocol and the number of sixel registers.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>

#include "frontend/tty/TerminalPictures.h"

namespace {
// The pixels are given row by row from the top left, and there must be at least width * height of
// them, as the index is not checked.
QImage Picture(int width, int height, const std::vector<QRgb>& pixels) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, pixels[static_cast<size_t>(y * width + x)]);
    return image;
}
}  // namespace

TEST(TerminalPicturesTest, SixelIsTheRegistersUsedThenEachBandColourByColour) {
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
               white = qRgb(255, 255, 255);
    struct Case {
        const char* what;
        QImage image;
        int colours;
        std::string bytes;
    };
    // In the 6-level cube a register is 36 * red + 6 * green + blue with levels 0 to 5, so red is
    // 180 and white 215; in the 2-level one it is 4 * red + 2 * green + blue, so red is 4. A data
    // character is 63 plus one bit per row, the top row lowest: '@' is the first row, 'A' the
    // second, '~' all six. '$' goes back to the start of the band for the next colour, '-' goes on
    // to the next band.
    const Case cases[] = {
        {"2x2 in the 6-level cube", Picture(2, 2, {red, green, blue, white}), 256,
         "\x1bP0;1;0q\"1;1;2;2#5;2;0;0;100#30;2;0;100;0#180;2;100;0;0#215;2;100;100;100"
         "#5A?$#30?@$#180@?$#215?A\x1b\\"},
        {"a run of one colour is counted", Picture(8, 1, std::vector<QRgb>(8, red)), 256,
         "\x1bP0;1;0q\"1;1;8;1#180;2;100;0;0#180!8@\x1b\\"},
        {"sixteen registers hold the 2-level cube", Picture(2, 1, {red, white}), 16,
         "\x1bP0;1;0q\"1;1;2;1#4;2;100;0;0#7;2;100;100;100#4@?$#7?@\x1b\\"},
        {"a grey between two levels is dithered into both",
         Picture(2, 1, {qRgb(128, 128, 128), qRgb(128, 128, 128)}), 16,
         "\x1bP0;1;0q\"1;1;2;1#0;2;0;0;0#7;2;100;100;100#0?@$#7@?\x1b\\"},
        {"seven rows are two bands", Picture(1, 7, std::vector<QRgb>(7, blue)), 256,
         "\x1bP0;1;0q\"1;1;1;7#5;2;0;0;100#5~-#5@\x1b\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalPictures::Sixel(c.image, c.colours), c.bytes) << c.what;
    // A null picture gives no bytes at all, not an empty sixel sequence.
    EXPECT_EQ(TerminalPictures::Sixel(QImage(), 256), "");
}

TEST(TerminalPicturesTest, KittyIsThePictureAsPngInChunksWithTheKeysInTheFirst) {
    for (const QSize size : {QSize(3, 2), QSize(160, 120)}) {
        // Noise, so that the larger one needs several chunks even compressed.
        QImage image(size, QImage::Format_RGB32);
        // The fixed seed gives the same noise on every run; the unsigned multiplication may wrap.
        uint32_t seed = 12345;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                image.setPixel(x, y, 0xFF000000u | (seed >> 8));
            }
        const std::string bytes = TerminalPictures::Kitty(image, 4, 3, 7);
        const QRegularExpression chunk(QStringLiteral("\x1b_G([^;]*);([A-Za-z0-9+/=]*)\x1b\\\\"));
        QByteArray data;
        QStringList controls;
        qsizetype end = 0;
        for (auto it = chunk.globalMatch(QString::fromLatin1(bytes)); it.hasNext();) {
            const auto m = it.next();
            // Each chunk must start where the last one ended, and the comparison after the loop
            // covers the tail, so stray bytes anywhere fail.
            EXPECT_EQ(m.capturedStart(), end) << "nothing between the chunks";
            end = m.capturedEnd();
            controls << m.captured(1);
            EXPECT_LE(m.capturedLength(2), 4096);
            // The pieces are joined before decoding, since the base64 text runs on across chunks.
            data += m.captured(2).toLatin1();
        }
        EXPECT_EQ(end, static_cast<qsizetype>(bytes.size()));
        ASSERT_FALSE(controls.isEmpty());
        EXPECT_EQ(controls.front(),
                  QStringLiteral("a=T,f=100,q=2,C=1,i=7,c=4,r=3,m=") +
                      (controls.size() > 1 ? QStringLiteral("1") : QStringLiteral("0")));
        // Later chunks carry nothing but m, which is 1 while more follow and 0 on the last.
        for (qsizetype i = 1; i < controls.size(); ++i)
            EXPECT_EQ(controls[i],
                      i + 1 < controls.size() ? QStringLiteral("m=1") : QStringLiteral("m=0"));
        if (size.width() > 100) {
            EXPECT_GT(controls.size(), 1);
        }
        QByteArray png = QByteArray::fromBase64(data);
        QBuffer buffer(&png);
        QImageReader reader(&buffer, "png");
        // The reader may choose another pixel format, hence the conversion. PNG is lossless, so
        // the pixels must then match exactly.
        EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), image) << size.width();
    }
    // Without cells it is shown at its own pixel size.
    EXPECT_EQ(TerminalPictures::Kitty(QImage(2, 2, QImage::Format_RGB32), 0, 0, 7).substr(0, 29),
              "\x1b_Ga=T,f=100,q=2,C=1,i=7,m=0;");
    EXPECT_EQ(TerminalPictures::KittyDelete(7), "\x1b_Ga=d,d=I,q=2,i=7\x1b\\");
}

TEST(TerminalPicturesTest, TheTerminalsAnswersSayWhichProtocolItHas) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        PictureProtocol protocol;
        int colours;
    };
    // In the answer ending in c the first number is the terminal's class and a later 4 means
    // sixel, so "?4c" does not count. In the one ending in S the second number is the status: 0
    // gives the register count, capped at 256, while a refusal leaves the default of 16.
    const Case cases[] = {
        {"kitty", {"\x1b_Gi=31;OK\x1b\\", "\x1b[?62;c"}, PictureProtocol::Kitty, 16},
        {"kitty refusing",
         {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\", "\x1b[?62;c"},
         PictureProtocol::None,
         16},
        {"sixel with registers",
         {"\x1b[?1;0;256S", "\x1b[?63;1;2;4;6;9;15;22c"},
         PictureProtocol::Sixel,
         256},
        {"sixel, registers refused", {"\x1b[?1;3;0S", "\x1b[?64;4c"}, PictureProtocol::Sixel, 16},
        {"more registers than taken",
         {"\x1b[?1;0;1024S", "\x1b[?64;4c"},
         PictureProtocol::Sixel,
         256},
        {"neither (tmux)", {"\x1b[?1;2c"}, PictureProtocol::None, 16},
        {"a class of 4 is no sixel", {"\x1b[?4c"}, PictureProtocol::None, 16},
    };
    for (const Case& c : cases) {
        PictureProbe probe;
        for (const std::string& a : c.answers) EXPECT_TRUE(probe.Take(a)) << c.what << ": " << a;
        // The answer ending in c completes the probe even when it is the only one, as with tmux.
        // Query asks for it last, so a terminal that ignores the other questions still brings the
        // probe to an end.
        EXPECT_TRUE(probe.Done()) << c.what;
        EXPECT_EQ(probe.Protocol(), c.protocol) << c.what;
        EXPECT_EQ(probe.SixelColours(), c.colours) << c.what;
    }
    PictureProbe probe;
    EXPECT_FALSE(probe.Take("\x1b[A"));  // a key, no answer
    // It starts like an answer, but its final R is neither S nor c.
    EXPECT_FALSE(probe.Take("\x1b[?1;2R"));
    EXPECT_FALSE(probe.Done());
    EXPECT_EQ(PictureProbe::Query(true),
              "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?1;1;0S\x1b[c");
    EXPECT_EQ(PictureProbe::Query(false), "\x1b[?1;1;0S\x1b[c");
}
