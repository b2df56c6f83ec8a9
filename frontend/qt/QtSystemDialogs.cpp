#include "frontend/qt/QtSystemDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <vector>

#include "boxes/MessageFit.h"
#include "platform/NativePath.h"
#include "frontend/qt/frmChkMsgBox.h"

namespace {
struct ButtonSpec {
    QMessageBox::StandardButton button;
    MsgAnswer answer;
};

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

// What fits on any screen the program runs on, in characters of the dialog font.
constexpr int kMessageColumns = 100;
constexpr int kMessageLines = 20;

// Windows separates message lines with CR; Qt wants LF.
// A path that keeps bytes that are not UTF-8 shows them replaced.
QString Lines(QString text) {
    text = DisplayPath(text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A long path would make the box larger than the screen, its buttons out of reach.
    return FitMessageText(text, kMessageColumns, kMessageLines);
}
}  // namespace

MsgAnswer QtSystemDialogs::MessageBox(const MsgRequest& request) {
    QMessageBox box(IconOf(request.icon), request.caption, Lines(request.text), QMessageBox::NoButton, parent_);
    const auto buttons = ButtonsOf(request.buttons);
    for (const auto& spec : buttons) box.addButton(spec.button);
    const size_t def = std::min<size_t>(std::max(request.defaultButton, 0), buttons.size() - 1);
    box.setDefaultButton(buttons[def].button);
    box.exec();
    auto* clicked = box.clickedButton();
    for (const auto& spec : buttons)
        if (box.button(spec.button) == clicked) return spec.answer;
    // Closed with Esc or the title bar: the answer of the cancel-like button.
    for (const auto& spec : buttons)
        if (spec.answer == MsgAnswer::Cancel || spec.answer == MsgAnswer::No) return spec.answer;
    return buttons.size() == 1 ? buttons.front().answer : MsgAnswer::Cancel;
}

bool QtSystemDialogs::CheckMsgBox(const QString& prompt, const QString& caption) {
    frmChkMsgBox form(parent_);
    return form.CheckMsgBox(prompt, caption);
}

std::optional<QString> QtSystemDialogs::BrowseForFolder(const FolderRequest& request) {
    // Qt's dialog has no prompt line: without a title the prompt is the caption.
    const QString caption = request.title.isEmpty() ? request.prompt : request.title;
    QFileDialog::Options options;
    if (!request.includeFiles) options |= QFileDialog::ShowDirsOnly;
    return QFileDialog::getExistingDirectory(parent_, caption, request.startPath, options);
}

