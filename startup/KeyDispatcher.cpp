/*
 * Turns a key press into a command in two steps: a fixed table maps a key and its modifier to a
 * ListCommand, and a map in each dispatcher holds the handler that carries the command out.
 * KeyDown finds the binding, checks the cursor where the binding asks for it and calls Run, which
 * ignores a command without a handler. The constructor installs the handlers of the list's own
 * commands; SetHandler adds, replaces or removes handlers later. The Shift and Ctrl labels share
 * one flag, which their handlers set and the next KeyUp clears.
 */
#include "startup/KeyDispatcher.h"

#include <QDir>

#include "boxes/cMsgBox.h"
#include "config/MessageIds.h"
#include "grid/Vk.h"
#include "platform/PathChecks.h"
#include "platform/VolumeTable.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/frmMain.h"

namespace {

using C = ListCommand;
using KD = KeyDispatcher;

// Find returns the first row that matches, so a key may stand only once in each table; a second
// row for it would never be reached. The same key may have a row in each of the three tables.
std::vector<KD::Binding> BuildBindings() {
    std::vector<KD::Binding> b;
    // Adds one row per key, so alternative keys share a command: Return and Separator give two
    // rows that both lead to Open.
    auto add = [&b](std::initializer_list<int> keys, KD::Table table, ListCommand command,
                    int parameter = 0, bool needsCursor = false) {
        for (int key : keys) b.push_back({key, table, command, parameter, needsCursor});
    };
    constexpr bool cursor = true;
    const KD::Table P = KD::Plain, S = KD::WithShift, K = KD::WithCtrl;

    // Plain keys.
    add({Vk::Return, Vk::Separator}, P, C::Open);
    add({Vk::Back}, P, C::Parent);
    add({Vk::Tab, Vk::Space}, P, C::TagToggle, 0, cursor);
    add({Vk::Escape}, P, C::QuitAsk);
    add({Vk::Prior}, P, C::PreviousPage, 0, cursor);
    add({Vk::Next}, P, C::NextPage, 0, cursor);
    add({Vk::End, Vk::F1}, P, C::Help);
    add({Vk::Home}, P, C::TagAll, 0, cursor);
    add({Vk::Left}, P, C::CursorLeft, 0, cursor);
    add({Vk::Right}, P, C::CursorRight, 0, cursor);
    add({Vk::Up}, P, C::CursorUp, 0, cursor);
    add({Vk::Down}, P, C::CursorDown, 0, cursor);
    // The digit row and the number pad give the same parameter: a 3 on either runs Drive with 3.
    for (int n = 1; n <= 9; ++n) add({Vk::Digit(n), Vk::Numpad(n)}, P, C::Drive, n);
    add({Vk::Oem5}, P, C::Root);
    add({Vk::Oem2, Vk::Divide}, P, C::HomeDirectory);
    add({Vk::OemPeriod, Vk::Add, Vk::OemPlus}, P, C::LastOfPage, 0, cursor);
    add({Vk::OemComma, Vk::Subtract, Vk::OemMinus}, P, C::FirstOfPage, 0, cursor);
    add({Vk::F2}, P, C::MacroBox);
    add({Vk::F3}, P, C::CommandPrompt);
    add({Vk::F5}, P, C::Refresh);
    add({Vk::F10}, P, C::SettingsDialog);
    add({'A'}, P, C::Attributes);
    add({'C'}, P, C::Copy);
    add({'D'}, P, C::Delete);
    add({'E'}, P, C::Edit);
    add({'F'}, P, C::FindFile);
    add({'H'}, P, C::ChangeDirectory);
    add({'I'}, P, C::MakeIsh, 0, cursor);
    add({'J'}, P, C::DirectoryJump);
    add({'K'}, P, C::MakeDirectory);
    add({'L'}, P, C::DriveBox);
    add({'M'}, P, C::Move);
    add({'N'}, P, C::Rename);
    add({'P'}, P, C::Compress, 0, cursor);
    add({'Q'}, P, C::Quit);
    add({'R'}, P, C::RunProgram);
    add({'S'}, P, C::SortOrder);
    add({'T'}, P, C::Tree);
    add({'U'}, P, C::Extract);
    add({'V'}, P, C::View, 0, cursor);
    add({'W'}, P, C::WriteSortResult);
    add({'X'}, P, C::ExecuteCommand);
    add({'Y'}, P, C::ChangeMask);
    add({'Z'}, P, C::PackExecutable, 0, cursor);
    add({Vk::Apps}, P, C::PopUpMenu);

    // Shift keys.
    add({Vk::Return, Vk::Separator}, S, C::Alternative);
    // Matches only when the event of the Shift key itself already carries the Shift flag; without
    // the flag the search goes to the plain table, which has no such row. The Ctrl row below works
    // the same way.
    add({Vk::Shift}, S, C::ShiftLabels);
    add({Vk::Home}, S, C::ReverseTags);
    add({Vk::Left}, S, C::ScrollNameLeft, 0, cursor);
    add({Vk::Right}, S, C::ScrollNameRight, 0, cursor);
    // Only these column counts have a row; Shift+4, for example, finds no binding and does
    // nothing.
    for (int n : {1, 2, 3, 5, 9}) add({Vk::Digit(n), Vk::Numpad(n)}, S, C::ColumnMode, n);
    add({'A'}, S, C::ArchiverBox);
    add({'D'}, S, C::ViewAttributeBox);
    add({'I'}, S, C::IshBox);
    add({'P'}, S, C::SkipPathSwitch);
    add({'V'}, S, C::DriveInformation);
    add({'Z'}, S, C::UnpackExecutable, 0, cursor);
    add({Vk::OemPeriod, Vk::Add, Vk::OemPlus}, S, C::LastEntry);
    add({Vk::OemComma, Vk::Subtract, Vk::OemMinus}, S, C::FirstEntry);
    add({Vk::Oem2, Vk::Divide, Vk::Oem5}, S, C::PathRoot);
    for (int n = 1; n <= 10; ++n) add({Vk::Function(n)}, S, C::ShiftMacro, n);

    // Ctrl keys; most are the same commands as the keys they stand for.
    add({Vk::Return, Vk::Separator}, K, C::DirectRun);
    add({Vk::Control}, K, C::CtrlLabels);
    add({'C'}, K, C::NextPage, 0, cursor);
    // E, S, D and X move the cursor according to their place on the keyboard: E up, S left, D
    // right, X down.
    add({'D'}, K, C::CursorRight, 0, cursor);
    add({'E'}, K, C::CursorUp, 0, cursor);
    add({'G'}, K, C::CaseConversion);
    add({'H'}, K, C::Parent);
    add({'I'}, K, C::TagToggle, 0, cursor);
    add({'J'}, K, C::Split, 0, cursor);
    add({'M'}, K, C::Open);
    add({'P'}, K, C::CompressMove, 0, cursor);
    add({'R'}, K, C::PreviousPage, 0, cursor);
    add({'S'}, K, C::CursorLeft, 0, cursor);
    add({'T'}, K, C::TimeStamp, 0, cursor);
    add({'V'}, K, C::VolumeLabel);
    add({'W'}, K, C::TagAll, 0, cursor);
    add({'X'}, K, C::CursorDown, 0, cursor);
    add({'Y'}, K, C::TagAll, 0, cursor);
    add({'Z'}, K, C::ReverseTags);
    for (int n = 1; n <= 10; ++n) add({Vk::Function(n)}, K, C::CtrlMacro, n);
    return b;
}

}  // namespace

