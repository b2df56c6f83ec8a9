#pragma once
// The archive view's help box: its keys and what they do, closed by Esc or a click.
#include "boxes/cBox.h"

class cNubarHelp : public cBox {
  public:
    explicit cNubarHelp(BoxHost& main);
    void Show();

    static constexpr int kWidth = 41;
    static constexpr int kHeight = 19;

  protected:
    void KeyDown(const KeyEvent& key) override;
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;
};
