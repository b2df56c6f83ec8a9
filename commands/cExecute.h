#pragma once
// Starts programs and documents: ShellX starts a command line and can wait for it while the
// window stays live; GetCommandOutput runs a program and returns what it printed.
#include <QString>
#include <QStringList>
#include <memory>

#include "boxes/CommandText.h"
#include "host/ExecEnvironment.h"
#include "platform/ModalLoop.h"
#include "platform/ProcessRunner.h"
#include "platform/Result.h"

class cExecute {
  public:
    explicit cExecute(ExecEnvironment env);

    // Show the progress window while GetCommandOutput runs.
    bool ShowGuage = false;

    // How a command line divides into the file to start and its arguments: at the first blank
    // (from the left) before which the text names a file found on the search path, in the
    // program's directory or in the current directory; else the whole line when it names such
    // a file; else the first argument as a program. `program` is empty when nothing is found.
    struct Target {
        QString program;  // absolute path
        QStringList arguments;
    };
    Target SplitProgram(const CommandText& line) const;

    // Starts the command line: a program (an ELF image or a "#!" script with execute
    // permission) directly with its arguments, a document or a folder with the desktop's
    // default application. With `wait`, returns only when the started process has ended or the
    // wait was ended (LoopEnd, program exit). The value is whether anything was started (for a
    // waited document: whether the desktop had an application for it); an error is a failure
    // of the system itself.
    Result<bool> ShellX(const CommandText& line, bool wait);

    // Starts a program inside a terminal window that stays open until a key is pressed, so
    // what it prints can be read.
    Result<bool> RunInTerminal(const QString& program, const QString& holdMessage, bool wait);

    // Runs the command line with its output and/or error output captured through a pipe and
    // returns the text, each line read as UTF-8 or, when it is not valid UTF-8, as CP932.
    // Neither capture flag: error 5. A program that cannot be started gives an empty text.
    // `oemConvert` is kept for the callers' sake: output is text in the same encoding here.
    Result<QString> GetCommandOutput(const CommandText& line, bool captureOutput,
                                     bool captureErrors, bool oemConvert,
                                     const QString& caption = {});

    // Opens the desktop file manager's property window of the file (through the file manager
    // service of the session bus). False when there is no such service.
    bool ShowProperty(const QString& path);

    // Makes a waiting ShellX or GetCommandOutput stop waiting.
    void LoopEnd();

    // The whole output decoded line by line.
    static QString DecodeOutput(const QByteArray& bytes);

  private:
    Result<bool> Launch(const QString& program, const QStringList& arguments, bool wait,
                        int* exitCode = nullptr);
    bool Wait(RunningProcess& process);

    ExecEnvironment env_;
    ModalLoop* loop_ = nullptr;
    bool stop_ = false;
};
