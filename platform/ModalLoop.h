#pragma once
// A nested event loop for modal waits: timers, repaints and keys keep running while a box or a
// started program is waited on. Loops nest; closing the program ends them all.
#include <QEventLoop>

class ModalLoop {
public:
    ModalLoop();
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Waits until Quit() is called (returns true) or every loop is aborted (returns false).
    bool Exec();
    void Quit();
    bool Running() const { return running_; }

    // How many modal waits are open right now.
    static int Depth();
    // Ends every open wait, innermost first; their Exec() returns false.
    static void AbortAll();
    static bool Aborting();

private:
    QEventLoop loop_;
    bool running_ = false;
    bool quit_ = false;
};
