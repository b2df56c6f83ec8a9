#pragma once
// The program choice box: shown when several programs are linked to one extension; each of
// the first ten is chosen with its function key or the selection.
#include <QStringList>

#include "boxes/cBox.h"

class cExtMacroBox : public cBox {
  public:
    explicit cExtMacroBox(BoxHost& main);
    // The chosen macro line, or an empty text.
    QString Show(const QStringList& lines);

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void DrawRow(int row);
    void Choose(int row);

    static constexpr int kRows = 10;
    QStringList lines_;
    int selected_ = 0;
    QString answer_;
};
