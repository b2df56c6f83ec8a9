/*
 * created_ lets a page load once and save only after loading, so unloaded initial values never
 * reach the file.
 */
#include "settings_dialog/CUserPage.h"

CUserPage::CUserPage(const OstrumPlace& place, int index, const QString& caption)
    : place_(place), index_(index), caption_(caption) {}

void CUserPage::Activate() {
    if (created_) return;
    created_ = true;
    OnInitDialog();
}

void CUserPage::Ok() {
    if (created_) OnOK();
}
