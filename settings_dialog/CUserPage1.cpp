/*
 * Lets the user choose the font, window size, column layout and display switches, with a live
 * sample of the result. The constructor builds the controls and their connections, OnInitDialog
 * fills them from the settings file, and OnOK writes the values back. Font data, the hidden and
 * system flags and the tooltip mode live in members, while several plain check boxes hold their
 * own value until OnOK. A new font passes through TakeFont, which also recomputes how many rows
 * and columns fit the screen.
 */
#include "settings_dialog/CUserPage1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <cstdlib>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "settings_dialog/CFontSample.h"
#include "settings_dialog/CSetting.h"

namespace {
// The section under which this page reads and writes its keys.
const QString S = QStringLiteral("Tarvik");
// The Japanese mincho face of the original default; IPAGothic stands in for it here.
const QString kDefaultFont = QStringLiteral("IPAGothic");

// Hidden and system files: a click goes between clear and checked; a mixed box becomes clear.
class TwoWayCheck : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    // A tristate QCheckBox would otherwise step through the mixed state on clicks. Here mixed can
    // come only from code, when the two stored flags differ.
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    }
};

// The box has no parent yet; adding it to a layout of the page gives it one.
QGroupBox* Group(const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(content);
    return box;
}
}  // namespace

CUserPage1::CUserPage1(const OstrumPlace& place) : CUserPage(place, 0, QStringLiteral("表示")) {
    fontText_ = new QLabel;
    fontText_->setObjectName(QStringLiteral("fontDescription"));
    fontButton_ = new QToolButton;
    fontButton_->setObjectName(QStringLiteral("fontButton"));
    fontButton_->setText(QStringLiteral("参照"));
    fontButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    fontButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fontButton_->setToolTip(QStringLiteral("フォントの選択"));
    sample_ = new CFontSample;
    sample_->setObjectName(QStringLiteral("sample"));
    rows_ = new QSpinBox;
    rows_->setObjectName(QStringLiteral("rows"));
    columns_ = new QSpinBox;
    columns_->setObjectName(QStringLiteral("columns"));
    columnList_ = new QComboBox;
    columnList_->setObjectName(QStringLiteral("columnList"));
    // OnInitDialog and OnOK rely on these positions: 0, 1, 2 and 3 stand for 1, 2, 3 and 5
    // columns, and 4 for automatic. Reordering the entries means changing both.
    columnList_->addItems({QStringLiteral("１列"), QStringLiteral("２列"), QStringLiteral("３列"),
                           QStringLiteral("５列"), QStringLiteral("自動")});
    japanese_ = new QCheckBox(QStringLiteral("メイン画面表示は日本語(&J)"));
    japanese_->setObjectName(QStringLiteral("japanese"));
    tagAsterisk_ = new QCheckBox(QStringLiteral("タグ記号を「*」にする(&T)"));
    tagAsterisk_->setObjectName(QStringLiteral("tagAsterisk"));
    hidden_ = new TwoWayCheck(QStringLiteral("システム・隠しファイルも表示する(&V)"));
    hidden_->setObjectName(QStringLiteral("hiddenSystem"));
    // The third state shows that just one of the hidden and system flags is set.
    hidden_->setTristate(true);
    comma_ = new QCheckBox(QStringLiteral("カンマ区切り編集(&O)"));
    comma_->setObjectName(QStringLiteral("comma"));
    frameList_ = new QComboBox;
    frameList_->setObjectName(QStringLiteral("frameList"));
    frameList_->addItems({QStringLiteral("角が丸いタイプ"), QStringLiteral("２重線のタイプ")});
    toolTipList_ = new QComboBox;
    toolTipList_->setObjectName(QStringLiteral("toolTipList"));
    toolTipList_->addItems(
        {QStringLiteral("非表示"), QStringLiteral("簡易表示"), QStringLiteral("詳細表示")});

    auto* fontBox = new QGroupBox(QStringLiteral("フォント"));
    auto* fontLayout = new QVBoxLayout(fontBox);
    auto* fontLine = new QHBoxLayout;
    fontLine->addWidget(fontText_, 1);
    fontLine->addWidget(fontButton_);
    fontLayout->addLayout(fontLine);
    fontLayout->addWidget(sample_, 1);

    auto* sizes = new QHBoxLayout;
    sizes->addWidget(Group(QStringLiteral("行数(&L)"), rows_));
    sizes->addWidget(Group(QStringLiteral("桁数(&W)"), columns_));
    sizes->addWidget(Group(QStringLiteral("ファイル名表示方法(&C)"), columnList_));

    auto* checks = new QVBoxLayout;
    for (QCheckBox* box : {japanese_, tagAsterisk_, hidden_, comma_}) checks->addWidget(box);
    auto* lists = new QVBoxLayout;
    lists->addWidget(Group(QStringLiteral("ウィンドウ枠(&R)"), frameList_));
    lists->addWidget(Group(QStringLiteral("ツールチップ(&P)"), toolTipList_));
    auto* lower = new QHBoxLayout;
    lower->addLayout(checks, 1);
    lower->addLayout(lists);

    // The widgets above were made without parents; installing this layout makes them children of
    // the page, which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fontBox, 1);
    layout->addLayout(sizes);
    layout->addLayout(lower);

    connect(fontButton_, &QToolButton::clicked, this, &CUserPage1::ChooseFont);
    // clicked fires for the user's action but not for setCheckState, so loading a mixed state
    // leaves the two flags alone. If the box is never clicked, OnOK writes them back as they were,
    // for example hidden True and system False.
    connect(hidden_, &QCheckBox::clicked, this,
            [this] { viewHidden_ = viewSystem_ = hidden_->checkState() == Qt::Checked; });
    connect(japanese_, &QCheckBox::toggled, this, &CUserPage1::Redraw);
    connect(comma_, &QCheckBox::toggled, this, &CUserPage1::Redraw);
    connect(toolTipList_, &QComboBox::currentIndexChanged, this,
            [this](int i) { toolTipMode_ = i; });
}

