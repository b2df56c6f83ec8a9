#pragma once
// Archives made at test time through our own libraries and the Debian archivers, and a host for
// the archive view that records what it was asked to do.
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "archive/ArchiveNotifier.h"
#include "archive/ArchiveRoles.h"
#include "archive/ArchiveViewHost.h"
#include "archive/ArchiverLibraries.h"
#include "startup/ArchiveCall.h"

class BoxHost;

// Failure messages may name texts.
inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toStdString();
}

namespace ArchiveFixtures {

// Where the archiver libraries are built (beside the test program).
QString BuiltLibraries();
bool LibrariesBuilt();
// Copies every built library into `dir` (so a test may remove one).
void CopyLibraries(const QString& dir);
// Writes the files (relative name -> contents) under `dir`.
void WriteFiles(const QString& dir, const std::vector<std::pair<QString, QByteArray>>& files);
QByteArray ReadFile(const QString& path);
// Runs a program in `dir`; true on exit code 0.
bool RunIn(const QString& dir, const QString& program, const QStringList& arguments);
// An LZH archive of the files under `source` (relative names), made by our UnLHA32.
bool MakeLzh(const QString& libraries, const QString& archive, const QString& source,
             const QStringList& names);
// A ZIP of stored members whose names are written as the bytes given, with the UTF-8 flag set
// or not: how Japanese Windows archivers (CP932, no flag) and newer ones (UTF-8, flag) write.
bool WriteStoredZip(const QString& archive,
                    const std::vector<std::pair<QByteArray, QByteArray>>& members, bool utf8Flag);

}  // namespace ArchiveFixtures

class FakeArchiveHost : public ArchiveViewHost, public ArchiveNotifier, public FileListRole {
  public:
    // The list entries a test sets: a name (bytes as its UTF-8) and whether it is a directory.
    struct ListEntry {
        QString name;
        bool directory = false;
    };

    // `context` is the program's services the roles come from.
    FakeArchiveHost(BoxHost& box, AppContext& context, const QString& libraryDir)
        : box_(box), context_(context), libraries_(libraryDir, SearchPath({}, libraryDir)) {}

    BoxHost& Box() override { return box_; }
    ArchiveRoles Roles() { return ArchiveCall::RolesOf(context_); }
    const ArchiverLibraries& Libraries() override { return libraries_; }
    ArchiveNotifier& Notifier() override { return *this; }
    void Warning(const QString& text) override { warnings << text; }
    void View(const QString& path, const QString& title, int view) override {
        views.push_back({path, title, view, ArchiveFixtures::ReadFile(path)});
    }
    void RunAndWait(const QString& program, const QString& file,
                    const QString& parameters) override {
        runs << program + u'|' + file + u'|' + parameters;
        if (onRun) onRun(file);
    }
    FileListRole& List() override { return *this; }
    QString CurrentDirectory() const override { return currentDir; }
    void Reread(bool) override { ++rereads; }
    std::optional<ListItem> CursorEntry() const override {
        if (!cursor) return std::nullopt;
        return ItemOf(*cursor);
    }
    QList<ListItem> TaggedEntries() const override {
        QList<ListItem> items;
        for (const ListEntry& e : tagged) items << ItemOf(e);
        return items;
    }
    void ShowStatus(const QString& text) override { statuses << text; }
    void ShowCommandHead(int) override {}
    void AddPathHistory(const QString& path) override { history << path; }
    QString AskPassword() override {
        ++passwordAsks;
        return passwords.isEmpty() ? QString() : passwords.takeFirst();
    }

    QStringList passwords;
    int passwordAsks = 0;

    std::optional<ListEntry> cursor;
    QList<ListEntry> tagged;
    QStringList statuses, history;

    struct ViewCall {
        QString path, title;
        int view;
        QByteArray contents;  // what the file held while the viewer had it
    };
    std::vector<ViewCall> views;
    QStringList runs;
    QStringList warnings;
    std::function<void(const QString& file)> onRun;
    QString currentDir;
    int rereads = 0;

  private:
    static ListItem ItemOf(const ListEntry& e) {
        return ListItem{e.name, e.name.toUtf8(), e.directory, {}};
    }

    BoxHost& box_;
    AppContext& context_;
    ArchiverLibraries libraries_;
};
