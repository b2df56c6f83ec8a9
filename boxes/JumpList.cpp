/*
 * Keeps a fixed number of directory slots in memory, filled from a list file or, when that file
 * does not exist, from given defaults. Changes stay in memory until Save, which the destructor
 * also calls. A failed read is remembered for the object's whole life and blocks every save, so
 * the file on disk stays untouched.
 */
#include "boxes/JumpList.h"

#include <QDir>
#include <QStandardPaths>
#include <cerrno>

#include "platform/ListFile.h"
#include "platform/PathChecks.h"

JumpList::JumpList(QString filePath, const QStringList& defaults) : filePath_(std::move(filePath)) {
    auto lines = ReadListFile(filePath_);
    if (lines) {
        // Lines beyond the last slot are dropped here, and so are gone from the file after the
        // next save.
        slots_ = lines->mid(0, kSlots);
    } else if (lines.error().code == ENOENT) {
        slots_ = defaults.mid(0, kSlots);
    } else {
        // The slots stay empty and usable, but nothing set in them will be written.
        readFailed_ = true;
    }
    while (slots_.size() < kSlots) slots_.append(QString());
}

// A list that cannot be written keeps its old file; a destructor has no one to tell.
JumpList::~JumpList() { (void)Save(); }

// An index out of range reads like an unused slot. The constructor's padding to kSlots is what
// makes at() valid for the rest.
QString JumpList::Slot(int index) const {
    return index >= 0 && index < kSlots ? slots_.at(index) : QString();
}

void JumpList::SetSlot(int index, const QString& directory) {
    if (index >= 0 && index < kSlots) slots_[index] = directory;
}

Result<void> JumpList::Save() const {
    if (readFailed_) return Error{filePath_ + QStringLiteral(": not read, left as it was"), EIO};
    return WriteListFile(filePath_, slots_);
}

QStringList JumpList::DefaultSlots(const Environment& env, FileSystem& fs) {
    // A place that is not a directory gives an empty string instead of being left out, so the
    // later places keep their slot numbers.
    auto place = [&fs](const QString& dir) {
        if (dir.isEmpty() || !IsDirectoryPath(fs, dir)) return QString();
        return QDir::cleanPath(dir);
    };
    auto standard = [&](QStandardPaths::StandardLocation where) {
        const QStringList dirs = QStandardPaths::standardLocations(where);
        return dirs.isEmpty() ? QString() : place(dirs.first());
    };
    // Trailing slashes go, as in "/tmp//" to "/tmp", but a lone "/" stays.
    QString temp = env.tempRoot.isEmpty() ? QDir::tempPath() : env.tempRoot;
    while (temp.size() > 1 && temp.endsWith(u'/')) temp.chop(1);
    QStringList places;
    places << place(QStringLiteral("/etc"))                     // the system's own directory
           << place(QStringLiteral("/usr/bin"))                 // its programs
           << place(temp)                                       //
           << standard(QStandardPaths::DocumentsLocation)       //
           << standard(QStandardPaths::ApplicationsLocation)    // the user's menu entries
           << standard(QStandardPaths::DesktopLocation)         //
           << standard(QStandardPaths::GenericConfigLocation)   // the user's application data
           << place(QStringLiteral("/usr/share/applications"))  // everyone's menu entries
           << QString() << QString();
    return places;
}
