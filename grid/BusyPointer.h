#pragma once
// Shows the hourglass pointer for as long as it lives (nothing without a window).
#include "grid/WindowHost.h"

class BusyPointer {
  public:
    explicit BusyPointer(WindowHost* window) : window_(window) {
        if (window_) window_->SetBusyPointer(true);
    }
    ~BusyPointer() {
        if (window_) window_->SetBusyPointer(false);
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    WindowHost* window_;
};
