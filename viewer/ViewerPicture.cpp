/*
 * Decodes a picture file into an opaque image and works out where it goes on the page. Load reads
 * the whole file into memory, decodes it there and paints it over the background colour. Placement
 * leaves out the top and bottom rows and lets Fit shrink the picture to the rest.
 */
#include "viewer/ViewerPicture.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "platform/ReadOnlyFile.h"

namespace ViewerPicture {

Result<QImage> Load(FileSystem& fs, const QString& path, Color background,
                    const QString& invalidText) {
    const QString ext = QFileInfo(path).suffix().toUpper();
    const Error invalid{invalidText, kInvalidPicture};
    if (ext == QLatin1String("RLE") || ext == QLatin1String("WMF") || ext == QLatin1String("EMF")) {
        return invalid;
    }
    // Read through the checked open: a pipe or device is refused instead of waited on.
    auto file = ReadOnlyFile::Open(fs, path);
    if (!file) {
        if (file.error().code == ReadOnlyFile::kNotRegularFile) return file.error();
        return invalid;
    }
    auto size = file->Size();
    // The size is checked before the read, so an oversized file is never brought into memory.
    if (!size || *size > kLargestPictureFile) return invalid;
    auto bytes = file->ReadAt(0, static_cast<int64_t>(*size));
    if (!bytes) return invalid;
    // The buffer reads from bytes in place, so bytes must outlive the reader.
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, ext.toLower().toLatin1());
    // The content decides the format, so a PNG named .jpg still loads.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) return invalid;
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(
        QColor(Colors::Red8(background), Colors::Green8(background), Colors::Blue8(background)));
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    painter.end();
    return out;
}

QSize Fit(QSize picture, QSize page) {
    const int64_t b = picture.width();
    const int64_t d = picture.height();
    const int64_t w = page.width();
    const int64_t h = page.height();
    // An empty picture returns here too, which keeps the divisions below from dividing by zero.
    if (b <= 0 || d <= 0 || (b <= w && d <= h)) return picture;
    // B / D against W / H, in integers.
    if (b * h > w * d) return QSize(static_cast<int>(w), static_cast<int>(d * w / b));
    // A 1600 x 800 picture on an 800 x 600 page compares 960000 with 640000, so the width limits
    // it and it becomes 800 x 400. An 800 x 1200 one compares 480000 with 960000 and becomes 400 x
    // 600.
    return QSize(static_cast<int>(b * h / d), static_cast<int>(h));
}

QRect Placement(QSize picture, QSize cell, int columns, int rows) {
    const QSize page(columns * cell.width(), (rows - 2) * cell.height());
    return QRect(QPoint(0, cell.height()), Fit(picture, page));
}
}  // namespace ViewerPicture
