#pragma once
// The archiver page: the archiver for new archives and its options as lists and boxes, the ish
// conversion tool and its options, and how a single directory is passed to YZ1 and GCA.
#include <QList>

#include "settings_dialog/ArchiverOptions.h"
#include "settings_dialog/CUserPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class CUserPage5 : public CUserPage {
    Q_OBJECT
  public:
    explicit CUserPage5(const OstrumPlace& place);

    // Whether the RK library offers its normal-mode entries (found once, when first shown).
    bool RkNormal() const { return rkNormal_; }

  protected:
    void OnInitDialog() override;
    void OnOK() override;

  private:
    int ShownArchiver() const;
    void SetUpArchiver();
    void FillArchiver();
    void BuildArchiver();
    void ArchiverChanged();
    void Use7ZipClicked();
    void IshToolChanged(int index);
    void OpenIshDialog();
    void UpdateSecondList();
    ArchiverOptions::State ControlState() const;
    void CheckRkVersion();

    QComboBox* ishTool_;
    QLineEdit* ishOption_;
    QToolButton* ishDialog_;
    QComboBox* archiver_;
    QLabel* label1_;
    QComboBox* list1_;
    QLabel* label2_;
    QComboBox* list2_;
    QLabel* label3_;
    QComboBox* list3_;
    QList<QPair<int, QCheckBox*>> boxes_;
    QCheckBox* effectiveDir_;

    ArchiverOptions::Strings strings_;
    QString ishOptions_[2];
    int ishMode_ = 0;
    int shown_ = -1;  // the archiver whose controls are shown
    bool use7Zip_ = true;
    bool rkNormal_ = false;
    bool libraryFound_ = false;
    int shownBoxes_ = 0;
};
