#pragma once
// Editing a file with the configured editor, waiting for it, and telling whether the file
// changed (its modification time or size differ, or it is gone).
#include <QString>

#include "boxes/MacroLine.h"
#include "boxes/CommandText.h"
#include "host/ExecEnvironment.h"

struct EditorSettings {
    QString editor;           // `Editor`
    bool viewerOpen = false;  // called from the text viewer
};

namespace EditFileCommand {
// The command line that edits `file`; `macroRun` tells that the editor is a macro line run as
// it is (the file is then not appended and the call always counts as a change).
CommandText Build(const EditorSettings& settings, const MacroValues& values, const QString& file,
                  bool macroAllowed, int line, bool* macroRun);
}  // namespace EditFileCommand

// Returns true when the editor changed or removed the file (or ran as a macro).
bool EditFile(const ExecEnvironment& env, const EditorSettings& settings, const MacroValues& values,
              const QString& file, bool macroAllowed, int line);
