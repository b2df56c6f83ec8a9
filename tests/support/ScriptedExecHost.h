/*
 * Answers the commands' questions from values a test sets beforehand and writes the actions they
 * ask for into one text log, in call order, so a test can compare them as strings. Started
 * programs and message boxes are kept apart, in runner and dialogs. Environment() hands out
 * pointers to these members, so the host must outlive whatever uses the environment.
 */
#pragma once
// The main window as the run and edit commands see it, with every call recorded: a private
// program directory, PATH directory and current directory with a few stand-in programs, a fake
// process runner and recorded message boxes.
#include <QDir>
#include <QFileInfo>
#include <deque>

#include "boxes/ExtLinkTable.h"
#include "commands/RunningProgramList.h"
#include "config/MessageTable.h"
#include "config/Settings.h"
#include "platform/FakeProcessRunner.h"
#include "platform/ModalLoops.h"
#include "screen/FileTable.h"
#include "support/FakeProgramHost.h"
#include "support/RealFiles.h"
#include "support/RecordingDialogs.h"
#include "support/TestScripts.h"

// The main window as the commands see it, with every call recorded.
class ScriptedHost : public FakeProgramHost {
  public:
    explicit ScriptedHost(const QString& root) : root_(root) {
        for (const char* d : {"bin", "prog", "cur", "settings"}) QDir(root).mkpath(d);
        bin = root + "/bin";
        cur = root + "/cur";
        WriteScript(bin, "tool", "true");
        WriteScript(bin, "xdg-open", "true");
        WriteScript(bin, "x-terminal-emulator", "true");
        // Lies in prog and not in bin, so a lookup that finds it went through the program
        // directory.
        WriteScript(root + "/prog", "Snibbet", "true");
    }

    // The cursor on a file or directory of the current directory (null name: empty list).
    void Cursor(const QString& fileName, bool directory = false) {
        if (fileName.isEmpty()) {
            // entry_ keeps its old content; CursorFile() and Values() go by this flag, and
            // CursorPath() has a meaning only while it is set.
            hasCursor_ = false;
            return;
        }
        hasCursor_ = true;
        // Starts from a blank entry so that nothing of the previous cursor file carries over.
        entry_ = FileEntry{};
        entry_.fileName = fileName;
        entry_.attributes = directory ? Attr::Directory : Attr::Archive;
    }

    // Built anew for each call, so a changed cur counts from the next command on. Files are looked
    // up on the real disk, which is why the scripts must exist, while starting them goes to the
    // fake runner.
    ExecEnvironment Environment() override {
        ExecEnvironment e;
        e.runner = &runner;
        e.searchPath = SearchPath({bin}, root_ + "/prog");
        e.currentDir = cur;
        e.running = &running;
        e.dialogs = &dialogs;
        e.loops = &loops;
        e.files = &RealFiles();
        return e;
    }
    const Settings& CurrentSettings() const override { return settingsValue; }
    QString LoadMessage(int id, bool fullWidth) const override {
        // The language follows the settings, as the program's message options do.
        MessageOptions options = messages.Options();
        // Changes this one option in a copy and leaves the others as they were set; messages is
        // mutable because this method is const.
        options.Japanese = settingsValue.Japanese;
        messages.SetOptions(options);
        return messages.LoadMessage(id, fullWidth);
    }
    SystemDialogs& Dialogs() override { return dialogs; }
    ExtLinkTable& ExtLinks() override { return links; }
    QString MacroFilePath() override { return root_ + "/settings/Tarvik.MCR"; }
    std::optional<FileEntry> CursorFile() override {
        return hasCursor_ ? std::optional<FileEntry>(entry_) : std::nullopt;
    }
    QString CursorPath() override { return cur + "/" + entry_.fileName; }
    QString CurrentDirectory() const override { return cur; }
    // The directory ends in a slash here, unlike in CurrentDirectory(). Without a cursor the name
    // and base keep their defaults.
    MacroValues Values() override {
        MacroValues v;
        v.currentDir = cur + "/";
        v.driveRoot = "/";
        if (hasCursor_) {
            v.cursorName = entry_.fileName;
            v.cursorBase = entry_.Name();
        }
        v.windowId = 77;
        return v;
    }
    void EnterDirectory(const QString& path) override { log << "enter " + path; }
    void GoParent() override { log << "parent"; }
    void Reread(bool keep) override { log << (keep ? "reread keep" : "reread first"); }
    void ShowCommandHead(int id) override { log << "head " + QString::number(id); }
    void ShowStatus(const QString& text) override { log << "status " + text; }
    QString InputBox(const QString& title, const QString& prompt, const QString& text, int type,
                     bool* = nullptr) override {
        // Type 2, title "Run", prompt "Name" and text "a" log as "input 2 [Run] [Name] [a]". The
        // three texts go in with one arg() call, so a "%1" inside one of them is not replaced by
        // the next.
        log << QString("input %1 [%2] [%3] [%4]").arg(type).arg(title, prompt, text);
        // No queued answer gives a null string; the caller's flag is left untouched either way.
        if (answers.empty()) return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
    void AddCommandHistory(const QString& line) override { log << "history " + line; }
    QString ChooseProgram(const QStringList& lines) override {
        log << "choose " + lines.join(" | ");
        return choice;
    }
    void ShowResult(const QString& text) override { log << "result " + text; }
    // Goes by the ending alone and minds case: "a.lzh" opens as an archive, "A.LZH" does not.
    bool ArchiveViewOpens(const QString& path) override { return path.endsWith(".lzh"); }
    void OpenArchive(const QString& path) override { log << "archive " + path; }
    void View(const QString& path, const QString& title, int view) override {
        log << QString("view %1 %2 %3").arg(path, title).arg(view);
    }

    QString bin, cur;
    FakeProcessRunner runner;
    RunningProgramList running;
    ModalLoops loops;
    RecordingDialogs dialogs;
    Settings settingsValue;
    mutable MessageTable messages;
    ExtLinkTable links;
    QStringList log;
    std::deque<QString> answers;
    QString choice;

    // Drops the program's directory, which differs from run to run: bin/tool with arguments a and
    // b gives "tool a | b". Without arguments the space after the name stays.
    QStringList Started() const {
        QStringList out;
        for (const auto& c : runner.calls)
            out << QFileInfo(c.spec.program).fileName() + " " + c.spec.arguments.join(" | ");
        return out;
    }

  private:
    QString root_;
    FileEntry entry_;
    bool hasCursor_ = false;
};
