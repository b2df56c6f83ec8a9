#pragma once
// What the file commands need of the main window: the list, the screen's head and status
// lines, the boxes and the system's services. frmMain provides it; tests use a fake, so the
// commands' every question and answer can be checked without a window.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "commands/FileOperationEvents.h"
#include "platform/Result.h"

class Trash;
class TimeStampEditor;
struct Settings;

// One entry of the file list as the commands use it.
struct ListItem {
    QString name;       // as shown
    QByteArray native;  // the name's bytes on disk
    bool directory = false;
    QString attributes;  // "RHSADCE" with "-" for each absent attribute
};

class FileCommandHost {
  public:
    virtual ~FileCommandHost() = default;

    virtual const Settings& CurrentSettings() const = 0;
    virtual QString LoadMessage(int id, bool fullWidth = false) const = 0;

    // The list: its directory, whether it has entries at all, the cursor entry (".." included)
    // and the tagged entries in list order. The directory is as DecodePath gives it.
    virtual QString CurrentDirectory() const = 0;
    // A path the user typed as a full path: relative to the list's directory; the program's
    // host also takes drive letters ("C:\\tmp") and "~".
    virtual QString ResolveTypedPath(const QString& typed) const {
        if (typed.startsWith(QLatin1Char('/'))) return typed;
        return CurrentDirectory() + QLatin1Char('/') + typed;
    }
    virtual bool ListEmpty() const = 0;
    virtual std::optional<ListItem> CursorEntry() const = 0;
    virtual QList<ListItem> TaggedEntries() const = 0;
    // Reads the directory again, the cursor at the same position or on the first entry.
    virtual void Reread(bool keepCursor) = 0;

    // The command head with the command of this message active (0: none active).
    virtual void ShowCommandHead(int messageId) = 0;
    // The bottom status line; an empty text clears it.
    virtual void ShowStatus(const QString& text) = 0;
    // Sets the input mode and returns the one it replaces.
    virtual int SwapInputMode(int mode) = 0;
    // While a transfer runs (mode 25), Esc sets *flag; nullptr ends the watch.
    virtual void WatchEsc(bool* flag) = 0;
    virtual void Beep() = 0;
    // The program is closing: a running transfer stops before its next file.
    virtual bool Closing() const { return false; }

    // Boxes. InputBox returns the trimmed answer or an empty text; cancelled tells Esc apart.
    virtual QString InputBox(const QString& title, const QString& prompt, const QString& text,
                             int type, bool* cancelled = nullptr) = 0;
    virtual QString DirectoryTree(const QString& title, const QString& message,
                                  const QString& startPath) = 0;
    virtual void AddPathHistory(const QString& path) = 0;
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
