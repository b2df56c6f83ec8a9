#pragma once
// The password form: two masked fields of at most 80 characters, OK checking them in order
// (no blank, not empty, confirmation given and equal), Cancel giving an empty password.
#include <QDialog>

#include "grid/PasswordForm.h"

class QLineEdit;

class frmPassword : public QDialog, public PasswordForm {
    Q_OBJECT
  public:
    explicit frmPassword(QWidget* owner);
    ~frmPassword() override;

    QString Show(const PasswordTexts& texts) override;

    QLineEdit* txtPassword0 = nullptr;
    QLineEdit* txtPassword1 = nullptr;

    static PasswordFormFactory Factory(QWidget* owner);

  private:
    void Check();
    QString password_;
    PasswordTexts texts_;
};
