#pragma once
// The main window object: it holds the program-wide state and lives from the main window's
// creation to its close. The Qt window behind it only renders and forwards events.
#include <QObject>
#include <memory>
#include <vector>

#include "config/CommandLine.h"
#include "config/InputMode.h"
#include "config/MessageTable.h"
#include "config/Settings.h"
#include "grid/KeyEvent.h"
#include "grid/TextScreen.h"
#include "host/BoxHost.h"
#include "host/ReceiverStack.h"
#include "startup/AppContext.h"

class FileListInput;
class FileTable;
class FileList;
class KeyDispatcher;
class MainProgramHost;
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
    void OnMouseMove(int column, int row) override;
    void OnDragStart(int column, int row) override;
    int OnDragOver(const DragData& data) override;
    void OnDrop(const DragData& data, int effect) override;

    // Program-wide state.
    // The services, for the start routine's wiring; the blocks take their roles from it through
    // their constructors.
    AppContext& Context() { return context_; }
    Settings& settings() override { return settings_; }
    const MessageTable& Messages() const { return messages_; }
    QString LoadMessage(int id, bool fullWidth = false) const override { return messages_.LoadMessage(id, fullWidth); }
    TextScreen& Screen() override { return screen_; }
    WindowHost* Window() override { return window_.get(); }
    const CommandLine& Command() const { return commandLine_; }
    // The viewer's last search text, shared by every viewer opened in this run.
    const QString& ViewerSearchText() const { return viewerSearchText_; }
    void SetViewerSearchText(const QString& text) { viewerSearchText_ = text; }
    // Where the file list starts, and the file the cursor goes to there (empty for none).
    const QString& StartDirectory() const { return startDirectory_; }
    const QString& StartFile() const { return startFile_; }

    // The one receiver stack: the file list's controller at the bottom, views and boxes push
    // themselves while they are open (see KeyReceiver for which event goes where).
    void PushKeyReceiver(KeyReceiver* receiver) override { receivers_.Push(receiver); }
    void PopKeyReceiver(KeyReceiver* receiver) override { receivers_.Pop(receiver); }
    int CurrentInputMode() const override { return inputMode_; }
    void SetInputMode(int mode) override { inputMode_ = mode; }
    QString ListDirectory() const override;
    QString ListMask() const override;
    ModalLoops& Loops() override { return context_.loops; }
    // The sort order the list is read in, which may be "X" (per-directory orders).
    QString SortOrderInForce() const;
    void SetSortOrderInForce(const QString& order);
    // The screen frame: command head, information panel, status line and clock.
    ScreenFrame& Frame() { return *frame_; }
    // The file list's key table.
    KeyDispatcher& Keys() { return *keys_; }
    // The bottom entry of the receiver stack.
    FileListInput& ListInput() { return *listInput_; }

    // Sets the message-table options from the settings (after reading them).
    void ApplyMessageOptions();
    // Font, cell size, screen size and glyph strip from the settings.
    void SetUpTextScreen();
    // Later subsystems register what they save at close (extension links, sort orders) and what
    // runs once the window has loaded.
    void AddAtClose(std::function<void()> save) { atClose_.push_back(std::move(save)); }
    void AddAfterLoad(std::function<void()> loaded) { afterLoad_.push_back(std::move(loaded)); }
    // Whether the title screen is showing.
    bool TitleShowing() const { return titleShowing_; }

    // The file list: its table, its drawing, directory changes and the per-directory orders.
    FileTable& Table() { return *fileTable_; }
    FileList& List() { return *fileList_; }
    cDirectory& Directory() { return *directory_; }
    SortOrderList& SortOrders() { return *sortOrders_; }
    // The programs started from this window and the extension-link table.
    ExecState& Exec() { return *exec_; }
    // The program host the key table and the features share: made once with the window.
    MainProgramHost& Program() { return *program_; }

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
    int inputMode_ = InputMode::FileList;
    QString viewerSearchText_;
    QString startDirectory_;
    QString startFile_;
    ReceiverStack receivers_;
    bool titleShowing_ = false;
    qint64 titleShownAt_ = 0;
    bool closed_ = false;

    std::unique_ptr<FileTable> fileTable_;
    std::unique_ptr<FileList> fileList_;
    std::unique_ptr<SortOrderList> sortOrders_;
    std::unique_ptr<cDirectory> directory_;
    std::unique_ptr<ScreenFrame> frame_;
    std::unique_ptr<KeyDispatcher> keys_;
    std::unique_ptr<ExecState> exec_;
    std::unique_ptr<FileListInput> listInput_;
    std::vector<std::function<void()>> atClose_;
    std::vector<std::function<void()>> afterLoad_;
    // Last, so that it goes first: its Esc watches leave the receiver stack while it exists.
    std::unique_ptr<MainProgramHost> program_;
};
