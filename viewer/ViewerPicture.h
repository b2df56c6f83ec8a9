#pragma once
// Pictures of the viewer: read through Qt's image readers, placed at the left edge of row 1 and
// shrunk to fit the page with their proportions kept.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

#include "platform/Result.h"
#include "grid/Color.h"

class FileSystem;

namespace ViewerPicture {
// The number the picture error is shown with.
inline constexpr int kInvalidPicture = 481;
// Larger files are not read into memory to be shown.
inline constexpr uint64_t kLargestPictureFile = uint64_t{1} << 30;

// The picture over the background colour (transparent parts show it). Formats no maintained
// reader handles (RLE, WMF, EMF) and unreadable files give the invalid-picture error, whose
// text is `invalidText`. A pipe, socket or device gives ReadOnlyFile's not-a-regular-file error.
// The file is read through fs.
Result<QImage> Load(FileSystem& fs, const QString& path, Color background,
                    const QString& invalidText);

// The size a B x D picture is shown at on a page of `page` pixels: its own when it fits, else
// stretched to the page's width or height, whichever keeps the proportions inside.
QSize Fit(QSize picture, QSize page);

// Where it is drawn, in pixels of a grid of `cell`-sized cells, `columns` by `rows`.
QRect Placement(QSize picture, QSize cell, int columns, int rows);
}  // namespace ViewerPicture
