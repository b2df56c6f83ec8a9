/*
 * Turns a command line into a running process: SplitProgram finds the file and its arguments, and
 * Launch or GetCommandOutput hands them to the environment's runner as a ProcessSpec. ShellX
 * passes a file that is not a program to xdg-open, while GetCommandOutput answers it with an empty
 * text. Waiting runs a nested ModalLoop whose address is kept in loop_, so that LoopEnd can quit
 * it from an event handled meanwhile. LoopEnd also sets stop_, which is not cleared again: later
 * calls on the same object still start programs but no longer wait for them.
 */
#include "commands/cExecute.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QUrl>
#include <cerrno>

#include "config/MessageIds.h"
#include "config/MessageTable.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/ProcessRunner.h"
#include "platform/ProgramKind.h"
#include "platform/TextCodec.h"

namespace {
// The list's directory may keep bytes that are not UTF-8 (see DecodePath).
bool IsDirectory(FileSystem& fs, const QString& path) {
    struct stat st;
    return !path.isEmpty() && fs.Stat(EncodePath(path).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

// Start failures that mean "this cannot be started" rather than a fault of the system.
bool IsNotStartable(int code) {
    // Code 0, a failure that carries no errno, counts as not startable too, so callers answer
    // false or an empty text instead of an error.
    return code == ENOENT || code == EACCES || code == ENOEXEC || code == ENOTDIR ||
           code == EISDIR || code == ELOOP || code == ENAMETOOLONG || code == EPERM ||
           code == ETXTBSY || code == 0;
}
}  // namespace

cExecute::cExecute(ExecEnvironment env) : env_(std::move(env)) {
    // Wait builds its ModalLoop on this registry, so a missing one ends the program here and not
    // at the first wait.
    if (!env_.loops) qFatal("cExecute: no modal-loop registry in the environment");
}

cExecute::Target cExecute::SplitProgram(const CommandText& line) const {
    const CommandText trimmed = line.Trimmed();
    // A quoted first word is the program as it stands: "run me.sh" never starts "run".
    // Its quotes are read by the argument rules, so an escaped quote inside stays part of the
    // name and the name never falls apart into a program and arguments.
    if (trimmed.Text().startsWith(QLatin1Char('"'))) {
        // For "run me.sh" a b the arguments are run me.sh, a and b; takeFirst removes the name
        // below, so a and b are what is left to pass on.
        QStringList args = trimmed.Arguments();
        if (args.isEmpty()) return {};
        const QString found = env_.searchPath.FindFile(args.takeFirst(), env_.currentDir);
        if (found.isEmpty()) return {};
        return {found, args};
    }
    // With /opt/my app/run -v the text before the first blank, /opt/my, names no file, so the next
    // division is tried: /opt/my app/run is found and -v becomes its argument.
    for (const auto& division : trimmed.Divisions()) {
        const QString found = env_.searchPath.FindFile(division.name, env_.currentDir);
        if (!found.isEmpty()) return {found, division.rest.Arguments()};
    }
    // Reached by a name with blanks and no arguments, such as My Notes.txt, when no shorter part
    // of it was a file.
    const QString whole = env_.searchPath.FindFile(trimmed.AsName(), env_.currentDir);
    if (!whole.isEmpty()) return {whole, {}};
    QStringList args = trimmed.Arguments();
    if (args.isEmpty()) return {};
    // Here the name comes from the argument rules, not from the text as typed, and it is looked up
    // as a program instead of as a file.
    const QString program = env_.searchPath.FindProgram(args.takeFirst(), env_.currentDir);
    if (program.isEmpty()) return {};
    return {program, args};
}

Result<bool> cExecute::ShellX(const CommandText& line, bool wait) {
    const Target target = SplitProgram(line);
    if (target.program.isEmpty()) return false;
    if (DetectProgramKind(*env_.files, target.program) != ProgramKind::NotProgram)
        return Launch(target.program, target.arguments, wait);
    // A document or a folder: the desktop's default application opens it.
    const QString opener = env_.searchPath.FindProgram(QStringLiteral("xdg-open"), {});
    if (opener.isEmpty()) return false;
    // Stays 0 unless the wait runs to its end, so a document whose wait was cut short by LoopEnd
    // still counts as opened.
    int exitCode = 0;
    // The opener gets the path alone; arguments that followed the document's name are dropped.
    Result<bool> opened = Launch(opener, {target.program}, wait, &exitCode);
    // Waited for, the opener tells whether the desktop had an application for the file.
    if (opened && *opened && wait && exitCode > 0) return false;
    return opened;
}

// With wait set, the process waited for is the terminal emulator, not the program inside it.
Result<bool> cExecute::RunInTerminal(const QString& program, const QString& holdMessage,
                                     bool wait) {
    const QString terminal = env_.searchPath.FindProgram(QStringLiteral("x-terminal-emulator"), {});
    const QString shell = QStringLiteral("/bin/sh");
    if (terminal.isEmpty()) return false;
    // The script is fixed; the program and the message reach it only as $0 and $1.
    const QString hold = QStringLiteral("\"$0\"; printf '\\n%s' \"$1\"; read -r _");
    // sh -c assigns the words after the script to $0 and $1 in that order, so program must stay
    // directly behind hold, with the message after it.
    return Launch(terminal,
                  {QStringLiteral("-e"), shell, QStringLiteral("-c"), hold, program, holdMessage},
                  wait);
}

Result<bool> cExecute::Launch(const QString& program, const QStringList& arguments, bool wait,
                              int* exitCode) {
    ProcessSpec spec;
    spec.program = program;
    spec.arguments = arguments;
    spec.workingDir = env_.currentDir;
    // A current directory that has gone would otherwise make the start fail; an empty workingDir
    // names none.
    if (!IsDirectory(*env_.files, spec.workingDir)) spec.workingDir.clear();
    auto started = env_.runner->Start(spec);
    if (!started) {
        if (IsNotStartable(started.error().code)) return false;
        return started.error();
    }
    // The order of the tests matters: the exit code is read only after a wait that ran to the end,
    // and otherwise the caller's variable keeps its value. The return value is true either way,
    // since the process was started.
    if (wait && Wait(**started) && exitCode) *exitCode = (*started)->ExitCode();
    return true;
}

bool cExecute::Wait(RunningProcess& process) {
    // A LoopEnd that came before this wait had no loop to quit; stop_ remembers it.
    if (stop_) return false;
    ModalLoop loop(*env_.loops);
    loop_ = &loop;
    const bool ended = WaitForProcess(process, loop);
    // The loop is a local object, so the pointer must be cleared before the return, or a later
    // LoopEnd would reach a dead loop.
    loop_ = nullptr;
    return ended;
}

void cExecute::LoopEnd() {
    stop_ = true;
    if (loop_) loop_->Quit();
}

// Cutting at the newline byte cannot split a character, because that byte is no part of a longer
// character in UTF-8 or CP932. Each piece keeps its newline: "a\nb" is decoded as "a\n" and then
// "b", the last piece needing no newline.
QString cExecute::DecodeOutput(const QByteArray& bytes) {
    QString text;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        text += TextCodec::DecodeUtf8OrCp932(bytes.mid(start, next - start));
        start = next;
    }
    return text;
}

Result<QString> cExecute::GetCommandOutput(const CommandText& line, bool captureOutput,
                                           bool captureErrors, bool /*oemConvert*/,
                                           const QString& caption) {
    if (!captureOutput && !captureErrors)
        return Error{QStringLiteral("Invalid procedure call or argument"), 5};
    // Owned here so that the window goes away on every return below. It may stay null, hence the
    // test before each use.
    std::unique_ptr<LogViewWindow> gauge;
    if (ShowGuage && env_.createLogView) {
        const QString info = MessageTable({.Japanese = env_.japanese}).LoadMessage(Msg::JustMoment);
        gauge = env_.createLogView(caption.isEmpty() ? line.Text() : caption, info);
        if (gauge) gauge->SetProgress(10);
    }
    const Target target = SplitProgram(line);
    if (target.program.isEmpty() ||
        DetectProgramKind(*env_.files, target.program) == ProgramKind::NotProgram)
        return QString();
    ProcessSpec spec;
    spec.program = target.program;
    spec.arguments = target.arguments;
    spec.workingDir = IsDirectory(*env_.files, env_.currentDir) ? env_.currentDir : QString();
    spec.captureOutput = captureOutput;
    spec.captureErrors = captureErrors;
    auto started = env_.runner->Start(spec);
    if (!started) {
        if (IsNotStartable(started.error().code)) return QString();
        return started.error();
    }
    QByteArray output;
    int blocks = 0;
    (*started)->SetOutputHandler([&](const QByteArray& block) {
        output += block;
        // Shows activity, not a share of the work, as the total is unknown: blocks 0 to 9 give 0
        // to 90, and block 10 starts again at 0.
        if (gauge) gauge->SetProgress(10 * (blocks % 10));
        ++blocks;
    });
    // The result is not looked at: after a LoopEnd the text read so far is returned. The handler
    // refers to local variables of this method, so it is removed right after the wait.
    Wait(**started);
    (*started)->SetOutputHandler({});
    return DecodeOutput(output);
}

bool cExecute::ShowProperty(const QString& path) {
    const QString send = env_.searchPath.FindProgram(QStringLiteral("dbus-send"), {});
    struct stat st {};
    if (send.isEmpty() || env_.files->Stat(EncodePath(path).constData(), &st) != 0) return false;
    // Every character that could end an array element is percent-encoded.
    const QString uri = QStringLiteral("file://") +
                        QString::fromLatin1(QUrl::toPercentEncoding(
                            QFileInfo(path).absoluteFilePath(), QByteArrayLiteral("/")));
    auto started = env_.runner->Start(
        {send,
         {QStringLiteral("--session"), QStringLiteral("--dest=org.freedesktop.FileManager1"),
          QStringLiteral("--type=method_call"), QStringLiteral("--print-reply"),
          QStringLiteral("/org/freedesktop/FileManager1"),
          QStringLiteral("org.freedesktop.FileManager1.ShowItemProperties"),
          QStringLiteral("array:string:") + uri, QStringLiteral("string:")},
         {}});
    if (!started) return false;
    // With --print-reply dbus-send waits for the answer, so its exit code tells whether the call
    // succeeded. A wait that was cut short leaves it running, which the next line reports as
    // false.
    Wait(**started);
    return !(*started)->Running() && (*started)->ExitCode() == 0;
}
