#pragma once
// The standard system message boxes and small ordinary dialogs the program shows outside its
// text screen (start-up messages, the version report, error prompts).
#include <QString>
#include <QStringList>
#include <optional>

enum class MsgIcon { None, Stop, Question, Warning, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct MsgRequest {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 0;  // 0-based among the buttons, as the system's default-button flags
};

// The desktop's folder dialog, offered in place of the directory tree.
struct FolderRequest {
    QString title;              // the caption when not empty
    QString prompt;             // what the user is asked for
    QString startPath;          // selected when the dialog opens
    bool includeFiles = false;  // files are listed too (a chosen file stands for its directory)
};

class SystemDialogs {
public:
    virtual ~SystemDialogs() = default;
    virtual MsgAnswer MessageBox(const MsgRequest& request) = 0;
    // The version-report dialog: prompt, check box "do not show again", OK. Returns the check.
    virtual bool CheckMsgBox(const QString& prompt, const QString& caption) = 0;
    // The chosen directory, an empty text when the user cancelled, nothing when no dialog could
    // be shown.
    virtual std::optional<QString> BrowseForFolder(const FolderRequest& request) = 0;
};