// Built on the first call and shared by all dispatchers. The vector is not changed afterwards, so
// the pointers that Find returns into it stay valid.
const std::vector<KeyDispatcher::Binding>& KeyDispatcher::Bindings() {
    static const std::vector<Binding> bindings = BuildBindings();
    return bindings;
}

const KeyDispatcher::Binding* KeyDispatcher::Find(int keyCode, int shift) {
    const bool withShift = shift & Shift::ShiftKey, withCtrl = shift & Shift::Ctrl,
               withAlt = shift & Shift::Alt;
    // Shift with Ctrl, and Alt with either, are no command; Alt alone is none either.
    if (withShift && withCtrl) return nullptr;
    if (withAlt) return nullptr;
    // At most one modifier is left here, so the order of the two tests does not matter.
    const Table table = withShift ? WithShift : withCtrl ? WithCtrl : Plain;
    for (const Binding& b : Bindings())
        if (b.keyCode == keyCode && b.table == table) return &b;
    return nullptr;
}

KeyDispatcher::KeyDispatcher(frmMain& main) : main_(main) { InstallOwnCommands(); }

// An empty handler removes the entry instead of being stored, because Run calls whatever it finds
// and calling an empty std::function throws.
void KeyDispatcher::SetHandler(ListCommand command, Handler handler) {
    if (handler)
        handlers_[command] = std::move(handler);
    else
        handlers_.erase(command);
}

