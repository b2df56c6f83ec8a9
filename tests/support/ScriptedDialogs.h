#pragma once
// System dialogs for tests: every request is recorded, answers come from a queue (or the
// default button when the queue is empty).
#include <deque>
#include <functional>
#include <vector>

#include "grid/SystemDialogs.h"

class ScriptedDialogs : public SystemDialogs {
public:
    MsgAnswer MessageBox(const MsgRequest& request) override;
    bool CheckMsgBox(const QString& prompt, const QString& caption) override;

    std::optional<QString> BrowseForFolder(const FolderRequest& request) override;

    void Answer(MsgAnswer answer) { answers_.push_back(answer); }
    // The folder dialog's answers (nothing: it could not be shown); empty queue: cancelled.
    void AnswerFolder(std::optional<QString> folder) { folders_.push_back(std::move(folder)); }
    void AnswerCheck(bool checked) { checks_.push_back(checked); }

    std::vector<MsgRequest> shown;
    // Called with each message box before it is answered.
    std::function<void(const MsgRequest&)> onShow;
    std::vector<std::pair<QString, QString>> checkBoxes;  // prompt, caption
    std::vector<FolderRequest> folderRequests;

private:
    std::deque<MsgAnswer> answers_;
    std::deque<bool> checks_;
    std::deque<std::optional<QString>> folders_;
};
