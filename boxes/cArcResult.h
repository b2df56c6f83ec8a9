#pragma once
// The result box: a program's or an archiver's output over the whole screen, scrolled so that
// its last lines show. The arrow keys scroll; any other key closes it.
#include <QStringList>

#include "boxes/cBox.h"

class cArcResult : public cBox {
  public:
    explicit cArcResult(BoxHost& main);
    void Show(const QString& text);

    // The text as screen lines: line ends of any kind, tabs expanded to `tab` columns, and a
    // line wider than `width` cells (when given) continued on the next rows, so nothing of it
    // (a long member name) is lost.
    static QStringList Lines(const QString& text, int tab, int width = 0);

  protected:
    void OnKey(const KeyEvent& key) override;

  private:
    void Draw();

    QStringList lines_;
    int top_ = 0;
};
