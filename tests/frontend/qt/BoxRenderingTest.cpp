// The boxes as the window paints them: colours of the rendered pixels, not only of the model.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>

#include "boxes/cInputBox.h"
#include "boxes/cMsgBox.h"
#include "frontend/qt/ScreenWindow.h"
#include "grid/Vk.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"

namespace {
// Saves the picture for a look when TARVIK_SNAPSHOT_DIR names a directory.
void Keep(const QImage& image, const char* name) {
    const QString dir = qEnvironmentVariable("TARVIK_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
}

// The colour at the left edge of a cell, half way down: the cell's background.
QColor CellBack(HeadlessDriver& d, const QImage& image, int column, int row) {
    const CellMetrics m = d.Window().Metrics();
    return image.pixelColor(column * m.width, row * m.height + m.height / 2);
}
}  // namespace

TEST(BoxRendering, MessageBoxButtonsAndInputFieldArePainted) {
    HeadlessDriver d;
    d.Then([&] {
        cInputBox(d.Main(), d.InputRoles())
            .Show(QStringLiteral("ファイルの複写  [a.txt]"), QStringLiteral("複写先:"),
                  QStringLiteral("/tmp/日本語"), 1);
    });
    d.Then([&] {
        cMsgBox(d.Main()).Show(QStringLiteral("ディレクトリを作成しますか?"), 4 | 32,
                               QStringLiteral("確認"));
    });
    d.Then([&] {
        const QImage image = d.Window().Snapshot();
        Keep(image, "boxes");
        // The selected Yes button on yellow, No on the background colour.
        EXPECT_EQ(CellBack(d, image, 18 + 12, 9 + 4), QColor(255, 255, 0));
        EXPECT_EQ(CellBack(d, image, 18 + 24, 9 + 4), QColor(0, 0, 127));
        // The input line is white paper beneath the message box.
        EXPECT_EQ(CellBack(d, image, 3 + 2, 14 + 4), QColor(255, 255, 255));
        EXPECT_EQ(CellBack(d, image, 3 + 67, 14 + 4), QColor(255, 255, 255));
        EXPECT_EQ(CellBack(d, image, 3 + 68, 14 + 4), QColor(0, 0, 127));
    });
    d.Vk('N').Then([&] {
        const QImage image = d.Window().Snapshot();
        Keep(image, "input");
        // The caret after "/tmp/日本語" (11 cells) is a dark bar on the white line.
        const CellMetrics m = d.Window().Metrics();
        EXPECT_EQ(image.pixelColor((3 + 2 + 11) * m.width, (14 + 4) * m.height + m.height / 2),
                  QColor(0, 0, 0));
        EXPECT_EQ(image.pixelColor((3 + 2 + 11) * m.width + 3, (14 + 4) * m.height + m.height / 2),
                  QColor(255, 255, 255));
    });
    d.Vk(Vk::Insert).Then([&] { Keep(d.Window().Snapshot(), "overwrite"); });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Start());
}

TEST(BoxRendering, UnfinishedCompositionGoesWithTheClosedLine) {
    HeadlessDriver d;
    // Dark pixels on the input line right of the caret (cells 1 to 8 of the field).
    auto inkRightOfCaret = [&] {
        const QImage image = d.Window().Snapshot();
        const CellMetrics m = d.Window().Metrics();
        int ink = 0;
        for (int x = (3 + 2 + 1) * m.width; x < (3 + 2 + 9) * m.width; ++x)
            for (int y = (14 + 4) * m.height; y < (14 + 5) * m.height; ++y)
                if (image.pixelColor(x, y).lightness() < 128) ++ink;
        return ink;
    };
    d.Then([&] {
        cInputBox(d.Main(), d.InputRoles()).Show(QStringLiteral("T"), QStringLiteral("P"), {}, 2);
    });
    d.Then([&] {
        QInputMethodEvent composing(QStringLiteral("にほんご"), {});
        QCoreApplication::sendEvent(&d.Window(), &composing);
        EXPECT_GT(inkRightOfCaret(), 0);  // the composition shows at the caret
    });
    d.Vk(Vk::Escape);
    d.Then([&] {
        cInputBox(d.Main(), d.InputRoles()).Show(QStringLiteral("T"), QStringLiteral("P"), {}, 2);
    });
    d.Then([&] { EXPECT_EQ(inkRightOfCaret(), 0); });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Start());
}