// Members are read first and the controls set from them. The order near the end matters: the spin
// boxes need their limits before their values.
void CUserPage1::OnInitDialog() {
    const CSetting s(place_);
    fontName_ = s.ReadText(S, QStringLiteral("FontName"), kDefaultFont);
    fontSize_ = s.ReadInt(S, QStringLiteral("FontSize"), 12);
    bold_ = s.ReadBool(S, QStringLiteral("FontBold"), false);
    strikeThrough_ = s.ReadBool(S, QStringLiteral("FontStrikeThrough"), false);
    italic_ = s.ReadBool(S, QStringLiteral("FontItalic"), false);
    underline_ = s.ReadBool(S, QStringLiteral("FontUnderline"), false);
    autoColumn_ = s.ReadBool(S, QStringLiteral("AutoColumn"), false);
    columnCount_ = s.ReadInt(S, QStringLiteral("ColumnCount"), 1);
    japanese_->setChecked(s.ReadBool(S, QStringLiteral("Japanese"), true));
    tagAsterisk_->setChecked(s.ReadBool(S, QStringLiteral("TagAsterisk"), false));
    viewHidden_ = s.ReadBool(S, QStringLiteral("ViewHidden"), false);
    viewSystem_ = s.ReadBool(S, QStringLiteral("ViewSystem"), false);
    comma_->setChecked(s.ReadBool(S, QStringLiteral("Comma"), false));
    // The list's first entry is the round frame, so True maps to index 0; OnOK makes the reverse
    // test.
    frameList_->setCurrentIndex(s.ReadBool(S, QStringLiteral("RoundFrame"), true) ? 0 : 1);
    // The three colours serve the sample here; OnOK does not write them.
    colorBack_ = s.ReadIntFromText(S, QStringLiteral("ColorBack"), 0x7F0000);
    colorSubDir_ = s.ReadIntFromText(S, QStringLiteral("ColorSubDir"), 0xFFFF00);
    colorNomal_ = s.ReadIntFromText(S, QStringLiteral("ColorNomal"), 0x00FFFF);
    formWidth_ = s.ReadInt(S, QStringLiteral("FormWidth"), 80);
    formHeight_ = s.ReadInt(S, QStringLiteral("FormHeight"), 25);
    const int tips = s.ReadInt(S, QStringLiteral("ToolTipMode"), 2);

    fontText_->setText(FontDescription());
    // The automatic choice wins over the stored count. Otherwise a count other than 1, 3 or 5
    // shows as two columns: a stored 4 selects index 1, and OnOK then saves it as 2.
    if (autoColumn_)
        columnList_->setCurrentIndex(4);
    else
        columnList_->setCurrentIndex(columnCount_ == 1   ? 0
                                     : columnCount_ == 3 ? 2
                                     : columnCount_ == 5 ? 3
                                                         : 1);
    hidden_->setCheckState(viewHidden_ && viewSystem_   ? Qt::Checked
                           : viewHidden_ || viewSystem_ ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
    // Values other than 0 and 1 fall back to the detailed display.
    toolTipList_->setCurrentIndex(tips == 0 ? 0 : tips == 1 ? 1 : 2);
    // The list already stands at index 0, so choosing 0 sends no change signal; the member is
    // therefore set directly.
    toolTipMode_ = toolTipList_->currentIndex();
    // A new QSpinBox stops at 99. Setting a stored width of 120 before the limits would cut it to
    // 99 even on a screen with room for it.
    UpdateLimits();
    rows_->setValue(formHeight_);
    columns_->setValue(formWidth_);
    // Setting the check boxes may already have redrawn the sample before the colours were read;
    // this call shows the final values.
    Redraw();
}

QFont CUserPage1::ScreenFont() const {
    QFont font(fontName_);
    // Qt refuses point sizes of zero or less, and a stored text without digits reads as 0. The
    // member itself keeps its value.
    font.setPointSize(std::max(fontSize_, 1));
    font.setBold(bold_);
    font.setItalic(italic_);
    font.setUnderline(underline_);
    font.setStrikeOut(strikeThrough_);
    // If the named family is missing, the hint steers Qt towards a monospaced substitute.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// Gives, for example, "IPAGothic, 12ポイント, 太字". The arg call applies to the literal alone, so a
// percent sign in a font name is left untouched.
QString CUserPage1::FontDescription() const {
    QString text = fontName_ + QStringLiteral(", %1ポイント").arg(fontSize_);
    if (bold_) text += QStringLiteral(", 太字");
    if (italic_) text += QStringLiteral(", 斜体");
    if (strikeThrough_) text += QStringLiteral(", 取消し線");
    if (underline_) text += QStringLiteral(", 下線");
    return text;
}

QFont CUserPage1::DialogFont() const {
    // The dialog is given the face that is really drawn, by its own style name: without one it
    // picks a style of the family by itself, often the oblique one.
    QFont font = ScreenFont();
    // For a family that is not installed, the styles of the one Qt substitutes are searched.
    const QString family =
        QFontDatabase::hasFamily(fontName_) ? fontName_ : QFontInfo(font).family();
    font.setFamily(family);
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        // italic() does not count oblique faces, the font's style does.
        const bool slanted = QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
        // Slant must match exactly, while weight only needs to be nearest.
        if (slanted != italic_) continue;
        const int distance =
            std::abs(QFontDatabase::weight(family, style) - (bold_ ? QFont::Bold : QFont::Normal));
        // With bold wanted (700) and styles of weight 400 and 600, the distances are 300 and 100,
        // so 600 wins. On a tie the earlier style stays.
        if (best.isEmpty() || distance < bestDistance) best = style, bestDistance = distance;
    }
    // Without a style of the right slant, the font keeps its plain bold and italic attributes.
    if (!best.isEmpty()) font.setStyleName(best);
    return font;
}

void CUserPage1::ChooseFont() {
    bool ok = false;
    // Not limited to Qt's fixed-pitch fonts: Japanese fonts with half- and full-width letters
    // (IPAGothic, the default) are not fixed-pitch to it, so the limit hid the very font in use
    // and the dialog opened on another family's first style.
    const QFont chosen =
        QFontDialog::getFont(&ok, DialogFont(), this, QStringLiteral("フォントの選択"));
    // On Cancel nothing is taken over. The dialog may have been opened with a substitute family,
    // which must not replace the stored name.
    if (ok) TakeFont(chosen);
}

void CUserPage1::TakeFont(const QFont& font) {
    fontName_ = font.family();
    // A font sized in pixels reports -1 points, and the old size then stays. Sizes are stored
    // whole, so 10.5 becomes 11.
    fontSize_ = font.pointSizeF() > 0 ? qRound(font.pointSizeF()) : fontSize_;
    italic_ = font.italic();
    underline_ = font.underline();
    strikeThrough_ = font.strikeOut();
    // Only a yes or no is stored, so a medium weight of 500 counts as bold and is shown as full
    // bold afterwards.
    bold_ = font.weight() > QFont::Normal;
    fontText_->setText(FontDescription());
    // A larger font lowers the limits and may reduce the chosen rows and columns at once.
    UpdateLimits();
    Redraw();
}

void CUserPage1::Redraw() {
    sample_->SetSample(ScreenFont(), colorBack_, colorSubDir_, colorNomal_, japanese_->isChecked(),
                       comma_->isChecked());
}

// Works out how many character cells fit the work area in the current font. The lower bounds of 80
// columns and 25 rows hold even where the screen is too small for them.
void CUserPage1::UpdateLimits() {
    const QFontMetrics metrics(ScreenFont());
    const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    // The alphabet has 62 characters. A total advance of 496 pixels gives an average of 8, and a
    // work area 1920 pixels wide then holds 240 columns. The minimum of 1 prevents a division by
    // zero below.
    const int average = std::max(1, metrics.horizontalAdvance(alphabet) / 62);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 area is assumed.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    maxColumns_ = std::max(80, work.width() / average);
    // The title bar takes its share first: a height of 1040 less a caption of 24 leaves 1016,
    // which at 16 pixels a line makes 63 rows.
    maxRows_ = std::max(25, (work.height() - caption) / std::max(1, metrics.lineSpacing()));
    // The up-downs hold what the screen can show: a value outside is clamped when it is set.
    const int rows = rows_->value(), columns = columns_->value();
    rows_->setRange(25, maxRows_);
    columns_->setRange(80, maxColumns_);
    rows_->setValue(std::clamp(rows, 25, maxRows_));
    columns_->setValue(std::clamp(columns, 80, maxColumns_));
}

// Turns the column list back into a count and a flag, takes the sizes from the spin boxes and
// saves the page's keys together.
void CUserPage1::OnOK() {
    switch (columnList_->currentIndex()) {
        case 0:
            columnCount_ = 1, autoColumn_ = false;
            break;
        case 2:
            columnCount_ = 3, autoColumn_ = false;
            break;
        case 3:
            columnCount_ = 5, autoColumn_ = false;
            break;
        case 4:
            // The count is left as it was, so a stored 3 is written again beside AutoColumn True
            // and is not lost.
            autoColumn_ = true;
            break;
        // Index 1, two columns, is handled here, as is a list with no selection.
        default:
            columnCount_ = 2, autoColumn_ = false;
            break;
    }
    formHeight_ = rows_->value();
    formWidth_ = columns_->value();
    CSetting s(place_);
    // From here until Commit the writes are gathered, so the file is rewritten once rather than
    // for each key.
    s.Begin();
    s.WriteText(S, QStringLiteral("FontName"), fontName_);
    s.WriteInt(S, QStringLiteral("FontSize"), fontSize_);
    s.WriteBool(S, QStringLiteral("FontBold"), bold_);
    s.WriteBool(S, QStringLiteral("FontStrikeThrough"), strikeThrough_);
    s.WriteBool(S, QStringLiteral("FontItalic"), italic_);
    s.WriteBool(S, QStringLiteral("FontUnderline"), underline_);
    s.WriteBool(S, QStringLiteral("AutoColumn"), autoColumn_);
    s.WriteInt(S, QStringLiteral("ColumnCount"), columnCount_);
    s.WriteBool(S, QStringLiteral("Japanese"), japanese_->isChecked());
    s.WriteBool(S, QStringLiteral("TagAsterisk"), tagAsterisk_->isChecked());
    s.WriteBool(S, QStringLiteral("ViewHidden"), viewHidden_);
    s.WriteBool(S, QStringLiteral("ViewSystem"), viewSystem_);
    s.WriteBool(S, QStringLiteral("Comma"), comma_->isChecked());
    s.WriteBool(S, QStringLiteral("RoundFrame"), frameList_->currentIndex() == 0);
    s.WriteInt(S, QStringLiteral("ToolTipMode"), toolTipMode_);
    s.WriteInt(S, QStringLiteral("FormWidth"), formWidth_);
    s.WriteInt(S, QStringLiteral("FormHeight"), formHeight_);
    s.Commit();
}
