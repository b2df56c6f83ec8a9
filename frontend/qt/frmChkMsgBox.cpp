/*
 * Shows a warning prompt with a check box and reports the box's state. The constructor creates the
 * controls without placing them; CheckMsgBox sets the text, and Arrange then computes positions
 * from the measured text before the dialog runs modally. Arrange has to follow each change of the
 * prompt, because the dialog's fixed size depends on it.
 */
#include "frontend/qt/frmChkMsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

frmChkMsgBox::frmChkMsgBox(QWidget* parent) : QDialog(parent) {
    // The system's message-box font, for the dialog and every control on it.
    const QFont font = QApplication::font("QMessageBox");
    setFont(font);
    icon_ = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon_->setPixmap(style()
                         ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                         .pixmap(iconSize, iconSize));
    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    // Plain text keeps characters such as < in a prompt from being taken as markup.
    lblPrompt->setTextFormat(Qt::PlainText);
    chkMsgBox = new QCheckBox(QStringLiteral("今後、このメッセージを表示しない"), this);
    chkMsgBox->setObjectName(QStringLiteral("chkMsgBox"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);  // a shadow line with a highlight line beneath
    separator_ = line;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    for (QWidget* w : {static_cast<QWidget*>(lblPrompt), static_cast<QWidget*>(chkMsgBox),
                       static_cast<QWidget*>(cmdOK)})
        w->setFont(font);
    // Esc rejects, which closes the dialog just as OK does.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Places the controls from top to bottom, each from the edge of the one above. QRect's right() and
// bottom() name the last pixel inside the rectangle, hence the + 1 before each gap.
void frmChkMsgBox::Arrange() {
    icon_->adjustSize();
    icon_->move(8, 8);
    lblPrompt->adjustSize();
    lblPrompt->move(48, 8);
    const QRect prompt = lblPrompt->geometry();
    // As wide as the prompt, but never so narrow that its own caption is cut.
    const int checkWidth = std::max(prompt.width(), chkMsgBox->sizeHint().width());
    const int checkHeight =
        std::max(chkMsgBox->fontMetrics().height(), chkMsgBox->sizeHint().height());
    // A prompt 32 pixels high at y 8 ends before y 40, so the check box starts at 56 and the
    // separator, 8 pixels above it, at 48.
    chkMsgBox->setGeometry(prompt.left(), prompt.bottom() + 1 + 16, checkWidth, checkHeight);
    separator_->setGeometry(prompt.left(), chkMsgBox->y() - 8, prompt.width(), 2);
    const QFontMetrics fm(cmdOK->font());
    const int bw = fm.horizontalAdvance(QStringLiteral("OK")) * 6, bh = fm.height() * 2;
    // The wider of prompt and check box decides the width, so a short prompt cannot push the check
    // box out of the window.
    const int width = std::max(prompt.right(), chkMsgBox->geometry().right()) + 1 + 8;
    cmdOK->setGeometry((width - bw) / 2, chkMsgBox->geometry().bottom() + 1 + 8, bw, bh);
    setFixedSize(width, cmdOK->geometry().bottom() + 1 + 8);
}

bool frmChkMsgBox::CheckMsgBox(const QString& prompt, const QString& title) {
    setWindowTitle(title);
    QString text = prompt;
    // Message lines are separated by CR.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF pairs are single line feeds by now. Replacing lone CRs first would turn each pair into
    // two breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblPrompt->setText(text);
    Arrange();
    cmdOK->setFocus();
    exec();
    // The result of exec() is not consulted, so a tick counts however the dialog was closed.
    return chkMsgBox->isChecked();
}
