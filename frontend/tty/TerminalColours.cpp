#include "frontend/tty/TerminalColours.h"

#include <termpaint.h>

#include <array>

namespace {
// The 16 standard colours as terminals (and Windows' console) show them, in index order.
constexpr std::array<Color, 16> kStandard = {
    0x000000, 0x00007F, 0x007F00, 0x007F7F, 0x7F0000, 0x7F007F, 0x7F7F00, 0xC0C0C0,
    0x7F7F7F, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

int Red(Color c) { return static_cast<int>(c & 0xFF); }
int Green(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
}  // namespace

ColourDepth TerminalColours::Detect(bool terminalHasTrueColour, const QByteArray& colorTerm,
                                    const QByteArray& term) {
    if (terminalHasTrueColour || colorTerm == "truecolor" || colorTerm == "24bit") return ColourDepth::True;
    if (term == "linux" || term == "vt100" || term == "vt220" || term.isEmpty() || term == "dumb" ||
        term.startsWith("ansi"))
        return ColourDepth::Standard16;
    return ColourDepth::Palette256;
}

int TerminalColours::Nearest16(Color color) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = Red(color) - Red(kStandard[i]), dg = Green(color) - Green(kStandard[i]),
                   db = Blue(color) - Blue(kStandard[i]);
        const long distance = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

unsigned TerminalColours::Map(Color color, ColourDepth depth) {
    if (depth == ColourDepth::Standard16) return TERMPAINT_NAMED_COLOR + static_cast<unsigned>(Nearest16(color));
    // termpaint sends rgb as it is where the terminal has true colour and maps it to the 256
    // palette where it has not.
    return TERMPAINT_RGB_COLOR(Red(color), Green(color), Blue(color));
}
