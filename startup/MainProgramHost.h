#pragma once
// The commands' host in the running program: the main window's list, boxes and services, and
// the ways to the other parts of the program. The main window makes one and keeps it; it asks
// the list afresh on every call, so it holds nothing of one command for the next.
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Trash.h"
#include "program/ProgramHost.h"

class frmMain;

class MainProgramHost : public ProgramHost {
  public:
    explicit MainProgramHost(frmMain& main);
    ~MainProgramHost() override;

    const Settings& CurrentSettings() const override;
    QString LoadMessage(int id, bool fullWidth = false) const override;

    QString CurrentDirectory() const override;
    QString ResolveTypedPath(const QString& typed) const override;
    bool ListEmpty() const override;
    std::optional<ListItem> CursorEntry() const override;
    QList<ListItem> TaggedEntries() const override;
    // A copy of the full entry under the cursor, or nullopt when the cursor is on no row; it stays
    // valid after Reread.
    std::optional<FileEntry> CursorFile() override;
    QString CursorPath() override;
    MacroValues Values() override;
    // Opens the entry under the cursor, whatever path is given.
    void EnterDirectory(const QString& path) override;
    void GoParent() override;
    void Reread(bool keepCursor) override;

    void ShowCommandHead(int messageId) override;
    void ShowStatus(const QString& text) override;
    // Returns the former mode, which the caller must set again when it is done.
    int SwapInputMode(int mode) override;
    // Starts a watch that sets the flag on Esc, replacing an earlier one; null ends it. The flag
    // must live until then.
    void WatchEsc(bool* flag) override;
    void Beep() override;
    bool Closing() const override;

    QString InputBox(const QString& title, const QString& prompt, const QString& text, int type,
                     bool* cancelled = nullptr) override;
    QString DirectoryTree(const QString& title, const QString& message,
                          const QString& startPath) override;
    void AddPathHistory(const QString& path) override;
    void AddCommandHistory(const QString& line) override;
    int MsgBox(const QString& prompt, int style, const QString& title,
               bool enterDisabled = false) override;
    int AskOverwrite(bool moving) override;
    QString AttrBox(const QString& title, const QString& attributes) override;
    int NameConvBox(const QString& subject) override;
    std::unique_ptr<TimeStampEditor> CreateTimeStampEditor() override;
    FileErrorAnswer ErrorPrompt(const QString& text) override;
    QString ChooseProgram(const QStringList& lines) override;
    void ShowResult(const QString& text) override;
    SystemDialogs& Dialogs() override;

    // Blocks the caller until the work has ended, with the file list kept from taking keys.
    void RunLong(const std::function<void()>& work) override;
    void DoEvents() override;
    // Owned by the host and created at the first call; do not delete it.
    Trash* UserTrash() override;
    Result<void> SetAttributes(const QByteArray& path, unsigned bits) override;
    QString VolumeLabel(const QString& path) override;
    Result<void> SetVolumeLabel(const QString& path, const QString& label) override;

    // Contains borrowed pointers into the window's state, so do not keep it beyond the window.
    ExecEnvironment Environment() override;
    ExtLinkTable& ExtLinks() override;
    QString MacroFilePath() override;

    bool ArchiveViewOpens(const QString& path) override;
    void OpenArchive(const QString& path) override;
    void View(const QString& path, const QString& title, int view) override;

    // F2: the macro box, its corner naming the cursor entry.
    void ShowMacroBox();

  private:
    class EscWatch;
    class BusyMode;

    frmMain& main_;
    std::unique_ptr<Trash> trash_;
    // One per running transfer, the newest last: each transfer ends its own.
    std::vector<std::unique_ptr<EscWatch>> escWatches_;
    QElapsedTimer sinceEvents_;  // DoEvents lets events run at most this often
};
