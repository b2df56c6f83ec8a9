#pragma once
// Looking at a box in the composed screen: its host area, its rows and its highlights.
#include <QString>
#include <stdexcept>

#include "config/Version.h"
#include "grid/Color.h"
#include "grid/Surface.h"
#include "grid/TextScreen.h"

// The default ColorBack.
inline constexpr Color kBoxBack = 8323072;

// `d` is a HeadlessDriver or a FakeBoxHost.
template <typename Driver>
Surface& BoxArea(Driver& d, const QString& name) {
    Surface* area = d.Screen().Find(name);
    if (!area) throw std::runtime_error("no host area " + name.toStdString());
    return *area;
}

// A cell drawn on the yellow bar in the background colour.
inline bool Highlighted(const Surface& area, int column, int row) {
    const Cell& cell = area.At(column, row);
    return cell.back == Colors::Yellow && cell.fore == kBoxBack;
}

// The text of `width` cells from `column`; a wide character is read once, at its first cell.
inline QString CellText(const Surface& area, int row, int column, int width) {
    QString out;
    for (int c = column; c < column + width && c < area.Columns(); ++c) {
        const Cell& cell = area.At(c, row);
        if (cell.part == Cell::WideTrail) continue;
        out += QString::fromUcs4(&cell.ch, 1);
    }
    return out;
}

// A settings file with extra lines after the two the driver needs.
inline QString SettingsWith(const QString& lines) {
    return QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                          "\r\nNotDLLVersionCheck=True\r\n") +
           lines;
}
