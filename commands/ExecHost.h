#pragma once
// What the run, edit and view commands need from the main window: the list, the boxes and the
// redraws. The main window implements it; tests use a scripted one.
#include <QString>
#include <QStringList>

#include "boxes/MacroLine.h"
#include "commands/ExecEnvironment.h"
#include "screen/FileEntry.h"

class ExtLinkTable;
class SystemDialogs;
struct Settings;

class ExecHost {
  public:
    virtual ~ExecHost() = default;

    virtual ExecEnvironment Environment() = 0;
    virtual const Settings& settings() = 0;
    virtual QString LoadMessage(int id, bool fullWidth = false) = 0;
    virtual SystemDialogs& Dialogs() = 0;
    virtual ExtLinkTable& ExtLinks() = 0;
    // The macro file: "<settingDir>/<exeBaseName>.MCR".
    virtual QString MacroFilePath() = 0;

    // The cursor entry, null for an empty list; its full path; the list's directory.
    virtual const FileEntry* CursorEntry() = 0;
    virtual QString CursorPath() = 0;
    virtual QString CurrentDir() = 0;
    // A typed path: relative to CurrentDir(); the program's host also takes drive letters.
    virtual QString ResolveTypedPath(const QString& typed) {
        if (typed.startsWith(QLatin1Char('/'))) return typed;
        return CurrentDir() + QLatin1Char('/') + typed;
    }
    virtual MacroValues Values() = 0;

    // Directory changes (with the sort-order rule of directory changes): into a directory with
    // the cursor on the first entry; to the parent with the cursor on the directory left.
    virtual void EnterDirectory(const QString& path) = 0;
    virtual void GoParent() = 0;
    // Reads the directory again, keeping the cursor or putting it on the first entry.
    virtual void Reread(bool keepCursor) = 0;

    // The command head with the command of this message active (0: none active); the status
    // message ("" clears it).
    virtual void ShowCommandHead(int messageId) = 0;
    virtual void ShowStatus(const QString& text) = 0;

    // The input box of a type (1 to 5); an empty text when cancelled.
    virtual QString InputBox(const QString& title, const QString& prompt, const QString& text,
                             int type) = 0;
    virtual void AddCommandHistory(const QString& line) = 0;
    // The program choice box; empty when nothing was chosen.
    virtual QString ChooseProgram(const QStringList& lines) = 0;
    // The result box with a program's output.
    virtual void ShowResult(const QString& text) = 0;

    // The archive view for a file of a type it opens; whether it could.
    virtual bool ArchiveViewOpens(const QString& path) = 0;
    virtual void OpenArchive(const QString& path) = 0;
    // The built-in viewer; returns when it closes.
    virtual void View(const QString& path, const QString& title, int view) = 0;
};
