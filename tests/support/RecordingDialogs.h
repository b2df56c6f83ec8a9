#pragma once
// System message boxes for tests that run without the whole program: records each request and
// answers from a queue (default: the first button).
#include <deque>
#include <vector>

#include "grid/SystemDialogs.h"

class RecordingDialogs : public SystemDialogs {
  public:
    std::vector<MsgRequest> shown;
    std::deque<MsgAnswer> answers;

    MsgAnswer MessageBox(const MsgRequest& request) override {
        shown.push_back(request);
        if (answers.empty()) return MsgAnswer::Ok;
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool CheckMsgBox(const QString&, const QString&) override { return false; }
    // No folder dialog unless a test queues one.
    std::vector<FolderRequest> folderRequests;
    std::optional<QString> folderAnswer = QString();
    std::optional<QString> BrowseForFolder(const FolderRequest& request) override {
        folderRequests.push_back(request);
        return folderAnswer;
    }
};
