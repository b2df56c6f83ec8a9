/*
 * Builds and runs the About box from a ready-made AboutContent. The constructor sets up the
 * widgets, hides the mail and manual lines when they have no text, and starts a timer that fills
 * the library table later. The manual link and the double click on the icon both go through
 * openUrl, so replacing that function redirects both. Show keeps the box as a local object, so its
 * widgets and timer end with the call.
 */
#include "frontend/qt/frmAbout.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QMouseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "frontend/qt/ArchiveIconPainter.h"

// The parameter is moved from here, so the body must read content_ and not content.
frmAbout::frmAbout(AboutContent content, QWidget* parent)
    : QDialog(parent), content_(std::move(content)) {
    setWindowTitle(content_.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    imgIcon = new QLabel(this);
    imgIcon->setPixmap(QPixmap::fromImage(ArchiveIconPainter::Paint(0, 48)));
    // QLabel has no signal for a double click; eventFilter has to catch the label's raw events
    // instead.
    imgIcon->installEventFilter(this);
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    lblTitle = new QLabel(content_.title, this);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblCopyright = new QLabel(content_.copyright, this);
    lblOSVersion = new QLabel(content_.systemLines.join(QLatin1Char('\n')), this);
    lblOSVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMail = new QLabel(content_.mail, this);
    lblMail->setVisible(!content_.mail.isEmpty());
    // The link opens the manual in the desktop's browser.
    lblHomePage = new QLabel(this);
    // The label is rich text, so caption, address and path are escaped: an & or < in a path would
    // otherwise be read as markup.
    if (!content_.manual.isEmpty())
        lblHomePage->setText(content_.manualCaption.toHtmlEscaped() +
                             QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(QUrl::fromLocalFile(content_.manual).toString().toHtmlEscaped(),
                                      content_.manual.toHtmlEscaped()));
    lblHomePage->setVisible(!content_.manual.isEmpty());
    lblHomePage->setTextFormat(Qt::RichText);
    connect(lblHomePage, &QLabel::linkActivated, this,
            [this](const QString& link) { openUrl(QUrl(link)); });

    picListView = new QTreeWidget(this);
    picListView->setRootIsDecorated(false);
    picListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    picListView->setSelectionMode(QAbstractItemView::SingleSelection);
    // The columns must stay in the order in which FillLibraryList lists a row's fields.
    picListView->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Ver"),
                                  QStringLiteral("Copyright"), QStringLiteral("FileVer")});
    picListView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    picListView->setMinimumSize(560, 220);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSystemInfo);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(8);
    grid->addWidget(imgIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblCopyright, 1, 1);
    grid->addWidget(lblOSVersion, 2, 1);
    grid->addWidget(picListView, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 2);
    grid->addWidget(lblMail, 4, 1);
    grid->addWidget(lblHomePage, 5, 1);

    // The rows are already in content_; the delay of 500 ms lets the box appear before the table
    // is built.
    tmrAbout.setSingleShot(true);
    tmrAbout.setInterval(500);
    connect(&tmrAbout, &QTimer::timeout, this, &frmAbout::FillLibraryList);
    tmrAbout.start();
}

// Returning true ends the handling of the double click here. With no manual the event takes the
// normal path.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgIcon && event->type() == QEvent::MouseButtonDblClick && !content_.manual.isEmpty()) {
        openUrl(QUrl::fromLocalFile(content_.manual));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::FillLibraryList() {
    // The method is public and also the timer's slot; the flag keeps a second call from adding the
    // rows twice.
    if (filled_) return;
    filled_ = true;
    for (const AboutLibraryRow& row : content_.libraries) {
        auto* item = new QTreeWidgetItem(picListView,
                                         {row.name, row.version, row.copyright, row.fileVersion});
        // A library that was not found keeps its row, with the name in the palette's disabled
        // colour.
        if (!row.found) item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
    }
}

// The order is the order of preference, as StartSystemInfo stops at the first program that starts.
QStringList frmAbout::SystemInfoPrograms() {
    return {QStringLiteral("kinfocenter"), QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"),
            QStringLiteral("gnome-system-monitor"), QStringLiteral("xfce4-taskmanager")};
}

void frmAbout::StartSystemInfo() {
    for (const QString& name : SystemInfoPrograms()) {
        const QString program = QStandardPaths::findExecutable(name);
        // A program that is installed but fails to start does not end the search; the message
        // appears after the last name has failed too.
        if (!program.isEmpty() && QProcess::startDetached(program, {})) return;
    }
    QMessageBox::information(this, windowTitle(),
                             QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
}

void frmAbout::Show(const AboutContent& content, QWidget* parent) {
    frmAbout box(content, parent);
    box.exec();
}
