#include "startup/CommandKeys.h"

#include "startup/ArchiveCall.h"
#include "startup/BoxHooks.h"
#include "startup/DesktopCommands.h"
#include "boxes/cPathHistoryBox.h"
#include "commands/EditFile.h"
#include "commands/ExecCommands.h"
#include "commands/FileCommands.h"
#include "startup/ExecState.h"
#include "startup/ListBoxCommands.h"
#include "startup/MainProgramHost.h"
#include "startup/TreeCall.h"
#include "startup/KeyDispatcher.h"
#include "startup/frmMain.h"

namespace {

using C = ListCommand;

void InstallFileCommands(frmMain& main, MainProgramHost& program, KeyDispatcher& keys) {
    auto file = [&main, &program](void (FileCommands::*command)()) {
        return [&main, &program, command](int) {
            MainProgramHost& p = program;
            FileCommands commands(p, p, p, p, *main.Context().files);
            (commands.*command)();
        };
    };
    keys.SetHandler(C::Copy, file(&FileCommands::CopyCommand));
    keys.SetHandler(C::Move, file(&FileCommands::MoveCommand));
    keys.SetHandler(C::Delete, file(&FileCommands::DeleteCommand));
    keys.SetHandler(C::Rename, file(&FileCommands::RenameCommand));
    keys.SetHandler(C::Attributes, file(&FileCommands::AttributeCommand));
    keys.SetHandler(C::TimeStamp, file(&FileCommands::TimeStampCommand));
    keys.SetHandler(C::VolumeLabel, file(&FileCommands::VolumeNameCommand));
    keys.SetHandler(C::CaseConversion, file(&FileCommands::CaseCommand));
}

void InstallExecCommands(frmMain& main, MainProgramHost& program, KeyDispatcher& keys) {
    // The host asks the list afresh on each call, so one host serves every key.
    auto exec = [&program](std::function<void(ExecCommands&)> command) {
        return [&program, command](int) {
            MainProgramHost& p = program;
            ExecCommands commands(p, p, p, p, p);
            command(commands);
        };
    };
    auto swap = [&main] { return main.settings().SwapEditKey; };
    keys.SetHandler(C::Open,
                    exec([swap](ExecCommands& c) { swap() ? c.EditVariant() : c.Open(); }));
    keys.SetHandler(C::Alternative,
                    exec([swap](ExecCommands& c) { swap() ? c.Open() : c.EditVariant(); }));
    keys.SetHandler(C::DirectRun, exec([](ExecCommands& c) { c.ShellOpen(); }));
    keys.SetHandler(C::Edit, exec([](ExecCommands& c) { c.Edit(); }));
    keys.SetHandler(C::RunProgram, exec([](ExecCommands& c) { c.Run(); }));
    keys.SetHandler(C::ExecuteCommand, exec([](ExecCommands& c) { c.Execute(); }));
    keys.SetHandler(C::View, exec([](ExecCommands& c) { c.View(); }));
    keys.SetHandler(C::CommandPrompt, exec([](ExecCommands& c) { c.CommandPrompt(); }));
    keys.SetHandler(C::PackExecutable, exec([](ExecCommands& c) { c.CompressExecutable(false); }));
    keys.SetHandler(C::UnpackExecutable, exec([](ExecCommands& c) { c.CompressExecutable(true); }));
    keys.SetHandler(C::MacroBox, [&program](int) { program.ShowMacroBox(); });
    auto macro = [&program](bool ctrl) {
        return [&program, ctrl](int n) {
            MainProgramHost& p = program;
            ExecCommands(p, p, p, p, p).FunctionKeyMacro(ctrl, n);
        };
    };
    keys.SetHandler(C::ShiftMacro, macro(false));
    keys.SetHandler(C::CtrlMacro, macro(true));
}

void InstallBoxCommands(frmMain& main, KeyDispatcher& keys) {
    // The boxes are free functions that take the window itself, so no command host is built for
    // them.
    auto box = [&main](void (*command)(frmMain&)) { return [&main, command](int) { command(main); }; };
    keys.SetHandler(C::Help, box(&ListBoxCommands::Help));
    keys.SetHandler(C::ChangeDirectory, box(&ListBoxCommands::ChangeDirectory));
    keys.SetHandler(C::DirectoryJump, box(&ListBoxCommands::DirectoryJump));
    keys.SetHandler(C::MakeDirectory, box(&ListBoxCommands::MakeDirectory));
    keys.SetHandler(C::DriveBox, box(&ListBoxCommands::DriveBox));
    keys.SetHandler(C::SortOrder, box(&ListBoxCommands::SortOrder));
    keys.SetHandler(C::ChangeMask, box(&ListBoxCommands::ChangeMask));
    keys.SetHandler(C::ViewAttributeBox, box(&ListBoxCommands::ViewAttributes));
    keys.SetHandler(C::DriveInformation, box(&ListBoxCommands::DriveInformation));
    keys.SetHandler(C::Tree, box(&TreeCall::TreeCommand));
}

}  // namespace

void InstallCommandKeys(frmMain& main, MainProgramHost& program) {
    InstallBoxHooks(main.Context());
    // Shift+Enter in the path history edits its file with the configured editor, started as
    // this window starts programs. The services outlive the window: its hook goes when it closes.
    BoxServices& boxes = main.Context().boxes;
    if (!boxes.editFile) {
        boxes.editFile = [&main, &program](BoxHost&, const QString& file) {
            EditorSettings editor{main.settings().Editor, false};
            return EditFile(program.Environment(), editor, program.Values(), file, false, 1);
        };
        main.AddAtClose([&boxes] { boxes.editFile = nullptr; });
    }
    main.Exec().Install(main);
    KeyDispatcher& keys = main.Keys();
    InstallFileCommands(main, program, keys);
    InstallExecCommands(main, program, keys);
    InstallBoxCommands(main, keys);
    InstallDesktopCommands(main);
    ArchiveCall::InstallKeys(main, program);
}
