#pragma once
// The executable-compression page: the packer's option string built from lists and boxes.
#include "settings_dialog/CUserPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CUserPage6 : public CUserPage {
    Q_OBJECT
  public:
    explicit CUserPage6(const OstrumPlace& place);

    // The option string the controls stand for.
    QString BuildOptions() const;

  protected:
    void OnInitDialog() override;
    void OnOK() override;

  private:
    void Fill(const QString& options);
    void Rebuild();

    QComboBox* level_;
    QComboBox* icons_;
    QCheckBox* exports_;
    QCheckBox* resources_;
    QCheckBox* noBackup_;
    QCheckBox* force_;
    QLineEdit* options_;
    QLabel* packer_;
    bool filling_ = false;
};
