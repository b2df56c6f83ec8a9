#pragma once
// The version-report dialog: a warning icon, a prompt of one or more lines, a check box that
// suppresses the message in future, and OK (which is also the cancel button).
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class frmChkMsgBox : public QDialog {
    Q_OBJECT
  public:
    explicit frmChkMsgBox(QWidget* parent = nullptr);

    // Shows the prompt modally under the title; true when the check box was ticked as the
    // dialog closed (by OK, Esc or the title bar).
    bool CheckMsgBox(const QString& prompt, const QString& title);

    QLabel* lblPrompt;
    QCheckBox* chkMsgBox;
    QPushButton* cmdOK;

  private:
    void Arrange();

    QLabel* icon_;
    QWidget* separator_;
};
