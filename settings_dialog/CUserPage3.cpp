/*
 * Edits sixteen colours through one combo box and one colour button, plus an on/off box and a
 * number for translucency. The working values live in colours_, indexed like kRows: the combo box
 * selects a slot, the button shows and overwrites it, and the defaults button refills them all.
 * OnInitDialog loads the slots and the alpha settings through CSetting, and OnOK writes them back.
 * OnInitDialog has to run before OnOK, because until then colours_ holds zeros that would be
 * saved.
 */
#include "settings_dialog/CUserPage3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "settings_dialog/CColourPickerXP.h"
#include "settings_dialog/CSetting.h"

namespace {
// The first argument of every read and write below; loading and saving must use the same one to
// meet the same keys.
const QString S = QStringLiteral("Tarvik");

struct Row {
    const char* name;
    const char* key;
    int def;
};
// A row's position is its identity: it is the combo box index, the slot in colours_ and the
// argument of KeyOf and DefaultOf. kWriteOrder holds the same numbers, so moving a row means
// renumbering there too.
constexpr Row kRows[CUserPage3::kColours] = {
    {"システムファイル", "ColorSystem", 0xFF00FF},
    {"隠しファイル", "ColorHidden", 0xFF0000},
    {"リードオンリー・ファイル", "ColorReadOnly", 0x00FF00},
    {"一般ファイル", "ColorNomal", 0x00FFFF},
    {"ボリューム・ラベル", "ColorVolumn", 0xFFFFFF},
    {"サブディレクトリ", "ColorSubDir", 0xFFFF00},
    {"背景", "ColorBack", 0x7F0000},
    {"コマンド先頭文字背景", "ColorCmdHead", 0xFFFFFF},
    {"コマンド先頭文字", "ColorCmdHeadFont", 0x7F0000},
    {"コマンド名称", "ColorCmdName", 0xFFFF00},
    {"インフォメーション・タイトル", "ColorInfoTitle", 0xFFFF00},
    {"ウィンドウ・フレーム", "ColorFrame", 0xFFFF00},
    {"日付／時間", "ColorDateTime", 0x00FFFF},
    {"バージョン", "ColorVersion", 0x00FFFF},
    {"ガイダンス・ライン背景", "ColorStatus", 0xFFFFFF},
    {"ガイダンス・ライン文字", "ColorStatusFont", 0x7F0000},
};
// The order the keys are written in.
constexpr int kWriteOrder[CUserPage3::kColours] = {6, 0,  1,  2,  3,  4,  5,  7,
                                                   9, 10, 11, 12, 13, 14, 15, 8};
}  // namespace

// The index is used directly, so it must lie between 0 and kColours - 1.
const char* CUserPage3::KeyOf(int index) { return kRows[index].key; }
int CUserPage3::DefaultOf(int index) { return kRows[index].def; }

