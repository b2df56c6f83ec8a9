/*
 * Turns a key on the cursor entry, or a line the user types, into a started program, an editor
 * session, a viewer call or a change of directory. For the Enter keys the entry is first reduced
 * to an OpenSubject, an OpenDecision function picks an action from it, and OpenAs or ShellOpen
 * carries the action out. Linked programs and function-key macros share StartMacro, which expands
 * the line before starting it. The class keeps only references to the list, settings, prompts and
 * other services, so these must outlive it. Many commands end with a reread of the list, because
 * what they started may have changed the directory.
 */
#include "commands/ExecCommands.h"

#include <QDir>
#include <cstring>

#include "boxes/ExtLinkTable.h"
#include "boxes/MacroTable.h"
#include "commands/EditFile.h"
#include "commands/RunOperation.h"
#include "commands/RunningProgramList.h"
#include "commands/cExecute.h"
#include "config/MessageIds.h"
#include "config/MessageTable.h"
#include "config/Settings.h"
#include "grid/SystemDialogs.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/ProgramKind.h"
#include "program/ProgramHost.h"

namespace {

// These reports are always in Japanese, whatever the language setting.
QString NotPerformedJapanese() { return MessageTable::Raw(Msg::NotPerformed).value_or(QString()); }

// Caption of the failure reports for Ctrl+function keys and linked programs; the Shift keys use
// the configured Title instead.
const QString kProduct = QStringLiteral("Tarvik Filer");

// Decides by content, not by name: the first four bytes must be 7F 'E' 'L' 'F'. A file that cannot
// be opened counts as not ELF.
bool IsElf(FileSystem& fs, const QString& path) {
    // The path may keep bytes that are not UTF-8 (see DecodePath).
    const int fd = fs.OpenToRead(EncodePath(path).constData());
    if (fd < 0) return false;
    constexpr char kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
    char head[4] = {};
    // The count is tested before the bytes, so a file shorter than four bytes is rejected without
    // a comparison.
    const bool elf =
        fs.ReadAt(fd, head, sizeof head, 0) == 4 && std::memcmp(head, kElfMagic, 4) == 0;
    (void)fs.Close(fd);  // opened to read only
    return elf;
}
}  // namespace

// Gathers the facts that the OpenDecision functions choose by. For a directory the link, archive
// and program checks are skipped and those fields keep their defaults, so nothing on disk is
// probed for it.
OpenSubject ExecCommands::SubjectOf(const FileEntry& entry, const QString& path) {
    OpenSubject s;
    s.directory = entry.IsDirectory();
    s.parent = entry.IsParent();
    if (!s.directory) {
        // The emptiness test keeps a name without an extension from ever matching a link entry.
        s.hasExtLink =
            !entry.Extension().isEmpty() && starting_.ExtLinks().HasLink(entry.Extension());
        s.archiveInNubar = settings_.CurrentSettings().UseNubar && features_.ArchiveViewOpens(path);
        s.program = DetectProgramKind(*starting_.Environment().files, path);
    }
    return s;
}

void ExecCommands::Open() { OpenAs(&OpenDecision::Open); }

void ExecCommands::EditVariant() { OpenAs(&OpenDecision::EditVariant); }

// Shared body of Open and EditVariant, which differ only in the decision function they pass. An
// empty list does nothing.
void ExecCommands::OpenAs(OpenAction (*decide)(const OpenSubject&)) {
    const std::optional<FileEntry> entry = list_.CursorFile();
    if (!entry) return;
    // Entry and path are taken before the decision, so the action works on the entry it was chosen
    // for even when carrying it out changes the list.
    const FileEntry e = *entry;
    const QString path = list_.CursorPath();
    switch (decide(SubjectOf(e, path))) {
        case OpenAction::GoParent:
            list_.GoParent();
            break;
        case OpenAction::EnterDirectory:
            list_.EnterDirectory(path);
            break;
        case OpenAction::RunExtLink:
            RunExtensionLinked(e);
            break;
        case OpenAction::OpenArchive:
            features_.OpenArchive(path);
            list_.Reread(true);
            break;
        case OpenAction::AskConsole:
            if (AskConsole()) StartInTerminal(path);
            break;
        case OpenAction::RunOrView:
            RunOrView(path);
            break;
        case OpenAction::Edit: {
            list_.ShowCommandHead(Msg::Edit);
            list_.ShowCommandHead(0);
            // viewerOpen is false, so the line number 1 passed below never reaches the editor's
            // command line.
            EditorSettings s{settings_.CurrentSettings().Editor, false};
            // macroAllowed is true here: an Editor setting that holds '$' is expanded as a macro
            // line. EditFile returns false only when no editor is set or the file stayed the same,
            // and then the reread is spared.
            if (EditFile(starting_.Environment(), s, starting_.Values(), path, true, 1))
                list_.Reread(true);
            break;
        }
        default:
            break;
    }
}

