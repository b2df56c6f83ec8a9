/*
 * Builds the tabbed settings dialog and drives the loading and saving of its pages. A tab change
 * ends in PageShown, which loads the page on its first visit and records its index in the
 * application object, where it outlives the sheet. The constructor loads no page, so SetActivePage
 * has to follow it. OK lets the pages write before the dialog closes.
 */
#include "settings_dialog/CPropertySheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settings_dialog/COstrumApp.h"
#include "settings_dialog/CUserPage1.h"
#include "settings_dialog/CUserPage2.h"
#include "settings_dialog/CUserPage3.h"
#include "settings_dialog/CUserPage4.h"
#include "settings_dialog/CUserPage5.h"
#include "settings_dialog/CUserPage6.h"
#include "settings_dialog/CUserPage7.h"

CPropertySheet::CPropertySheet(const QString& caption, COstrumApp& app, const OstrumPlace& place,
                               QWidget* parent)
    : QDialog(parent), app_(app), place_(place) {
    setWindowTitle(caption);
    setObjectName(QStringLiteral("ostrumSheet"));
    tabs_ = new QTabWidget(this);
    // Pages keep a reference to the place they are given, hence the member place_ and not the
    // constructor's argument. The order must match the index each page passes to CUserPage.
    pages_ = {
        new CUserPage1(place_), new CUserPage2(place_), new CUserPage3(place_, app.newerSystem),
        new CUserPage4(place_), new CUserPage5(place_), new CUserPage6(place_),
        new CUserPage7(place_)};
    for (CUserPage* page : pages_) tabs_->addTab(page, page->Caption());
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);
    // Connected after the tabs exist: only the page actually shown reads its keys.
    connect(tabs_, &QTabWidget::currentChanged, this, &CPropertySheet::PageShown);
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) index = 0;
    tabs_->setCurrentIndex(index);
    // Called directly because setCurrentIndex sends no signal for the tab already current, such as
    // tab 0 in a new sheet. After a real change this second call is harmless, since Activate loads
    // once.
    PageShown(index);
}

int CPropertySheet::ActiveIndex() const { return tabs_->currentIndex(); }

void CPropertySheet::PageShown(int index) {
    // QTabWidget reports -1 when no tab is current.
    if (index < 0) return;
    pages_[static_cast<size_t>(index)]->Activate();
    app_.activePage = index;
}

void CPropertySheet::accept() {
    for (CUserPage* page : pages_) page->Ok();
    QDialog::accept();
}
