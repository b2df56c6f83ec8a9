/*
 * Shows a small modeless progress window as soon as it is constructed and moves its bar on
 * request. Its size follows the layout, so the user cannot resize it.
 */
#include "frontend/qt/frmLogView.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmLogView::frmLogView(QWidget* owner, const QString& caption, const QString& info)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setWindowTitle(caption);
    setModal(false);
    setFont(QApplication::font("QMessageBox"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    lblInfo = new QLabel(info, this);
    pgbGuage = new QProgressBar(this);
    pgbGuage->setRange(0, 100);
    pgbGuage->setTextVisible(false);
    layout->addWidget(lblInfo);
    layout->addWidget(pgbGuage);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    show();
}

frmLogView::~frmLogView() = default;

// The bar runs from 0 to 100; QProgressBar ignores a value outside that range and keeps the
// previous one.
void frmLogView::SetProgress(int percent) { pgbGuage->setValue(percent); }

// The lambda keeps the bare owner pointer, so a non-null owner must still exist at each call. It
// also becomes the Qt parent, so release the window before the owner is destroyed.
LogViewFactory frmLogView::Factory(QWidget* owner) {
    return [owner](const QString& caption, const QString& info) {
        return std::unique_ptr<LogViewWindow>(new frmLogView(owner, caption, info));
    };
}
