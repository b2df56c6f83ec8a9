#pragma once
// The operations the archive view performs on members of its archive: open (view, run, edit
// and put back), extract, delete, self-extract, test, list and add dropped files. Also the
// extraction that the file list's command uses. Result texts go to the caller; warnings to the
// host's notifier.
#include <QString>
#include <QStringList>
#include <functional>

#include "archive/ArchiveRoles.h"
#include "archive/ArchiveTypes.h"

class ArchiveProgress;
class ArchiveViewHost;
class ArcTool;
class FileSystem;
struct Settings;

class NubarOperations {
  public:
    // `archive` is the full path, `type` its archive type, `currentDir` the view's directory.
    NubarOperations(ArchiveViewHost& host, ArchiveRoles roles, QString archive, ArcType type,
                    QString currentDir);
    ~NubarOperations();
    NubarOperations(const NubarOperations&) = default;

    // Opens a nested archive view on an extracted member; returns its result flag.
    std::function<bool(const QString& file)> openNested;

    // View (program empty, edit false), run (program empty, edit true) or edit (program
    // `Editor`, edit true) one member. Returns the result flag of a nested view. `parameters`
    // go after the file when running it.
    bool OpenMember(const QString& storedName, const QString& program, bool edit,
                    const QString& parameters = {});
    // Extracts the members named (all of them when `members` is null) into `destination`.
    // Names whose place would lie outside the destination are skipped. Returns the result text.
    QString ExtractFile(const QString& destination, const QStringList* members);
    // Deletes the members (tagged ones, or the cursor member); false when nothing ran.
    bool Delete(const QStringList& members);
    void SelfExtract();
    // The library's test and listing output; empty when nothing ran.
    QString Test();
    QString List();
    // Adds dropped files to the archive; true when the archive may have changed.
    bool AddFiles(const QStringList& files);

    // When set, extraction runs in one pass over the archive on a worker thread and Esc stops
    // it before the next member or within a member's data.
    ArchiveProgress* progress = nullptr;

    // The result of the last put-back after an edit, for the result box (empty: nothing to show).
    QString putBackResult;

  private:
    const Settings& settings() const;
    FileSystem& Files() const;
    QString LoadMessage(int id) const;
    void Warn(const QString& text) const;
    // The run-time error of a library without its command entry.
    QString EntryNotFound(const QString& entry, const QString& library, QChar separator) const;
    std::unique_ptr<ArcTool> Tool() const;
    bool LibraryFound(const QString& library) const;
    void PutBack(const QString& workDir, const QString& storedName);
    QString QuotedArchive() const;
    // An encrypted member: asks for the password (once for the whole operation) and runs the
    // command again with it.
    void RetryWithPassword(ArcTool& tool);
    // The failed command's line with the password in it; empty when there is nothing to retry.
    QString PasswordLine(ArcTool& tool);

    ArchiveViewHost& host_;
    ArchiveRoles roles_;
    QString archive_;
    ArcType type_ = ArcType::None;
    QString currentDir_;
    // Asked at most once per operation and cleared with it.
    QString password_;
    bool passwordAsked_ = false;
};
