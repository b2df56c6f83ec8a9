/*
 * Carries out copies, moves, renames and deletions, asking the events object about clashes and
 * failures. CopyFiles and MoveFiles set the mode and enter Transfer, which sends a single file to
 * TransferFile and a directory, once CheckDestination has let it pass, to one rename of the whole
 * tree or to TransferTree. TransferTree calls itself for subdirectories and TransferFile for other
 * entries. A failed step goes through Prompt, and Settled turns the answer into a value to return
 * or into nothing, in which case the surrounding loop tries the step again. Throughout the
 * transfer methods true means go on with the command and false means stop it.
 */
#include "commands/cFileOperation.h"

#include <QFile>

#include "config/MessageIds.h"
#include "config/MessageTable.h"
#include "platform/FileTransfer.h"
#include "platform/NativePath.h"
#include "platform/Trash.h"

namespace {

// A lone "/" stays, and "/a/b//" becomes "/a/b". NameOf depends on this: after a trailing slash it
// would find an empty name.
QByteArray WithoutSlash(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    return path;
}

// "/a/b" gives "b", and a path without a slash is returned whole.
QByteArray NameOf(const QByteArray& path) {
    int slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

// The test keeps the root from giving a double slash: "/" and "x" make "/x".
QByteArray Join(const QByteArray& dir, const QByteArray& name) {
    return dir.endsWith('/') ? dir + name : dir + "/" + name;
}

// For text shown to the user. A name that comes back from an edit goes through DecodePath and
// EncodePath instead, and the file operations themselves work on the bytes.
QString Decode(const QByteArray& path) { return QFile::decodeName(path); }

// Files from this size on are copied on the worker thread while window events go on.
constexpr qint64 kBackgroundSize = 1 << 20;

bool SameDirectory(FileSystem& fs, const QByteArray& a, const QByteArray& b) {
    struct stat sa {
    }, sb{};
    // Inode numbers are unique only within one device, so both values must agree. A path that
    // cannot be looked up, such as a target not made yet, counts as different.
    return fs.Stat(a.constData(), &sa) == 0 && fs.Stat(b.constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The name must be one component of a path: a slash would lead into another directory, "." and
// ".." name existing directories, and a zero byte would end the name early in a system call.
bool UsableName(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0');
}

}  // namespace

QString cFileOperation::Message(int id) const {
    // The table is built on each call, so a change of Japanese takes effect with the next text.
    return MessageTable({.Japanese = Japanese}).LoadMessage(id);
}

// Without an events object the object's own defaults_ answers, so events_ can be used without a
// null test.
cFileOperation::cFileOperation(FileSystem& fs, FileOperationEvents* events)
    : fs_(fs), events_(events ? events : &defaults_) {}

QString cFileOperation::ErrorText(int code) { return SystemErrorText(code); }

bool cFileOperation::CopyFiles(const QByteArray& source, const QByteArray& destination) {
    IsMoving = false;
    // Replaces whatever the caller had set. The value is 4 + 16 + 128 = 148, without the 64 of
    // FOF_ALLOWUNDO, so a Delete after a transfer needs that flag set again to use the trash.
    flags = kCopyMoveFlags;
    return Transfer(source, destination);
}

bool cFileOperation::MoveFiles(const QByteArray& source, const QByteArray& destination) {
    IsMoving = true;
    flags = kCopyMoveFlags;
    return Transfer(source, destination);
}

bool cFileOperation::CopyFiles(const QString& source, const QString& destination) {
    return CopyFiles(EncodePath(source), EncodePath(destination));
}

bool cFileOperation::MoveFiles(const QString& source, const QString& destination) {
    return MoveFiles(EncodePath(source), EncodePath(destination));
}

std::optional<QString> cFileOperation::CheckDestination(FileSystem& fs, const QByteArray& source,
                                                        const QByteArray& destination, bool moving,
                                                        bool japanese) {
    QByteArray src = WithoutSlash(source);
    if (KindOf(fs, src) != EntryKind::Directory) return std::nullopt;
    // Device and inode, not the path text: a bind mount or a link can show the same directory
    // under a name that is not inside it.
    const QByteArray dest = WithoutSlash(destination);
    // Putting /a/b into /a would give /a/b, the source itself: that is "onto". Putting it into
    // /a/b/c is "into", found by the next test.
    const bool onto = SameDirectory(fs, Join(dest, NameOf(src)), src);
    if (!onto && !InsideDirectory(fs, dest, src)) return std::nullopt;
    const MessageTable messages({.Japanese = japanese});
    const int why = onto ? (moving ? Msg::MoveOntoItself : Msg::CopyOntoItself)
                         : (moving ? Msg::MoveIntoItself : Msg::CopyIntoItself);
    return messages.LoadMessage(why) + Decode(NameOf(src));
}

// Inside the class the plain name Result is the errno field and hides the type, which is why the
// type is written ::Result.
bool cFileOperation::Record(const ::Result<void>& result) {
    if (result) {
        Result = 0;
        lastError_ = Error{};
        return true;
    }
    lastError_ = result.error();
    // An error without a code becomes EIO, because 0 in Result would read as success.
    Result = lastError_.code ? lastError_.code : EIO;
    return false;
}

FileErrorAnswer cFileOperation::Prompt(const Error& error, const QByteArray& source,
                                       const QByteArray& destination) {
    // Set before the question, so that LastError() and Result already describe this failure while
    // the events object handles it.
    lastError_ = error;
    Result = error.code ? error.code : EIO;
    QString dest = Decode(destination);
    if (!dest.endsWith('/')) dest += '/';
    // One pass over the three: a name with "%2" in it stays as it is.
    const QString word = Message(IsMoving ? Msg::MoveWord : Msg::CopyWord);
    const QString text = Message(Msg::TransferFailed).arg(word, Decode(source), dest);
    return events_->FileError(text, error);
}

bool cFileOperation::Transfer(const QByteArray& source, const QByteArray& destination) {
    const QByteArray src = WithoutSlash(source);
    const QByteArray dest = WithoutSlash(destination);
    // Runs again after an error was answered with another try, and looks at the source afresh, as
    // it may have appeared or changed its kind meanwhile.
    for (;;) {
        EntryKind kind = KindOf(fs_, src);
        if (kind == EntryKind::Missing) {
            if (auto settled = Settled(
                    Prompt(Error{Decode(src) + ": " + ErrorText(ENOENT), ENOENT}, src, dest)))
                return *settled;
            continue;
        }
        if (kind != EntryKind::Directory) return TransferFile(src, dest);
        break;
    }
    if (auto refusal = CheckDestination(fs_, src, dest, IsMoving, Japanese)) {
        // Another try could not help here, so the user is told through Refused instead of being
        // asked, and the command stops.
        lastError_ = Error{*refusal, EINVAL};
        Result = EINVAL;
        events_->Refused(*refusal);
        return false;
    }
    const QByteArray target = Join(dest, NameOf(src));
    // When the target exists, the two trees have to be merged entry by entry with clash questions,
    // so the single rename is left out.
    if (IsMoving && KindOf(fs_, target) == EntryKind::Missing) {
        // Within one volume a whole tree moves with one rename; no clash is possible.
        bool cancel = false;
        events_->CopyFileStart(Decode(NameOf(src)), cancel);
        if (cancel) return false;
        // The parent must exist before the rename. A failure is not reported: a rename to another
        // volume fails by nature, and TransferTree below then does the work and asks about real
        // errors.
        if (MakeDirectories(fs_, dest) && fs_.Rename(src.constData(), target.constData()) == 0) {
            Result = 0;
            return true;
        }
    }
    return TransferTree(src, target);
}

// Here target is the full path of the directory to fill, while TransferFile takes the directory
// that receives the file. An existing target directory is merged into.
bool cFileOperation::TransferTree(const QByteArray& source, const QByteArray& target) {
    // Decides two things below: files in a directory made here need no clash check, and only such
    // a directory receives the source's metadata, so one that existed keeps its own.
    bool created = false;
    for (;;) {
        EntryKind kind = KindOf(fs_, target);
        ::Result<void> made;
        if (kind == EntryKind::Directory) break;
        if (kind == EntryKind::Missing) {
            // The source's permissions from the start (so a killed run leaves no private
            // directory behind), with the owner's rights to fill it; the exact mode comes last.
            struct stat st {};
            // A source with mode 0555 gives 0555 | 0700 = 0755, so its copy can be filled. If the
            // source cannot be looked up, 0700 lets in the owner alone.
            const mode_t mode =
                fs_.Stat(source.constData(), &st) == 0 ? (st.st_mode & 0777) | S_IRWXU : 0700;
            made = MakeDirectories(fs_, target, mode);
            if (made) {
                created = true;
                break;
            }
        } else {
            // Something other than a directory already has the name; the user can remove it and
            // choose to try again.
            made = Error{Decode(target) + ": " + ErrorText(ENOTDIR), ENOTDIR};
        }
        if (auto settled = Settled(Prompt(made.error(), source, target))) return *settled;
        continue;
    }
    // The list is complete before the first entry is transferred, so a move that takes entries out
    // of source does not disturb the loop.
    QList<DirEntry> entries;
    for (;;) {
        auto listed = ListEntries(fs_, source);
        if (listed) {
            entries = *listed;
            break;
        }
        if (auto settled = Settled(Prompt(listed.error(), source, target))) {
            // The directory was made with widened rights, so it gets its final metadata even
            // though the command gives up on its contents.
            if (created) CopyDirectoryMetadata(fs_, source, target, IsMoving);
            return *settled;
        }
    }
    bool result = true;
    for (const DirEntry& entry : entries) {
        const QByteArray path = Join(source, entry.name);
        // The hints save repeated lookups: the directory surely exists by now, created tells that
        // its names are free, and the kind is known from the listing.
        if (entry.kind == EntryKind::Directory)
            result = TransferTree(path, Join(target, entry.name));
        else
            result = TransferFile(path, target, {true, created, entry.kind});
        events_->DoEvents();
        if (!result) break;
    }
    // Must follow the loop: each entry written changes the directory's time, and a mode without
    // write permission would have blocked the filling. It also runs after a stop, for the part
    // already done.
    if (created) CopyDirectoryMetadata(fs_, source, target, IsMoving);
    // A file left behind (skipped) keeps its directory; that failure is expected.
    if (IsMoving && result) fs_.RemoveDirectory(source.constData());
    return result;
}

// Works in four steps: find the source, make sure the directory exists, settle the target name,
// then transfer. The first three leave name, target and replace fixed for the last.
bool cFileOperation::TransferFile(const QByteArray& source, const QByteArray& destination,
                                  TransferHints known) {
    qint64 size = 0;
    EntryKind kind = EntryKind::Missing;
    // A file the listing named is opened at once: the open tells its size, which decides where
    // it is copied, so it is not looked up by its path once more for that.
    OpenedFile opened(fs_);
    // A move is left out because MoveEntry works on paths and has no use for an open file.
    if (!IsMoving && known.listed == EntryKind::File) {
        if (OpenRegularFile(fs_, source, opened)) {
            kind = EntryKind::File;
            size = opened.st.st_size;
        } else {
            opened.Close();  // gone or no longer a file: looked at by its path below
        }
    }
    // Passed over when the file was opened above; otherwise it finds the kind and size, asking for
    // as long as the source is missing.
    while (kind == EntryKind::Missing) {
        kind = KindOf(fs_, source, &size);
        if (kind != EntryKind::Missing) break;
        if (auto settled = Settled(Prompt(Error{Decode(source) + ": " + ErrorText(ENOENT), ENOENT},
                                          source, destination)))
            return *settled;
        continue;
    }
    while (!known.destinationReady) {
        auto made = MakeDirectories(fs_, destination);
        if (made) break;
        if (auto settled = Settled(Prompt(made.error(), source, destination))) return *settled;
        continue;
    }

    QByteArray name = NameOf(source);
    QByteArray target;
    bool replace = false;
    bool forceAsk = false;
    for (;;) {
        // Rebuilt on each pass, since a new name given below may clash as well and has to go
        // through the same checks.
        target = Join(destination, name);
        if (known.destinationNew || KindOf(fs_, target) == EntryKind::Missing) break;
        const bool itself = SameEntry(fs_, source, target);
        // The answer comes back in action_ and askAgain_. With askAgain_ cleared, later clashes of
        // this object use action_ without a question.
        if (askAgain_ || forceAsk) {
            forceAsk = false;
            events_->SameFile(Decode(name), action_, askAgain_, itself);
        }
        if (action_ == Overwrite) {
            if (!itself) {
                replace = true;
                break;
            }
            // Replacing a file by itself would destroy it.
            const QString why = Message(Msg::FileCannotOverwriteItself);
            if (auto settled = Settled(
                    Prompt(Error{Decode(target) + ": " + why, EEXIST}, source, destination)))
                return *settled;
            // If Overwrite was chosen for every clash, another try would run into the same refusal
            // with no question; this brings the question back so that a different answer can be
            // given.
            forceAsk = true;
            continue;
        }
        if (action_ == GiveNewName) {
            // Bytes of the name that are not UTF-8 survive the edit.
            QString newName = DecodePath(name);
            bool cancel = false;
            events_->Rename(newName, cancel);
            // Leaving the rename dialog or emptying the name stops the whole command, not just
            // this file.
            if (cancel || newName.isEmpty()) return false;
            QByteArray encoded = EncodePath(newName);
            if (UsableName(encoded)) {
                name = encoded;
                continue;
            }
            const QString why = Message(Msg::InvalidFileName);
            if (auto settled = Settled(
                    Prompt(Error{DisplayPath(newName) + ": " + why, EINVAL}, source, destination)))
                return *settled;
            continue;
        }
        if (action_ == OnlyIfNewer) {
            // A source that is not newer counts as done, so the command goes on with the next
            // entry.
            if (itself || !NewerThan(fs_, source, target)) return true;
            replace = true;
            break;
        }
        if (action_ == Skip) return true;
        // Stop ends here, as does an action_ that matches none of the cases above.
        return false;
    }

    // Temporaries of a run that was killed go the first time their directory is written again.
    if (known.destinationNew) swept_.insert(destination);
    // At most one sweep for each destination path during the object's life. A directory made by
    // this run was entered just above and is passed over.
    if (!swept_.contains(destination)) {
        swept_.insert(destination);
        RemoveStalePartials(fs_, destination);
    }
    for (;;) {
        bool cancel = false;
        events_->CopyFileStart(Decode(name), cancel);
        if (cancel) return false;
        ::Result<void> done;
        // It refers to local variables and stores into done, which is read right after, so RunLong
        // must not return before the work has ended. A size of 1048575 bytes still runs directly,
        // 1048576 goes to RunLong.
        auto work = [&] {
            done = IsMoving         ? MoveEntry(fs_, source, target, replace)
                   : opened.fd >= 0 ? CopyOpenedFile(fs_, opened, source, target, replace)
                                    : CopyEntry(fs_, source, target, replace, false, kind);
            // A second try (after an error was answered) opens and looks at the file anew.
            opened.Close();
        };
        // A small file is done sooner than a hand-over to the worker thread would take.
        if (size < kBackgroundSize)
            work();
        else
            events_->RunLong(work);
        // Recorded on success too, which clears the error of an earlier try.
        if (Record(done)) return true;
        if (auto settled = Settled(Prompt(done.error(), source, destination))) return *settled;
        continue;
    }
}

// The last argument lets an existing target be replaced. Failures are not asked about; the caller
// reads Result or LastError().
bool cFileOperation::Copy(const QByteArray& source, const QByteArray& target) {
    ::Result<void> done;
    events_->RunLong(
        [&] { done = CopyEntry(fs_, WithoutSlash(source), WithoutSlash(target), true); });
    return Record(done);
}

bool cFileOperation::Move(const QByteArray& source, const QByteArray& target) {
    ::Result<void> done;
    events_->RunLong(
        [&] { done = MoveEntry(fs_, WithoutSlash(source), WithoutSlash(target), true); });
    return Record(done);
}

bool cFileOperation::Rename(const QByteArray& source, const QByteArray& target) {
    return Record(RenameEntry(fs_, WithoutSlash(source), WithoutSlash(target)));
}

bool cFileOperation::Delete(const QByteArray& source) {
    const QByteArray path = WithoutSlash(source);
    ::Result<void> done;
    if (flags & FOF_ALLOWUNDO) {
        if (!trash) {
            // Without a trash the deletion fails instead of removing the entry for good, which the
            // caller did not ask for.
            done = Error{Decode(path) + ": " + Message(Msg::NoTrashAvailable), ENOTSUP};
        } else {
            events_->RunLong([&] {
                // done starts out as success, so only a failure has to be carried over to it.
                auto put = trash->Put(path);
                if (!put) done = put.error();
            });
        }
    } else {
        events_->RunLong([&] { done = RemoveTree(fs_, path); });
    }
    return Record(done);
}

bool cFileOperation::Delete(const QList<QByteArray>& sources) {
    for (const QByteArray& source : sources) {
        // Retry repeats the same entry, Abort leaves at once, and another answer falls to the last
        // break and goes on with the next entry. The list can therefore give true although some
        // entries are still there.
        for (;;) {
            if (Delete(source)) break;
            // The preceding Delete has just stored its failure in lastError_, so the message
            // belongs to this entry.
            FileErrorAnswer answer = events_->FileError(lastError_.message, lastError_);
            if (answer == FileErrorAnswer::Retry) continue;
            if (answer == FileErrorAnswer::Abort) return false;
            break;
        }
        events_->DoEvents();
    }
    return true;
}