CUserPage3::CUserPage3(const OstrumPlace& place, bool translucency)
    : CUserPage(place, 2, QStringLiteral("配色")), translucency_(translucency) {
    names_ = new QComboBox;
    names_->setObjectName(QStringLiteral("colourNames"));
    for (const Row& r : kRows) names_->addItem(QString::fromUtf8(r.name));
    colour_ = new CColourPickerXP;
    colour_->setObjectName(QStringLiteral("colourButton"));
    defaults_ = new QPushButton(QStringLiteral("デフォルトに戻す(&D)"));
    defaults_->setObjectName(QStringLiteral("colourDefaults"));
    alphaMode_ = new QCheckBox(QStringLiteral("アクティブでない時は半透明(&T)"));
    alphaMode_->setObjectName(QStringLiteral("alphaMode"));
    alphaGroup_ = new QGroupBox(QStringLiteral("透明度(&A)"));
    alphaGroup_->setObjectName(QStringLiteral("alphaGroup"));
    alphaValue_ = new QSpinBox;
    alphaValue_->setObjectName(QStringLiteral("alphaValue"));
    alphaValue_->setRange(0, 255);
    (new QHBoxLayout(alphaGroup_))->addWidget(alphaValue_);

    auto* form = new QFormLayout;
    auto* nameLabel = new QLabel(QStringLiteral("名称(&N)"));
    nameLabel->setBuddy(names_);
    form->addRow(nameLabel, names_);
    auto* colourLabel = new QLabel(QStringLiteral("色(&L)"));
    colourLabel->setBuddy(colour_);
    form->addRow(colourLabel, colour_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto* defaultsLine = new QHBoxLayout;
    defaultsLine->addStretch();
    defaultsLine->addWidget(defaults_);
    layout->addLayout(defaultsLine);
    layout->addSpacing(12);
    layout->addWidget(alphaMode_);
    layout->addWidget(alphaGroup_);
    layout->addStretch();

    // Qt reports index -1 when no item is selected, which must not reach the array.
    connect(names_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) colour_->SetColour(colours_[i]);
    });
    connect(colour_, &CColourPickerXP::colourPicked, this, [this](int c) {
        if (names_->currentIndex() >= 0) colours_[names_->currentIndex()] = c;
    });
    // Resets all sixteen slots, not just the selected one, and leaves the alpha controls alone.
    // The button is then refreshed by hand, as the combo box index did not change.
    connect(defaults_, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < kColours; ++i) colours_[i] = kRows[i].def;
        colour_->SetColour(colours_[std::max(0, names_->currentIndex())]);
    });
    // clicked comes from the user and not from setChecked, which is why OnInitDialog calls
    // UpdateEnabling itself.
    connect(alphaMode_, &QCheckBox::clicked, this, &CUserPage3::UpdateEnabling);
}

void CUserPage3::OnInitDialog() {
    const CSetting s(place_);
    for (int i = 0; i < kColours; ++i)
        colours_[i] = s.ReadIntFromText(S, QString::fromLatin1(kRows[i].key), kRows[i].def);
    const bool alphaMode = s.ReadBool(S, QStringLiteral("AlphaMode"), false);
    const int alphaValue = s.ReadInt(S, QStringLiteral("AlphaValue"), 128);
    // Kept unclamped for OnOK. A stored 300 is written back as 300 when translucency_ is false,
    // but shows and saves as 255 when it is true.
    storedAlphaMode_ = alphaMode;
    storedAlphaValue_ = alphaValue;
    names_->setCurrentIndex(0);
    // The combo box already stands at 0 after being filled, so setCurrentIndex(0) emits no signal
    // and the button has to be set here.
    colour_->SetColour(colours_[0]);
    if (translucency_) {
        alphaMode_->setChecked(alphaMode);
        alphaValue_->setValue(std::clamp(alphaValue, 0, 255));
        UpdateEnabling();
    } else {
        // Without a compositor the window cannot be translucent: the controls stay grey and empty.
        alphaMode_->setChecked(false);
        // A spin box shows this text in place of its minimum, here 0, so the field looks blank.
        alphaValue_->setSpecialValueText(QStringLiteral(" "));
        alphaValue_->setValue(0);
        for (QWidget* w : {static_cast<QWidget*>(alphaMode_), static_cast<QWidget*>(alphaGroup_),
                           static_cast<QWidget*>(alphaValue_)})
            w->setEnabled(false);
    }
}

// Greys the number without clearing it: OnOK saves the value even while the box is unchecked.
void CUserPage3::UpdateEnabling() {
    alphaGroup_->setEnabled(alphaMode_->isChecked());
    alphaValue_->setEnabled(alphaMode_->isChecked());
}

void CUserPage3::OnOK() {
    CSetting s(place_);
    s.Begin();
    for (int i : kWriteOrder) s.WriteInt(S, QString::fromLatin1(kRows[i].key), colours_[i]);
    // Greyed controls changed nothing: what the file held is written back as it was.
    s.WriteBool(S, QStringLiteral("AlphaMode"),
                translucency_ ? alphaMode_->isChecked() : storedAlphaMode_);
    s.WriteInt(S, QStringLiteral("AlphaValue"),
               translucency_ ? alphaValue_->value() : storedAlphaValue_);
    s.Commit();
}