void KeyDispatcher::Run(ListCommand command, int parameter) {
    auto it = handlers_.find(command);
    if (it == handlers_.end()) return;
    // The handler may replace itself while it runs.
    Handler handler = it->second;
    handler(parameter);
}

// The cursor check is made here and not in Run, so code that calls Run directly must make sure
// itself that the cursor is on an entry.
void KeyDispatcher::KeyDown(const KeyEvent& key) {
    const Binding* binding = Find(key.keyCode, key.shift);
    if (!binding) return;
    if (binding->needsCursor && !HasCursor()) return;
    Run(binding->command, binding->parameter);
}

// The release of any key ends the labels, not just that of the modifier. When no labels are shown
// the status line is left alone, so other text on it survives a key release.
void KeyDispatcher::KeyUp(const KeyEvent&) {
    if (!modifierHelp_) return;
    modifierHelp_ = false;
    main_.Frame().StatusLine(QString(), ScreenFrame::Normal);
}

// Entries are numbered from 1 to FileCount; with an empty list no index can pass both tests.
bool KeyDispatcher::HasCursor() const {
    const int active = main_.List().ActiveFile();
    return active >= 1 && active <= main_.Table().FileCount();
}

// Falls back to "/" when there is no volume table or when the table gives no root for the path, so
// the result is never empty.
QString KeyDispatcher::DriveRootOfCurrentPath() const {
    const QString current = main_.Table().GetCurDir();
    VolumeTable* volumes = main_.Context().volumes;
    const QString root = volumes ? volumes->DriveRoot(current) : QString();
    return root.isEmpty() ? QStringLiteral("/") : root;
}

void KeyDispatcher::GoToRoot() {
    main_.Directory().UseDirectorySortOrder();
    main_.Directory().ChangeDirectory(DriveRootOfCurrentPath(), 1);
}

// A home that is not a directory leads to the root of the current path instead of an error.
void KeyDispatcher::GoHome() {
    const QString home = main_.Context().env.homeDir;
    if (!IsDirectoryPath(*main_.Context().files, home)) {
        GoToRoot();
        return;
    }
    main_.Directory().UseDirectorySortOrder();
    // The path is made absolute first and then cleaned: "/home/a/../b" becomes "/home/b".
    main_.Directory().ChangeDirectory(QDir::cleanPath(QDir(home).absolutePath()), 1);
}

