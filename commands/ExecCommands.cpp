#include "commands/ExecCommands.h"

#include "config/MessageIds.h"
#include "config/MessageTable.h"

#include <QDir>
#include <cstring>

#include "boxes/ExtLinkTable.h"
#include "boxes/MacroTable.h"
#include "commands/EditFile.h"
#include "program/ProgramHost.h"
#include "commands/RunOperation.h"
#include "commands/RunningProgramList.h"
#include "commands/cExecute.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/ProgramKind.h"
#include "grid/SystemDialogs.h"
#include "config/Settings.h"

namespace {

// These reports are always in Japanese, whatever the language setting.
QString NotPerformedJapanese() { return MessageTable::Raw(Msg::NotPerformed).value_or(QString()); }

const QString kProduct = QStringLiteral("Tarvik Filer");

bool IsElf(FileSystem& fs, const QString& path) {
    // The path may keep bytes that are not UTF-8 (see DecodePath).
    const int fd = fs.OpenToRead(EncodePath(path).constData());
    if (fd < 0) return false;
    constexpr char kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
    char head[4] = {};
    const bool elf = fs.ReadAt(fd, head, sizeof head, 0) == 4 && std::memcmp(head, kElfMagic, 4) == 0;
    (void)fs.Close(fd);  // opened to read only
    return elf;
}
}  // namespace

OpenSubject ExecCommands::SubjectOf(const FileEntry& entry, const QString& path) {
    OpenSubject s;
    s.directory = entry.IsDirectory();
    s.parent = entry.IsParent();
    if (!s.directory) {
        s.hasExtLink = !entry.Extension().isEmpty() && host_.ExtLinks().HasLink(entry.Extension());
        s.archiveInNubar = host_.CurrentSettings().UseNubar && host_.ArchiveViewOpens(path);
        s.program = DetectProgramKind(*host_.Environment().files, path);
    }
    return s;
}

void ExecCommands::Open() { OpenAs(&OpenDecision::Open); }

void ExecCommands::EditVariant() { OpenAs(&OpenDecision::EditVariant); }

void ExecCommands::OpenAs(OpenAction (*decide)(const OpenSubject&)) {
    const std::optional<FileEntry> entry = host_.CursorFile();
    if (!entry) return;
    const FileEntry e = *entry;
    const QString path = host_.CursorPath();
    switch (decide(SubjectOf(e, path))) {
        case OpenAction::GoParent:
            host_.GoParent();
            break;
        case OpenAction::EnterDirectory:
            host_.EnterDirectory(path);
            break;
        case OpenAction::RunExtLink:
            RunExtensionLinked(e);
            break;
        case OpenAction::OpenArchive:
            host_.OpenArchive(path);
            host_.Reread(true);
            break;
        case OpenAction::AskConsole:
            if (AskConsole()) StartInTerminal(path);
            break;
        case OpenAction::RunOrView:
            RunOrView(path);
            break;
        case OpenAction::Edit: {
            host_.ShowCommandHead(Msg::Edit);
            host_.ShowCommandHead(0);
            EditorSettings s{host_.CurrentSettings().Editor, false};
            if (EditFile(host_.Environment(), s, host_.Values(), path, true, 1)) host_.Reread(true);
            break;
        }
        default:
            break;
    }
}

void ExecCommands::ShellOpen() {
    const std::optional<FileEntry> entry = host_.CursorFile();
    if (!entry) return;
    const FileEntry e = *entry;
    const QString path = host_.CursorPath();
    switch (OpenDecision::ShellOpen(SubjectOf(e, path))) {
        case OpenAction::OpenFolder:
            RunCommand(host_.Environment(), CommandText().AddValue(path), false);
            break;
        case OpenAction::AskConsole:
            // Whatever the answer, the list is not read again.
            if (AskConsole()) StartInTerminal(path);
            return;
        case OpenAction::RunOrView:
            RunOrView(path);
            break;
        default:
            return;
    }
    host_.Reread(true);
}

void ExecCommands::RunOrView(const QString& path) {
    if (!RunCommand(host_.Environment(), CommandText().AddValue(path), true)) ViewDispatch();
}

