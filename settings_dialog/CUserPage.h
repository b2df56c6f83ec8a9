#pragma once
// One page of the settings sheet. A page reads its keys when it is first shown and writes them
// when the sheet closes with OK; a page never shown does neither.
#include <QString>
#include <QWidget>

#include "settings_dialog/OstrumPlace.h"

class CUserPage : public QWidget {
    Q_OBJECT
  public:
    CUserPage(const OstrumPlace& place, int index, const QString& caption);

    int Index() const { return index_; }
    const QString& Caption() const { return caption_; }
    bool Created() const { return created_; }

    // The page becomes the active page: read the keys the first time.
    void Activate();
    // The sheet closes with OK.
    void Ok();

  protected:
    virtual void OnInitDialog() = 0;
    virtual void OnOK() = 0;

    const OstrumPlace& place_;

  private:
    int index_;
    QString caption_;
    bool created_ = false;
};
