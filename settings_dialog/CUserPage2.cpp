/*
 * Offers the switches for command behaviour, built from one table that ties each check box to its
 * key and default. The constructor turns the table into boxes_, OnInitDialog loops over that list
 * to load, and OnOK looks the boxes up by key to save. Two boxes depend on a third and are greyed
 * with it, which leaves their values alone.
 */
#include "settings_dialog/CUserPage2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "settings_dialog/CSetting.h"

namespace {
const QString S = QStringLiteral("Tarvik");
}

CUserPage2::CUserPage2(const OstrumPlace& place) : CUserPage(place, 1, QStringLiteral("動作")) {
    const struct {
        int id;
        const char* caption;
        const char* key;
        bool def;
    } table[] = {
        {6008, "パス入力画面をスキップ(&P)", "SkipPath", false},
        {6009, "タイトル画面をスキップ(&T)", "SkipTitle", false},
        {6010, "内蔵Tarvik Nubarを利用する(&L)", "UseNubar", true},
        {6011, "削除はごみ箱行き(&D)", "UseTrash", true},
        {6021, "RETURNキーは編集(&E)", "SwapEditKey", false},
        {6022, "削除時のRETURNキーは無効(&R)", "EffectiveReturn", true},
        {6024, "ツリー選択はダイアログを使用する(&B)", "UseBrowseForFolders", true},
        {6025, "高さを拡張する(&T)", "TallSize", true},
        {6026, "ファイルも表示する(&F)", "TreeViewFile", false},
        {6027, "ソート順を保持する(&S)", "KeepSortOrder", true},
    };
    auto* layout = new QVBoxLayout(this);
    // The key serves as object name and as the name in the settings file. The id only picks out
    // the rows that need indenting or a pointer of their own.
    for (const auto& row : table) {
        auto* box = new QCheckBox(QString::fromUtf8(row.caption));
        box->setObjectName(QString::fromLatin1(row.key));
        boxes_.append({box, QString::fromLatin1(row.key), row.def});
        if (row.id == 6025 || row.id == 6026) {
            // The folder dialog's options sit under the box that turns it on.
            auto* indented = new QHBoxLayout;
            indented->addSpacing(20);
            indented->addWidget(box);
            layout->addLayout(indented);
        } else {
            layout->addWidget(box);
        }
        if (row.id == 6024) browse_ = box;
        if (row.id == 6025) tall_ = box;
        if (row.id == 6026) treeFiles_ = box;
    }
    homeKey_ = new QComboBox;
    homeKey_->setObjectName(QStringLiteral("homeKey"));
    // The first entry corresponds to HomeKey "True".
    homeKey_->addItems({QStringLiteral("ファイル"), QStringLiteral("ファイルとディレクトリ")});
    auto* group = new QGroupBox(QStringLiteral("Homeキー(タグ)の扱い(&H)"));
    (new QHBoxLayout(group))->addWidget(homeKey_);
    layout->addWidget(group);
    layout->addStretch();
    // clicked is not sent by setChecked, so OnInitDialog calls UpdateEnabling itself.
    connect(browse_, &QCheckBox::clicked, this, &CUserPage2::UpdateEnabling);
}

void CUserPage2::OnInitDialog() {
    const CSetting s(place_);
    for (const Box& b : boxes_) b.check->setChecked(s.ReadBool(S, b.key, b.def));
    homeKey_->setCurrentIndex(s.ReadBool(S, QStringLiteral("HomeKey"), true) ? 0 : 1);
    lzhUseTempDir_ = s.ReadBool(S, QStringLiteral("LzhUseTempDir"), false);
    UpdateEnabling();
}

// Greyed boxes keep their check marks, and OnOK saves them like the others.
void CUserPage2::UpdateEnabling() {
    tall_->setEnabled(browse_->isChecked());
    treeFiles_->setEnabled(browse_->isChecked());
}

void CUserPage2::OnOK() {
    // Finds a box by its key. The names listed below must match the table's spelling, since an
    // unmatched one yields false and would be saved as such.
    auto checked = [this](const char* key) {
        for (const Box& b : boxes_)
            if (b.key == QLatin1String(key)) return b.check->isChecked();
        return false;
    };
    CSetting s(place_);
    // The writes up to Commit form one rewrite of the file, in the order given here and not in
    // that of the table.
    s.Begin();
    for (const char* key :
         {"SkipPath", "SkipTitle", "UseNubar", "UseTrash", "SwapEditKey", "EffectiveReturn"})
        s.WriteBool(S, QString::fromLatin1(key), checked(key));
    // Kept without a control: what was read goes back.
    s.WriteBool(S, QStringLiteral("LzhUseTempDir"), lzhUseTempDir_);
    for (const char* key : {"UseBrowseForFolders", "TallSize", "TreeViewFile", "KeepSortOrder"})
        s.WriteBool(S, QString::fromLatin1(key), checked(key));
    s.WriteBool(S, QStringLiteral("HomeKey"), homeKey_->currentIndex() == 0);
    s.Commit();
}
