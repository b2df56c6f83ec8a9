/*
 * Presents each archiver's option string as up to three lists and a row of boxes, and edits the
 * option text of two conversion tools. One set of controls serves all archivers: SetUpArchiver
 * shapes it for shown_, FillArchiver sets it from strings_ through Parse, and BuildArchiver turns
 * it back into strings_ through Build. Whoever changes shown_ or use7Zip_ must therefore build
 * first, then set up, then fill. The ish tools work alike, with one edit field for the two texts
 * in ishOptions_. Nothing is stored until OnOK.
 */
#include "settings_dialog/CUserPage5.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/SharedLibrary.h"
#include "settings_dialog/CSetting.h"

using namespace ArchiverOptions;

namespace {
const QString S = QStringLiteral("Tarvik");
const QString kDownloadPage = QStringLiteral("https://www.madobe.net/archiver/");

struct OptionKey {
    const char* key;
    const char* def;
};
// Read with these defaults; written in this order.
constexpr OptionKey kOptionKeys[] = {
    {"LzhPackExOption", "-h2 -jm2"},    {"ZipPackExOption", "-6"},
    {"7ZZipPackExOption", "-mx=5"},     {"CabPackExOption", "-mz"},
    {"TarPackExOption", "-z6"},         {"Yz1PackExOption", ""},
    {"BgaPackExOption", "-m1 -l9"},     {"7ZipPackExOption", "-mx5 -ms=off"},
    {"GCAPackExOption", "s"},           {"RKPackExOption", "-mx1"},
    {"HkiPackExOption", "-ml3 -mm9"},   {"LzhSfxExOption", "-x1 -gw3"},
    {"ZipSfxExOption", "sfx32gui.dat"},
};
}  // namespace

