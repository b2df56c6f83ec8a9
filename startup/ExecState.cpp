#include "startup/ExecState.h"

#include "platform/PosixProcessRunner.h"
#include "screen/ScreenFrame.h"
#include "startup/frmMain.h"

QString ExecState::ExtLinkPath(frmMain& main) {
    return ExtLinkTable::FilePath(main.Context().settingDir, main.Context().env.exeBaseName);
}

void ExecState::Install(frmMain& main) {
    links = ExtLinkTable::Load(ExtLinkPath(main));
    // The status line shows the live table's labels while Shift or Ctrl is held.
    main.Frame().SetMacroLabels([this](bool ctrl) { return links.FunctionKeyLabels(ctrl); });
    main.AddAtClose([this, &main] {
        running.LoopEndAll();
        // Unwritten at close, the old table stays; the settings' own failure is what is told.
        (void)links.Save(ExtLinkPath(main));
    });
}

ProcessRunner& ExecState::Runner(frmMain& main) {
    if (main.Context().runner) return *main.Context().runner;
    // Made on first use and kept for later calls; a runner in the context still takes precedence.
    if (!ownRunner_) ownRunner_ = std::make_unique<PosixProcessRunner>();
    return *ownRunner_;
}
