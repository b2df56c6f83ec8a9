/*
 * Runs the viewer over the main window and serves what it asks of the program. View builds a host
 * on the stack and passes it to the viewer, which calls back through it to edit a file or open an
 * address. The search text travels the other way, from the main window into a local memory and
 * back once the viewer is gone.
 */
#include "startup/ViewerCall.h"

#include <algorithm>
#include <cstdint>

#include "commands/EditFile.h"
#include "platform/ProcessRunner.h"
#include "program/ProgramHost.h"
#include "startup/ContextRoles.h"
#include "startup/frmMain.h"
#include "viewer/cViewer.h"

namespace {
class MainViewerHost : public ViewerHost {
  public:
    MainViewerHost(frmMain& main, ProgramStarting& starting) : main_(main), starting_(starting) {}

    void EditFile(const QString& path, int64_t line) override {
        // The main window is out of the way while the editor has the file.
        WindowHost* window = main_.Window();
        if (window) window->HideWindow();
        // The line is capped before it is narrowed to int: 3000000000 becomes 2147483647 instead
        // of wrapping. The leading :: below is needed because this method hides the free function
        // of the same name.
        EditorSettings settings{main_.settings().Editor, true};
        ::EditFile(starting_.Environment(), settings, starting_.Values(), path, true,
                   static_cast<int>(std::min<int64_t>(line, INT32_MAX)));
        if (window) window->ShowWindow();
    }

    void OpenUrl(const QString& url) override {
        // The address goes to the desktop's opener as one argument, never through a shell.
        const ExecEnvironment env = starting_.Environment();
        const QString opener = env.searchPath.FindProgram(QStringLiteral("xdg-open"), {});
        // Without an opener or a runner the request is dropped with no message.
        if (opener.isEmpty() || !env.runner) return;
        ProcessSpec spec;
        spec.program = opener;
        spec.arguments = {url};
        (void)env.runner->Start(spec);
    }

  private:
    frmMain& main_;
    ProgramStarting& starting_;
};
}  // namespace

namespace ViewerCall {
void View(frmMain& main, ProgramStarting& starting, const QString& path, const QString& title,
          int view) {
    MainViewerHost host(main, starting);
    // Declared outside the block, as is the host, so that both outlive the viewer and the text can
    // still be read after it.
    ViewerSearchMemory memory{main.ViewerSearchText()};
    {
        AppContext& context = main.Context();
        cViewer viewer(
            main, {*context.files, context.background, *context.dialogs, InputBoxRolesOf(context)},
            host, memory);
        viewer.Show(title, path, view);
    }
    main.SetViewerSearchText(memory.text);
}
}  // namespace ViewerCall
