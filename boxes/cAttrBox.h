#pragma once
// The attribute box: read-only, hidden, system and archive of one entry (or the tagged ones),
// each switched on or off, shown beside its state when the box opened.
#include <QString>

#include "boxes/cBox.h"

class cAttrBox : public cBox {
  public:
    explicit cAttrBox(BoxHost& main);

    // `attributes` is an entry's attribute text ("R--A-..."); the edited text comes back with
    // only its first four letters changed, or an empty text after Esc.
    QString Show(const QString& title, const QString& attributes);

    static constexpr int kWidth = 44;
    static constexpr int kHeight = 11;

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void DrawState(int index);
    void Select(int index);
    void Switch(int index);

    QString attributes_;
    bool edited_[4] = {};
    int selected_ = 0;
    QString answer_;
};
