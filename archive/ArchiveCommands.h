#pragma once
// The archive commands of the file list: the archiver box, compress, compress and move,
// extract, the ish tool box and ish creation. Each works on the list's directory, cursor entry
// and tags, and shows its result in the result box.
#include <QString>
#include <QStringList>
#include <utility>

#include "archive/ArchiveRoles.h"
#include "archive/ArchiveTypes.h"
#include "archive/ArchiveViewHost.h"

class ArcTool;
class FileSystem;
class ArchiveProgress;
struct Settings;

class ArchiveCommands {
  public:
    ArchiveCommands(ArchiveViewHost& host, ArchiveRoles roles)
        : host_(host), roles_(std::move(roles)) {}

    void ChooseArchiver();
    void Compress(bool move);
    void Extract();
    void ChooseIshTool();
    void MakeIsh();

    // The archive name for a typed name: the type's extension put on when the typed one is not
    // it (TAR and BGA by their extra options).
    static QString ArchiveName(const QString& typed, ArcType type, const Settings& settings);

  private:
    Settings& settings();
    FileSystem& Files();
    QString LoadMessage(int id, bool fullWidth = false);
    void Warn(const QString& text);
    // Asks for a directory (tree or input box) until it exists or the user gives up; empty
    // when nothing is to be done. `createPrompt` is the question before making it.
    QString AskDirectory(const QString& title, const QString& treeTitle, int createPrompt);
    // Whether the compressor of a type is there; warns (the archiver box's texts) when not.
    bool CompressorFound(ArcType type, bool forBox);
    // The cursor entry unless it is the parent entry.
    std::optional<ListItem> CursorFile() const;
    QString SingleForm(ArcType type, const ListItem& entry) const;
    QString TaggedForm(ArcType type, const ListItem& entry, int tarVersion) const;
    // Packs into `archive`; returns the result line and fills `output`. False: refused before
    // anything was written (the warning is shown).
    bool Pack(ArcType type, const QString& archive, bool move, QString& line, QString& output);
    bool TestArchive(ArcType type, const QString& archive);

    ArchiveViewHost& host_;
    ArchiveRoles roles_;
    QString currentDir_;
};
