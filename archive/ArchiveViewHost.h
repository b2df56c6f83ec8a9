#pragma once
// What the archive view and the archive commands need from the program beyond the boxes: the
// archiver libraries, the built-in viewer, the program runner, and the key releases. The
// program implements it; tests may give their own.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "program/FileListRole.h"

class ArchiverLibraries;
class ArchiveNotifier;
class BoxHost;

class ArchiveViewHost {
  public:
    virtual ~ArchiveViewHost() = default;

    virtual BoxHost& Box() = 0;
    virtual const ArchiverLibraries& Libraries() = 0;
    // Warnings in a message box titled with the program title.
    virtual ArchiveNotifier& Notifier() = 0;
    // The built-in viewer on a file (view 1 text, 3 to 5 pictures); returns when it closes.
    virtual void View(const QString& path, const QString& title, int view) = 0;
    // Runs `program` (a typed command, may be empty) with `file` as its argument, or the file
    // itself when `program` is empty, followed by the typed `parameters`, and waits for it.
    virtual void RunAndWait(const QString& program, const QString& file,
                            const QString& parameters) = 0;
    // The file list the archive commands work on and the view extracts into.
    virtual FileListRole& List() = 0;
    // The password form; an empty text when cancelled. The caller clears the text after use.
    virtual QString AskPassword() = 0;
};
