#pragma once
// The file-transfer engine: copies and moves files one at a time, directory trees recursively,
// so that every name clash is decided separately through the events; also the single renames
// and deletions of the other file commands. One object serves one command: the clash answer
// "for all" lives as long as the object.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "host/FileOperationEvents.h"
#include "platform/FileSystem.h"
#include "platform/FileTransfer.h"
#include "platform/Result.h"

class Trash;

// What the caller of one file's copy or move already knows about it.
struct TransferHints {
    bool destinationReady = false;  // the destination directory exists
    // This run made the destination directory, so none of its names is taken yet and no earlier
    // run left temporaries there (a name taken since is still refused).
    bool destinationNew = false;
    EntryKind listed = EntryKind::Missing;  // what the directory listing said the source is
};

class cFileOperation {
  public:
    // The operation flags, with the values of the system operation they stand for.
    enum : quint32 {
        FOF_SILENT = 4,
        FOF_NOCONFIRMATION = 16,
        FOF_ALLOWUNDO = 64,  // Delete puts entries into the trash
        FOF_FILESONLY = 128,
    };
    static constexpr quint32 kCopyMoveFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_FILESONLY;

    // What a name clash does when no question is asked.
    enum ClashAction : int { Overwrite = 0, GiveNewName = 1, OnlyIfNewer = 2, Skip = 3, Stop = 4 };

    // Every file-system call goes through fs.
    explicit cFileOperation(FileSystem& fs, FileOperationEvents* events = nullptr);

    bool IsMoving = false;
    quint32 flags = 0;
    int Result = 0;          // errno of the last single operation, 0 for success
    bool Japanese = true;    // language of the prompt texts
    Trash* trash = nullptr;  // where Delete puts entries when flags has FOF_ALLOWUNDO

    // Transfer one file or directory tree (source is its full path) into the directory
    // destination. True: done, or skipped by the user's choice; false: stop the command.
    bool CopyFiles(const QByteArray& source, const QByteArray& destination);
    bool MoveFiles(const QByteArray& source, const QByteArray& destination);
    bool CopyFiles(const QString& source, const QString& destination);
    bool MoveFiles(const QString& source, const QString& destination);

    // Single operations without clash questions; each sets Result and LastError().
    // Copy and Move replace an existing target file.
    bool Copy(const QByteArray& source, const QByteArray& target);
    bool Move(const QByteArray& source, const QByteArray& target);
    // Never replaces an existing entry.
    bool Rename(const QByteArray& source, const QByteArray& target);
    // Removes a file or a whole tree (or puts it into the trash with FOF_ALLOWUNDO).
    bool Delete(const QByteArray& source);
    // Deletes every entry; a failure goes to the error prompt (Retry, Ignore, Abort).
    // False when the prompt was answered Abort.
    bool Delete(const QList<QByteArray>& sources);

    const Error& LastError() const { return lastError_; }

    // Why source may not go into destination: the directory itself or a directory inside it
    // (the tree would copy into itself without end). nullopt when it may.
    static std::optional<QString> CheckDestination(FileSystem& fs, const QByteArray& source,
                                                   const QByteArray& destination, bool moving,
                                                   bool japanese);

    // The system's text for an errno, or "Unknown err: " and the number.
    static QString ErrorText(int code);

  private:
    // A prompt text in the operation's language.
    QString Message(int id) const;
    bool Transfer(const QByteArray& source, const QByteArray& destination);
    bool TransferTree(const QByteArray& source, const QByteArray& target);
    bool TransferFile(const QByteArray& source, const QByteArray& destination,
                      TransferHints known = {});
    FileErrorAnswer Prompt(const Error& error, const QByteArray& source,
                           const QByteArray& destination);
    bool Record(const ::Result<void>& result);

    FileSystem& fs_;
    FileOperationEvents* events_;
    FileOperationEvents defaults_;
    bool askAgain_ = true;
    int action_ = Stop;
    Error lastError_;
    QSet<QByteArray> swept_;  // directories already rid of stale temporaries
};
