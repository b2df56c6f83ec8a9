#pragma once
// Colours as the settings file keeps them: blue * 65536 + green * 256 + red.
#include <QColor>

inline QColor WinColorToQColor(int value) {
    const auto v = static_cast<unsigned>(value);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

inline int QColorToWinColor(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
