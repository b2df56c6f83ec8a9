#include "platform/ModalLoop.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<ModalLoop*>& Open() {
    static std::vector<ModalLoop*> open;
    return open;
}
bool aborting = false;
}  // namespace

ModalLoop::ModalLoop() = default;

ModalLoop::~ModalLoop() {
    auto& open = Open();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

bool ModalLoop::Exec() {
    if (aborting) return false;
    quit_ = false;
    running_ = true;
    Open().push_back(this);
    loop_.exec();
    auto& open = Open();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    running_ = false;
    if (open.empty()) aborting = false;
    return quit_;
}

void ModalLoop::Quit() {
    quit_ = true;
    loop_.quit();
}

int ModalLoop::Depth() { return static_cast<int>(Open().size()); }

void ModalLoop::AbortAll() {
    if (Open().empty()) return;
    aborting = true;
    for (ModalLoop* loop : Open()) loop->loop_.quit();
}

bool ModalLoop::Aborting() { return aborting; }
