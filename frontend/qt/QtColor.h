/*
 * Converts a grid color to an opaque Qt color by channel.
 */
#pragma once
#include <QColor>

#include "grid/Color.h"

inline QColor ToQColor(Color c) { return QColor(Colors::Red8(c), Colors::Green8(c), Colors::Blue8(c)); }
