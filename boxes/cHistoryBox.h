#pragma once
// What the path history box and the command history box share: a list of up to 45 lines on
// three pages of 15, read from its file when the box is made and written back when it goes.
#include <QString>

#include "boxes/HistoryList.h"
#include "boxes/ListFiles.h"
#include "boxes/cBox.h"

class cHistoryBox : public cBox {
  public:
    // The chosen entry without blanks at either end, or an empty text.
    QString Show();

    HistoryList& List() { return list_; }

    static constexpr int kWidth = 66;
    static constexpr int kHeight = 19;
    static constexpr int kRows = 15;
    static constexpr int kPages = 3;

  protected:
    // The list is read from `extension`'s list file at `places`.
    cHistoryBox(BoxHost& main, const ListFilePlaces& places, int mode, int titleMessage,
                const QString& extension, HistoryList::Kind kind);

    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;
    // Shift+Enter; only the path history gives it a meaning.
    virtual void OnShiftEnter() {}
    // How an entry fits the 60 cells of its row.
    virtual QString Fit(const QString& entry) const = 0;

    void Answer(const QString& answer);

  private:
    void DrawPage();
    void DrawRow(int row);
    QString EntryAt(int page, int row) const;

    HistoryList list_;
    int titleMessage_;
    int page_ = 1;
    int row_ = 1;
    QString answer_;
};