CUserPage5::CUserPage5(const OstrumPlace& place)
    : CUserPage(place, 4, QStringLiteral("アーカイバ")) {
    ishTool_ = new QComboBox;
    ishTool_->setObjectName(QStringLiteral("ishTool"));
    // The row number doubles as ishMode_ and as the index into ishOptions_, so the order of these
    // two items must stay as it is.
    ishTool_->addItems({QStringLiteral("Ish32.DLL"), QStringLiteral("Aish32.DLL, AishMV32.DLL")});
    ishOption_ = new QLineEdit;
    ishOption_->setObjectName(QStringLiteral("ishOption"));
    ishDialog_ = new QToolButton;
    ishDialog_->setObjectName(QStringLiteral("ishDialog"));
    ishDialog_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ishDialog_->setToolTip(QStringLiteral("オプションダイアログ"));
    auto* ishGroup = new QGroupBox(QStringLiteral("テキスト／バイナリ変換ツール(&I)"));
    auto* ishLayout = new QHBoxLayout(ishGroup);
    ishLayout->addWidget(ishTool_);
    ishLayout->addWidget(new QLabel(QStringLiteral("オプション")));
    ishLayout->addWidget(ishOption_, 1);
    ishLayout->addWidget(ishDialog_);

    archiver_ = new QComboBox;
    archiver_->setObjectName(QStringLiteral("archiver"));
    label1_ = new QLabel;
    list1_ = new QComboBox;
    list1_->setObjectName(QStringLiteral("list1"));
    label2_ = new QLabel;
    list2_ = new QComboBox;
    list2_->setObjectName(QStringLiteral("list2"));
    label3_ = new QLabel;
    list3_ = new QComboBox;
    list3_->setObjectName(QStringLiteral("list3"));
    label1_->setBuddy(list1_);
    label2_->setBuddy(list2_);
    label3_->setBuddy(list3_);
    auto* arcGroup = new QGroupBox(QStringLiteral("圧縮アーカイバ(&A)"));
    auto* grid = new QGridLayout(arcGroup);
    grid->addWidget(archiver_, 0, 0, 1, 2);
    grid->addWidget(label1_, 1, 0);
    grid->addWidget(list1_, 1, 1);
    grid->addWidget(label2_, 2, 0);
    grid->addWidget(list2_, 2, 1);
    grid->addWidget(label3_, 3, 0);
    grid->addWidget(list3_, 3, 1);
    const QPair<int, const char*> boxes[] = {{Encrypt, "暗号化を行う(&E)"},
                                             {Use7Zip, "7-zip32.DLLを使用(&7)"},
                                             {PublicKey, "公開鍵方式(&P)"},
                                             {Solid, "ソリッド(&S)"},
                                             {GcaEncrypt, "暗号化(&P)"}};
    // Matched to boxes by position through n, so a box added or moved above needs the same change
    // here.
    const char* names[] = {"boxEncrypt", "boxUse7Zip", "boxPublicKey", "boxSolid", "boxGcaEncrypt"};
    auto* boxLine = new QHBoxLayout;
    int n = 0;
    for (const auto& [flag, caption] : boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(caption));
        box->setObjectName(QString::fromLatin1(names[n++]));
        boxes_.append({flag, box});
        boxLine->addWidget(box);
    }
    boxLine->addStretch();
    grid->addLayout(boxLine, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    effectiveDir_ = new QCheckBox(QStringLiteral("ディレクトリ名の扱いは有効(&D)"));
    effectiveDir_->setObjectName(QStringLiteral("effectiveDir"));
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(kDownloadPage));
    link->setObjectName(QStringLiteral("downloadLink"));
    link->setOpenExternalLinks(true);
    link->setToolTip(
        QStringLiteral("各種アーカイバDLLは、ここをクリックすると手に入れる事が出来ます。"));
    auto* linkLine = new QHBoxLayout;
    linkLine->addWidget(new QLabel(QStringLiteral("DLL入手先 : ")));
    linkLine->addWidget(link, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ishGroup);
    layout->addWidget(arcGroup);
    layout->addWidget(effectiveDir_);
    layout->addStretch();
    layout->addLayout(linkLine);

    connect(archiver_, &QComboBox::currentIndexChanged, this, &CUserPage5::ArchiverChanged);
    connect(ishTool_, &QComboBox::currentIndexChanged, this, &CUserPage5::IshToolChanged);
    connect(ishDialog_, &QToolButton::clicked, this, &CUserPage5::OpenIshDialog);
    connect(list1_, &QComboBox::currentIndexChanged, this, &CUserPage5::UpdateSecondList);
    // Only this box changes the layout; the others are read when the options are built. With
    // clicked instead of toggled, the setChecked in FillArchiver does not start Use7ZipClicked
    // again.
    for (const auto& [flag, box] : boxes_)
        if (flag == Use7Zip) connect(box, &QCheckBox::clicked, this, &CUserPage5::Use7ZipClicked);
}

void CUserPage5::OnInitDialog() {
    const CSetting s(place_);
    // Any stored value but 1 becomes 0, which keeps ishMode_ a valid index into ishOptions_.
    ishMode_ = s.ReadInt(S, QStringLiteral("IshMode"), 0) == 1 ? 1 : 0;
    ishOptions_[0] = s.ReadText(S, QStringLiteral("IshOption"), QStringLiteral("/s8 /m"));
    ishOptions_[1] = s.ReadText(S, QStringLiteral("AishOption"), QStringLiteral("-s8 -m500"));
    const int arcMode = s.ReadInt(S, QStringLiteral("ArcMode"), 0);
    use7Zip_ = s.ReadBool(S, QStringLiteral("Use7Zip"), true);
    for (const OptionKey& k : kOptionKeys)
        strings_[QString::fromLatin1(k.key)] =
            s.ReadText(S, QString::fromLatin1(k.key), QString::fromLatin1(k.def));
    effectiveDir_->setChecked(s.ReadBool(S, QStringLiteral("EffectiveDir"), true));
    // Has to come before SetUpArchiver and FillArchiver, which pass rkNormal_ on to LayoutOf and
    // Parse.
    CheckRkVersion();

    {
        const QSignalBlocker block(ishTool_);
        ishTool_->setCurrentIndex(ishMode_);
    }
    ishOption_->setText(ishOptions_[ishMode_]);
    ishDialog_->setEnabled(ishMode_ == 0);
    {
        // Adding the first item to an empty combo box selects it and would signal ArchiverChanged
        // before the page is ready. The steps that slot would take follow below, once the stored
        // archiver is selected.
        const QSignalBlocker block(archiver_);
        for (int a = 0; a < Count; ++a) archiver_->addItem(ItemText(a, use7Zip_), a);
        // Looks the archiver up by its item data, not by row; a stored number outside 0 to Count -
        // 1 is not found and falls back to the first row.
        const int index = archiver_->findData(arcMode);
        archiver_->setCurrentIndex(index < 0 ? 0 : index);
    }
    shown_ = ShownArchiver();
    SetUpArchiver();
    FillArchiver();
}

