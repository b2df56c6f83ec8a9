/*
 * Translates between a packer's option string and the lists and boxes that stand for it.
 * OnInitDialog reads the stored string and Fill sets the controls from it; from then on each
 * change of a control runs Rebuild, which replaces the shown text with BuildOptions. OnOK stores
 * the text of options_, not the controls. A string the user has not touched is thus written back
 * as it was read, including options that have no control here.
 */
#include "settings_dialog/CUserPage6.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "settings_dialog/CSetting.h"

namespace {
const QString S = QStringLiteral("Tarvik");
const QString kKey = QStringLiteral("UPXPackExOption");
const QString kDefault =
    QStringLiteral("-8 --compress-icons=2 --compress-exports=1 --no-backup -v --no-color");
const QString kHomePage = QStringLiteral("https://upx.github.io/");

// Gives the single character behind the first occurrence of token, or a null QChar if token is
// absent or ends the text. With "-8 --compress-icons=2" and "--compress-icons=" the result is '2'.
QChar After(const QString& text, const QString& token) {
    const qsizetype at = text.indexOf(token);
    return at >= 0 && at + token.size() < text.size() ? text[at + token.size()] : QChar();
}
}  // namespace

CUserPage6::CUserPage6(const OstrumPlace& place)
    : CUserPage(place, 5, QStringLiteral("COM/EXE/DLL圧縮")) {
    level_ = new QComboBox;
    level_->setObjectName(QStringLiteral("upxLevel"));
    const QStringList levels{QStringLiteral("1:compress faster"),
                             QStringLiteral("2"),
                             QStringLiteral("3"),
                             QStringLiteral("4"),
                             QStringLiteral("5"),
                             QStringLiteral("6"),
                             QStringLiteral("7"),
                             QStringLiteral("8:[DEFAULT]"),
                             QStringLiteral("9:compress better"),
                             QStringLiteral("compress best(can be very slow for big files)")};
    // The item data is the level, one more than the row: row 7 is level 8, and the last row, 9, is
    // level 10, which BuildOptions writes as --best.
    for (int i = 0; i < levels.size(); ++i) level_->addItem(levels[i], i + 1);
    icons_ = new QComboBox;
    icons_->setObjectName(QStringLiteral("upxIcons"));
    icons_->addItems(
        {QStringLiteral("Don't compress any icons."),
         QStringLiteral("Compress all but the first icon."),
         QStringLiteral(
             "Compress all icons which are not in the first icon directory. [DEFAULT]")});
    exports_ = new QCheckBox(QStringLiteral("Compress the &Export section."));
    exports_->setObjectName(QStringLiteral("upxExports"));
    resources_ = new QCheckBox(QStringLiteral("Don't compress any &Resource at all."));
    resources_->setObjectName(QStringLiteral("upxResources"));
    noBackup_ = new QCheckBox(QStringLiteral("No &Backup files."));
    noBackup_->setObjectName(QStringLiteral("upxNoBackup"));
    force_ = new QCheckBox(QStringLiteral("&Force compression of suspicious files."));
    force_->setObjectName(QStringLiteral("upxForce"));
    options_ = new QLineEdit;
    options_->setObjectName(QStringLiteral("upxOptions"));
    // Read-only, so the text changes only through Fill and Rebuild and cannot drift from the
    // controls by typing.
    options_->setReadOnly(true);
    packer_ = new QLabel;
    packer_->setObjectName(QStringLiteral("upxPacker"));

    auto* form = new QFormLayout;
    auto* levelLabel = new QLabel(QStringLiteral("Compressed &Level"));
    levelLabel->setBuddy(level_);
    form->addRow(levelLabel, level_);
    auto* iconsLabel = new QLabel(QStringLiteral("&Icons"));
    iconsLabel->setBuddy(icons_);
    form->addRow(iconsLabel, icons_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox* box : {exports_, resources_, noBackup_, force_}) layout->addWidget(box);
    layout->addWidget(options_);
    layout->addWidget(packer_);
    layout->addStretch();
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(kHomePage));
    link->setOpenExternalLinks(true);
    link->setToolTip(
        QStringLiteral("You should have received a copy of the UPX License Agreement."));
    auto* linkLine = new QHBoxLayout;
    linkLine->addWidget(new QLabel(QStringLiteral("UPX URL：")));
    linkLine->addWidget(link, 1);
    layout->addLayout(linkLine);

    connect(level_, &QComboBox::currentIndexChanged, this, &CUserPage6::Rebuild);
    connect(icons_, &QComboBox::currentIndexChanged, this, &CUserPage6::Rebuild);
    for (QCheckBox* box : {exports_, resources_, noBackup_, force_})
        connect(box, &QCheckBox::toggled, this, &CUserPage6::Rebuild);
}

