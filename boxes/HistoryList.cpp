#include "boxes/HistoryList.h"

#include <QDir>
#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/ListFile.h"
#include "platform/NativePath.h"
#include "platform/PathChecks.h"

HistoryList::HistoryList(QString filePath, Kind kind)
    : filePath_(std::move(filePath)), kind_(kind) {
    Reload();
}

// A list that cannot be written keeps its old file (the write replaces it whole or not at all);
// a destructor has no one to tell.
HistoryList::~HistoryList() { (void)Save(); }

void HistoryList::Reload() {
    entries_.clear();
    readFailed_ = false;
    auto lines = ReadListFile(filePath_);
    if (!lines) {
        // A missing file is the normal start of a new history and does not block saving.
        readFailed_ = lines.error().code != ENOENT;
        return;
    }
    for (const QString& line : *lines)
        if (!line.trimmed().isEmpty()) entries_.append(line);
}

Result<void> HistoryList::Save() const {
    if (readFailed_) return Error{filePath_ + QStringLiteral(": not read, left as it was"), EIO};
    QStringList lines = entries_;
    if (kind_ == Kind::Path && lines.size() > kLimit) lines = lines.mid(0, kLimit);
    return WriteListFile(filePath_, lines);
}

void HistoryList::Enter(const QString& entry) {
    // File names and command lines are case-sensitive here, so only equal spellings are one entry.
    const qsizetype old = entries_.indexOf(entry);
    // The equal entry goes before the size test, so entering a known line again in a full list of
    // 45 pushes out no other entry.
    if (old >= 0) entries_.removeAt(old);
    if (entries_.size() == kLimit) entries_.removeLast();
    entries_.prepend(entry);
}

void HistoryList::AddDirHistory(FileSystem& fs, const QString& path) {
    const QString stored = StoredDirectoryForm(fs, path);
    if (stored.trimmed().isEmpty()) return;
    Enter(stored);
}

void HistoryList::AddCmdHistory(const QString& commandLine) {
    if (commandLine.trimmed().isEmpty()) return;
    Enter(commandLine);
}

namespace {

// The entry of `dir` that `name` opens: the exact spelling when there is one, else the entry
// a case-insensitive file system matched it to.
QString StoredName(FileSystem& fs, const QString& dir, const QString& name) {
    QList<FileSystem::RawEntry> entries;
    if (fs.ReadDirectory(EncodePath(dir).constData(), entries) != 0) return name;
    QString folded;
    for (const FileSystem::RawEntry& raw : entries) {
        const QString entry = DecodePath(raw.name);
        if (entry == name) return entry;
        if (folded.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0) folded = entry;
    }
    return folded.isEmpty() ? name : folded;
}

}  // namespace

QString HistoryList::StoredDirectoryForm(FileSystem& fs, const QString& path) {
    if (path.trimmed().isEmpty()) return {};
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    if (!IsDirectoryPath(fs, absolute)) return {};
    QString result = QStringLiteral("/");
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString name = StoredName(fs, result, part);
        if (!result.endsWith(u'/')) result += u'/';
        result += name;
        if (!PathExists(fs, result)) return {};
    }
    return result;
}
