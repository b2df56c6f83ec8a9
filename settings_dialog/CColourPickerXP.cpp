/*
 * Shows one colour on a tool button and lets the user replace it from a drop-down of swatches or
 * from Qt's colour dialog. Both ways of choosing end in Pick, which stores the colour through
 * SetColour and then emits colourPicked. SetColour alone redraws the button without a signal, so
 * loading a value does not look like a user's choice.
 */
#include "settings_dialog/CColourPickerXP.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidgetAction>

#include "settings_dialog/WinColor.h"

namespace {
// The sixteen colours of the text screen's palette and their darker halves.
constexpr int kPalette[] = {0x000000, 0x7F0000, 0x007F00, 0x7F7F00, 0x00007F, 0x7F007F,
                            0x007F7F, 0xC0C0C0, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                            0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
}  // namespace

CColourPickerXP::CColourPickerXP(QWidget* parent) : QToolButton(parent) {
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(64, 16));
    auto* menu = new QMenu(this);
    auto* grid = new QWidget(menu);
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    int i = 0;
    for (int colour : kPalette) {
        auto* swatch = new QPushButton(grid);
        swatch->setFixedSize(20, 20);
        swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                  .arg(WinColorToQColor(colour).name()));
        // A push button inside a QWidgetAction does not close the menu when clicked, so the
        // handler closes it.
        connect(swatch, &QPushButton::clicked, this, [this, menu, colour] {
            menu->close();
            Pick(colour);
        });
        // Eight swatches to a row: index 9 lands in row 1, column 1.
        layout->addWidget(swatch, i / 8, i % 8);
        ++i;
    }
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(grid);
    menu->addAction(action);
    menu->addAction(QStringLiteral("その他の色..."), this, &CColourPickerXP::MoreColours);
    setMenu(menu);
    ShowSwatch();
}

void CColourPickerXP::SetColour(int winColour) {
    colour_ = winColour;
    ShowSwatch();
}

void CColourPickerXP::Pick(int winColour) {
    SetColour(winColour);
    emit colourPicked(winColour);
}

void CColourPickerXP::MoreColours() {
    const QColor chosen = QColorDialog::getColor(WinColorToQColor(colour_), this);
    // A cancelled dialog returns an invalid colour; the old one then stays and no signal goes out.
    if (chosen.isValid()) Pick(QColorToWinColor(chosen));
}

void CColourPickerXP::ShowSwatch() {
    QPixmap swatch(iconSize());
    swatch.fill(WinColorToQColor(colour_));
    // A one-pixel outline covers one pixel more than the rectangle's size, so a 64 by 16 icon
    // needs 63 by 15.
    QPainter(&swatch).drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    setIcon(QIcon(swatch));
}
