#pragma once
// The directory-jump list: ten slots, F1 to F10, each a directory or empty. The file is read
// when the list is made (the system's usual places fill the slots when there is no file yet)
// and written when the list goes.
#include <QString>
#include <QStringList>

#include "platform/Environment.h"
#include "platform/Result.h"

class FileSystem;

class JumpList {
  public:
    static constexpr int kSlots = 10;

    // `defaults` fills the slots when the file does not exist.
    JumpList(QString filePath, const QStringList& defaults);
    ~JumpList();
    JumpList(const JumpList&) = delete;
    JumpList& operator=(const JumpList&) = delete;

    // Slots count from 0.
    const QStringList& Slots() const { return slots_; }
    QString Slot(int index) const;
    void SetSlot(int index, const QString& directory);
    const QString& FilePath() const { return filePath_; }

    // Writes exactly ten lines now; a file that could not be read is left alone.
    Result<void> Save() const;

    // The places a new list starts with: the system's configuration, its programs, the
    // temporary directory, the user's documents, the user's and the system's application
    // menus, the desktop and the user's configuration. Places that do not exist stay empty.
    static QStringList DefaultSlots(const Environment& env, FileSystem& fs);

  private:
    QString filePath_;
    QStringList slots_;
    bool readFailed_ = false;
};
