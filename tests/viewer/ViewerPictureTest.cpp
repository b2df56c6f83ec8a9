/*
 * Checks how a picture is sized for the page and how it is read from disk. Fit works on plain
 * sizes and Placement turns its result into pixels on the grid, while Load gives either an image
 * painted over the background colour or an error. The loading tests use real files in a temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ViewerFixture.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"
#include "viewer/ViewerPicture.h"

namespace {
TEST(ViewerPictureTest, StretchToFitKeepsProportions) {
    struct Case {
        QSize picture;
        QSize page;
        QSize shown;
    };
    // The page is 640 x 368 pixels, 80 columns of 8 and 23 rows of 16. 200 x 800 shrinks by 368 /
    // 800 to 92 x 368; 700 x 100 gives a height of 91.4, cut to 91.
    const Case cases[] = {
        {{300, 200}, {640, 368}, {300, 200}},   // fits: own size
        {{640, 368}, {640, 368}, {640, 368}},   // exactly
        {{1280, 480}, {640, 368}, {640, 240}},  // wider: full width
        {{200, 800}, {640, 368}, {92, 368}},    // taller: full height
        {{700, 100}, {640, 368}, {640, 91}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        EXPECT_EQ(ViewerPicture::Fit(c.picture, c.page), c.shown);
    }
    // At the left edge of row 1 of an 80 x 25 grid of 8 x 16 cells.
    EXPECT_EQ(ViewerPicture::Placement({1280, 480}, {8, 16}, 80, 25), QRect(0, 16, 640, 240));
}

TEST(ViewerPictureTest, PicturesLoadOverTheBackground) {
    viewer_test::Files files;
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(1, 1, Qt::red);
    for (const char* ext : {"png", "bmp", "jpg", "gif", "ico"}) {
        SCOPED_TRACE(ext);
        const QString path = files.Path(QStringLiteral("p.") + ext);
        // Qt may lack a writer for a format, which is no failure of the loader.
        if (!image.save(path)) continue;  // no writer for it here
        auto loaded = ViewerPicture::Load(RealFiles(), path, Colors::DarkBlue, "bad");
        ASSERT_TRUE(loaded.ok());
        EXPECT_EQ(loaded->size(), QSize(30, 20));
    }
    // Reads the PNG the loop wrote, so that format must not be skipped.
    auto png = ViewerPicture::Load(RealFiles(), files.Path("p.png"), Colors::DarkBlue, "bad");
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png->pixelColor(10, 10), QColor(0, 0, 0x7F));  // transparent shows the background
}

TEST(ViewerPictureTest, UnreadablePicturesGiveThePictureError) {
    viewer_test::Files files;
    for (const char* name : {"a.wmf", "a.emf", "a.rle", "broken.jpg", "missing.png"}) {
        SCOPED_TRACE(name);
        // "missing.png" gets a path but no file; the others exist with bytes that are no picture.
        // Both kinds must end in the same error code and carry the caller's message.
        const QString path = QString(name).startsWith("missing")
                                 ? files.Path(name)
                                 : files.Write(name, "not a picture at all");
        auto loaded = ViewerPicture::Load(RealFiles(), path, Colors::DarkBlue, "invalid");
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().code, ViewerPicture::kInvalidPicture);
        EXPECT_EQ(loaded.error().message, "invalid");
    }
}
}  // namespace
