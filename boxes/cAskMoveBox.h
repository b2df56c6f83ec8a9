#pragma once
// The question when a file to move already exists at the destination.
#include "boxes/cAskOverwriteBox.h"
#include "config/MessageIds.h"

class cAskMoveBox : public cAskOverwriteBox {
  public:
    explicit cAskMoveBox(BoxHost& main)
        : cAskOverwriteBox(main, InputMode::AskMove, Msg::AskMoveQuestion, Msg::MoveIfNewer) {}
};