// Follows the same pattern as OpenAs but with its own set of actions. A folder is handed to
// RunCommand as a bare path, as if it were the command itself.
void ExecCommands::ShellOpen() {
    const std::optional<FileEntry> entry = list_.CursorFile();
    if (!entry) return;
    const FileEntry e = *entry;
    const QString path = list_.CursorPath();
    switch (OpenDecision::ShellOpen(SubjectOf(e, path))) {
        case OpenAction::OpenFolder:
            RunCommand(starting_.Environment(), CommandText().AddValue(path), false);
            break;
        case OpenAction::AskConsole:
            // Whatever the answer, the list is not read again.
            if (AskConsole()) StartInTerminal(path);
            return;
        case OpenAction::RunOrView:
            RunOrView(path);
            break;
        default:
            // Returns instead of breaking, so an action not handled here does not cause a reread.
            return;
    }
    list_.Reread(true);
}

// Tries the path as a program and falls back to the built-in viewer when it does not start.
// ViewDispatch shows the cursor entry and not `path`, so callers must pass the cursor's own path.
void ExecCommands::RunOrView(const QString& path) {
    if (!RunCommand(starting_.Environment(), CommandText().AddValue(path), true)) ViewDispatch();
}

// Only an explicit Yes starts the program; any other answer counts as a refusal.
bool ExecCommands::AskConsole() {
    MsgRequest q;
    q.text = settings_.LoadMessage(Msg::ConsoleProgram) + u'\n' +
             settings_.LoadMessage(Msg::RunQuestion);
    q.caption = settings_.CurrentSettings().Title;
    q.icon = MsgIcon::Warning;
    q.buttons = MsgButtons::YesNo;
    q.defaultButton = 1;
    return prompts_.Dialogs().MessageBox(q) == MsgAnswer::Yes;
}

void ExecCommands::StartInTerminal(const QString& path) {
    RunInTerminal(starting_.Environment(), path, settings_.LoadMessage(Msg::HitAnyKey));
}

// Offers the cursor name as an editable command line, a directory with a trailing slash ("src" as
// "src/"). With an empty list the box starts empty.
void ExecCommands::Run() {
    list_.ShowCommandHead(Msg::Run);
    QString initial;
    if (const std::optional<FileEntry> e = list_.CursorFile())
        // Quoted so that the line reads back as exactly this one name: "run me.sh" must not
        // start "run", and a quote in a name must not end the name early.
        initial = CommandText::QuoteArgument(e->PathName() +
                                             (e->IsDirectory() ? QStringLiteral("/") : QString()));
    const QString answer = prompts_.InputBox(settings_.LoadMessage(Msg::RunTitle, true),
                                             settings_.LoadMessage(Msg::RunPrompt), initial, 3);
    list_.ShowCommandHead(0);
    // A blank answer ends the command here: no history entry, no start and no reread.
    if (answer.trimmed().isEmpty()) return;
    ExecuteTyped(answer);
    list_.Reread(true);
}

// Differs from Run in that the box starts empty and the command head is left alone.
void ExecCommands::Execute() {
    const QString answer = prompts_.InputBox(settings_.LoadMessage(Msg::ExecuteTitle, true),
                                             settings_.LoadMessage(Msg::RunPrompt), QString(), 3);
    if (answer.trimmed().isEmpty()) return;
    ExecuteTyped(answer);
    list_.Reread(true);
}

// The line goes into the history before the start, so a command that fails to start can still be
// recalled and corrected. It is passed on as typed, without trimming.
void ExecCommands::ExecuteTyped(const QString& line) {
    prompts_.AddCommandHistory(line);
    RunCommand(starting_.Environment(), CommandText(line), false);
}

