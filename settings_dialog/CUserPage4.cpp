/*
 * Edits the commands for the editor, the shell and the viewer, and the choice between a built-in
 * viewer with a tab width and an external one. The constructor builds the widgets without values;
 * OnInitDialog loads the stored settings into them and has to run before OnOK, which writes their
 * state back. Between the two the widgets alone hold what the user has entered. UpdateEnabling
 * follows the useViewer_ box and greys out the half that does not apply.
 */
#include "settings_dialog/CUserPage4.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "settings_dialog/CSetting.h"
#include "settings_dialog/FileChooser.h"
#include "config/Settings.h"

namespace {
const QString S = QStringLiteral("Tarvik");
const QString kProgramFilter = QStringLiteral("実行ファイル (*)");
const QString kShellFilter = QStringLiteral("実行ファイル (*)");

// The group has no parent yet and takes over edit, button and check through its layout, so the
// caller must put the returned group into a layout of its own. A null check leaves out the second
// row, as for the shell.
QGroupBox* EditGroup(const QString& title, QLineEdit* edit, QToolButton* button, QCheckBox* check) {
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    auto* line = new QHBoxLayout;
    line->addWidget(edit, 1);
    line->addWidget(button);
    layout->addLayout(line);
    if (check) layout->addWidget(check);
    return group;
}
}  // namespace

CUserPage4::CUserPage4(const OstrumPlace& place)
    : CUserPage(place, 3, QStringLiteral("アプリケーション")) {
    editor_ = new QLineEdit;
    editor_->setObjectName(QStringLiteral("editor"));
    editorBrowse_ = MakeBrowseButton(this);
    editorBrowse_->setObjectName(QStringLiteral("editorBrowse"));
    editorDos_ = new QCheckBox(QStringLiteral("引数にDOSファイル名を渡す"));
    editorDos_->setObjectName(QStringLiteral("editorDosEnv"));
    shell_ = new QLineEdit;
    shell_->setObjectName(QStringLiteral("dosPrompt"));
    shellBrowse_ = MakeBrowseButton(this);
    shellBrowse_->setObjectName(QStringLiteral("dosPromptBrowse"));
    useViewer_ = new QCheckBox(QStringLiteral("内蔵ビュアーを使用する(&U)"));
    useViewer_->setObjectName(QStringLiteral("useViewer"));
    tabGroup_ = new QGroupBox(QStringLiteral("タブ数(&T)"));
    tab4_ = new QRadioButton(QStringLiteral("4"));
    tab4_->setObjectName(QStringLiteral("tab4"));
    tab8_ = new QRadioButton(QStringLiteral("8"));
    tab8_->setObjectName(QStringLiteral("tab8"));
    // A layout set on tabGroup_ makes both radio buttons its children, and siblings of one parent
    // exclude each other. OnOK relies on this when it tests tab4_ alone.
    auto* tabs = new QHBoxLayout(tabGroup_);
    tabs->addWidget(tab4_);
    tabs->addWidget(tab8_);
    viewer_ = new QLineEdit;
    viewer_->setObjectName(QStringLiteral("viewer"));
    viewerBrowse_ = MakeBrowseButton(this);
    viewerBrowse_->setObjectName(QStringLiteral("viewerBrowse"));
    viewerDos_ = new QCheckBox(QStringLiteral("引数にDOSファイル名を渡す"));
    viewerDos_->setObjectName(QStringLiteral("viewerDosEnv"));
    viewerGroup_ = EditGroup(QStringLiteral("ビュアー(&V)"), viewer_, viewerBrowse_, viewerDos_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        EditGroup(QStringLiteral("エディタ(&L)"), editor_, editorBrowse_, editorDos_));
    layout->addWidget(EditGroup(QStringLiteral("DOSシェル(&D)"), shell_, shellBrowse_, nullptr));
    auto* builtIn = new QHBoxLayout;
    builtIn->addWidget(useViewer_, 1);
    builtIn->addWidget(tabGroup_);
    layout->addLayout(builtIn);
    layout->addWidget(viewerGroup_);
    layout->addStretch();

    connect(editorBrowse_, &QToolButton::clicked, this,
            [this] { BrowseIntoEdit(this, editor_, kProgramFilter); });
    connect(shellBrowse_, &QToolButton::clicked, this,
            [this] { BrowseIntoEdit(this, shell_, kShellFilter); });
    connect(viewerBrowse_, &QToolButton::clicked, this,
            [this] { BrowseIntoEdit(this, viewer_, kProgramFilter); });
    // clicked comes from the user's action and not from setChecked, which is why OnInitDialog has
    // to call UpdateEnabling itself.
    connect(useViewer_, &QCheckBox::clicked, this, &CUserPage4::UpdateEnabling);
}

void CUserPage4::OnInitDialog() {
    const CSetting s(place_);
    // This platform's defaults: the desktop's opener and terminal ($TERMINAL when set).
    const Settings program;
    useViewer_->setChecked(s.ReadBool(S, QStringLiteral("UseViewer"), true));
    // Any stored width other than 4 selects the 8 button: a stored 2 is shown as 8, and OK then
    // writes 8.
    const int tab = s.ReadInt(S, QStringLiteral("ViewerTab"), 4);
    viewer_->setText(s.ReadText(S, QStringLiteral("Viewer"), QString()));
    viewerDos_->setChecked(s.ReadBool(S, QStringLiteral("ViewerDosEnv"), false));
    editor_->setText(s.ReadText(S, QStringLiteral("Editor"), program.Editor));
    editorDos_->setChecked(s.ReadBool(S, QStringLiteral("EditorDosEnv"), false));
    shell_->setText(s.ReadText(S, QStringLiteral("DosPrompt"),
                               CSetting::Environment("TERMINAL", program.DosPrompt)));
    (tab == 4 ? tab4_ : tab8_)->setChecked(true);
    UpdateEnabling();
}

void CUserPage4::UpdateEnabling() {
    const bool builtIn = useViewer_->isChecked();
    // The list's type is spelled out because the pointers are of different widget classes and
    // would not deduce to one type.
    for (QWidget* w : std::initializer_list<QWidget*>{tabGroup_, tab4_, tab8_})
        w->setEnabled(builtIn);
    // A disabled widget keeps its content, and OnOK writes both halves, so the external viewer's
    // path survives while the built-in one is in use.
    for (QWidget* w :
         std::initializer_list<QWidget*>{viewerGroup_, viewer_, viewerBrowse_, viewerDos_})
        w->setEnabled(!builtIn);
}

void CUserPage4::OnOK() {
    CSetting s(place_);
    s.Begin();
    s.WriteBool(S, QStringLiteral("UseViewer"), useViewer_->isChecked());
    s.WriteInt(S, QStringLiteral("ViewerTab"), tab4_->isChecked() ? 4 : 8);
    s.WriteText(S, QStringLiteral("Viewer"), viewer_->text());
    s.WriteBool(S, QStringLiteral("ViewerDosEnv"), viewerDos_->isChecked());
    s.WriteText(S, QStringLiteral("Editor"), editor_->text());
    s.WriteBool(S, QStringLiteral("EditorDosEnv"), editorDos_->isChecked());
    s.WriteText(S, QStringLiteral("DosPrompt"), shell_->text());
    s.Commit();
}
