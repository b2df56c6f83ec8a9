/*
 * Lets the file commands reach the main window through the FileCommandHost interface, without
 * depending on the window's class. List data and settings are fetched from the window at the time
 * of the call; the object itself keeps only the window reference, a trash made on demand and the
 * current Esc watch.
 */
#pragma once
// The file commands' host in the running program: the main window's list, boxes and services.
// The choice boxes and the time-stamp dialog come from the program's services.
#include <functional>
#include <memory>

#include "commands/FileCommandHost.h"
#include "platform/Trash.h"

class frmMain;

class MainCommandHost : public FileCommandHost {
  public:
    explicit MainCommandHost(frmMain& main);
    ~MainCommandHost() override;

    const Settings& CurrentSettings() const override;
    QString LoadMessage(int id, bool fullWidth = false) const override;
    QString CurrentDirectory() const override;
    QString ResolveTypedPath(const QString& typed) const override;
    bool ListEmpty() const override;
    std::optional<ListItem> CursorEntry() const override;
    QList<ListItem> TaggedEntries() const override;
    void Reread(bool keepCursor) override;
    void ShowCommandHead(int messageId) override;
    void ShowStatus(const QString& text) override;
    // Sets the mode and returns the one before it; pass that back to undo the change.
    int SwapInputMode(int mode) override;
    // The flag must stay valid until a call with null, a call with another flag or the end of this
    // host.
    void WatchEsc(bool* flag) override;
    void Beep() override;
    bool Closing() const override;
    QString InputBox(const QString& title, const QString& prompt, const QString& text, int type,
                     bool* cancelled = nullptr) override;
    QString DirectoryTree(const QString& title, const QString& message,
                          const QString& startPath) override;
    void AddPathHistory(const QString& path) override;
    int MsgBox(const QString& prompt, int style, const QString& title,
               bool enterDisabled = false) override;
    int AskOverwrite(bool moving) override;
    QString AttrBox(const QString& title, const QString& attributes) override;
    int NameConvBox(const QString& subject) override;
    std::unique_ptr<TimeStampEditor> CreateTimeStampEditor() override;
    FileErrorAnswer ErrorPrompt(const QString& text) override;
    void RunLong(const std::function<void()>& work) override;
    void DoEvents() override;
    // The host keeps ownership; the pointer is good for as long as the host lives.
    Trash* UserTrash() override;
    Result<void> SetAttributes(const QByteArray& path, unsigned bits) override;
    QString VolumeLabel(const QString& path) override;
    Result<void> SetVolumeLabel(const QString& path, const QString& label) override;

  private:
    class EscWatch;
    class BusyMode;

    // Borrowed: the window must outlive the host, whose Esc watch still uses it when destroyed.
    frmMain& main_;
    std::unique_ptr<Trash> trash_;
    // Set only while Esc is being watched; resetting it unregisters the key receiver.
    std::unique_ptr<EscWatch> escWatch_;
};
