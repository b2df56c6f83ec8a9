#pragma once
// The desktop's trash (the freedesktop.org trash that file managers share): an entry is moved
// into files/ of the trash of its volume, with a .trashinfo file in info/ telling where it came
// from and when. Nothing is ever removed for good here: a volume without a usable trash is an
// error.
#include <sys/types.h>

#include <QByteArray>
#include <QDateTime>
#include <functional>

#include "platform/Result.h"

class FileSystem;

class Trash {
  public:
    // homeTrash: $XDG_DATA_HOME/Trash; now: the deletion time (the program's clock). Every
    // call goes through fs.
    Trash(FileSystem& fs, QByteArray homeTrash, uid_t uid, std::function<QDateTime()> now);

    // $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when it is not set.
    static QByteArray HomeTrashFor(const QString& xdgDataHome, const QString& homeDir);

    // Moves path into the trash; returns the path it has there.
    Result<QByteArray> Put(const QByteArray& path);

    // The trash directory that takes entries of the volume holding path (created on demand),
    // and the directory the stored Path is relative to ("" for absolute paths).
    Result<QByteArray> TrashDirFor(const QByteArray& path, QByteArray& relativeTo);

  private:
    FileSystem& fs_;
    QByteArray homeTrash_;
    uid_t uid_;
    std::function<QDateTime()> now_;
};
