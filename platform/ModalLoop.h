#pragma once
// A nested event loop for modal waits: timers, repaints and keys keep running while a box or a
// started program is waited on. Loops nest; closing the program ends them all (ModalLoops).
#include <QEventLoop>

#include "platform/ModalLoops.h"

class ModalLoop {
public:
    explicit ModalLoop(ModalLoops& loops);
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Waits until Quit() is called (returns true) or every loop is aborted (returns false).
    bool Exec();
    void Quit();
    bool Running() const { return running_; }
    ModalLoops& Loops() const { return loops_; }

private:
    friend class ModalLoops;
    ModalLoops& loops_;
    QEventLoop loop_;
    bool running_ = false;
    bool quit_ = false;
};
