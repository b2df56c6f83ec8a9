#pragma once
// The macro box (F2): 108 macro lines on three pages of 36, each started with its letter or
// digit key, edited with Ins and emptied with Del. The table is read when the box object is
// made and written back when it is released.
#include "boxes/MacroTable.h"
#include "boxes/InputBoxRoles.h"
#include "boxes/cBox.h"
#include "boxes/CommandText.h"

class ProgramStarting;

class cMacroBox : public cBox {
  public:
    // `input` is the box an entry is edited in.
    cMacroBox(BoxHost& main, ProgramStarting& starting, InputBoxRoles input);
    ~cMacroBox() override;

    // Shows the box with `corner` in the top-right frame line; starts the chosen entry after
    // the box has closed. Returns an empty text.
    QString Show(const QString& corner);

    // The command of a macro line with its placeholders replaced; empty for a blank line.
    CommandText AnalizeMacroString(const QString& line);

    const MacroTable& Table() const { return table_; }

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void DrawTitleLine();
    void DrawEntries();
    void DrawEntry(int index);
    int LineOf(int index) const { return (page_ - 1) * MacroTable::kPerPage + index + 1; }
    static QChar KeyOf(int index);
    static int IndexOfKey(int keyCode);
    void StartEntry(int index);
    void EditEntry();
    void DeleteEntry();

    ProgramStarting& starting_;
    InputBoxRoles input_;
    MacroTable table_;
    QString path_;
    int page_ = 1;
    int selected_ = 0;
    QString pending_;  // the line to start once the box has closed
};
