#pragma once
// The archiver box: which archive type new archives are made in (ArcMode 0 to 9).
#include "archive/ArchiveTypes.h"
#include "boxes/cBox.h"

class cArchiverBox : public cBox {
  public:
    explicit cArchiverBox(BoxHost& main);
    // The chosen item (0 to 9), or -1 after Esc.
    int Show(int current);

    static const QList<ArcType>& Types();
    static constexpr int kWidth = 37;
    static constexpr int kHeight = 11;

  protected:
    void KeyDown(const KeyEvent& key) override;
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void Draw();
    void Select(int item);
    void Answer(int item);
    int selected_ = 0;
    int answer_ = -1;
};
