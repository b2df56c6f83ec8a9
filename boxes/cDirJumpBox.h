#pragma once
// The directory-jump list: ten directories on F1 to F10, kept in "<program>.JMP" of the
// settings directory.
#include <QString>

#include "boxes/InputBoxRoles.h"
#include "boxes/JumpList.h"
#include "boxes/ListFiles.h"
#include "boxes/cBox.h"

class cDirJumpBox : public cBox {
  public:
    // The slots are read from the list file at `places`; a slot is edited in an input box.
    cDirJumpBox(BoxHost& main, const ListFilePlaces& places, InputBoxRoles input);

    // The chosen slot's directory without blanks at either end, or an empty text.
    QString Show();

    JumpList& List() { return list_; }

    static constexpr int kWidth = 76;
    static constexpr int kHeight = 14;

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void DrawSlot(int slot);
    void Select(int slot);
    void Choose(int slot);
    void EditSlot();

    const Environment& env_;
    InputBoxRoles input_;
    JumpList list_;
    int selected_ = 0;
    QString answer_;
};
