/*
 * Shows the viewer's key help in a centred box and blocks in Wait until Escape, a mouse press or a
 * double click closes it. Everything is drawn once, before the wait, and nothing is returned.
 */
#include "viewer/cViewerHelp.h"

#include "config/MessageIds.h"
#include "grid/Vk.h"
#include "viewer/ViewerTexts.h"

namespace {
constexpr int kWidth = 69;
// The 13 help lines fill rows 2 to 14, between the borders on rows 0 and 16; another label needs a
// taller box.
constexpr int kHeight = 17;
}  // namespace

cViewerHelp::cViewerHelp(BoxHost& main) : cBox(main, InputMode::ViewerHelp, HostArea::MessageBox) {}

void cViewerHelp::Show() {
    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::CommandDescription, true), 3);
    BoxHost& main = Main();
    const ViewerTexts texts([&main](int id, bool wide) { return main.LoadMessage(id, wide); },
                            [&main] { return main.settings().Japanese; });
    const QStringList lines = texts.HelpLines();
    for (int i = 0; i < lines.size(); ++i) PutText(3, 2 + i, lines[i]);
    Wait();
}

void cViewerHelp::OnKey(const KeyEvent& key) {
    if (key.keyCode == Vk::Escape) Close();
}

void cViewerHelp::OnMouse(const MouseEvent& event) {
    if (event.kind == MouseEvent::Press || event.kind == MouseEvent::DoubleClick) Close();
}
