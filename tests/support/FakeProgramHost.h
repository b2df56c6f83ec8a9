/*
 * Implements the ProgramHost interface for command tests. Most methods go through the Unexpected
 * helpers, which record a failure and return a neutral value, so the command can run on and the
 * test still reports it. A few harmless calls, such as RunLong and DoEvents, work without
 * complaint. A derived host overrides what its test expects to be called.
 */
#pragma once
// The base of the test hosts: every call that a test's host does not answer itself fails the
// test by name, so a command reaching for something unexpected shows up.
#include <gtest/gtest.h>

#include "boxes/ExtLinkTable.h"
#include "config/Settings.h"
#include "grid/TimeStampEditor.h"
#include "program/ProgramHost.h"

class FakeProgramHost : public ProgramHost {
  public:
    // A reference needs an object that outlives the call, hence the member and not a temporary.
    const Settings& CurrentSettings() const override { return UnexpectedRef("CurrentSettings", unusedSettings_); }
    QString LoadMessage(int, bool) const override { return Unexpected("LoadMessage", QString()); }

    QString CurrentDirectory() const override { return Unexpected("CurrentDirectory", QString()); }
    // An absolute path comes back as typed; otherwise /home/a and sub give /home/a/sub, with no
    // clean-up of dots. The relative case calls the virtual CurrentDirectory, so a host that does
    // not override that still records a failure.
    QString ResolveTypedPath(const QString& typed) const override {
        if (typed.startsWith(QLatin1Char('/'))) return typed;
        return CurrentDirectory() + QLatin1Char('/') + typed;
    }
    bool ListEmpty() const override { return Unexpected("ListEmpty", true); }
    std::optional<ListItem> CursorEntry() const override {
        return Unexpected("CursorEntry", std::optional<ListItem>());
    }
    QList<ListItem> TaggedEntries() const override { return Unexpected("TaggedEntries", QList<ListItem>()); }
    std::optional<FileEntry> CursorFile() override {
        // The type is spelled out because nullopt alone would deduce the wrong one.
        return Unexpected<std::optional<FileEntry>>("CursorFile", std::nullopt);
    }
    QString CursorPath() override { return Unexpected("CursorPath", QString()); }
    MacroValues Values() override { return Unexpected("Values", MacroValues()); }
    void EnterDirectory(const QString&) override { Unexpected("EnterDirectory"); }
    void GoParent() override { Unexpected("GoParent"); }
    void Reread(bool) override { Unexpected("Reread"); }

    void ShowCommandHead(int) override { Unexpected("ShowCommandHead"); }
    void ShowStatus(const QString&) override { Unexpected("ShowStatus"); }
    int SwapInputMode(int) override { return Unexpected("SwapInputMode", 0); }
    void WatchEsc(bool*) override { Unexpected("WatchEsc"); }
    void Beep() override { Unexpected("Beep"); }
    // Answers without a failure, so commands may ask freely whether the program is closing.
    bool Closing() const override { return false; }

    QString InputBox(const QString&, const QString&, const QString&, int, bool*) override {
        return Unexpected("InputBox", QString());
    }
    QString DirectoryTree(const QString&, const QString&, const QString&) override {
        return Unexpected("DirectoryTree", QString());
    }
    void AddPathHistory(const QString&) override { Unexpected("AddPathHistory"); }
    void AddCommandHistory(const QString&) override { Unexpected("AddCommandHistory"); }
    int MsgBox(const QString&, int, const QString&, bool) override { return Unexpected("MsgBox", 0); }
    int AskOverwrite(bool) override { return Unexpected("AskOverwrite", 0); }
    QString AttrBox(const QString&, const QString&) override { return Unexpected("AttrBox", QString()); }
    int NameConvBox(const QString&) override { return Unexpected("NameConvBox", 0); }
    std::unique_ptr<TimeStampEditor> CreateTimeStampEditor() override {
        Unexpected("CreateTimeStampEditor");
        return nullptr;
    }
    FileErrorAnswer ErrorPrompt(const QString&) override {
        return Unexpected("ErrorPrompt", FileErrorAnswer::Abort);
    }
    QString ChooseProgram(const QStringList&) override { return Unexpected("ChooseProgram", QString()); }
    void ShowResult(const QString&) override { Unexpected("ShowResult"); }
    // There is no dialogs object to return a reference to, so the process stops here and later
    // tests in it do not run.
    SystemDialogs& Dialogs() override {
        ADD_FAILURE() << "unexpected call: Dialogs";
        std::abort();
    }

    // Runs the work at once on the calling thread, so its results are there when this returns.
    void RunLong(const std::function<void()>& work) override { work(); }
    void DoEvents() override {}
    Trash* UserTrash() override { return Unexpected<Trash*>("UserTrash", nullptr); }
    // A default Result<void> means success, so the command carries on as if the change had worked;
    // only the recorded failure shows the call.
    Result<void> SetAttributes(const QByteArray&, unsigned) override {
        return Unexpected("SetAttributes", Result<void>());
    }
    QString VolumeLabel(const QString&) override { return Unexpected("VolumeLabel", QString()); }
    Result<void> SetVolumeLabel(const QString&, const QString&) override {
        return Unexpected("SetVolumeLabel", Result<void>());
    }

    ExecEnvironment Environment() override { return Unexpected("Environment", ExecEnvironment()); }
    ExtLinkTable& ExtLinks() override { return UnexpectedRef("ExtLinks", unusedLinks_); }
    QString MacroFilePath() override { return Unexpected("MacroFilePath", QString()); }

    bool ArchiveViewOpens(const QString&) override { return Unexpected("ArchiveViewOpens", false); }
    void OpenArchive(const QString&) override { Unexpected("OpenArchive"); }
    void View(const QString&, const QString&, int) override { Unexpected("View"); }

  protected:
    // ADD_FAILURE does not stop the test, which is why a value must still be returned. Being
    // static, it can be called from const methods too.
    template <typename T>
    static T Unexpected(const char* name, T value) {
        ADD_FAILURE() << "unexpected call: " << name;
        return value;
    }
    // Hands back the very object passed in. From a const method T is deduced as const, which suits
    // CurrentSettings.
    template <typename T>
    T& UnexpectedRef(const char* name, T& value) const {
        ADD_FAILURE() << "unexpected call: " << name;
        return value;
    }
    // The overload for void methods, chosen by the missing second argument.
    static void Unexpected(const char* name) { ADD_FAILURE() << "unexpected call: " << name; }

  private:
    // Default-built and never filled here; these two only give the reference-returning methods
    // something to refer to.
    Settings unusedSettings_;
    ExtLinkTable unusedLinks_;
};
