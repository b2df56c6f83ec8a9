#include "commands/EditFile.h"

#include <sys/stat.h>

#include "commands/RunOperation.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"

namespace {
struct Stamp {
    bool exists = false;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    qint64 size = 0;
    bool operator==(const Stamp&) const = default;
};

// Looked at on the name's own bytes, to the nanosecond: a quick save within the same second
// still counts as a change.
Stamp StampOf(FileSystem& fs, const QString& file) {
    struct stat st;
    if (fs.Stat(EncodePath(file).constData(), &st) != 0) return {};
    return {true, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
}
}  // namespace

namespace EditFileCommand {

CommandText Build(const EditorSettings& settings, const MacroValues& values, const QString& file,
                  bool macroAllowed, int line, bool* macroRun) {
    *macroRun = false;
    const QString& editor = settings.editor;
    CommandText command;
    if (macroAllowed && editor.contains(u'$')) {
        *macroRun = true;
        return MacroLine::Expand(editor, values);
    }
    if (!macroAllowed && editor.contains(u'$')) {
        QString text = editor;
        for (const char* p : {"$D", "$P", "$p", "$C", "$c", "$X", "$x"})
            text.remove(QString::fromLatin1(p));
        command.AddText(text.trimmed());
    } else {
        // The editor's path may itself hold blanks; the program is found by the search for
        // the first prefix that names a file.
        command.AddText(editor.trimmed());
        if (macroAllowed && settings.viewerOpen &&
            editor.contains(QStringLiteral("hidemaru.exe"), Qt::CaseInsensitive))
            command.AddText(QStringLiteral(" /j") + QString::number(line));
    }
    command.AddText(QStringLiteral(" "));
    command.AddValue(file);
    return command;
}

}  // namespace EditFileCommand

bool EditFile(const ExecEnvironment& env, const EditorSettings& settings, const MacroValues& values,
              const QString& file, bool macroAllowed, int line) {
    if (settings.editor.trimmed().isEmpty()) return false;
    bool macroRun = false;
    const CommandText command =
        EditFileCommand::Build(settings, values, file, macroAllowed, line, &macroRun);
    if (macroRun) {
        RunCommand(env, command, true);
        return true;
    }
    const Stamp before = StampOf(*env.files, file);
    RunCommand(env, command, true);
    const Stamp after = StampOf(*env.files, file);
    if (!after.exists) return true;
    if (!before.exists) return true;
    return !(before == after);
}
