/*
 * Records each request first and then answers it from the queue for its kind, one entry per call.
 * Each kind has its own answer for an empty queue.
 */
#include "support/ScriptedDialogs.h"

namespace {
MsgAnswer DefaultAnswer(const MsgRequest& r) {
    static const std::vector<std::vector<MsgAnswer>> table = {
        {MsgAnswer::Ok},
        {MsgAnswer::Ok, MsgAnswer::Cancel},
        {MsgAnswer::Yes, MsgAnswer::No},
        {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel},
        {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore},
        {MsgAnswer::Retry, MsgAnswer::Cancel}};
    // The button set's enum value is the row number, so the rows must keep the enum's order.
    const auto& buttons = table[static_cast<size_t>(r.buttons)];
    // Clamped to the row: with two buttons, 5 gives the second and -1 the first.
    size_t i = std::min<size_t>(std::max(r.defaultButton, 0), buttons.size() - 1);
    return buttons[i];
}
}  // namespace

MsgAnswer ScriptedDialogs::MessageBox(const MsgRequest& request) {
    shown.push_back(request);
    // Before the queue is read, so the callback can still add the answer.
    if (onShow) onShow(request);
    if (answers_.empty()) return DefaultAnswer(request);
    MsgAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

bool ScriptedDialogs::CheckMsgBox(const QString& prompt, const QString& caption) {
    checkBoxes.emplace_back(prompt, caption);
    if (checks_.empty()) return false;
    bool c = checks_.front();
    checks_.pop_front();
    return c;
}

std::optional<QString> ScriptedDialogs::BrowseForFolder(const FolderRequest& request) {
    folderRequests.push_back(request);
    // An empty string means cancelled; nullopt means not shown.
    if (folders_.empty()) return QString();
    const bool shown = folders_.front().has_value();
    const QString folder = folders_.front().value_or(QString());
    folders_.pop_front();
    if (!shown) return std::nullopt;
    return folder;
}

