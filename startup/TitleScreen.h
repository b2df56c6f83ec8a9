#pragma once
// The title screen shown at start: a framed panel with the block-letter logo and the version.
#include <QString>

class TextScreen;
class Surface;

class TitleScreen {
public:
    // The logo's seven lines: every "ﾛ" is one block.
    static const char* const Logo[7];
    static void Show(TextScreen& screen, bool roundFrame);
    static void Hide(TextScreen& screen);
};
