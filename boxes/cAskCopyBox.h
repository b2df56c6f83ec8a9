#pragma once
// The question when a file to copy already exists at the destination.
#include "boxes/cAskOverwriteBox.h"

class cAskCopyBox : public cAskOverwriteBox {
  public:
    explicit cAskCopyBox(BoxHost& main) : cAskOverwriteBox(main, InputMode::AskCopy, 1192, 1193) {}
};
