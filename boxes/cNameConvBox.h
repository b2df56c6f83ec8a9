#pragma once
// The upper/lower-case box: names to upper case or to lower case.
#include <QString>

#include "boxes/cBox.h"

class cNameConvBox : public cBox {
  public:
    enum : int { Cancel = 0, Upper = 1, Lower = 2 };

    explicit cNameConvBox(BoxHost& main);

    // `subject` is the entry's name, or the tagged files' word.
    int Show(const QString& subject);

    static constexpr int kWidth = 48;
    static constexpr int kHeight = 9;

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void DrawChoices();
    void Answer(int answer);

    int selected_ = Upper;
    int answer_ = Cancel;
};
