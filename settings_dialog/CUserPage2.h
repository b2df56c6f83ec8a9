/*
 * Boxes sit in a list with their keys, so loading can loop over them; three also have pointers
 * because one enables the other two.
 */
#pragma once
// The behaviour page: switches that change how commands behave.
#include <QList>

#include "settings_dialog/CUserPage.h"

class QCheckBox;
class QComboBox;

class CUserPage2 : public CUserPage {
    Q_OBJECT
  public:
    explicit CUserPage2(const OstrumPlace& place);

  protected:
    void OnInitDialog() override;
    void OnOK() override;

  private:
    void UpdateEnabling();

    struct Box {
        QCheckBox* check;
        QString key;
        // Shown when the key is missing.
        bool def;
    };
    QList<Box> boxes_;
    QCheckBox* browse_ = nullptr;
    QCheckBox* tall_ = nullptr;
    QCheckBox* treeFiles_ = nullptr;
    QComboBox* homeKey_;
    // Carried from loading to saving.
    bool lzhUseTempDir_ = false;
};
