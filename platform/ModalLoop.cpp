/*
 * Runs nested event loops and keeps a list of the open ones, so that a single call can end them
 * all.
 */
#include "platform/ModalLoop.h"

#include <algorithm>

void ModalLoops::Opened(ModalLoop* loop) { open_.push_back(loop); }

void ModalLoops::Closed(ModalLoop* loop) {
    open_.erase(std::remove(open_.begin(), open_.end(), loop), open_.end());
    // The flag holds until the last wait has closed, so a wait begun while the others unwind
    // returns false at once.
    if (open_.empty()) aborting_ = false;
}

void ModalLoops::AbortAll() {
    if (open_.empty()) return;
    aborting_ = true;
    for (ModalLoop* loop : open_) loop->loop_.quit();
}

ModalLoop::ModalLoop(ModalLoops& loops) : loops_(loops) {}

ModalLoop::~ModalLoop() {
    if (running_) loops_.Closed(this);
}

bool ModalLoop::Exec() {
    if (loops_.Aborting()) return false;
    quit_ = false;
    running_ = true;
    loops_.Opened(this);
    loop_.exec();
    running_ = false;
    loops_.Closed(this);
    return quit_;
}

void ModalLoop::Quit() {
    quit_ = true;
    loop_.quit();
}
