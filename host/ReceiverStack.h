#pragma once
// The one receiver stack every input event goes through (see KeyReceiver for which event goes
// to which entry).
#include <algorithm>
#include <vector>

#include "host/BoxHost.h"

class ReceiverStack {
  public:
    void Push(KeyReceiver* receiver) { receivers_.push_back(receiver); }
    void PushBottom(KeyReceiver* receiver) { receivers_.insert(receivers_.begin(), receiver); }
    void Pop(KeyReceiver* receiver) {
        receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), receiver),
                         receivers_.end());
    }

    // The newest entry of the input mode, and the newest view; nothing when there is none.
    KeyReceiver* OfMode(int mode) const {
        for (auto it = receivers_.rbegin(); it != receivers_.rend(); ++it)
            if ((*it)->Mode() == mode) return *it;
        return nullptr;
    }
    KeyReceiver* NewestView() const {
        for (auto it = receivers_.rbegin(); it != receivers_.rend(); ++it)
            if ((*it)->IsView()) return *it;
        return nullptr;
    }
    // Whether anything but `entry` is on the stack.
    bool AnyBut(const KeyReceiver* entry) const {
        return std::any_of(receivers_.begin(), receivers_.end(),
                           [entry](KeyReceiver* r) { return r != entry; });
    }
    bool Contains(const KeyReceiver* entry) const {
        return std::find(receivers_.begin(), receivers_.end(), entry) != receivers_.end();
    }
    // A copy to go through while the entries may push and pop.
    std::vector<KeyReceiver*> Entries() const { return receivers_; }

  private:
    std::vector<KeyReceiver*> receivers_;
};