bool ExecCommands::AskConsole() {
    MsgRequest q;
    q.text = host_.LoadMessage(Msg::ConsoleProgram) + u'\n' + host_.LoadMessage(Msg::RunQuestion);
    q.caption = host_.CurrentSettings().Title;
    q.icon = MsgIcon::Warning;
    q.buttons = MsgButtons::YesNo;
    q.defaultButton = 1;
    return host_.Dialogs().MessageBox(q) == MsgAnswer::Yes;
}

void ExecCommands::StartInTerminal(const QString& path) {
    RunInTerminal(host_.Environment(), path, host_.LoadMessage(Msg::HitAnyKey));
}

void ExecCommands::Run() {
    host_.ShowCommandHead(Msg::Run);
    QString initial;
    if (const std::optional<FileEntry> e = host_.CursorFile())
        // Quoted so that the line reads back as exactly this one name: "run me.sh" must not
        // start "run", and a quote in a name must not end the name early.
        initial = CommandText::QuoteArgument(e->PathName() +
                                             (e->IsDirectory() ? QStringLiteral("/") : QString()));
    const QString answer = host_.InputBox(host_.LoadMessage(Msg::RunTitle, true),
                                          host_.LoadMessage(Msg::RunPrompt), initial, 3);
    host_.ShowCommandHead(0);
    if (answer.trimmed().isEmpty()) return;
    ExecuteTyped(answer);
    host_.Reread(true);
}

void ExecCommands::Execute() {
    const QString answer = host_.InputBox(host_.LoadMessage(Msg::ExecuteTitle, true),
                                          host_.LoadMessage(Msg::RunPrompt), QString(), 3);
    if (answer.trimmed().isEmpty()) return;
    ExecuteTyped(answer);
    host_.Reread(true);
}

void ExecCommands::ExecuteTyped(const QString& line) {
    host_.AddCommandHistory(line);
    RunCommand(host_.Environment(), CommandText(line), false);
}

void ExecCommands::CommandPrompt() {
    const QString prompt = host_.CurrentSettings().DosPrompt;
    if (prompt.trimmed().isEmpty()) return;
    RunCommand(host_.Environment(), CommandText(prompt), false);
}

void ExecCommands::Edit() {
    host_.ShowCommandHead(Msg::Edit);
    QString initial;
    if (const std::optional<FileEntry> e = host_.CursorFile(); e && !e->IsDirectory()) initial = e->PathName();
    const QString answer = host_.InputBox(host_.LoadMessage(Msg::EditTitle, true),
                                          host_.LoadMessage(Msg::EditPrompt), initial, 2);
    host_.ShowCommandHead(0);
    const QString name = answer.trimmed();
    if (name.isEmpty()) return;
    const QString resolved = host_.ResolveTypedPath(name);
    if (resolved.isEmpty()) return;
    const QString file = QDir::cleanPath(resolved);
    EditorSettings s{host_.CurrentSettings().Editor, false};
    if (EditFile(host_.Environment(), s, host_.Values(), file, false, 1)) host_.Reread(true);
}

void ExecCommands::View() {
    const std::optional<FileEntry> e = host_.CursorFile();
    if (!e || e->IsDirectory()) return;
    const Settings& s = host_.CurrentSettings();
    if (s.UseViewer || s.Viewer.trimmed().isEmpty()) {
        ViewDispatch();
        return;
    }
    CommandText line(s.Viewer + QStringLiteral(" "));
    line.AddValue(host_.CursorPath());
    RunCommand(host_.Environment(), line, false);
}

int ExecCommands::ViewFor(const QString& extension) {
    const QString ext = extension.toUpper();
    if (ext == u"PNG") return 5;
    static const QStringList pictures = {"BMP", "ICO", "CUR", "RLE", "WMF", "EMF", "GIF", "JPG"};
    return pictures.contains(ext) ? 3 : 1;
}

void ExecCommands::ViewDispatch() {
    const std::optional<FileEntry> e = host_.CursorFile();
    if (!e) return;
    const QString title = host_.LoadMessage(Msg::ViewFile, false) + e->fileName + u']';
    host_.View(host_.CursorPath(), title, ViewFor(e->Extension()));
}

