#pragma once
// Emptying the desktop's trash on every volume, as the freedesktop.org trash defines it: the
// home trash, and on each mounted volume $top/.Trash/$uid (only under a real, sticky .Trash)
// and $top/.Trash-$uid. Entries go for good; an entry that cannot be removed stays with its
// .trashinfo (it can still be restored) and is reported.
#include <sys/types.h>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <atomic>
#include <functional>

class VolumeTable;

class TrashEmptier {
  public:
    TrashEmptier(QByteArray homeTrash, uid_t uid, VolumeTable& volumes);

    // The trash directories that exist, the home trash first, each once.
    QList<QByteArray> TrashDirectories();
    // The entries waiting in all of them.
    int CountItems();

    struct Outcome {
        int removed = 0;       // entries gone for good
        QStringList failures;  // "path: reason", one per entry that stayed
        bool cancelled = false;
        bool ok() const { return failures.isEmpty() && !cancelled; }
    };
    using Progress = std::function<void(int done, int total, const QString& name)>;
    // Removes every entry; `progress` (may be empty) after each one; `cancel` is looked at
    // between entries.
    Outcome Empty(const Progress& progress = {}, const std::atomic<bool>* cancel = nullptr);

  private:
    QByteArray homeTrash_;
    uid_t uid_;
    VolumeTable& volumes_;
};
