#pragma once
// The path history and the command history: a list file of lines, most recent first, that the
// program keeps at 45 entries. The file is read when the list is made and written when it goes.
#include <QString>
#include <QStringList>

#include "platform/Result.h"

class FileSystem;

class HistoryList {
  public:
    static constexpr int kLimit = 45;
    // Paths are written at most 45 deep; command lines are written as held, so a longer file
    // made by hand survives a round trip.
    enum class Kind { Path, Command };

    HistoryList(QString filePath, Kind kind);
    ~HistoryList();
    HistoryList(const HistoryList&) = delete;
    HistoryList& operator=(const HistoryList&) = delete;

    const QStringList& Entries() const { return entries_; }
    const QString& FilePath() const { return filePath_; }
    Kind GetKind() const { return kind_; }

    // Puts the entry first: an equal entry goes, and a full list loses its oldest entry.
    void Enter(const QString& entry);
    // A directory in its stored form; nothing happens when it does not exist.
    void AddDirHistory(FileSystem& fs, const QString& path);
    // A command line as typed; blank lines are not kept.
    void AddCmdHistory(const QString& commandLine);

    // Reads the file again (after it was edited); a missing file gives an empty list.
    void Reload();
    // Writes the file now. A file that could not be read is left alone, so an unreadable
    // history is never replaced by an empty one.
    Result<void> Save() const;

    // The directory as the file system stores it: absolute, clean, each component spelled as
    // its directory entry (which matters on case-insensitive mounts), no trailing separator
    // except for the root. Empty when a component does not exist or it is no directory.
    static QString StoredDirectoryForm(FileSystem& fs, const QString& path);

  private:
    QString filePath_;
    Kind kind_;
    QStringList entries_;
    bool readFailed_ = false;
};
