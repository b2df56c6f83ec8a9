#include "startup/KeyDispatcher.h"

#include <QDir>
#include <QFileInfo>

#include "boxes/cMsgBox.h"
#include "platform/VolumeTable.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/frmMain.h"

namespace {

using C = ListCommand;
using KD = KeyDispatcher;

std::vector<KD::Binding> BuildBindings() {
    std::vector<KD::Binding> b;
    auto add = [&b](std::initializer_list<int> keys, KD::Table table, ListCommand command,
                    int parameter = 0, bool needsCursor = false) {
        for (int key : keys) b.push_back({key, table, command, parameter, needsCursor});
    };
    constexpr bool cursor = true;
    const KD::Table P = KD::Plain, S = KD::WithShift, K = KD::WithCtrl;

    // Plain keys.
    add({13, 108}, P, C::Open);
    add({8}, P, C::Parent);
    add({9, 32}, P, C::TagToggle, 0, cursor);
    add({27}, P, C::QuitAsk);
    add({33}, P, C::PreviousPage, 0, cursor);
    add({34}, P, C::NextPage, 0, cursor);
    add({35, 112}, P, C::Help);
    add({36}, P, C::TagAll, 0, cursor);
    add({37}, P, C::CursorLeft, 0, cursor);
    add({39}, P, C::CursorRight, 0, cursor);
    add({38}, P, C::CursorUp, 0, cursor);
    add({40}, P, C::CursorDown, 0, cursor);
    for (int n = 1; n <= 9; ++n) add({48 + n, 96 + n}, P, C::Drive, n);
    add({220}, P, C::Root);
    add({191, 111}, P, C::HomeDirectory);
    add({190, 107, 187}, P, C::LastOfPage, 0, cursor);
    add({188, 109, 189}, P, C::FirstOfPage, 0, cursor);
    add({113}, P, C::MacroBox);
    add({114}, P, C::CommandPrompt);
    add({116}, P, C::Refresh);
    add({121}, P, C::SettingsDialog);
    add({65}, P, C::Attributes);
    add({67}, P, C::Copy);
    add({68}, P, C::Delete);
    add({69}, P, C::Edit);
    add({70}, P, C::FindFile);
    add({72}, P, C::ChangeDirectory);
    add({73}, P, C::MakeIsh, 0, cursor);
    add({74}, P, C::DirectoryJump);
    add({75}, P, C::MakeDirectory);
    add({76}, P, C::DriveBox);
    add({77}, P, C::Move);
    add({78}, P, C::Rename);
    add({80}, P, C::Compress, 0, cursor);
    add({81}, P, C::Quit);
    add({82}, P, C::RunProgram);
    add({83}, P, C::SortOrder);
    add({84}, P, C::Tree);
    add({85}, P, C::Extract);
    add({86}, P, C::View, 0, cursor);
    add({87}, P, C::WriteSortResult);
    add({88}, P, C::ExecuteCommand);
    add({89}, P, C::ChangeMask);
    add({90}, P, C::PackExecutable, 0, cursor);
    add({93}, P, C::PopUpMenu);

    // Shift keys.
    add({13, 108}, S, C::Alternative);
    add({16}, S, C::ShiftLabels);
    add({36}, S, C::ReverseTags);
    add({37}, S, C::ScrollNameLeft, 0, cursor);
    add({39}, S, C::ScrollNameRight, 0, cursor);
    for (int n : {1, 2, 3, 5, 9}) add({48 + n, 96 + n}, S, C::ColumnMode, n);
    add({65}, S, C::ArchiverBox);
    add({68}, S, C::ViewAttributeBox);
    add({73}, S, C::IshBox);
    add({80}, S, C::SkipPathSwitch);
    add({86}, S, C::DriveInformation);
    add({90}, S, C::UnpackExecutable, 0, cursor);
    add({190, 107, 187}, S, C::LastEntry);
    add({188, 109, 189}, S, C::FirstEntry);
    add({191, 111, 220}, S, C::PathRoot);
    for (int n = 1; n <= 10; ++n) add({111 + n}, S, C::ShiftMacro, n);

    // Ctrl keys; most are the same commands as the keys they stand for.
    add({13, 108}, K, C::DirectRun);
    add({17}, K, C::CtrlLabels);
    add({67}, K, C::NextPage, 0, cursor);
    add({68}, K, C::CursorRight, 0, cursor);
    add({69}, K, C::CursorUp, 0, cursor);
    add({71}, K, C::CaseConversion);
    add({72}, K, C::Parent);
    add({73}, K, C::TagToggle, 0, cursor);
    add({74}, K, C::Split, 0, cursor);
    add({77}, K, C::Open);
    add({80}, K, C::CompressMove, 0, cursor);
    add({82}, K, C::PreviousPage, 0, cursor);
    add({83}, K, C::CursorLeft, 0, cursor);
    add({84}, K, C::TimeStamp, 0, cursor);
    add({86}, K, C::VolumeLabel);
    add({87}, K, C::TagAll, 0, cursor);
    add({88}, K, C::CursorDown, 0, cursor);
    add({89}, K, C::TagAll, 0, cursor);
    add({90}, K, C::ReverseTags);
    for (int n = 1; n <= 10; ++n) add({111 + n}, K, C::CtrlMacro, n);
    return b;
}

}  // namespace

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
    const Table table = withShift ? WithShift : withCtrl ? WithCtrl : Plain;
    for (const Binding& b : Bindings())
        if (b.keyCode == keyCode && b.table == table) return &b;
    return nullptr;
}