int CUserPage5::ShownArchiver() const { return archiver_->currentData().toInt(); }

void CUserPage5::CheckRkVersion() {
    // Stays false when the library is not found, does not open or lacks the function. The
    // comparison is strict: version 104 gives false, 105 gives true.
    rkNormal_ = false;
    const QString path = CSetting(place_).FindOnSearchPath(QStringLiteral("Rk32.DLL"));
    if (path.isEmpty()) return;
    auto library = SharedLibrary::Open(path);
    if (!library) return;
    using GetVersion = unsigned short (*)();
    if (auto version = library->Function<GetVersion>("RkGetVersion")) rkNormal_ = version() > 104;
}

// Shapes the controls for shown_ and use7Zip_ but leaves the lists without a selection;
// FillArchiver must follow to set the values. libraryFound_ is set before fill runs because the
// lambda reads it.
void CUserPage5::SetUpArchiver() {
    const Layout l = LayoutOf(shown_, use7Zip_, rkNormal_);
    libraryFound_ = CSetting(place_).FoundOnSearchPath(LibraryOf(shown_, use7Zip_));
    auto fill = [this](QLabel* label, QComboBox* list, const QString& text,
                       const QStringList& items) {
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(items);
        // addItems on an emptied list selects its first row, which would look like a chosen
        // option.
        list->setCurrentIndex(-1);
        label->setText(text);
        label->setVisible(!items.isEmpty());
        list->setVisible(!items.isEmpty());
        list->setEnabled(libraryFound_);
        label->setEnabled(libraryFound_);
    };
    fill(label1_, list1_, l.label1, l.items1);
    fill(label2_, list2_, l.label2, l.items2);
    fill(label3_, list3_, l.label3, l.items3);
    shownBoxes_ = l.boxes;
    for (const auto& [flag, box] : boxes_) {
        box->setVisible(l.boxes & flag);
        // The library choice stays open: it is how the other library is reached.
        box->setEnabled(libraryFound_ || flag == Use7Zip);
    }
    {
        const QSignalBlocker block(archiver_);
        // The ZIP entry's text depends on the library choice, so it is renewed here. setItemText
        // takes a row, and ZIP serves as one because OnInitDialog adds the items in number order
        // from 0.
        archiver_->setItemText(ZIP, ItemText(ZIP, use7Zip_));
    }
}

void CUserPage5::FillArchiver() {
    const State st = Parse(shown_, use7Zip_, rkNormal_, strings_);
    for (auto [list, index] :
         {std::pair{list1_, st.list1}, std::pair{list2_, st.list2}, std::pair{list3_, st.list3}}) {
        const QSignalBlocker block(list);
        // A position past the end of the list leaves nothing selected; for a hidden list with no
        // items, 0 becomes -1.
        list->setCurrentIndex(index < list->count() ? index : -1);
    }
    for (const auto& [flag, box] : boxes_) box->setChecked(st.boxes & flag);
    // Called directly because the signal of list1_ that normally leads here was blocked above.
    UpdateSecondList();
}

ArchiverOptions::State CUserPage5::ControlState() const {
    State st;
    st.list1 = list1_->currentIndex();
    st.list2 = list2_->currentIndex();
    st.list3 = list3_->currentIndex();
    // Only the boxes the archiver shows count.
    for (const auto& [flag, box] : boxes_)
        if ((shownBoxes_ & flag) && box->isChecked()) st.boxes |= flag;
    return st;
}

void CUserPage5::BuildArchiver() {
    // shown_ is -1 until OnInitDialog has chosen an archiver; before that the controls describe
    // nothing that could be built.
    if (shown_ < 0) return;
    Build(shown_, use7Zip_, rkNormal_, ControlState(), strings_);
}

