/*
 * Draws a framed table with one row for each macro placeholder and its help message, then waits.
 * Esc without modifiers or a mouse press with any button, anywhere, closes it, and nothing is
 * returned to the caller.
 */
#include "boxes/cMCHelpBox.h"

#include "boxes/MacroLine.h"
#include "config/MessageIds.h"
#include "grid/Vk.h"

namespace {
constexpr int kWidth = 65;
constexpr int kHeight = 14;

int MessageOf(QChar placeholder) {
    // The help messages must be numbered in the same order as kHelpOrder: the third placeholder
    // there shows message FirstPlaceholderHelp + 2.
    const QString order = QString::fromLatin1(MacroLine::kHelpOrder);
    return Msg::FirstPlaceholderHelp + order.indexOf(placeholder);
}
}  // namespace

cMCHelpBox::cMCHelpBox(BoxHost& main) : cBox(main, InputMode::MacroHelp, HostArea::MessageBox) {}

void cMCHelpBox::Show() {
    const int w = Screen().Columns(), h = Screen().Rows();
    Open((w - kWidth) / 2, (h - 20) / 2 + 1, kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 2, kHeight - 1);
    DrawTitle(LoadMessage(Msg::MacroCommandTitle, true));
    const QString order = QString::fromLatin1(MacroLine::kHelpOrder);
    for (int i = 0; i < order.size(); ++i)
        PutText(3, 2 + i,
                QStringLiteral("$") + order[i] + QStringLiteral(" : ") +
                    LoadMessage(MessageOf(order[i])));
    Wait();
}

void cMCHelpBox::OnKey(const KeyEvent& key) {
    if (key.keyCode == Vk::Escape && key.shift == 0) Close();
}

void cMCHelpBox::OnMouse(const MouseEvent& event) {
    if (event.kind == MouseEvent::Press) Close();
}