// A blank DosPrompt setting turns the command off.
void ExecCommands::CommandPrompt() {
    const QString prompt = settings_.CurrentSettings().DosPrompt;
    if (prompt.trimmed().isEmpty()) return;
    RunCommand(starting_.Environment(), CommandText(prompt), false);
}

// Works on a typed name, which may be any file and not just the cursor entry. The cursor name is
// offered only for files; on a directory the box starts empty.
void ExecCommands::Edit() {
    list_.ShowCommandHead(Msg::Edit);
    QString initial;
    if (const std::optional<FileEntry> e = list_.CursorFile(); e && !e->IsDirectory())
        initial = e->PathName();
    const QString answer = prompts_.InputBox(settings_.LoadMessage(Msg::EditTitle, true),
                                             settings_.LoadMessage(Msg::EditPrompt), initial, 2);
    list_.ShowCommandHead(0);
    const QString name = answer.trimmed();
    if (name.isEmpty()) return;
    const QString resolved = list_.ResolveTypedPath(name);
    if (resolved.isEmpty()) return;
    // Folds "." and ".." in the text of the path, so "/home/a/../b.txt" is edited as
    // "/home/b.txt".
    const QString file = QDir::cleanPath(resolved);
    EditorSettings s{settings_.CurrentSettings().Editor, false};
    // macroAllowed is false, so a '$' editor line is not expanded. The path macros are cut out and
    // the file is appended: "vi $P$C" becomes "vi" followed by the typed file.
    if (EditFile(starting_.Environment(), s, starting_.Values(), file, false, 1))
        list_.Reread(true);
}

// The built-in viewer is used when UseViewer is set and also when no external Viewer is
// configured, so the key works without any setup.
void ExecCommands::View() {
    const std::optional<FileEntry> e = list_.CursorFile();
    if (!e || e->IsDirectory()) return;
    const Settings& s = settings_.CurrentSettings();
    if (s.UseViewer || s.Viewer.trimmed().isEmpty()) {
        ViewDispatch();
        return;
    }
    CommandText line(s.Viewer + QStringLiteral(" "));
    line.AddValue(list_.CursorPath());
    RunCommand(starting_.Environment(), line, false);
}

// Compares the whole extension without regard to case: "png" gives 5, "Jpg" gives 3, while "jpeg"
// is not in the list and gives 1, as an empty extension does.
int ExecCommands::ViewFor(const QString& extension) {
    const QString ext = extension.toUpper();
    if (ext == u"PNG") return 5;
    static const QStringList pictures = {"BMP", "ICO", "CUR", "RLE", "WMF", "EMF", "GIF", "JPG"};
    return pictures.contains(ext) ? 3 : 1;
}

// Makes no directory check of its own; View does that before calling. The message supplies the
// title's beginning, and only the closing bracket is added here.
void ExecCommands::ViewDispatch() {
    const std::optional<FileEntry> e = list_.CursorFile();
    if (!e) return;
    const QString title = settings_.LoadMessage(Msg::ViewFile, false) + e->fileName + u']';
    features_.View(list_.CursorPath(), title, ViewFor(e->Extension()));
}

// The extension is tested first, so the file is opened only when its name does not settle the
// question.
bool ExecCommands::IsCompressible(FileSystem& fs, const QString& path, const QString& extension) {
    const QString ext = extension.toUpper();
    return ext == u"EXE" || ext == u"COM" || ext == u"DLL" || IsElf(fs, path);
}

