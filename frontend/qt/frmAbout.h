#pragma once
// The About box: the program's name and version, this system, and the libraries the program
// uses with their versions (the list fills half a second after the box opens).
#include <QDialog>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "platform/shell/AboutContent.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class frmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(AboutContent content, QWidget* parent = nullptr);

    // Shows the box modally.
    static void Show(const AboutContent& content, QWidget* parent);
    void FillLibraryList();
    // The desktop's system information programs, the first one installed is started.
    static QStringList SystemInfoPrograms();

    QLabel* imgIcon;
    QLabel* lblTitle;
    QLabel* lblCopyright;
    QTreeWidget* picListView;
    QLabel* lblOSVersion;
    QLabel* lblMail;
    QLabel* lblHomePage;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
    QTimer tmrAbout;
    // Opens a link in the desktop's browser (a test puts its own here).
    std::function<void(const QUrl&)> openUrl;

  protected:
    // A double click on the icon opens the manual.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void StartSystemInfo();

    AboutContent content_;
    bool filled_ = false;
};
