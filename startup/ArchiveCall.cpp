#include "startup/ArchiveCall.h"

#include <QFileInfo>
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
#include "platform/SearchPath.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/cDirectory.h"
#include "startup/KeyDispatcher.h"
#include "startup/MainProgramHost.h"
#include "startup/frmMain.h"

namespace {

// The archive layer's host on the main window, for one archive command (and the views nested
// in it).
class MainArchiveHost : public ArchiveViewHost, public ArchiveNotifier {
  public:
    explicit MainArchiveHost(frmMain& main)
        : main_(main),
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
        MainProgramHost(main_).View(path, title, view);
    }

    void RunAndWait(const QString& program, const QString& file,
                    const QString& parameters) override {
        CommandText line;
        if (!program.trimmed().isEmpty()) line.AddText(program.trimmed() + u' ');
        line.AddValue(file);
        if (!parameters.trimmed().isEmpty()) line.AddText(u' ' + parameters.trimmed());
        RunCommand(MainProgramHost(main_).Environment(), line, true);
    }

    QString CurrentDirectory() override { return main_.ListDirectory(); }

    void Reread() override { main_.Directory().Refresh(std::max(1, main_.List().ActiveFile())); }

    std::optional<ListEntry> CursorFile() override {
        const int active = main_.List().ActiveFile();
        if (active < 1 || active > main_.Table().FileCount()) return std::nullopt;
        const FileEntry& e = main_.Table().Entry(active);
        if (e.IsParent()) return std::nullopt;
        return ListEntry{e.PathName(), e.IsDirectory()};
    }

    QList<ListEntry> TaggedFiles() override {
        QList<ListEntry> tagged;
        FileTable& table = main_.Table();
        for (int i = 1; i <= table.FileCount(); ++i) {
            if (!table.Tagged(i)) continue;
            const FileEntry e = table.Entry(i);
            if (e.tag && !e.IsParent()) tagged << ListEntry{e.PathName(), e.IsDirectory()};
        }
        return tagged;
    }

    void SetStatus(const QString& text) override { MainProgramHost(main_).ShowStatus(text); }
    void ShowCommandHead(int messageId) override { MainProgramHost(main_).ShowCommandHead(messageId); }
    QString AskPassword() override {
        if (!main_.Context().createPasswordForm) return {};
        auto form = main_.Context().createPasswordForm();
        if (!form) return {};
        auto m = [this](int id) { return main_.LoadMessage(id); };
        return form->Show({m(1470), m(1471), m(1472), m(1473), m(1474), m(1475), m(1476)});
    }

    void AddPathHistory(const QString& path) override {
        if (main_.Context().boxes.addPathHistory) main_.Context().boxes.addPathHistory(main_, path);
    }

  private:
    frmMain& main_;
    ArchiverLibraries libraries_;
};

}  // namespace

namespace ArchiveCall {

bool ViewOpens(frmMain& main, const QString& path) {
    const QString extension = UpperExtension(path);
    if (extension.isEmpty()) return false;
    const ArchiverLibraries libraries(
        main.Context().env.libraryDir,
        SearchPath::FromEnvironment(main.Context().env.libraryDir));
    ArchiveClassifier classifier(libraries, {main.settings().Use7Zip, main.settings().RKPath});
    return classifier.IsSupportedArchive(extension);
}

void OpenArchive(frmMain& main, const QString& path) {
    MainArchiveHost host(main);
    cNubar view(host);
    view.Show(path);
}

void OpenAtStart(frmMain& main) {
    if (main.Command().kind != CommandLine::Kind::Path || main.StartFile().isEmpty()) return;
    const QString path = main.StartDirectory() + u'/' + main.StartFile();
    if (!main.settings().UseNubar || !ViewOpens(main, path)) return;
    // The window is up and its list read: the view waits in a loop of its own from here.
    OpenArchive(main, path);
    if (!main.Closed()) main.Directory().Refresh(std::max(1, main.List().ActiveFile()));
}

void InstallKeys(frmMain& main) {
    auto command = [&main](void (ArchiveCommands::*run)()) {
        return [&main, run](int) {
            MainArchiveHost host(main);
            ArchiveCommands commands(host);
            (commands.*run)();
        };
    };
    KeyDispatcher& keys = main.Keys();
    keys.SetHandler(ListCommand::ArchiverBox, command(&ArchiveCommands::ChooseArchiver));
    keys.SetHandler(ListCommand::IshBox, command(&ArchiveCommands::ChooseIshTool));
    keys.SetHandler(ListCommand::MakeIsh, command(&ArchiveCommands::MakeIsh));
    keys.SetHandler(ListCommand::Extract, command(&ArchiveCommands::Extract));
    keys.SetHandler(ListCommand::Compress, [&main](int) {
        MainArchiveHost host(main);
        ArchiveCommands(host).Compress(false);
    });
    keys.SetHandler(ListCommand::CompressMove, [&main](int) {
        MainArchiveHost host(main);
        ArchiveCommands(host).Compress(true);
    });
}

}  // namespace ArchiveCall
