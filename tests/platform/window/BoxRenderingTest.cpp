// The boxes as the window paints them: colours of the rendered pixels, not only of the model.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>

#include "boxes/Vk.h"
#include "boxes/cInputBox.h"
#include "boxes/cMsgBox.h"
#include "platform/window/ScreenWindow.h"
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
    cInputBox::Hooks() = {};
    HeadlessDriver d;
    d.Then([&] {
        cInputBox(d.Main()).Show(QStringLiteral("ファイルの複写  [a.txt]"),
                                 QStringLiteral("複写先:"), QStringLiteral("/tmp/日本語"), 1);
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
