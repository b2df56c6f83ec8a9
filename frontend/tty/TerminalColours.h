#pragma once
// The screen's colours in what the terminal can show: the colour itself where it has true
// colour, else the nearest of the 256-colour palette (termpaint's own mapping), else the nearest
// of the 16 standard colours.
#include <QByteArray>

#include "grid/Color.h"

enum class ColourDepth { True, Palette256, Standard16 };

class TerminalColours {
  public:
    // From what termpaint found out and the environment ($COLORTERM, $TERM).
    static ColourDepth Detect(bool terminalHasTrueColour, const QByteArray& colorTerm, const QByteArray& term);
    // The termpaint colour for a screen colour (0xBBGGRR) at that depth.
    static unsigned Map(Color color, ColourDepth depth);
    // The index 0-15 of the standard colour nearest to a screen colour.
    static int Nearest16(Color color);
};
