#pragma once
// The small progress window shown while a program's output is captured: caption the command
// line, a "please wait" label and a progress bar. Not modal; it closes when released.
#include <QDialog>

#include "grid/LogViewWindow.h"

class QLabel;
class QProgressBar;

class frmLogView : public QDialog, public LogViewWindow {
    Q_OBJECT
  public:
    frmLogView(QWidget* owner, const QString& caption, const QString& info);
    ~frmLogView() override;

    void SetProgress(int percent) override;

    QLabel* lblInfo = nullptr;
    QProgressBar* pgbGuage = nullptr;

    // A factory for the program: windows owned by `owner` (may be null).
    static LogViewFactory Factory(QWidget* owner);
};
