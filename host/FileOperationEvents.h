#pragma once
// What cFileOperation asks of the window that runs it: the clash questions, the new-name
// question, the error prompt, and how long work is waited for. The defaults answer without a
// window (stop on a clash, abort on an error, work runs inline), which is what tests build on.
#include <QString>
#include <functional>
#include <optional>

#include "platform/Result.h"

enum class FileErrorAnswer { Abort, Retry, Ignore };

// What an answer makes of a failed step: nothing yet on Retry (try it again), done on Ignore
// (true: go on with the next), stopped on Abort (false).
inline std::optional<bool> Settled(FileErrorAnswer answer) {
    if (answer == FileErrorAnswer::Retry) return std::nullopt;
    return answer == FileErrorAnswer::Ignore;
}

class FileOperationEvents {
  public:
    virtual ~FileOperationEvents() = default;

    // Before each single file is transferred; setting cancel stops the whole operation.
    virtual void CopyFileStart(const QString& fileName, bool& cancel) {
        (void)fileName;
        (void)cancel;
    }
    // The target name exists. The handler sets action (cFileOperation::ClashAction) and may
    // clear askAgain. isItself: the target is the source file itself, so it cannot be
    // overwritten (overwriting it would destroy it).
    virtual void SameFile(const QString& fileName, int& action, bool& askAgain, bool isItself) {
        (void)fileName;
        (void)action;
        (void)askAgain;
        (void)isItself;
    }
    // A new target name is wanted; the handler replaces name or sets cancel.
    virtual void Rename(QString& name, bool& cancel) {
        (void)name;
        cancel = true;
    }
    // A transfer failed. text is the prompt's own text, cause the system's reason.
    virtual FileErrorAnswer FileError(const QString& text, const Error& cause) {
        (void)text;
        (void)cause;
        return FileErrorAnswer::Abort;
    }
    // The operation refuses to start (a directory into itself); nothing has been written.
    virtual void Refused(const QString& message) { (void)message; }
    // Runs one long piece of work (copying a file's contents, removing a tree) and returns when
    // it is finished. A window runs it in the background and keeps its events going meanwhile.
    virtual void RunLong(const std::function<void()>& work) { work(); }
    // Between the entries of a directory: let pending window events run (so Esc is seen).
    virtual void DoEvents() {}
};
