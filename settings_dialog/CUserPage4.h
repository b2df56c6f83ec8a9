/*
 * Declares a settings page that loads its stored values in OnInitDialog, holds them only in its
 * widgets while it is open, and writes them back in OnOK.
 */
#pragma once
// The applications page: editor, command shell, and the built-in or an external viewer.
#include "settings_dialog/CUserPage.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

class CUserPage4 : public CUserPage {
    Q_OBJECT
  public:
    explicit CUserPage4(const OstrumPlace& place);

  protected:
    void OnInitDialog() override;
    void OnOK() override;

  private:
    // Exactly one of tabGroup_ and viewerGroup_ is enabled afterwards, depending on useViewer_.
    void UpdateEnabling();

    QLineEdit* editor_;
    QToolButton* editorBrowse_;
    QCheckBox* editorDos_;
    QLineEdit* shell_;
    QToolButton* shellBrowse_;
    QCheckBox* useViewer_;
    QGroupBox* tabGroup_;
    QRadioButton* tab4_;
    QRadioButton* tab8_;
    QGroupBox* viewerGroup_;
    QLineEdit* viewer_;
    QToolButton* viewerBrowse_;
    QCheckBox* viewerDos_;
};
