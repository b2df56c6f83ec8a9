#pragma once
// The time-stamp dialog: creation, write and access time, each as a date picker and a time
// picker, with OK, Cancel and the two buttons that copy one time into the others. The creation
// time cannot be set on this platform: it is shown with its pickers and its button disabled,
// and a note says so.
#include <QDialog>

#include "grid/TimeStampEditor.h"

class DTPicker;
class ModalLoops;
class QLabel;
class QPushButton;

class frmTimeStamp : public QDialog, public TimeStampEditor {
    Q_OBJECT
  public:
    // `loops`: the program's modal waits, which closing the program ends.
    frmTimeStamp(ModalLoops& loops, QWidget* owner = nullptr);

    // Shows the dialog modally (the program's event loop keeps running) with this caption.
    void Show(const QString& caption) override;

    // Controls, named as in the dialog's design.
    QLabel* lblTimeStamp[3];
    DTPicker* dtpCreateDate;
    DTPicker* dtpCreateTime;
    DTPicker* dtpWriteDate;
    DTPicker* dtpWriteTime;
    DTPicker* dtpAccessDate;
    DTPicker* dtpAccessTime;
    QPushButton* cmdTimeStamp[2];
    QPushButton* cmdSetCreate;
    QPushButton* cmdSetUpdate;
    QLabel* lblCreateNote;

    // Button handlers.
    void SetCreateClicked();
    void SetUpdateClicked();
    void OkClicked();
    void CancelClicked();

  private:
    void Load();
    static QDateTime Combine(const DTPicker* date, const DTPicker* time);

    ModalLoops& loops_;
};
