#pragma once
// The input box's text field (txtInput): a single-line editor drawn into cells of a host
// surface. It keeps the text, the caret, a selection and a horizontal scroll offset, draws
// itself in the screen's cells and shows the caret through the text screen, which is what
// lets the window switch the input method on only while a line is being edited.
#include <QString>
#include <functional>

#include "grid/Color.h"
#include "grid/KeyEvent.h"

class Surface;
class TextScreen;

class cTextField {
  public:
    explicit cTextField(TextScreen& screen);
    ~cTextField();

    // Where the field lies: `width` cells from (column, row) of `surface`.
    void Place(Surface* surface, int column, int row, int width);
    void SetColors(Color fore, Color back);

    QString Text() const { return text_; }
    // Replaces the text and puts the caret at `caret` (a position in UTF-16 units, -1 = end).
    void SetText(const QString& text, int caret = -1);
    int CaretPosition() const { return caret_; }
    bool HasSelection() const { return anchor_ != caret_; }
    QString SelectedText() const;
    bool InsertMode() const { return insert_; }

    // A disabled field ignores input and shows no caret (while a box on top of it is open).
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // A focused, enabled field shows the caret; losing focus hides it.
    void SetFocus(bool focus);
    bool HasFocus() const { return focus_; }

    // An editing key (arrows, Home, End, Backspace, Del, Ins, Shift-selection, Ctrl+Left/
    // Right word movement, Ctrl+A, clipboard keys). Returns false for keys it has no use for.
    bool KeyDown(const KeyEvent& key);
    // Typed or committed text: replaces the selection, then inserts (or overwrites).
    void InsertText(const QString& text);
    // A mouse press at cell `column` of the host surface; `extend` keeps the anchor.
    void ClickAt(int column, bool extend = false);
    bool Contains(int column, int row) const;

    // Clipboard access; the owner connects these to the platform clipboard.
    std::function<QString()> readClipboard;
    std::function<void(const QString&)> writeClipboard;

    void Draw();

    int ScrollCells() const { return scroll_; }

  private:
    int CellsBefore(int position) const;
    int PositionAtCell(int cell) const;
    int PreviousPosition(int position) const;
    int NextPosition(int position) const;
    int WordLeft(int position) const;
    int WordRight(int position) const;
    void MoveCaret(int position, bool extend);
    void DeleteSelection();
    void ScrollToCaret();
    void ShowCaret();

    TextScreen& screen_;
    Surface* surface_ = nullptr;
    int column_ = 0;
    int row_ = 0;
    int width_ = 0;
    Color fore_ = 0;
    Color back_ = 0xFFFFFF;
    QString text_;
    int caret_ = 0;
    int anchor_ = 0;
    int scroll_ = 0;  // cells of the text left of the field's first cell
    bool insert_ = true;
    bool enabled_ = true;
    bool focus_ = false;
    bool caretShown_ = false;
};
