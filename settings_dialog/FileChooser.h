#pragma once
// The pages' browse buttons: an icon button that picks a program file and puts its full path
// into an edit.
#include <QString>

class QLineEdit;
class QToolButton;
class QWidget;

// A button with the file icon and the tool tip "ファイルの選択".
QToolButton* MakeBrowseButton(QWidget* parent);
// Opens the file dialog "ファイルの選択" in the current directory with the edit's text as file
// name; the chosen path replaces the edit's text. `filter` is in Qt's form.
void BrowseIntoEdit(QWidget* parent, QLineEdit* edit, const QString& filter);