bool ExecCommands::IsCompressible(FileSystem& fs, const QString& path, const QString& extension) {
    const QString ext = extension.toUpper();
    return ext == u"EXE" || ext == u"COM" || ext == u"DLL" || IsElf(fs, path);
}

void ExecCommands::CompressExecutable(bool decompress) {
    const std::optional<FileEntry> e = host_.CursorFile();
    if (!e || e->IsDirectory()) return;
    const QString path = host_.CursorPath();
    if (!IsCompressible(*host_.Environment().files, path, e->Extension())) return;
    const ExecEnvironment env = host_.Environment();
    if (env.searchPath.FindProgram(QStringLiteral("upx"), {}).isEmpty()) return;
    const QString proposed =
        (decompress ? QStringLiteral("upx -d -v --no-color ")
                    : QStringLiteral("upx ") + host_.CurrentSettings().UPXPackExOption + u' ') +
        CommandText::QuoteArgument(path);
    const QString title = host_.LoadMessage(Msg::CompressTitle);
    const QString answer = host_.InputBox(title, host_.LoadMessage(Msg::Parameters), proposed, 2);
    if (!answer.trimmed().isEmpty()) {
        host_.ShowStatus(title + QStringLiteral("..."));
        cExecute execute(env);
        QString key;
        if (env.running) key = env.running->Add(&execute);
        auto output = execute.GetCommandOutput(CommandText(answer), true, true, true);
        if (env.running) env.running->Remove(key);
        host_.ShowStatus(QString());
        host_.ShowResult((output ? *output : output.error().message) + QStringLiteral("\r\n") +
                         host_.LoadMessage(Msg::HitAnyKey));
    }
    host_.Reread(true);
}

bool ExecCommands::StartMacro(const QString& macroLine, CommandText* expanded) {
    // Every expansion goes through a macro table object, which writes the macro file back.
    const ExecEnvironment env = host_.Environment();
    MacroTable table = MacroTable::Load(host_.MacroFilePath(), [&](const QString& program) {
        return !env.searchPath.FindProgram(program, {}).isEmpty();
    });
    const CommandText command = MacroLine::Expand(macroLine, host_.Values());
    // A macro file that cannot be written keeps the old one; the command runs all the same.
    (void)table.Save(host_.MacroFilePath());
    if (expanded) *expanded = command;
    if (command.IsBlank()) return true;
    return RunCommand(env, command, false);
}

void ExecCommands::FunctionKeyMacro(bool ctrl, int n) {
    if (n < 1 || n > 10) return;
    const QString key = QString(ctrl ? u'C' : u'S') + QString::number(n).rightJustified(2, u'0');
    const QString value = host_.ExtLinks().FunctionKey(key);
    if (value.trimmed().isEmpty()) return;
    CommandText command;
    const bool started = StartMacro(value, &command);
    if (command.IsBlank()) return;
    if (started) {
        if (ctrl) host_.Reread(false);
        return;
    }
    MsgRequest m;
    m.icon = MsgIcon::Warning;
    if (ctrl) {
        m.caption = kProduct;
        m.text = command.Text() + u'\n' + NotPerformedJapanese();
    } else {
        m.caption = host_.CurrentSettings().Title;
        m.text = command.Text() + u'\n' + host_.LoadMessage(Msg::NotPerformed, false);
    }
    host_.Dialogs().MessageBox(m);
}

void ExecCommands::RunExtensionLinked(const FileEntry& entry) {
    const QStringList programs = host_.ExtLinks().LinkedPrograms(entry.Extension());
    if (programs.isEmpty()) return;
    const QString chosen = programs.size() == 1 ? programs.first() : host_.ChooseProgram(programs);
    if (chosen.trimmed().isEmpty()) return;
    CommandText command;
    if (StartMacro(chosen, &command) || command.IsBlank()) return;
    MsgRequest m;
    m.icon = MsgIcon::Warning;
    m.caption = kProduct;
    m.text = command.Text() + u'\n' + NotPerformedJapanese();
    host_.Dialogs().MessageBox(m);
}
