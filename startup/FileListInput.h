#pragma once
// The file list's controller: the bottom entry of the receiver stack. Its keys go to the key
// table, its clicks, pointer moves and drops to the mouse commands, focus changes to the change
// watch. The mouse and the watch are attached once when the main window is created.
#include <memory>

#include "config/InputMode.h"
#include "host/BoxHost.h"

class ChangeWatch;
class KeyDispatcher;
class MouseCommands;

class FileListInput : public KeyReceiver {
  public:
    explicit FileListInput(KeyDispatcher& keys);
    ~FileListInput() override;

    void Attach(std::shared_ptr<MouseCommands> mouse, std::shared_ptr<ChangeWatch> watch);

    int Mode() const override { return InputMode::FileList; }
    bool IsView() const override { return true; }
    void KeyDown(const KeyEvent& key) override;
    void KeyUp(const KeyEvent& key) override;
    void Mouse(const MouseEvent& event) override;
    void PointerMove(int column, int row, bool dragStart) override;
    int DragOver(const DragData& data) override;
    void Drop(const DragData& data, int effect) override;
    void Activate(bool active) override;

  private:
    KeyDispatcher& keys_;
    std::shared_ptr<MouseCommands> mouse_;
    std::shared_ptr<ChangeWatch> watch_;
};
