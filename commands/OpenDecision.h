#pragma once
// What Enter, Shift+Enter and Ctrl+Enter do with the cursor entry, decided from what the entry
// is and the settings, before anything is started.
#include <QString>

#include "platform/ProgramKind.h"

struct OpenSubject {
    bool none = false;  // empty list
    bool directory = false;
    bool parent = false;          // the ".." entry
    bool hasExtLink = false;      // some extension-link key equals its extension
    bool archiveInNubar = false;  // UseNubar on and the archive view opens this type
    ProgramKind program = ProgramKind::NotProgram;
};

enum class OpenAction {
    Nothing,
    GoParent,        // to the parent, cursor on the directory left
    EnterDirectory,  // into it, cursor on the first entry
    RunExtLink,      // the extension-linked program(s)
    OpenArchive,     // the archive view, then re-read keeping the cursor
    AskConsole,      // "console application" question, then start in a terminal on Yes
    RunOrView,       // start with wait; the built-in viewer when nothing can open it
    Edit,            // EditFile with macros allowed, line 1
    OpenFolder,      // hand the directory to the desktop, no wait
};

namespace OpenDecision {
// Enter (Shift+Enter with SwapEditKey).
OpenAction Open(const OpenSubject& s);
// Shift+Enter (Enter with SwapEditKey).
OpenAction EditVariant(const OpenSubject& s);
// Ctrl+Enter.
OpenAction ShellOpen(const OpenSubject& s);
}  // namespace OpenDecision
