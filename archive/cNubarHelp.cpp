/*
 * Draws a centered box with one line per key or key group of the archive view, then waits in it.
 * Show does the drawing, and the input handlers serve only to end the wait, on an unshifted Esc or
 * a mouse press.
 */
#include "archive/cNubarHelp.h"

#include "config/MessageIds.h"
#include "grid/Vk.h"

cNubarHelp::cNubarHelp(BoxHost& main) : cBox(main, InputMode::ArchiveHelp, HostArea::Window) {}

void cNubarHelp::Show() {
    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::CommandDescription));
    struct Line {
        const char* keys;
        int message;
    };
    // The key texts are padded to 13 characters so that the descriptions line up. The 15 entries
    // fill rows 2 to 16 and the bottom frame is on row 18, so kHeight must grow if more than one
    // entry is added.
    static constexpr Line kLines[] = {
        {"F1 ,H      : ", 1170}, {"F3 ,R ,X   : ", 1171}, {"F6 ,V      : ", 1172},
        {"F7 ,E      : ", 1173}, {"F8 ,D      : ", 1174}, {"F9         : ", 1175},
        {"F10,U      : ", 1176}, {"Esc        : ", 1177}, {"Q          : ", 1178},
        {"Back       : ", 1179}, {"Tab,Space  : ", 1048}, {"Home       : ", 1180},
        {"< , >      : ", 1042}, {"Shift+Home : ", 1056}, {"S          : ", 1034},
    };
    const int column = Main().settings().Japanese ? 3 : 2;
    int row = 2;
    for (const Line& line : kLines)
        PutText(column, row++, QString::fromLatin1(line.keys) + LoadMessage(line.message));
    Wait();
}

void cNubarHelp::KeyDown(const KeyEvent& key) {
    if (key.shift == 0 && key.keyCode == Vk::Escape) Close();
}

void cNubarHelp::OnKey(const KeyEvent&) {}

void cNubarHelp::OnMouse(const MouseEvent& event) {
    if (event.kind == MouseEvent::Press) Close();
}