// Proposes an upx command line, runs what the user makes of it and shows the captured output. It
// leaves silently for a directory, for a file that is not compressible and when upx is not found.
void ExecCommands::CompressExecutable(bool decompress) {
    const std::optional<FileEntry> e = list_.CursorFile();
    if (!e || e->IsDirectory()) return;
    const QString path = list_.CursorPath();
    if (!IsCompressible(*starting_.Environment().files, path, e->Extension())) return;
    const ExecEnvironment env = starting_.Environment();
    if (env.searchPath.FindProgram(QStringLiteral("upx"), {}).isEmpty()) return;
    const QString proposed =
        (decompress ? QStringLiteral("upx -d -v --no-color ")
                    : QStringLiteral("upx ") + settings_.CurrentSettings().UPXPackExOption + u' ') +
        CommandText::QuoteArgument(path);
    const QString title = settings_.LoadMessage(Msg::CompressTitle);
    // The whole line can be edited, program name included, and the answer is what runs; `proposed`
    // is only the starting text.
    const QString answer =
        prompts_.InputBox(title, settings_.LoadMessage(Msg::Parameters), proposed, 2);
    if (!answer.trimmed().isEmpty()) {
        list_.ShowStatus(title + QStringLiteral("..."));
        cExecute execute(env);
        QString key;
        // The running list gets a pointer to a local object, so the entry must be removed again
        // before this block ends. env.running may be null, in which case nothing is registered.
        if (env.running) key = env.running->Add(&execute);
        auto output = execute.GetCommandOutput(CommandText(answer), true, true, true);
        if (env.running) env.running->Remove(key);
        list_.ShowStatus(QString());
        // When there is no output because the call failed, its error message is shown in the same
        // box.
        prompts_.ShowResult((output ? *output : output.error().message) + QStringLiteral("\r\n") +
                            settings_.LoadMessage(Msg::HitAnyKey));
    }
    // Reached after an empty answer too, so the list is reread whether or not upx ran.
    list_.Reread(true);
}

bool ExecCommands::StartMacro(ProgramStarting& starting, const QString& macroLine,
                              CommandText* expanded) {
    // Every expansion goes through a macro table object, which writes the macro file back.
    const ExecEnvironment env = starting.Environment();
    MacroTable table = MacroTable::Load(starting.MacroFilePath(), [&](const QString& program) {
        return !env.searchPath.FindProgram(program, {}).isEmpty();
    });
    const CommandText command = MacroLine::Expand(macroLine, starting.Values());
    // A macro file that cannot be written keeps the old one; the command runs all the same.
    (void)table.Save(starting.MacroFilePath());
    // Filled in before the blank test, because callers use it to tell a macro that expanded to
    // nothing from one that really started; both return true.
    if (expanded) *expanded = command;
    if (command.IsBlank()) return true;
    return RunCommand(env, command, false);
}

// Looks the macro up under a letter and two digits: Ctrl with 3 gives "C03", Shift with 10 gives
// "S10". Numbers outside 1 to 10 are ignored.
void ExecCommands::FunctionKeyMacro(bool ctrl, int n) {
    if (n < 1 || n > 10) return;
    const QString key = QString(ctrl ? u'C' : u'S') + QString::number(n).rightJustified(2, u'0');
    const QString value = starting_.ExtLinks().FunctionKey(key);
    if (value.trimmed().isEmpty()) return;
    CommandText command;
    const bool started = StartMacro(value, &command);
    // A blank expansion comes back as started although nothing ran, so it leaves before the reread
    // and the report.
    if (command.IsBlank()) return;
    if (started) {
        // Only the Ctrl keys reread the list, and with false, where the other commands of this
        // class pass true.
        if (ctrl) list_.Reread(false);
        return;
    }
    MsgRequest m;
    m.icon = MsgIcon::Warning;
    if (ctrl) {
        m.caption = kProduct;
        m.text = command.Text() + u'\n' + NotPerformedJapanese();
    } else {
        m.caption = settings_.CurrentSettings().Title;
        m.text = command.Text() + u'\n' + settings_.LoadMessage(Msg::NotPerformed, false);
    }
    prompts_.Dialogs().MessageBox(m);
}

// A single linked program is started without asking; several go to the choice box first, and a
// blank choice ends the command.
void ExecCommands::RunExtensionLinked(const FileEntry& entry) {
    const QStringList programs = starting_.ExtLinks().LinkedPrograms(entry.Extension());
    if (programs.isEmpty()) return;
    const QString chosen =
        programs.size() == 1 ? programs.first() : prompts_.ChooseProgram(programs);
    if (chosen.trimmed().isEmpty()) return;
    CommandText command;
    // StartMacro has to run first, since it fills `command` for the blank test and for the report
    // below.
    if (StartMacro(chosen, &command) || command.IsBlank()) return;
    MsgRequest m;
    m.icon = MsgIcon::Warning;
    m.caption = kProduct;
    m.text = command.Text() + u'\n' + NotPerformedJapanese();
    prompts_.Dialogs().MessageBox(m);
}
