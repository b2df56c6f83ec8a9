/*
 * Modal box that lists the viewer's keys until Escape or a mouse press.
 */
#pragma once
// The viewer's key-help box.
#include "boxes/cBox.h"

class cViewerHelp : public cBox {
  public:
    explicit cViewerHelp(BoxHost& main);
    void Show();

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;
};
