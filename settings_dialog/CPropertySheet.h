#pragma once
// The settings sheet: the seven pages on tabs, OK and Cancel (no Apply). OK hands every page
// that was shown its chance to write; Cancel writes nothing.
#include <QDialog>
#include <vector>

#include "settings_dialog/OstrumPlace.h"

class COstrumApp;
class CUserPage;
class QTabWidget;
class QDialogButtonBox;

class CPropertySheet : public QDialog {
    Q_OBJECT
  public:
    CPropertySheet(const QString& caption, COstrumApp& app, const OstrumPlace& place,
                   QWidget* parent = nullptr);
    ~CPropertySheet() override;

    void SetActivePage(int index);
    int ActiveIndex() const;
    CUserPage* Page(int index) const { return pages_.at(static_cast<size_t>(index)); }
    QTabWidget* Tabs() const { return tabs_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

    void accept() override;

  private:
    void PageShown(int index);

    COstrumApp& app_;
    OstrumPlace place_;
    QTabWidget* tabs_;
    QDialogButtonBox* buttons_;
    std::vector<CUserPage*> pages_;
};
