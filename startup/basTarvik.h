#pragma once
// The start routine: checks, command-line options that end the program, the settings
// directory, the version greeting, and the main window.
#include <QStringList>
#include <functional>
#include <memory>

#include "config/CommandLine.h"
#include "config/Version.h"
#include "startup/AppContext.h"

class frmMain;
class SettingsFile;

class basTarvik {
public:
    static inline const QString ProductTitle = ProgramVersion::ProductTitle;

    explicit basTarvik(AppContext& context);
    ~basTarvik();

    // Runs the start routine. Returns true when the main window was created and the program
    // goes on in the event loop; false when it ended (exit code in ExitCode()).
    bool Main(const QString& commandLine);
    int ExitCode() const { return exitCode_; }
    frmMain* MainWindow() { return main_.get(); }
    SettingsFile* Settings() { return settings_.get(); }

    // The lines of the usage box.
    static QString UsageText(const QString& exeBaseName);
    // The archiver-library report; empty when there is nothing to say.
    std::function<QString()> ArchiverReport;

private:
    MsgAnswer Message(const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok,
                      int defaultButton = 0, const QString& caption = QString());
    bool SettleSettingsDirectory();
    void GreetVersion();
    void ReportArchivers();
    // "/Regist" and "/DelReg": true when the user agreed and the program ends.
    bool ShellRegistrationAsked(bool remove);

    AppContext& context_;
    std::unique_ptr<SettingsFile> settings_;
    std::unique_ptr<frmMain> main_;
    int exitCode_ = 0;
};
