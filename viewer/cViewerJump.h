#pragma once
// The viewer's line-jump box: a short field for a line (text view) or row (dump view) number,
// relative with "+" or "-", or "*" for the last page.
#include <cstdint>

#include "boxes/cBox.h"
#include "boxes/cTextField.h"

class cViewerJump : public cBox {
  public:
    explicit cViewerJump(BoxHost& main);
    // The number to jump to, or -1 when cancelled.
    int64_t Show(int64_t current, int64_t maximum);

    static constexpr int kMaxLength = 6;

  protected:
    void KeyDown(const KeyEvent& key) override;
    void OnKey(const KeyEvent& key) override;
    void OnText(const QString& text) override;
    void OnMouse(const MouseEvent& event) override;
    void OnClosing() override;

  private:
    void Insert(const QString& text);
    void Enter();

    cTextField field_;
    int64_t current_ = 0;
    int64_t maximum_ = 0;
    int64_t answer_ = -1;
};
