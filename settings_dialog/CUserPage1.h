#pragma once
// The display page: screen font, text-screen size, list columns, language, tag mark, hidden
// files, number format, frame style and tool tips, with a sample of the file list.
#include <QFont>

#include "settings_dialog/CUserPage.h"

class CFontSample;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

class CUserPage1 : public CUserPage {
    Q_OBJECT
  public:
    explicit CUserPage1(const OstrumPlace& place);

    // The font description line ("name, 12ポイント, 太字").
    QString FontDescription() const;
    // Takes a font as the font dialog returns it (also for tests).
    void TakeFont(const QFont& font);
    int MaxColumns() const { return maxColumns_; }
    int MaxRows() const { return maxRows_; }

  protected:
    void OnInitDialog() override;
    void OnOK() override;

  private:
    QFont ScreenFont() const;
    // The font the font dialog opens on.
    QFont DialogFont() const;
    void ChooseFont();
    void Redraw();
    void UpdateLimits();

    QLabel* fontText_;
    QToolButton* fontButton_;
    CFontSample* sample_;
    QSpinBox* rows_;
    QSpinBox* columns_;
    QComboBox* columnList_;
    QCheckBox* japanese_;
    QCheckBox* tagAsterisk_;
    QCheckBox* hidden_;
    QCheckBox* comma_;
    QComboBox* frameList_;
    QComboBox* toolTipList_;

    QString fontName_;
    int fontSize_ = 12;
    bool bold_ = false, strikeThrough_ = false, italic_ = false, underline_ = false;
    bool autoColumn_ = false;
    int columnCount_ = 1;
    bool viewHidden_ = false, viewSystem_ = false;
    int colorBack_ = 0, colorSubDir_ = 0, colorNomal_ = 0;
    int formWidth_ = 80, formHeight_ = 25;
    int toolTipMode_ = 2;
    int maxColumns_ = 80, maxRows_ = 25;
};
