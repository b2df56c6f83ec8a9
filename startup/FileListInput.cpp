/*
 * Forwards the file list's events to the object that handles each kind and adds no logic of its
 * own. Keys work from construction on, because the dispatcher comes in as a reference; mouse, drag
 * and activation events are dropped until Attach has supplied their targets.
 */
#include "startup/FileListInput.h"

#include "startup/ChangeWatch.h"
#include "startup/KeyDispatcher.h"
#include "startup/MouseCommands.h"

FileListInput::FileListInput(KeyDispatcher& keys) : keys_(keys) {}
FileListInput::~FileListInput() = default;

void FileListInput::Attach(std::shared_ptr<MouseCommands> mouse,
                           std::shared_ptr<ChangeWatch> watch) {
    mouse_ = std::move(mouse);
    watch_ = std::move(watch);
}

void FileListInput::KeyDown(const KeyEvent& key) { keys_.KeyDown(key); }

void FileListInput::KeyUp(const KeyEvent& key) { keys_.KeyUp(key); }

void FileListInput::Mouse(const MouseEvent& event) {
    if (mouse_) mouse_->Mouse(event);
}

void FileListInput::PointerMove(int column, int row, bool dragStart) {
    if (!mouse_) return;
    if (dragStart)
        mouse_->DragStart(column, row);
    else
        mouse_->MouseMove(column, row);
}

// Without a mouse target the answer is DropNone, so the drag finds no place to drop.
int FileListInput::DragOver(const DragData& data) {
    return mouse_ ? mouse_->DragOver(data) : int(DropNone);
}

void FileListInput::Drop(const DragData& data, int effect) {
    if (mouse_) mouse_->Drop(data, effect);
}

void FileListInput::Activate(bool active) {
    if (watch_) watch_->Activated(active);
}
