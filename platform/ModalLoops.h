#pragma once
// The modal waits open in one program: closing the program ends them all. One object per
// program, made with the program's services and handed to every wait.
#include <vector>

class ModalLoop;

class ModalLoops {
  public:
    ModalLoops() = default;
    ModalLoops(const ModalLoops&) = delete;
    ModalLoops& operator=(const ModalLoops&) = delete;

    // How many modal waits are open right now.
    int Depth() const { return static_cast<int>(open_.size()); }
    // Ends every open wait, innermost first; their Exec() returns false.
    void AbortAll();
    bool Aborting() const { return aborting_; }

  private:
    friend class ModalLoop;
    void Opened(ModalLoop* loop);
    void Closed(ModalLoop* loop);

    std::vector<ModalLoop*> open_;
    bool aborting_ = false;
};
