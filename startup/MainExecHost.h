#pragma once
// The main window as the run and edit commands see it, and the program-wide state of starting
// programs: the process runner, the running-program list and the extension-link table.
#include <memory>

#include "boxes/ExtLinkTable.h"
#include "commands/ExecHost.h"
#include "commands/RunningProgramList.h"
#include "grid/LogViewWindow.h"
#include "platform/ProcessRunner.h"

class frmMain;

// One per main window: the programs it started and its extension-link table.
struct ExecState {
    RunningProgramList running;
    ExtLinkTable links;
    // Reads the extension-link table and registers what happens at close: every wait ends and
    // the table is written. Called once when the main window is created.
    void Install(frmMain& main);
    static QString ExtLinkPath(frmMain& main);
    // The services' process runner, or our own real one when none is given.
    ProcessRunner& Runner(frmMain& main);

  private:
    std::unique_ptr<ProcessRunner> ownRunner_;
};

class MainExecHost : public ExecHost {
  public:
    explicit MainExecHost(frmMain& main) : main_(main) {}

    ExecEnvironment Environment() override;
    const Settings& settings() override;
    QString LoadMessage(int id, bool fullWidth) override;
    SystemDialogs& Dialogs() override;
    ExtLinkTable& ExtLinks() override;
    QString MacroFilePath() override;
    const FileEntry* CursorEntry() override;
    QString CursorPath() override;
    QString CurrentDir() override;
    QString ResolveTypedPath(const QString& typed) override;
    MacroValues Values() override;
    void EnterDirectory(const QString& path) override;
    void GoParent() override;
    void Reread(bool keepCursor) override;
    void ShowCommandHead(int messageId) override;
    void ShowStatus(const QString& text) override;
    QString InputBox(const QString& title, const QString& prompt, const QString& text,
                     int type) override;
    void AddCommandHistory(const QString& line) override;
    QString ChooseProgram(const QStringList& lines) override;
    void ShowResult(const QString& text) override;
    bool ArchiveViewOpens(const QString& path) override;
    void OpenArchive(const QString& path) override;
    void View(const QString& path, const QString& title, int view) override;

    // F2: the macro box, its corner naming the cursor entry.
    void ShowMacroBox();

  private:
    frmMain& main_;
};
