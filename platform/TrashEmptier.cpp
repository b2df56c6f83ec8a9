/*
 * Gathers the user's trash directories, lists what lies in their files/ folders and deletes it
 * entry by entry. CountItems and Empty both start from TrashDirectories, so they look in the same
 * places. Empty draws up its whole work list before the first deletion, hands each entry to the
 * recursive RemoveAll, then sweeps info/ for records without an entry. The recursion adds to one
 * shared list of failures, and an entry that cannot be removed does not stop the next.
 */
#include "platform/TrashEmptier.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSet>
#include <cerrno>

#include "platform/FileTransfer.h"
#include "platform/VolumeTable.h"

namespace {

// Uses lstat, so a symbolic link to a directory does not count as one. out is written only on
// success.
bool IsRealDir(const QByteArray& path, struct stat* out = nullptr) {
    struct stat st {};
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (out) *out = st;
    return true;
}

// A directory that cannot be listed gives an empty list, so a trash without files/ or info/ just
// has nothing to do.
QList<QByteArray> Entries(const QByteArray& dir) {
    PosixFileSystem posix;
    auto names = ListDirectory(posix, dir);
    return names ? *names : QList<QByteArray>{};
}

void Fail(QStringList& failures, const QByteArray& path, int err) {
    failures << QFile::decodeName(path) + QStringLiteral(": ") + SystemErrorText(err);
}

// Removes path and everything below it without following links or leaving its file system;
// goes on past failures. Returns true when the path is gone.
bool RemoveAll(const QByteArray& path, dev_t device, QStringList& failures) {
    struct stat st {};
    if (lstat(path.constData(), &st) != 0) {
        // Already gone, perhaps deleted by another program meanwhile: that is the wanted result,
        // not a failure.
        if (errno == ENOENT) return true;
        Fail(failures, path, errno);
        return false;
    }
    // Links end up here too, since lstat describes the link itself; unlink removes the link and
    // leaves its target.
    if (!S_ISDIR(st.st_mode)) {
        if (::unlink(path.constData()) == 0) return true;
        Fail(failures, path, errno);
        return false;
    }
    if (st.st_dev != device) {  // something is mounted there: never reach into it
        Fail(failures, path, EBUSY);
        return false;
    }
    PosixFileSystem posix;
    auto names = ListDirectory(posix, path);
    if (!names) {
        Fail(failures, path, names.error().code ? names.error().code : EACCES);
        return false;
    }
    bool all = true;
    // The recursive call stands left of &&, so the siblings are still removed after one has
    // failed; the other way round the first failure would skip them.
    for (const QByteArray& name : *names)
        all = RemoveAll(path + "/" + name, device, failures) && all;
    // Something below stayed and is already in failures; rmdir would only add a second line for
    // the same cause.
    if (!all) return false;
    if (::rmdir(path.constData()) == 0) return true;
    Fail(failures, path, errno);
    return false;
}

}  // namespace

TrashEmptier::TrashEmptier(QByteArray homeTrash, uid_t uid, VolumeTable& volumes)
    : homeTrash_(std::move(homeTrash)), uid_(uid), volumes_(volumes) {}

QList<QByteArray> TrashEmptier::TrashDirectories() {
    QList<QByteArray> dirs;
    // Device and inode identify a directory whatever path leads to it, so a file system mounted at
    // two places gives its trash once.
    QSet<QPair<dev_t, ino_t>> seen;
    auto add = [&](const QByteArray& dir) {
        struct stat st {};
        if (!IsRealDir(dir, &st)) return;
        if (seen.contains({st.st_dev, st.st_ino})) return;
        seen.insert({st.st_dev, st.st_ino});
        dirs << dir;
    };
    add(homeTrash_);
    const QByteArray uid = QByteArray::number(uid_);
    for (const Volume& volume : volumes_.Volumes()) {
        // The root volume gets an empty top, which makes "/.Trash" rather than "//.Trash".
        const QByteArray top = volume.mountPoint == QStringLiteral("/")
                                   ? QByteArray()
                                   : QFile::encodeName(volume.mountPoint);
        // A shared .Trash counts only when the administrator made it a real, sticky directory.
        struct stat shared {};
        if (IsRealDir(top + "/.Trash", &shared) && (shared.st_mode & S_ISVTX)) {
            struct stat mine {};
            if (IsRealDir(top + "/.Trash/" + uid, &mine) && mine.st_uid == uid_)
                add(top + "/.Trash/" + uid);
        }
        struct stat own {};
        if (IsRealDir(top + "/.Trash-" + uid, &own) && own.st_uid == uid_)
            add(top + "/.Trash-" + uid);
    }
    return dirs;
}

int TrashEmptier::CountItems() {
    int count = 0;
    for (const QByteArray& dir : TrashDirectories()) count += Entries(dir + "/files").size();
    return count;
}

TrashEmptier::Outcome TrashEmptier::Empty(const Progress& progress,
                                          const std::atomic<bool>* cancel) {
    Outcome outcome;
    const QList<QByteArray> dirs = TrashDirectories();
    QList<QPair<QByteArray, QByteArray>> work;  // trash directory, entry name
    for (const QByteArray& dir : dirs)
        for (const QByteArray& name : Entries(dir + "/files")) work.append({dir, name});
    int done = 0;
    for (const auto& [dir, name] : work) {
        // Cancelling also skips the sweep below: stale records and directorysizes stay until a
        // later run.
        if (cancel && cancel->load()) {
            outcome.cancelled = true;
            return outcome;
        }
        struct stat top {};
        const QByteArray files = dir + "/files";
        // The device of files/ is the limit that RemoveAll must not cross.
        if (lstat(files.constData(), &top) == 0 &&
            RemoveAll(files + "/" + name, top.st_dev, outcome.failures)) {
            // The record goes after its entry, so a run broken off here leaves a stale record, not
            // an entry without its origin.
            ++outcome.removed;
            ::unlink((dir + "/info/" + name + ".trashinfo").constData());
        }
        ++done;
        if (progress) progress(done, work.size(), QFile::decodeName(name));
    }
    // Records whose entry is gone, and the size cache that now tells of nothing.
    for (const QByteArray& dir : dirs) {
        for (const QByteArray& info : Entries(dir + "/info")) {
            if (!info.endsWith(".trashinfo")) continue;
            // ".trashinfo" has 10 characters: "a.txt.trashinfo" has 15, and left(5) gives "a.txt".
            const QByteArray entry = dir + "/files/" + info.left(info.size() - 10);
            struct stat st {};
            // Only ENOENT shows that the entry is gone; after another error it may still be there
            // and need its record.
            if (lstat(entry.constData(), &st) != 0 && errno == ENOENT)
                ::unlink((dir + "/info/" + info).constData());
        }
        ::unlink((dir + "/directorysizes").constData());
    }
    return outcome;
}
