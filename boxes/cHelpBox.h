#pragma once
// The command help: the file list's keys and what they do, on two pages.
#include "boxes/cBox.h"

class cHelpBox : public cBox {
  public:
    explicit cHelpBox(BoxHost& main);

    void Show();

    static constexpr int kWidth = 76;
    static constexpr int kHeight = 20;

  protected:
    void KeyDown(const KeyEvent& key) override;
    void OnKey(const KeyEvent& key) override;

  private:
    void DrawPage();

    int page_ = 1;
};
