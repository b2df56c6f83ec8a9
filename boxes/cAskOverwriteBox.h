#pragma once
// What the copy and the move overwrite questions share: four choices for a file that already
// exists at the destination, each also for all further files with Shift.
#include "boxes/cBox.h"

class cAskOverwriteBox : public cBox {
  public:
    // Answers.
    enum : int {
        Cancel = 0,
        IfNewer = 1,
        Overwrite = 2,
        Rename = 3,
        Skip = 4,
        IfNewerForAll = 11,
        OverwriteForAll = 12,
    };

    int Show();

    static constexpr int kWidth = 48;
    static constexpr int kHeight = 12;

  protected:
    // `question` is the prompt's message; the four choices' messages follow `firstChoice`.
    cAskOverwriteBox(BoxHost& main, int mode, int question, int firstChoice);

    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void DrawChoice(int index);
    void Select(int index);
    void Answer(int index, bool forAll);

    int question_;
    int firstChoice_;
    int selected_ = 0;
    int answer_ = Cancel;
};
