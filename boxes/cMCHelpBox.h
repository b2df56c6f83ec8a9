#pragma once
// The placeholder help box: the table of macro placeholders, shown over the macro-line input
// box until Esc or a click.
#include "boxes/cBox.h"

class cMCHelpBox : public cBox {
  public:
    explicit cMCHelpBox(BoxHost& main);
    void Show();

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;
};
