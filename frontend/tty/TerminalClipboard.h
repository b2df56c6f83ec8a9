#pragma once
// Reading the clipboard from a terminal program. Where a display is reachable, the desktop's
// clipboard as the window reads it: through Qt's clipboard in a short-lived helper process
// (this program started with kPrintSwitch), so the program itself keeps no display connection
// that could end it when the display goes away. Else the terminal's clipboard through an OSC 52
// question, where the terminal answers. Each wait is bounded and Esc gives it up; keys typed
// meanwhile are handed on afterwards.
#include <QString>
#include <functional>
#include <optional>

#include "config/MessageIds.h"
#include "frontend/tty/ClipboardReply.h"
#include "frontend/tty/TerminalWindow.h"
#include "platform/ModalLoops.h"

class TerminalClipboard {
  public:
    // `helper`: this program's path, or empty where no display is reachable. `say`: shows why
    // the clipboard could not be read, with the message id.
    TerminalClipboard(TerminalView& view, ModalLoops& loops, QString helper,
                      std::function<void(int)> say)
        : view_(view), loops_(loops), helper_(std::move(helper)), say_(std::move(say)) {}

    // The clipboard's text; nothing when it cannot be read (the user was told) or Esc was pressed.
    std::optional<QString> Read();

    // The switch that makes the program print the desktop clipboard's text and end (0: read,
    // 1: no clipboard to read).
    static constexpr const char* kPrintSwitch = "--print-clipboard";
    static int PrintDesktopClipboard(int argc, char** argv);

    static constexpr int kTerminalWaitMs = 500;
    static constexpr int kDesktopWaitMs = 3000;

  private:
    std::optional<QString> FromDesktop(bool* cancelled);
    std::optional<QString> FromTerminal();

    TerminalView& view_;
    ModalLoops& loops_;
    QString helper_;
    std::function<void(int)> say_;
};
