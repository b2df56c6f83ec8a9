#pragma once
// The ish tool box: which library set makes and reads ish text (IshMode 0 or 1).
#include "boxes/cBox.h"

class cIshBox : public cBox {
  public:
    explicit cIshBox(BoxHost& main);
    // The chosen set (0 or 1), or -1 after Esc.
    int Show(int current);

    static constexpr int kWidth = 34;
    static constexpr int kHeight = 7;

  protected:
    void KeyDown(const KeyEvent& key) override;
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void Draw();
    int selected_ = 0;
    int answer_ = -1;
};