// The handlers capture this, so the dispatcher must stay at its address for as long as they can be
// called.
void KeyDispatcher::InstallOwnCommands() {
    // Wraps a FileList method without arguments as a handler that ignores the parameter. The list
    // is fetched from the main window at each call, not remembered here.
    auto list = [this](void (FileList::*move)()) {
        return [this, move](int) { (main_.List().*move)(); };
    };
    SetHandler(C::Parent, [this](int) { main_.Directory().ParentDirectory(); });
    SetHandler(C::TagToggle, list(&FileList::ToggleTag));
    SetHandler(C::PreviousPage, list(&FileList::PreviousPage));
    SetHandler(C::NextPage, list(&FileList::NextPage));
    SetHandler(C::TagAll, list(&FileList::TagAll));
    SetHandler(C::ReverseTags, list(&FileList::ReverseTags));
    SetHandler(C::CursorLeft, list(&FileList::CursorLeft));
    SetHandler(C::CursorRight, list(&FileList::CursorRight));
    SetHandler(C::CursorUp, list(&FileList::CursorUp));
    SetHandler(C::CursorDown, list(&FileList::CursorDown));
    SetHandler(C::LastOfPage, list(&FileList::LastOfPage));
    SetHandler(C::FirstOfPage, list(&FileList::FirstOfPage));
    // The whole-list moves have no cursor to keep on an empty list.
    SetHandler(C::LastEntry, [this](int) {
        if (main_.Table().FileCount() >= 1) main_.List().LastEntry();
    });
    SetHandler(C::FirstEntry, [this](int) {
        if (main_.Table().FileCount() >= 1) main_.List().FirstEntry();
    });
    // The active index is passed on unchecked; for key presses the needsCursor flag of both scroll
    // bindings has already ensured that it names an entry.
    SetHandler(C::ScrollNameLeft,
               [this](int) { main_.List().ScrollName(main_.List().ActiveFile(), -1); });
    SetHandler(C::ScrollNameRight,
               [this](int) { main_.List().ScrollName(main_.List().ActiveFile(), +1); });
    SetHandler(C::ColumnMode, [this](int mode) { main_.List().SetColumnMode(mode); });

    SetHandler(C::Drive, [this](int number) {
        main_.Frame().SetCommandHead(4);
        main_.Directory().UseDirectorySortOrder();
        // Number 1 gives "A:", 3 gives 'A' + 2 and so "C:". Only 1 to 9 come from the key table,
        // which ends at "I:".
        main_.Directory().ChangeDirectory(QString(QChar(u'A' + number - 1)) + QLatin1Char(':'), 1);
        main_.Frame().SetCommandHead(0);
    });
    SetHandler(C::Root, [this](int) { GoToRoot(); });
    SetHandler(C::PathRoot, [this](int) { GoToRoot(); });
    SetHandler(C::HomeDirectory, [this](int) { GoHome(); });
    SetHandler(C::Refresh, [this](int) {
        main_.Directory().UseDirectorySortOrder();
        main_.Directory().Refresh(1);
    });

    // Both handlers below hold their own copy of this lambda, as the local one is gone once the
    // function returns.
    auto labels = [this](int form) {
        if (modifierHelp_) return;  // once per hold; auto-repeat keeps them
        modifierHelp_ = true;
        main_.Frame().StatusLine(QString(), form);
    };
    SetHandler(C::ShiftLabels, [labels](int) { labels(ScreenFrame::ShiftLabels); });
    SetHandler(C::CtrlLabels, [labels](int) { labels(ScreenFrame::CtrlLabels); });
    SetHandler(C::QuitAsk, [this](int) {
        main_.Frame().SetCommandHead(10);
        cMsgBox ask(main_);
        // RequestClose is called only after a Yes. If it succeeds the command head stays as it is;
        // a No and a refused close both go on to the reset below.
        if (ask.Show(main_.LoadMessage(Msg::QuitQuestion), cMsgBox::YesNo | cMsgBox::Question) ==
                cMsgBox::Yes &&
            main_.RequestClose())
            return;
        main_.Frame().SetCommandHead(0);
    });
    // Until the program ends; the settings file learns it only through the settings dialog.
    SetHandler(C::SkipPathSwitch, [this](int) {
        cMsgBox ask(main_);
        const int answer =
            ask.Show(main_.LoadMessage(Msg::SkipPathQuestion), cMsgBox::YesNo | cMsgBox::Question);
        // Two separate tests, so an answer that is neither Yes nor No leaves the setting
        // unchanged.
        if (answer == cMsgBox::Yes) main_.settings().SkipPath = true;
        if (answer == cMsgBox::No) main_.settings().SkipPath = false;
    });
    SetHandler(C::Quit, [this](int) {
        main_.Frame().SetCommandHead(10);
        // Unlike QuitAsk this puts no question of its own; the head is reset only when the close
        // is refused.
        if (!main_.RequestClose()) main_.Frame().SetCommandHead(0);
    });
}
