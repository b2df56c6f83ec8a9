#pragma once
// The extension-link page: the 100 entries of the extension-link file, one at a time. It edits
// the file itself, not the settings file, and rewrites it on OK only when something changed.
#include <QString>
#include <QStringList>

#include "settings_dialog/CUserPage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class CUserPage7 : public CUserPage {
    Q_OBJECT
  public:
    static constexpr int kEntries = 100;

    explicit CUserPage7(const OstrumPlace& place);

    // Shows entry i (0 to 99), keeping what the edits hold for the entry shown so far.
    void ShowEntry(int i);
    int Current() const { return current_; }
    bool Changed() const { return changed_; }

    // The file's lines as the page writes them.
    QStringList Lines() const;
    // One line split the page's way: extension from the first 8 characters, program from the 10th.
    static void SplitLine(const QString& line, QString& extension, QString& program);

  protected:
    void OnInitDialog() override;
    void OnOK() override;

  private:
    void StoreCurrent();

    QLabel* number_;
    QLineEdit* extension_;
    QLineEdit* program_;
    QToolButton* browse_;
    QPushButton* previous_;
    QPushButton* next_;
    QString extensions_[kEntries];
    QString programs_[kEntries];
    int current_ = 0;
    bool changed_ = false;
};
