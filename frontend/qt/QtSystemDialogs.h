#pragma once
// System message boxes and the version-report dialog as Qt dialogs.
#include "grid/SystemDialogs.h"

class QWidget;

class QtSystemDialogs : public SystemDialogs {
public:
    MsgAnswer MessageBox(const MsgRequest& request) override;
    bool CheckMsgBox(const QString& prompt, const QString& caption) override;
    std::optional<QString> BrowseForFolder(const FolderRequest& request) override;
    void SetParent(QWidget* parent) { parent_ = parent; }

private:
    QWidget* parent_ = nullptr;
};
