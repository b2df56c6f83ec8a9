#pragma once
// The input box: one line of text edited in the field txtInput, with the path and command
// histories on Up, the placeholder table on Down (macro lines) and the directory tree on Enter
// in an empty path line.
#include <QString>
#include <functional>

#include "boxes/InputBoxRoles.h"
#include "boxes/cBox.h"
#include "boxes/cTextField.h"

class cInputBox : public cBox {
  public:
    // True, after telling the user, when `text` begins with a drive letter ("Q:\\x", "Q:")
    // that names no volume: such a path must not be taken as a name beside the list.
    static bool RefuseUnknownDrive(BoxHost& main, VolumeTable* volumes, SystemDialogs& dialogs,
                                   const QString& text);

    enum Type : int { Path = 1, Line = 2, Command = 3, ShortName = 4, Macro = 5 };

    cInputBox(BoxHost& main, InputBoxRoles roles);

    // Asks for one line. Returns it without leading and trailing blanks, or an empty text after
    // Esc. A path (type 1) comes back absolute and goes into the path history.
    QString Show(const QString& title, const QString& prompt, const QString& defaultText, int type);

    // True when the last Show ended with Esc.
    bool CancelButton = false;

    // A path as typed, made absolute against `currentDir`; "~" at its start is `homeDir`.
    static QString AbsolutePath(const QString& typed, const QString& currentDir,
                                const QString& homeDir);

    // The tree's title and message for a path box of this title; false when the title opens no
    // tree.
    bool TreeFor(const QString& title, QString& treeTitle, QString& treeMessage) const;

  protected:
    void KeyDown(const KeyEvent& key) override;
    void OnKey(const KeyEvent& key) override;
    void OnText(const QString& text) override;
    void OnMouse(const MouseEvent& event) override;
    void OnClosing() override;

  private:
    struct Layout {
        int column, row, width, height;
        int fieldColumn, fieldRow, fieldWidth;
        int hintRow;
    };
    Layout LayoutFor(int type) const;
    void Enter();
    void Cancel();
    void OpenHistory();
    void OpenPlaceholderHelp();
    void OpenTree();
    QString CurrentDirectory();

    InputBoxRoles roles_;
    cTextField txtInput;
    int type_ = Line;
    QString title_;
    QString result_;
};
