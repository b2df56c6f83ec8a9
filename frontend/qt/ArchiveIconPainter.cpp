/*
 * Draws the icons with QPainter at the pixel size asked for, placing the parts as fractions of
 * that size so that one layout scales. Paint chooses between the screen drawing and the parcel
 * drawing, whose label and band colour come from a table, and Png encodes its result in memory. An
 * unknown icon number gives a null image, which Png turns into empty data.
 */
#include "frontend/qt/ArchiveIconPainter.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {
struct ArchiveLook {
    int icon;
    const char* label;
    QRgb band;
};
constexpr ArchiveLook kLooks[] = {
    {111, "LZH", 0xffc0392b}, {112, "ZIP", 0xff2471a3}, {113, "CAB", 0xff1e8449},
    {114, "ARJ", 0xff7d3c98}, {115, "RAR", 0xffb9770e}, {116, "ARC", 0xff566573},
};

void Label(QPainter& p, const QRectF& box, const QString& text, const QColor& colour) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // At size 48 the tag is about 11.7 high, giving 9 pixels; at size 24 the sum gives 4, so the
    // minimum of 6 applies.
    font.setPixelSize(std::max(6, static_cast<int>(box.height() * 0.8)));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}
}  // namespace

QImage ArchiveIconPainter::Paint(int icon, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the area around the drawing must be cleared
    // first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    if (icon == 0) {
        // A little text screen: dark cells, a title line and a cursor bar.
        const QRectF frame(s * 0.06, s * 0.1, s * 0.88, s * 0.8);
        // The outline stays 1 pixel wide up to size 32 and then grows, to 2 pixels at size 64.
        p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), std::max(1.0, s / 32)));
        p.setBrush(QColor(0x10, 0x18, 0x40));
        p.drawRoundedRect(frame, s * 0.08, s * 0.08);
        p.fillRect(QRectF(frame.left() + s * 0.08, frame.top() + s * 0.12, frame.width() - s * 0.16,
                          s * 0.1),
                   QColor(0x40, 0xc0, 0xff));
        // The lines shrink to 0.7, 0.55 and 0.4 of the frame's width, with the middle one in
        // yellow.
        for (int row = 0; row < 3; ++row)
            p.fillRect(QRectF(frame.left() + s * 0.08, frame.top() + s * (0.32 + row * 0.14),
                              frame.width() * (0.7 - row * 0.15), s * 0.07),
                       row == 1 ? QColor(0xff, 0xff, 0x60) : QColor(0xe0, 0xe0, 0xe0));
        return image;
    }
    const ArchiveLook* look = nullptr;
    for (const auto& l : kLooks)
        if (l.icon == icon) look = &l;
    if (!look) return {};
    // A parcel: a box with a coloured strap and the type's name.
    const QRectF box(s * 0.1, s * 0.14, s * 0.8, s * 0.76);
    p.setPen(QPen(QColor(0x6e, 0x4b, 0x1f), std::max(1.0, s / 32)));
    p.setBrush(QColor(0xe8, 0xc3, 0x8a));
    p.drawRoundedRect(box, s * 0.05, s * 0.05);
    p.fillRect(QRectF(s * 0.44, box.top(), s * 0.12, box.height()), QColor(look->band));
    // Smaller icons leave the label out, and the strap's colour alone tells the types apart.
    if (size >= 24) {
        const QRectF tag(box.left() + s * 0.04, box.top() + box.height() * 0.55,
                         box.width() - s * 0.08, box.height() * 0.32);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(look->band));
        p.drawRoundedRect(tag, s * 0.03, s * 0.03);
        Label(p, tag, QString::fromLatin1(look->label), Qt::white);
    }
    return image;
}

QByteArray ArchiveIconPainter::Png(int icon, int size) {
    const QImage image = Paint(icon, size);
    if (image.isNull()) return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}
