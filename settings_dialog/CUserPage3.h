#pragma once
// The colours page: the sixteen colours of the text screen and the translucency of the inactive
// main window.
#include "settings_dialog/CUserPage.h"

class CColourPickerXP;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CUserPage3 : public CUserPage {
    Q_OBJECT
  public:
    static constexpr int kColours = 16;

    // translucency: whether the display can make the window translucent.
    CUserPage3(const OstrumPlace& place, bool translucency);

    static const char* KeyOf(int index);
    static int DefaultOf(int index);

  protected:
    void OnInitDialog() override;
    void OnOK() override;

  private:
    void UpdateEnabling();

    bool translucency_;
    bool storedAlphaMode_ = false;  // as read, written back while the controls are grey
    int storedAlphaValue_ = 128;
    QComboBox* names_;
    CColourPickerXP* colour_;
    QPushButton* defaults_;
    QCheckBox* alphaMode_;
    QGroupBox* alphaGroup_;
    QSpinBox* alphaValue_;
    int colours_[kColours] = {};
};
