#pragma once
// The message box: one line of text with either "hit any key" or Yes/No buttons.
#include "boxes/cBox.h"

class cMsgBox : public cBox {
  public:
    // Style bits.
    enum : int { YesNo = 4, Critical = 16, Question = 32 };
    // Answers.
    enum : int { AnyKey = 1, Yes = 6, No = 7 };

    explicit cMsgBox(BoxHost& main);

    // While set, Enter does not answer a Yes/No box (the delete confirmation sets it).
    bool EnterDisabled = false;

    // Shows the prompt (one line, neither wrapped nor cut) and returns 1 for a box closed by
    // any key, 6 for Yes, 7 for No. An empty title draws none.
    int Show(const QString& prompt, int style, const QString& title = {});

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void DrawButtons();
    void Answer(int result);

    static constexpr int kWidth = 44;
    static constexpr int kHeight = 7;
    static constexpr int kButtonRow = 4;

    bool yesNo_ = false;
    bool yesSelected_ = true;
    int result_ = No;
};
