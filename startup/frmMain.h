#pragma once
// The main window object: it holds the program-wide state and lives from the main window's
// creation to its close. The Qt window behind it only renders and forwards events.
#include <QObject>
#include <memory>
#include <vector>

#include "grid/KeyEvent.h"
#include "host/BoxHost.h"
#include "grid/TextScreen.h"
#include "host/AppContext.h"
#include "config/CommandLine.h"
#include "config/InputMode.h"
#include "config/MessageTable.h"
#include "config/Settings.h"

class FileTable;
class FileList;
class KeyDispatcher;
class ScreenFrame;
class SortOrderList;
class cDirectory;
struct ExecState;

class frmMain : public QObject, public ScreenEvents, public BoxHost {
    Q_OBJECT
public:
    frmMain(AppContext& context, CommandLine commandLine);
    ~frmMain() override;

    // Main window creation: reads every setting and the program's tables.
    void Create();
    // Main window load: text screen, window, title screen, starting directory.
    void Load();
    // The close request; true when the window closed. Without `ask`, a close outside the file
    // list is not questioned (nobody is there to answer).
    bool RequestClose(bool ask = true);
    bool Closed() const override { return closed_; }

    // ScreenEvents
    void OnKeyDown(const KeyEvent& key) override;
    void OnKeyUp(const KeyEvent& key) override;
    void OnTextInput(const QString& text) override;
    void OnMouse(const MouseEvent& event) override;
    void OnActivate(bool active) override;
    bool OnCloseRequest() override;
    void OnScreenResized() override;
    void OnEndNow() override { RequestClose(false); }
    void OnMouseMove(int column, int row) override { if (!closed_ && MouseMoveHandler) MouseMoveHandler(column, row, false); }
    void OnDragStart(int column, int row) override { if (!closed_ && MouseMoveHandler) MouseMoveHandler(column, row, true); }
    int OnDragOver(const DragData& data) override { return DragOverHandler ? DragOverHandler(data) : 0; }
    void OnDrop(const DragData& data, int effect) override { if (DropHandler) DropHandler(data, effect); }

    // Program-wide state.
    AppContext& Context() override { return context_; }
    Settings& settings() override { return settings_; }
    const MessageTable& Messages() const { return messages_; }
    QString LoadMessage(int id, bool fullWidth = false) const override { return messages_.LoadMessage(id, fullWidth); }
    TextScreen& Screen() override { return screen_; }
    WindowHost* Window() override { return window_.get(); }
    const CommandLine& Command() const { return commandLine_; }
    int InputMode = ::InputMode::FileList;
    // The sort order in force, which may be "X" (per-directory orders).
    QString CurrentSortOrder;
    // The viewer's last search text, shared by every viewer opened in this run.
    QString ViewerSearchText;
    // Where the file list starts, and the file the cursor goes to there (empty for none).
    QString StartDirectory;
    QString StartFile;

    // Boxes push themselves while they wait; keys go to the top one whose mode is in force.
    void PushKeyReceiver(KeyReceiver* receiver) override;
    void PopKeyReceiver(KeyReceiver* receiver) override;
    int CurrentInputMode() const override { return InputMode; }
    void SetInputMode(int mode) override { InputMode = mode; }
    QString ListDirectory() const override;
    QString& SortOrderInForce() override { return CurrentSortOrder; }
    // Handler of file-list keys (input mode 0).
    void SetDispatcher(std::function<void(const KeyEvent&)> dispatcher) { dispatcher_ = std::move(dispatcher); }
    // Handler of the file list's mouse events (input mode 0).
    void SetMouseDispatcher(std::function<void(const MouseEvent&)> dispatcher) { mouseDispatcher_ = std::move(dispatcher); }
    // The screen frame: command head, information panel, status line and clock.
    ScreenFrame& Frame() { return *frame_; }
    // The file list's key table.
    KeyDispatcher& Keys() { return *keys_; }
    // Every key release, whatever the input mode.
    void SetKeyUpHandler(std::function<void(const KeyEvent&)> handler) { keyUp_ = std::move(handler); }
    const std::function<void(const KeyEvent&)>& KeyUpHandler() const { return keyUp_; }

    // Sets the message-table options from the settings (after reading them).
    void ApplyMessageOptions();
    // Font, cell size, screen size and glyph strip from the settings.
    void SetUpTextScreen();
    // Later subsystems register what they save at close (extension links, sort orders).
    std::vector<std::function<void()>> AtClose;
    // What runs once the window has loaded; files dragged over and dropped; focus changes.
    std::vector<std::function<void()>> AfterLoad;
    std::function<void(int column, int row, bool dragStart)> MouseMoveHandler;
    std::function<int(const DragData&)> DragOverHandler;
    std::function<void(const DragData&, int)> DropHandler;
    std::function<void(bool)> ActivateHandler;
    // Whether the title screen is showing.
    bool TitleShowing() const { return titleShowing_; }

    // The file list: its table, its drawing, directory changes and the per-directory orders.
    FileTable& Table() { return *fileTable_; }
    FileList& List() { return *fileList_; }
    cDirectory& Directory() { return *directory_; }
    SortOrderList& SortOrders() { return *sortOrders_; }
    // The programs started from this window and the extension-link table.
    ExecState& Exec() { return *exec_; }

signals:
    void closed();

private:
    void ResolveStartDirectory();
    void ConnectNetworkDrive();
    void DisconnectNetworkDrive();
    void WaitOutTitle();
    void WriteSettingsAtClose(bool tell);

    AppContext& context_;
    CommandLine commandLine_;
    Settings settings_;
    MessageTable messages_;
    TextScreen screen_;
    std::unique_ptr<WindowHost> window_;
    std::vector<KeyReceiver*> receivers_;
    std::function<void(const KeyEvent&)> dispatcher_;
    std::function<void(const MouseEvent&)> mouseDispatcher_;
    bool titleShowing_ = false;
    qint64 titleShownAt_ = 0;
    bool closed_ = false;
    bool resizePending_ = false;

    std::unique_ptr<FileTable> fileTable_;
    std::unique_ptr<FileList> fileList_;
    std::unique_ptr<SortOrderList> sortOrders_;
    std::unique_ptr<cDirectory> directory_;
    std::unique_ptr<ScreenFrame> frame_;
    std::unique_ptr<KeyDispatcher> keys_;
    std::unique_ptr<ExecState> exec_;
    std::function<void(const KeyEvent&)> keyUp_;
};