KeyDispatcher::KeyDispatcher(frmMain& main) : main_(main) { InstallOwnCommands(); }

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

void KeyDispatcher::KeyDown(const KeyEvent& key) {
    const Binding* binding = Find(key.keyCode, key.shift);
    if (!binding) return;
    if (binding->needsCursor && !HasCursor()) return;
    Run(binding->command, binding->parameter);
}

void KeyDispatcher::KeyUp(const KeyEvent&) {
    if (!modifierHelp_) return;
    modifierHelp_ = false;
    main_.Frame().StatusLine(QString(), ScreenFrame::Normal);
}

bool KeyDispatcher::HasCursor() const {
    const int active = main_.List().ActiveFile();
    return active >= 1 && active <= main_.Table().FileCount();
}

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

void KeyDispatcher::GoHome() {
    const QString home = main_.Context().env.homeDir;
    const QFileInfo info(home);
    if (home.isEmpty() || !info.isDir()) {
        GoToRoot();
        return;
    }
    main_.Directory().UseDirectorySortOrder();
    main_.Directory().ChangeDirectory(QDir::cleanPath(info.absoluteFilePath()), 1);
}

void KeyDispatcher::InstallOwnCommands() {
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
    SetHandler(C::ScrollNameLeft,
               [this](int) { main_.List().ScrollName(main_.List().ActiveFile(), -1); });
    SetHandler(C::ScrollNameRight,
               [this](int) { main_.List().ScrollName(main_.List().ActiveFile(), +1); });
    SetHandler(C::ColumnMode, [this](int mode) { main_.List().SetColumnMode(mode); });

    SetHandler(C::Drive, [this](int number) {
        main_.Frame().SetCommandHead(4);
        main_.Directory().UseDirectorySortOrder();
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
        if (ask.Show(main_.LoadMessage(1142), cMsgBox::YesNo | cMsgBox::Question) == cMsgBox::Yes &&
            main_.RequestClose())
            return;
        main_.Frame().SetCommandHead(0);
    });
    // Until the program ends; the settings file learns it only through the settings dialog.
    SetHandler(C::SkipPathSwitch, [this](int) {
        cMsgBox ask(main_);
        const int answer = ask.Show(main_.LoadMessage(1139), cMsgBox::YesNo | cMsgBox::Question);
        if (answer == cMsgBox::Yes) main_.settings().SkipPath = true;
        if (answer == cMsgBox::No) main_.settings().SkipPath = false;
    });
    SetHandler(C::Quit, [this](int) {
        main_.Frame().SetCommandHead(10);
        if (!main_.RequestClose()) main_.Frame().SetCommandHead(0);
    });
}
