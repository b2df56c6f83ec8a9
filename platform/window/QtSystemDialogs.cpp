/*
 * Shows two kinds of blocking dialog and returns what the user chose. For a message request, a
 * table pairs each Qt button with an answer; the box is filled from it and the clicked button is
 * looked up in it again. The check-box prompt is laid out by hand in pixels, each widget placed
 * from the measured size of earlier ones, so the order of those statements matters.
 */
#include "platform/window/QtSystemDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <vector>

namespace {
struct ButtonSpec {
    QMessageBox::StandardButton button;
    MsgAnswer answer;
};

// The order here gives the default button index its meaning, counting from 0. The list must not be
// empty, because MessageBox subtracts 1 from its size.
std::vector<ButtonSpec> ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok: return {{QMessageBox::Ok, MsgAnswer::Ok}};
        case MsgButtons::OkCancel: return {{QMessageBox::Ok, MsgAnswer::Ok}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
        case MsgButtons::YesNo: return {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}};
        case MsgButtons::YesNoCancel:
            return {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
        case MsgButtons::AbortRetryIgnore:
            return {{QMessageBox::Abort, MsgAnswer::Abort}, {QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Ignore, MsgAnswer::Ignore}};
        case MsgButtons::RetryCancel: return {{QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    }
    return {{QMessageBox::Ok, MsgAnswer::Ok}};
}

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Stop: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Warning: return QMessageBox::Warning;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Windows separates message lines with CR; Qt wants LF.
QString Lines(QString text) {
    // CR LF pairs go first: "a\r\nb" becomes one line break, whereas replacing lone CRs first
    // would leave two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
}  // namespace

MsgAnswer QtSystemDialogs::MessageBox(const MsgRequest& request) {
    QMessageBox box(IconOf(request.icon), request.caption, Lines(request.text), QMessageBox::NoButton, parent_);
    const auto buttons = ButtonsOf(request.buttons);
    for (const auto& spec : buttons) box.addButton(spec.button);
    // Limits the index to the buttons present: with three buttons, -1 gives 0 and 7 gives 2.
    const size_t def = std::min<size_t>(std::max(request.defaultButton, 0), buttons.size() - 1);
    // Has to follow addButton, since Qt can only make a button the default once it is in the box.
    box.setDefaultButton(buttons[def].button);
    box.exec();
    auto* clicked = box.clickedButton();
    for (const auto& spec : buttons)
        if (box.button(spec.button) == clicked) return spec.answer;
    // Closed with Esc or the title bar: the answer of the cancel-like button.
    for (const auto& spec : buttons)
        if (spec.answer == MsgAnswer::Cancel || spec.answer == MsgAnswer::No) return spec.answer;
    // Abort/Retry/Ignore has no Cancel or No, so without a match it ends here with Cancel, an
    // answer none of its buttons carries.
    return buttons.size() == 1 ? buttons.front().answer : MsgAnswer::Cancel;
}

bool QtSystemDialogs::CheckMsgBox(const QString& prompt, const QString& caption) {
    QDialog dialog(parent_);
    dialog.setWindowTitle(caption);
    // Set before the children are measured, as they inherit this font and adjustSize depends on
    // it.
    dialog.setFont(QMessageBox().font());
    auto* icon = new QLabel(&dialog);
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->move(8, 8);
    auto* label = new QLabel(Lines(prompt), &dialog);
    label->setObjectName(QStringLiteral("lblPrompt"));
    label->adjustSize();
    label->move(48, 8);
    const int promptRight = label->x() + label->width();
    auto* check = new QCheckBox(QStringLiteral("今後、このメッセージを表示しない"), &dialog);
    check->setObjectName(QStringLiteral("chkMsgBox"));
    check->adjustSize();
    // The 16 pixels below the prompt leave room for the line. A prompt 20 high ends at 28, so the
    // line is at 36 and the box at 44.
    check->setGeometry(48, label->y() + label->height() + 16, label->width(), check->height());
    auto* line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(48, check->y() - 8, label->width(), 2);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    const QFontMetrics fm(ok->font());
    const int bw = fm.horizontalAdvance(QStringLiteral("OK")) * 6, bh = fm.height() * 2;
    // Wide enough for the prompt or for the button with 8 pixels on both sides, whichever needs
    // more.
    const int width = std::max(promptRight + 8, bw + 16);
    ok->setGeometry((width - bw) / 2, check->y() + check->height() + 8, bw, bh);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.setFixedSize(width, ok->y() + bh + 8);
    dialog.exec();  // Esc closes it like OK: the button is also the cancel button
    return check->isChecked();
}
