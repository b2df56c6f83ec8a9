#pragma once
// The hidden/system display box: whether system files and hidden files are listed.
#include "boxes/cBox.h"

class cViewAttrBox : public cBox {
  public:
    explicit cViewAttrBox(BoxHost& main);

    // True when accepted; the settings ViewSystem and ViewHidden then hold the shown states.
    bool Show();

  protected:
    void KeyDown(const KeyEvent& key) override;
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void DrawStates();
    int Width() const;

    bool japanese_ = true;
    bool state_[2] = {};  // system, hidden
    int selected_ = 0;
    bool accepted_ = false;
};
