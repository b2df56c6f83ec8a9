/*
 * Turns what the cursor entry is into one action for each of the three open keys and starts
 * nothing itself. In each function the tests run from top to bottom and the first match wins, so
 * their order is the priority.
 */
#include "commands/OpenDecision.h"

namespace OpenDecision {

OpenAction Open(const OpenSubject& s) {
    if (s.none) return OpenAction::Nothing;
    if (s.directory) return s.parent ? OpenAction::GoParent : OpenAction::EnterDirectory;
    // Tested before archives and programs, so a linked extension wins even over an archive the
    // viewer could open.
    if (s.hasExtLink) return OpenAction::RunExtLink;
    if (s.archiveInNubar) return OpenAction::OpenArchive;
    if (s.program == ProgramKind::Console) return OpenAction::AskConsole;
    return OpenAction::RunOrView;
}

OpenAction EditVariant(const OpenSubject& s) {
    if (s.none) return OpenAction::Nothing;
    if (s.directory) return s.parent ? OpenAction::GoParent : OpenAction::EnterDirectory;
    if (s.archiveInNubar) return OpenAction::OpenArchive;
    if (s.program == ProgramKind::Console) return OpenAction::AskConsole;
    return OpenAction::Edit;
}

OpenAction ShellOpen(const OpenSubject& s) {
    if (s.none) return OpenAction::Nothing;
    if (s.directory) return OpenAction::OpenFolder;
    if (s.program == ProgramKind::Console) return OpenAction::AskConsole;
    return OpenAction::RunOrView;
}

}  // namespace OpenDecision