void CUserPage5::UpdateSecondList() {
    if (shown_ < 0) return;
    // SetUpArchiver enables the second list whenever the library is found; this narrows it
    // further, since some choices in the other controls rule the second list out.
    const bool on = libraryFound_ && SecondListEnabled(shown_, ControlState());
    list2_->setEnabled(on);
    label2_->setEnabled(on);
}

void CUserPage5::ArchiverChanged() {
    // The combo box already shows the new archiver, but shown_ and the option controls still
    // belong to the old one. Going from row 0 to row 1, Build runs for 0 and only then does shown_
    // become 1.
    BuildArchiver();
    shown_ = ShownArchiver();
    SetUpArchiver();
    FillArchiver();
}

void CUserPage5::Use7ZipClicked() {
    // Builds while use7Zip_ still has its old value, so the options go to the string of the
    // library they were set for. The box itself has already switched by now.
    BuildArchiver();
    for (const auto& [flag, box] : boxes_)
        if (flag == Use7Zip) use7Zip_ = box->isChecked();
    SetUpArchiver();
    FillArchiver();
}

void CUserPage5::IshToolChanged(int index) {
    // ishMode_ still names the tool being left, so its edited text is put away before the field is
    // reused for the other one.
    ishOptions_[ishMode_] = ishOption_->text();
    ishMode_ = index == 1 ? 1 : 0;
    ishOption_->setText(ishOptions_[ishMode_]);
    ishDialog_->setEnabled(ishMode_ == 0);
}

void CUserPage5::OpenIshDialog() {
    const QString path = CSetting(place_).FindOnSearchPath(QStringLiteral("Ish32.DLL"));
    if (path.isEmpty()) return;
    auto library = SharedLibrary::Open(path);
    if (!library) return;
    using ConfigDialog = int (*)(void* window, char* buffer, int mode);
    auto dialog = library->Function<ConfigDialog>("IshConfigDialog");
    if (!dialog) return;
    char buffer[128] = {};
    // Cut to 127 bytes of the local encoding, not characters, so that the zeroed 128-byte buffer
    // keeps a terminating zero. On the way back qstrnlen stops at 127 bytes even if no zero is
    // found. A result of 0 leaves the field unchanged.
    const QByteArray text = ishOption_->text().toLocal8Bit().left(127);
    std::copy(text.begin(), text.end(), buffer);
    if (dialog(reinterpret_cast<void*>(window()->winId()), buffer, 2) != 0)
        ishOption_->setText(
            QString::fromLocal8Bit(buffer, static_cast<qsizetype>(qstrnlen(buffer, 127))));
}

void CUserPage5::OnOK() {
    // The shown archiver's controls and the ish field have not reached strings_ and ishOptions_
    // yet; without this line and the next, the latest edits would be lost.
    BuildArchiver();
    ishOptions_[ishMode_] = ishOption_->text();
    CSetting s(place_);
    s.Begin();
    s.WriteInt(S, QStringLiteral("IshMode"), ishMode_);
    s.WriteText(S, QStringLiteral("IshOption"), ishOptions_[0]);
    s.WriteText(S, QStringLiteral("AishOption"), ishOptions_[1]);
    s.WriteInt(S, QStringLiteral("ArcMode"), ShownArchiver());
    s.WriteBool(S, QStringLiteral("Use7Zip"), use7Zip_);
    // Repeats the keys of kOptionKeys. A key added only there would be read but not saved.
    for (const char* key :
         {"LzhPackExOption", "ZipPackExOption", "7ZZipPackExOption", "CabPackExOption",
          "TarPackExOption", "Yz1PackExOption", "BgaPackExOption", "7ZipPackExOption",
          "GCAPackExOption", "RKPackExOption", "HkiPackExOption", "LzhSfxExOption",
          "ZipSfxExOption"})
        s.WriteText(S, QString::fromLatin1(key), strings_.value(QString::fromLatin1(key)));
    s.WriteBool(S, QStringLiteral("EffectiveDir"), effectiveDir_->isChecked());
    s.Commit();
}
