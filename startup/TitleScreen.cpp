/*
 * Draws the start-up panel on a surface of the text screen and hides it again. Show finds or
 * creates the surface by name, resets its size, place and contents, paints the logo cell by cell
 * and only then makes it visible.
 */
#include "startup/TitleScreen.h"

#include "grid/CellWidth.h"
#include "grid/TextScreen.h"
#include "config/Version.h"

const char* const TitleScreen::Logo[7] = {
    "ﾛ   ﾛ  ﾛﾛﾛ   ﾛﾛﾛﾛ   ﾛ   ﾛ  ﾛﾛﾛﾛﾛ  ﾛ",
    "ﾛ  ﾛ  ﾛ   ﾛ  ﾛ   ﾛ  ﾛ   ﾛ  ﾛ      ﾛ",
    "ﾛ ﾛ   ﾛ   ﾛ  ﾛ   ﾛ  ﾛ   ﾛ  ﾛ      ﾛ",
    "ﾛﾛ    ﾛ   ﾛ  ﾛﾛﾛﾛ   ﾛ   ﾛ  ﾛﾛﾛﾛ   ﾛ",
    "ﾛ ﾛ   ﾛ   ﾛ  ﾛ ﾛ     ﾛ ﾛ   ﾛ      ﾛ",
    "ﾛ  ﾛ  ﾛ   ﾛ  ﾛ  ﾛ    ﾛ ﾛ   ﾛ      ﾛ",
    "ﾛ   ﾛ  ﾛﾛﾛ   ﾛ   ﾛ    ﾛ    ﾛﾛﾛﾛﾛ  ﾛﾛﾛﾛﾛ",
};

void TitleScreen::Show(TextScreen& screen, bool roundFrame) {
    Surface* panel = screen.Find(QStringLiteral("picMessageBox"));
    if (!panel) panel = &screen.AddSurface(QStringLiteral("picMessageBox"), 72, 16);
    panel->Resize(72, 16);
    // Centred across: an 80-column screen puts the left edge at (80 - 72) / 2 = 4.
    panel->Move((screen.Columns() - 72) / 2, 3);
    panel->SetBackColor(screen.Strip().back);
    panel->Clear();
    panel->DrawFrame(0, 0, 71, 15);

    Cell block;
    block.glyph = Glyph::LogoBlock;
    block.glyphStyle = roundFrame ? GlyphStyle::Round : 0;
    block.fore = Colors::White;
    block.back = screen.Strip().back;
    block.ch = U'■';
    for (int line = 0; line < 7; ++line) {
        int column = 6;
        // Steps by code point, not byte, so each character of the logo takes one column. The first
        // line starts with blocks at columns 6 and 10; spaces leave the background alone.
        ForEachCodePoint(QString::fromUtf8(Logo[line]), [&](char32_t c) {
            if (c != U' ') panel->SetCell(column, 2 + line, block);
            ++column;
        });
    }
    panel->DrawText(4, 11,
                    QStringLiteral("KORVEL program  V") +
                        QString::asprintf("%d.%02d", ProgramVersion::Major, ProgramVersion::Minor) +
                        QStringLiteral(" For Linux (X11/Wayland)"),
                    Colors::Yellow, -1);
    panel->DrawText(31, 13, QStringLiteral("Tarvik Filer for the Linux desktop"), Colors::White, -1);
    screen.Raise(*panel);
    panel->SetVisible(true);
}

// The surface is kept for the next Show.
void TitleScreen::Hide(TextScreen& screen) {
    if (Surface* panel = screen.Find(QStringLiteral("picMessageBox"))) panel->SetVisible(false);
}
