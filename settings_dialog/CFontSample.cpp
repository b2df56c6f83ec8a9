/*
 * Paints a fixed, made-up directory listing so that a font, three colours and two text options can
 * be judged before they are saved. SetSample stores the whole set of choices and asks for a
 * repaint; paintEvent then fetches the lines from DirectoryLines and FileLines and draws them from
 * the top down.
 */
#include "settings_dialog/CFontSample.h"

#include <QPainter>

#include "settings_dialog/WinColor.h"

CFontSample::CFontSample(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // paintEvent insets its text by the same 2 pixels, so a change here needs one there.
    setLineWidth(2);
    setMinimumHeight(72);
}

void CFontSample::SetSample(const QFont& font, int back, int subDir, int normal, bool japanese,
                            bool comma) {
    font_ = font;
    back_ = back;
    subDir_ = subDir;
    normal_ = normal;
    japanese_ = japanese;
    comma_ = comma;
    update();
}

QStringList CFontSample::DirectoryLines() const {
    // The ideograph takes two cells and each half-width kana sign one, so this entry fills 13
    // cells before the size column, as ".." with its blanks does.
    return {japanese_ ? QStringLiteral("親 ﾃﾞｨﾚｸﾄﾘ   < DIR >  98-10-12 10:09")
                      : QStringLiteral("..           < DIR >  98-10-12 10:09"),
            QStringLiteral("SRC          < DIR >  98-10-12 10:19")};
}

QStringList CFontSample::FileLines() const {
    if (comma_)
        return {QStringLiteral("ReadMe  .htm  39,056  98-09-21 00:14"),
                QStringLiteral("Tarvik  .chm  57,794  98-09-21 00:14"),
                QStringLiteral("Tarvik  .Exe 1.32 MB  98-10-13 09:12"),
                QStringLiteral("TARVIK  .HIS     163  98-10-13 21:41"),
                QStringLiteral("Tarvik  .JMP     115  98-10-13 21:41"),
                QStringLiteral("Tarvik  .MCR     905  98-10-13 21:41"),
                QStringLiteral("Tarvik  .PHS   4,072  98-10-13 21:41"),
                QStringLiteral("TARVIK_C.DIR  34,586  98-10-12 22:36")};
    // Sizes are padded to seven characters in both forms, so dates stay aligned in a font with
    // even cells.
    return {QStringLiteral("ReadMe  .htm   39056  98-09-21 00:14"),
            QStringLiteral("Tarvik  .chm   57794  98-09-21 00:14"),
            QStringLiteral("Tarvik  .Exe 1350656  98-10-13 09:12"),
            QStringLiteral("TARVIK  .HIS     163  98-10-13 21:41"),
            QStringLiteral("Tarvik  .JMP     115  98-10-13 21:41"),
            QStringLiteral("Tarvik  .MCR     905  98-10-13 21:41"),
            QStringLiteral("Tarvik  .PHS    4072  98-10-13 21:41"),
            QStringLiteral("TARVIK_C.DIR   34586  98-10-12 22:36")};
}

void CFontSample::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QFrame::paintEvent opens its own; two painters
        // cannot be active on one widget.
        QPainter p(this);
        p.fillRect(rect(), WinColorToQColor(back_));
        const QRect area = rect().adjusted(2, 2, -2, -2);
        p.setClipRect(area);
        p.setFont(font_);
        const QFontMetrics metrics(font_);
        const int line = metrics.lineSpacing();
        int y = area.top();
        p.setPen(WinColorToQColor(subDir_));
        for (const QString& text : DirectoryLines()) {
            p.drawText(QRect(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignTop,
                       text);
            y += line;
        }
        // File lines are skipped when the directories already fill the area; lines running past
        // the bottom are cut by the clip.
        if (y < area.bottom()) {
            p.setPen(WinColorToQColor(normal_));
            for (const QString& text : FileLines()) {
                p.drawText(QRect(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignTop,
                           text);
                y += line;
            }
        }
    }
    // The frame comes last because the fill above covers the whole widget, border included.
    QFrame::paintEvent(event);
}
