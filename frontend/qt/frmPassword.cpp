/*
 * Asks for a password twice and returns it once both entries pass the checks. Show sets the texts
 * and blocks in exec(); meanwhile the OK button runs Check, which either warns and leaves the
 * dialog open or stores the entry in password_ and accepts. Show then hands that value to its
 * caller.
 */
#include "frontend/qt/frmPassword.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

frmPassword::frmPassword(QWidget* owner) : QDialog(owner) {
    setModal(true);
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    txtPassword0 = new QLineEdit(this);
    txtPassword1 = new QLineEdit(this);
    for (QLineEdit* field : {txtPassword0, txtPassword1}) {
        field->setEchoMode(QLineEdit::Password);
        field->setMaxLength(80);
        field->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("****************")) +
                               6);
    }
    layout->addRow(QStringLiteral("Password: "), txtPassword0);
    layout->addRow(QStringLiteral("Confirm:"), txtPassword1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addRow(buttons);
    // OK goes to Check rather than straight to accept(), so the dialog closes with success only
    // after the checks pass.
    connect(buttons, &QDialogButtonBox::accepted, this, &frmPassword::Check);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

frmPassword::~frmPassword() {
    // What was typed is not left in the fields' memory.
    password_.fill(u'\0');
    txtPassword0->setText(QString(txtPassword0->text().size(), u'\0'));
    txtPassword1->setText(QString(txtPassword1->text().size(), u'\0'));
}

QString frmPassword::Show(const PasswordTexts& texts) {
    // Check runs while exec() is waiting and takes its warning texts from this copy.
    texts_ = texts;
    const QString& passwordLabel = texts.passwordLabel;
    const QString& confirmLabel = texts.confirmLabel;
    setWindowTitle(texts.caption);
    if (auto* form = qobject_cast<QFormLayout*>(layout())) {
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(txtPassword0)))
            label->setText(passwordLabel);
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(txtPassword1)))
            label->setText(confirmLabel);
    }
    // The new labels may be wider or narrower than those set in the constructor, so the size is
    // computed again.
    adjustSize();
    password_.clear();
    // Check refuses an empty entry, so an empty result can only mean that the dialog was not
    // accepted.
    if (exec() != QDialog::Accepted) return {};
    // Take the copy before password_ is overwritten; QString detaches on writing, so result keeps
    // its characters.
    QString result = password_;
    password_.fill(u'\0');
    password_.clear();
    return result;
}

// The first failing test decides the message and which field gets the focus. Only the first field
// is tested for blanks: "ab" against "ab " is reported as differing, while a single space in the
// first field is reported as a blank, not as empty.
void frmPassword::Check() {
    auto refuse = [this](const QString& text, QLineEdit* focus) {
        QMessageBox::warning(this, windowTitle(), text);
        focus->setFocus();
        focus->selectAll();
    };
    const QString first = txtPassword0->text(), second = txtPassword1->text();
    if (first.contains(u' ')) return refuse(texts_.noBlank, txtPassword0);
    if (first.isEmpty()) return refuse(texts_.enterPassword, txtPassword0);
    if (second.isEmpty()) return refuse(texts_.enterConfirmation, txtPassword1);
    if (first != second) return refuse(texts_.differs, txtPassword0);
    password_ = first;
    accept();
}

PasswordFormFactory frmPassword::Factory(QWidget* owner) {
    return [owner] { return std::make_unique<frmPassword>(owner); };
}