void CUserPage6::OnInitDialog() {
    Fill(CSetting(place_).ReadText(S, kKey, kDefault));
    // The packer is not part of this system; its options are kept for when it is installed.
    const QString upx = CSetting(place_).FindOnSearchPath(QStringLiteral("upx"));
    packer_->setText(upx.isEmpty() ? QStringLiteral("UPX : 見つかりません")
                                   : QStringLiteral("UPX : ") + upx);
}

void CUserPage6::Fill(const QString& t) {
    // Each setter below can signal Rebuild. The flag holds it off, so that no text is built from
    // controls that are only half set.
    filling_ = true;
    int level = 8;
    // --best wins wherever it stands, while a digit counts only directly after a leading dash: "-8
    // -v" gives 8 and selects row 7. Anything else, an empty string included, stays at 8.
    if (t.contains(QStringLiteral("--best")))
        level = 10;
    else if (t.startsWith(u'-') && t.size() > 1 && t[1] >= u'1' && t[1] <= u'9')
        level = t[1].unicode() - u'0';
    level_->setCurrentIndex(level - 1);
    const QChar icons = After(t, QStringLiteral("--compress-icons="));
    // A missing option gives a null character, which is below '0', and so selects row 2, the one
    // marked as default.
    icons_->setCurrentIndex(icons >= u'0' && icons <= u'2' ? icons.unicode() - u'0' : 2);
    // Only an explicit 0 clears the box; a missing option counts as on.
    exports_->setChecked(After(t, QStringLiteral("--compress-exports=")) != u'0');
    resources_->setChecked(t.contains(QStringLiteral("--compress-resources=0")));
    // "--no-backup" does not contain "--backup" with both dashes, so the search finds only the
    // option that asks for backups.
    noBackup_->setChecked(!t.contains(QStringLiteral("--backup")));
    force_->setChecked(t.contains(QStringLiteral("-f")));
    // Shows the string as it was stored, not as BuildOptions would write it; --no-color from
    // kDefault, for one, stays until a control is changed.
    options_->setText(t);
    filling_ = false;
}

// Builds the string from the controls alone. Level 8, icon row 2, exports and no-backup checked
// and the rest clear give "-8 --compress-icons=2 --compress-exports=1 --no-backup -v".
QString CUserPage6::BuildOptions() const {
    const int level = level_->currentData().toInt();
    QString t = level == 10 ? QStringLiteral("--best") : QStringLiteral("-%1").arg(level);
    t += QStringLiteral(" --compress-icons=%1").arg(icons_->currentIndex());
    t += exports_->isChecked() ? QStringLiteral(" --compress-exports=1")
                               : QStringLiteral(" --compress-exports=0");
    if (resources_->isChecked()) t += QStringLiteral(" --compress-resources=0");
    t += noBackup_->isChecked() ? QStringLiteral(" --no-backup") : QStringLiteral(" --backup");
    if (force_->isChecked()) t += QStringLiteral(" -f");
    return t + QStringLiteral(" -v");
}

void CUserPage6::Rebuild() {
    if (!filling_) options_->setText(BuildOptions());
}

void CUserPage6::OnOK() {
    CSetting s(place_);
    s.WriteText(S, kKey, options_->text());
}
