#pragma once
// The file list as the commands and the archive view see it: its directory, the cursor entry
// and the tagged entries, the head and status lines drawn with it, the path history its
// directories go into, and reading it again.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "platform/NativePath.h"

// One entry of the file list.
struct ListItem {
    QString name;       // as shown
    QByteArray native;  // the name's bytes on disk
    bool directory = false;
    QString attributes;  // "RHSADCE" with "-" for each absent attribute

    bool IsParent() const { return name == QLatin1String(".."); }
    // The name for building paths: bytes that are not UTF-8 survive (see DecodePath).
    QString PathName() const { return DecodePath(native); }
};

class FileListRole {
  public:
    virtual ~FileListRole() = default;

    // The list's directory, as DecodePath gives it.
    virtual QString CurrentDirectory() const = 0;
    // The cursor entry (".." included; none for an empty list) and the tagged entries in list
    // order (".." never).
    virtual std::optional<ListItem> CursorEntry() const = 0;
    virtual QList<ListItem> TaggedEntries() const = 0;
    // Reads the directory again, the cursor at the same position or on the first entry.
    virtual void Reread(bool keepCursor) = 0;
    // The command head with the command of this message active (0: none active).
    virtual void ShowCommandHead(int messageId) = 0;
    // The bottom status line; an empty text gives back the normal one.
    virtual void ShowStatus(const QString& text) = 0;
    virtual void AddPathHistory(const QString& path) = 0;
};
