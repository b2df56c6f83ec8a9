#pragma once
// The question when a file to copy already exists at the destination.
#include "boxes/cAskOverwriteBox.h"
#include "config/MessageIds.h"

class cAskCopyBox : public cAskOverwriteBox {
  public:
    explicit cAskCopyBox(BoxHost& main)
        : cAskOverwriteBox(main, InputMode::AskCopy, Msg::AskCopyQuestion, Msg::CopyIfNewer) {}
};
