#include "startup/ArchiveCall.h"

#include <vector>

#include "archive/ArchiveClassifier.h"
#include "archive/ArchiveCommands.h"
#include "archive/ArchiveNotifier.h"
#include "archive/ArchiveTypes.h"
#include "archive/ArchiveViewHost.h"
#include "archive/ArchiverLibraries.h"
#include "archive/cNubar.h"
#include "boxes/CommandText.h"
#include "commands/RunOperation.h"
#include "config/MessageIds.h"
#include "host/RoleHeaders.h"
#include "platform/SearchPath.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/cDirectory.h"
#include "startup/ContextRoles.h"
#include "startup/KeyDispatcher.h"
#include "startup/MainProgramHost.h"
#include "startup/frmMain.h"

namespace {

// The archive layer's host on the main window, for one archive command (and the views nested
// in it): the file list, the viewer and program starts are the program host's roles.
class MainArchiveHost : public ArchiveViewHost, public ArchiveNotifier {
  public:
    MainArchiveHost(frmMain& main, FileListRole& list, ProgramStarting& starting,
                    ProgramFeatures& features)
        : main_(main),
          list_(list),
          starting_(starting),
          features_(features),
          // The archiver programs we ship (the self-extractor stub) lie beside our libraries.
          libraries_(main.Context().env.libraryDir,
                     SearchPath::FromEnvironment(main.Context().env.libraryDir)) {}

    BoxHost& Box() override { return main_; }
    const ArchiverLibraries& Libraries() override { return libraries_; }
    ArchiveNotifier& Notifier() override { return *this; }

    void Warning(const QString& text) override {
        MsgRequest warning;
        warning.text = text;
        warning.caption = main_.settings().Title;
        warning.icon = MsgIcon::Warning;
        main_.Context().dialogs->MessageBox(warning);
    }

    void View(const QString& path, const QString& title, int view) override {
        features_.View(path, title, view);
    }

    void RunAndWait(const QString& program, const QString& file,
                    const QString& parameters) override {
        CommandText line;
        if (!program.trimmed().isEmpty()) line.AddText(program.trimmed() + u' ');
        line.AddValue(file);
        if (!parameters.trimmed().isEmpty()) line.AddText(u' ' + parameters.trimmed());
        RunCommand(starting_.Environment(), line, true);
    }

    FileListRole& List() override { return list_; }

    QString AskPassword() override {
        if (!main_.Context().createPasswordForm) return {};
        auto form = main_.Context().createPasswordForm();
        if (!form) return {};
        auto m = [this](int id) { return main_.LoadMessage(id); };
        return form->Show({m(Msg::InputPassword), m(Msg::Password), m(Msg::Confirm),
                           m(Msg::PasswordBlank), m(Msg::EnterPassword), m(Msg::EnterPasswordAgain),
                           m(Msg::PasswordMismatch)});
    }

  private:
    frmMain& main_;
    FileListRole& list_;
    ProgramStarting& starting_;
    ProgramFeatures& features_;
    ArchiverLibraries libraries_;
};

}  // namespace

namespace ArchiveCall {

ArchiveRoles RolesOf(AppContext& context) {
    return {*context.files,
            *context.dialogs,
            context.background,
            *context.clock,
            context.desktop,
            InputBoxRolesOf(context),
            context.tempDir,
            context.env.exeBaseName,
            context.beep,
            [&context](const QString& caption, const QString& info) {
                return context.createLogView ? context.createLogView(caption, info) : nullptr;
            }};
}

bool ViewOpens(frmMain& main, const QString& path) {
    const QString extension = UpperExtension(path);
    if (extension.isEmpty()) return false;
    const ArchiverLibraries libraries(
        main.Context().env.libraryDir,
        SearchPath::FromEnvironment(main.Context().env.libraryDir));
    ArchiveClassifier classifier(libraries, {main.settings().Use7Zip, main.settings().RKPath});
    return classifier.IsSupportedArchive(extension);
}

void OpenArchive(frmMain& main, ProgramHost& program, const QString& path) {
    MainArchiveHost host(main, program, program, program);
    cNubar view(host, RolesOf(main.Context()));
    view.Show(path);
}

void OpenAtStart(frmMain& main) {
    if (main.Command().kind != CommandLine::Kind::Path || main.StartFile().isEmpty()) return;
    const QString path = main.StartDirectory() + u'/' + main.StartFile();
    if (!main.settings().UseNubar || !ViewOpens(main, path)) return;
    // The window is up and its list read: the view waits in a loop of its own from here.
    OpenArchive(main, main.Program(), path);
    if (!main.Closed()) main.Directory().Refresh(std::max(1, main.List().ActiveFile()));
}

void InstallKeys(frmMain& main, ProgramHost& program) {
    auto command = [&main, &program](void (ArchiveCommands::*run)()) {
        return [&main, &program, run](int) {
            MainArchiveHost host(main, program, program, program);
            ArchiveCommands commands(host, RolesOf(main.Context()));
            (commands.*run)();
        };
    };
    KeyDispatcher& keys = main.Keys();
    keys.SetHandler(ListCommand::ArchiverBox, command(&ArchiveCommands::ChooseArchiver));
    keys.SetHandler(ListCommand::IshBox, command(&ArchiveCommands::ChooseIshTool));
    keys.SetHandler(ListCommand::MakeIsh, command(&ArchiveCommands::MakeIsh));
    keys.SetHandler(ListCommand::Extract, command(&ArchiveCommands::Extract));
    keys.SetHandler(ListCommand::Compress, [&main, &program](int) {
        MainArchiveHost host(main, program, program, program);
        ArchiveCommands(host, RolesOf(main.Context())).Compress(false);
    });
    keys.SetHandler(ListCommand::CompressMove, [&main, &program](int) {
        MainArchiveHost host(main, program, program, program);
        ArchiveCommands(host, RolesOf(main.Context())).Compress(true);
    });
}

}  // namespace ArchiveCall
