#pragma once
// What the commands need of the running program, as roles: the settings and texts, the file
// list with the screen's head and status lines, the boxes, the work beside the window, starting
// programs, and the other parts of the program (the archive view, the built-in viewer). Each
// command takes the roles it uses; the main window's program host provides them all, and tests
// use fakes, so every question and answer of a command can be checked without a window.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "boxes/MacroLine.h"
#include "host/ExecEnvironment.h"
#include "host/FileOperationEvents.h"
#include "platform/Result.h"
#include "program/FileListRole.h"
#include "screen/FileEntry.h"

class ExtLinkTable;
class SystemDialogs;
class TimeStampEditor;
class Trash;
struct Settings;

// The settings in force and the message table in their language.
class ProgramSettings {
  public:
    virtual ~ProgramSettings() = default;

    virtual const Settings& CurrentSettings() const = 0;
    virtual QString LoadMessage(int id, bool fullWidth = false) const = 0;
};

// The program's file list beyond what it shares with the archive view: typed paths, the
// table's cursor entry and directory changes.
class ProgramFileList : public FileListRole {
  public:
    // A path the user typed: relative to the list's directory; the program's host also takes
    // drive letters ("C:\\tmp") and "~". Empty, after telling the user, when the path names a
    // drive letter that no volume has.
    virtual QString ResolveTypedPath(const QString& typed) const = 0;
    virtual bool ListEmpty() const = 0;
    // The cursor entry as the table holds it (none for an empty list) and its full path.
    virtual std::optional<FileEntry> CursorFile() = 0;
    virtual QString CursorPath() = 0;
    // Directory changes (with the sort-order rule of directory changes): into a directory with
    // the cursor on the first entry; to the parent with the cursor on the directory left.
    virtual void EnterDirectory(const QString& path) = 0;
    virtual void GoParent() = 0;
};

// The boxes and questions a command asks the user with.
class ProgramPrompts {
  public:
    virtual ~ProgramPrompts() = default;

    // The input box of a type (1 to 5): the trimmed answer or an empty text; cancelled tells Esc
    // apart.
    virtual QString InputBox(const QString& title, const QString& prompt, const QString& text,
                             int type, bool* cancelled = nullptr) = 0;
    virtual QString DirectoryTree(const QString& title, const QString& message,
                                  const QString& startPath) = 0;
    virtual void AddCommandHistory(const QString& line) = 0;
    // cMsgBox: style 4 Yes/No, 16 critical; answers 1 key, 6 Yes, 7 No.
    virtual int MsgBox(const QString& prompt, int style, const QString& title,
                       bool enterDisabled = false) = 0;
    // The overwrite-choice box (copy or move form): 0 stop, 1 newer, 2 overwrite, 3 new name,
    // 4 skip, 11 and 12 the "for all" forms of 1 and 2.
    virtual int AskOverwrite(bool moving) = 0;
    virtual QString AttrBox(const QString& title, const QString& attributes) = 0;
    virtual int NameConvBox(const QString& subject) = 0;
    virtual std::unique_ptr<TimeStampEditor> CreateTimeStampEditor() = 0;
    // The system error prompt: Abort, Retry, Ignore.
    virtual FileErrorAnswer ErrorPrompt(const QString& text) = 0;
    // The program choice box; empty when nothing was chosen.
    virtual QString ChooseProgram(const QStringList& lines) = 0;
    // The result box with a program's output.
    virtual void ShowResult(const QString& text) = 0;
    virtual SystemDialogs& Dialogs() = 0;
};

// The input mode, Esc and the beep while a command works, long work beside the window, and
// the system calls a command makes.
class ProgramWork {
  public:
    virtual ~ProgramWork() = default;

    // Sets the input mode and returns the one it replaces.
    virtual int SwapInputMode(int mode) = 0;
    // While a transfer runs (mode 25), Esc sets *flag; nullptr ends the newest watch.
    virtual void WatchEsc(bool* flag) = 0;
    virtual void Beep() = 0;
    // The program is closing: a running transfer stops before its next file.
    virtual bool Closing() const = 0;

    // Long work runs in the background while window events go on.
    virtual void RunLong(const std::function<void()>& work) = 0;
    virtual void DoEvents() = 0;
    virtual Trash* UserTrash() = 0;
    // Sets R (1), H (2), S (4) and A (32) as given.
    virtual Result<void> SetAttributes(const QByteArray& path, unsigned bits) = 0;
    // The volume holding path: its name, and setting it.
    virtual QString VolumeLabel(const QString& path) = 0;
    virtual Result<void> SetVolumeLabel(const QString& path, const QString& label) = 0;
};

// Starting programs: their environment, the values macros expand from, the extension links
// and the macro file.
class ProgramStarting {
  public:
    virtual ~ProgramStarting() = default;

    virtual ExecEnvironment Environment() = 0;
    virtual MacroValues Values() = 0;
    virtual ExtLinkTable& ExtLinks() = 0;
    // The macro file: "<settingDir>/<exeBaseName>.MCR".
    virtual QString MacroFilePath() = 0;
};

// The ways to the other parts of the program.
class ProgramFeatures {
  public:
    virtual ~ProgramFeatures() = default;

    // The archive view for a file of a type it opens; whether it could.
    virtual bool ArchiveViewOpens(const QString& path) = 0;
    virtual void OpenArchive(const QString& path) = 0;
    // The built-in viewer; returns when it closes.
    virtual void View(const QString& path, const QString& title, int view) = 0;
};

// The program as a whole: every role above, for the start routine, which hands each command
// the ones it uses.
class ProgramHost : public ProgramSettings,
                    public ProgramFileList,
                    public ProgramPrompts,
                    public ProgramWork,
                    public ProgramStarting,
                    public ProgramFeatures {
  public:
    ~ProgramHost() override = default;
};
