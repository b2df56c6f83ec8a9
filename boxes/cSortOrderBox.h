#pragma once
// The sort order box: first the key (name, extension, size, date or none), then the direction.
#include <QString>

#include "boxes/cBox.h"

class cSortOrderBox : public cBox {
  public:
    explicit cSortOrderBox(BoxHost& main);

    // `order` is "n", "e", "s", "d" (ascending), their capitals (descending) or "X". Returns
    // the chosen order, or an empty text after Esc.
    QString Show(const QString& order);

    static constexpr int kWidth = 48;
    static constexpr int kHeight = 9;

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void DrawKeys();
    void DrawDirections();
    void ToLevelTwo(QChar key);
    void Answer(const QString& order);

    QChar key_ = u'n';
    bool descending_ = false;
    int level_ = 1;
    QString answer_;
};
