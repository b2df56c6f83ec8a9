#pragma once
// The dialogs the window front end shows as desktop dialogs, drawn here in the terminal's
// cells over the program's screen: message boxes with their buttons, the version report's
// check box, the password form, the time-stamp editor, the output-capture progress, pop-up
// menus and the About box. Each waits in a nested event loop, as the window's dialogs do.
// Tool tips are boxes too, shown without taking the input.
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "config/MessageTable.h"
#include "frontend/tty/TerminalWindow.h"
#include "grid/DesktopHost.h"
#include "grid/LogViewWindow.h"
#include "grid/PasswordForm.h"
#include "grid/SystemDialogs.h"
#include "grid/TimeStampEditor.h"
#include "platform/ModalLoops.h"

class ScreenDialogs : public SystemDialogs, public DesktopHost {
  public:
    ScreenDialogs(TerminalView& view, ModalLoops& loops);

    // The language of the buttons' texts (the settings' choice once they are read).
    void SetJapanese(bool japanese);
    const MessageTable& Messages() const { return messages_; }

    // SystemDialogs
    MsgAnswer MessageBox(const MsgRequest& request) override;
    bool CheckMsgBox(const QString& prompt, const QString& caption) override;
    // No folder dialog here: the program offers its own directory tree instead.
    std::optional<QString> BrowseForFolder(const FolderRequest&) override { return std::nullopt; }

    // DesktopHost: the clipboard's file lists stay in the program; menus and tool tips are
    // in-screen boxes; nothing is dragged out.
    DesktopFormats ClipboardData() const override { return clipboard_; }
    bool SetClipboardData(const DesktopFormats& formats) override;
    int ShowMenu(const std::vector<MenuItem>& items, int column, int row) override;
    // Shown beside the pointer once it rests on the thing for a moment, as the window's are;
    // gone with an empty text, a key or a click.
    void SetToolTip(const QString& text) override;
    int StartDrag(const DesktopFormats&, int) override { return DropNone; }

    std::unique_ptr<PasswordForm> CreatePasswordForm();
    std::unique_ptr<TimeStampEditor> CreateTimeStampEditor();
    std::unique_ptr<LogViewWindow> CreateLogView(const QString& caption, const QString& info);
    // A box of lines with OK (the About box).
    void ShowLines(const QString& caption, const QStringList& lines);
    // One line at the foot of the screen, gone with the next key (F10 without a display).
    void ShowNotice(const QString& text);

    TerminalView& View() { return view_; }
    ModalLoops& Loops() { return loops_; }

    static constexpr int kToolTipDelayMs = 500;

  private:
    void ShowToolTip();
    void HideToolTip();

    TerminalView& view_;
    ModalLoops& loops_;
    MessageTable messages_;
    DesktopFormats clipboard_;
    QString toolTip_;
    QTimer toolTipDelay_;
    QPointer<TextScreen> toolTipScreen_;  // the screen its box is on
};
