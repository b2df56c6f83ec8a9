/*
 * Turns mouse input on the text screen into cursor moves, key presses and menu commands. HitTest
 * maps a cell to an entry index of 1 or more, or to a negative code for a page margin, a
 * command-head item or the path field; clicks, tool tips and drag starts branch on that number.
 * BuildMenu makes the menu, the desktop shows it and RunItem carries out the choice on the list's
 * cursor, so ShowMenu moves the cursor to the clicked entry first. The last tool-tip target, the
 * last drag button and the started processes are kept between events.
 */
#include "startup/MouseCommands.h"

#include <QDir>
#include <QUrl>
#include <cstdlib>

#include "commands/FileProperties.h"
#include "commands/cExecute.h"
#include "config/InputMode.h"
#include "config/MessageIds.h"
#include "grid/KeyEvent.h"
#include "grid/TextScreen.h"
#include "platform/ClipboardFormats.h"
#include "platform/ProcessRunner.h"
#include "platform/SearchPath.h"
#include "platform/StrFormatByteSize.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ListGeometry.h"
#include "startup/ClipboardCommands.h"
#include "startup/ExecState.h"
#include "startup/KeyDispatcher.h"
#include "startup/MainProgramHost.h"
#include "startup/frmMain.h"

namespace {

// Command head items from E to Q and the keys they stand for.
constexpr int kHeadKeys[] = {'E', 'R', 'T', 'L', 'C', 'M', 'D', 'N', 'A', 'Q'};
// Their tool-tip messages.
constexpr int kHeadTips[] = {1020, 1033, 1035, 1028, 1018, 1029, 1019, 1030, 1017, 1047};
// Cell ranges of the items as drawn on an 80-column screen.
struct Range {
    // Both ends belong to the item.
    int first, last;
};
// Entry i goes with kHeadKeys[i] and with hit HeadFirst - i, so the three must keep one order.
// Cells between two ranges hit nothing, such as columns 6 and 7 between E and R.
constexpr Range kHeadJapanese[] = {{0, 5},   {8, 13},  {16, 23}, {26, 31}, {34, 39},
                                   {42, 47}, {50, 55}, {58, 63}, {66, 71}, {74, 79}};
// Column 13 is item R in the Japanese table but a gap here, so the table used must be that of the
// language in force.
constexpr Range kHeadEnglish[] = {{0, 5},   {8, 12},  {15, 20}, {23, 32}, {35, 40},
                                  {43, 48}, {51, 55}, {58, 63}, {66, 71}, {74, 79}};

// The list slot (1-based) a screen column falls in, 0 for none.
int SlotAt(int c, int columns, int w) {
    auto in = [c](int first, int last) { return c >= first && c <= last; };
    switch (columns) {
        case 1:
            return in(3, w - 3) ? 1 : 0;
        case 2: {
            // With w = 80, h is 39: the slots are columns 3 to 38 and 42 to 77, and columns 39 to
            // 41 between them give 0.
            const int h = (w - 2) / 2;
            return in(3, h - 1) ? 1 : in(h + 3, w - 3) ? 2 : 0;
        }
        case 3: {
            // With w = 80, h is 26: the slots are columns 3 to 23, 29 to 50 and 57 to 77.
            const int h = (w - 2) / 3;
            return in(3, h - 3) ? 1 : in(h + 3, 2 * h - 2) ? 2 : in(2 * h + 5, w - 3) ? 3 : 0;
        }
        case 5: {
            // With w = 80, h is 15: the slots are columns 3 to 15, 18 to 30, 33 to 45, 48 to 60
            // and 63 to 75.
            const int h = (w - 2) / 5;
            if (in(3, h)) return 1;
            if (in(h + 3, 2 * h)) return 2;
            if (in(2 * h + 3, 3 * h)) return 3;
            if (in(3 * h + 3, 4 * h)) return 4;
            if (in((w - 3) / 5 * 4 + 3, 5 * h)) return 5;
            return 0;
        }
        // Another column count has no slots, though HitTest can still report the page margins.
        default:
            return 0;
    }
}

// The id is what the desktop's ShowMenu hands back for a chosen item and what RunItem switches on.
MenuItem MakeItem(int id, const QString& caption, bool enabled = true) {
    MenuItem item;
    item.id = id;
    item.caption = caption;
    item.enabled = enabled;
    return item;
}

// The heading gets no id of its own, since only the items inside it are commands.
MenuItem Submenu(const QString& caption, std::vector<MenuItem> items) {
    MenuItem item;
    item.caption = caption;
    item.items = std::move(items);
    return item;
}

}  // namespace

MouseCommands::MouseCommands(frmMain& main) : main_(main) {}

// The codes count down from -11 to -20, so the first item has the highest number and the range
// test looks reversed. Hit -13 gives index 2, which is 'T'. Any other hit gives 0, which callers
// use as "not a head item".
int MouseCommands::HeadKey(int hit) {
    if (hit > HeadFirst || hit < HeadLast) return 0;
    return kHeadKeys[HeadFirst - hit];
}

// Works by row: the command head, the path field, then the list area. An index it returns lies
// within the table's file count.
int MouseCommands::HitTest(int column, int row) const {
    if (main_.CurrentInputMode() != InputMode::FileList) return Nothing;
    TextScreen& screen = const_cast<frmMain&>(main_).Screen();
    const int w = screen.Columns(), h = screen.Rows();
    if (row == 0) {
        // Both tables have ten entries, so the choice can bind as a reference to an array without
        // a copy.
        const auto& ranges = main_.settings().Japanese ? kHeadJapanese : kHeadEnglish;
        for (int i = 0; i < 10; ++i)
            if (column >= ranges[i].first && column <= ranges[i].last) return HeadFirst - i;
        return Nothing;
    }
    if (row == 2 && column >= 20 && column <= w - 3) return PathField;
    // On a 25-row screen this leaves rows 7 to 23 for the entries and the page margins.
    if (row < 7 || row > h - 2) return Nothing;
    FileList& list = const_cast<frmMain&>(main_).List();
    const ListGeometry geometry = list.Geometry();
    const int slot = SlotAt(column, geometry.Columns(), w);
    if (slot == 0) {
        // The two outermost columns on either side turn the page, but only where no slot claims
        // the cell.
        if (column == 0 || column == 1) return PreviousPageArea;
        if (column == w - 2 || column == w - 1) return NextPageArea;
        return Nothing;
    }
    const int page = list.CurrentPage();
    // Page 0 would make the index below 0 or 0, and a negative one could be taken for another hit
    // code.
    if (page < 1) return Nothing;
    const int lines = geometry.Lines();
    const int index = (page - 1) * lines * geometry.Columns() + (slot - 1) * lines + (row - 6);
    if (row - 6 > lines || index > main_.Table().FileCount()) return Nothing;
    return index;
}

// Goes through the same dispatcher call with a key code and shift state, so a mouse action shares
// the key's command instead of having a second implementation.
void MouseCommands::Key(int code, int shift) {
    KeyEvent key;
    key.keyCode = code;
    key.shift = shift;
    main_.Keys().KeyDown(key);
}

// Nothing happens while another input mode has the keys or after the window has closed.
void MouseCommands::Mouse(const MouseEvent& event) {
    if (main_.CurrentInputMode() != InputMode::FileList || main_.Closed()) return;
    switch (event.kind) {
        case MouseEvent::Press:
            if (event.button == MouseEvent::Left)
                LeftPress(event);
            else if (event.button == MouseEvent::Right) {
                const int hit = HitTest(event.column, event.row);
                // The negative hit codes become 0, so a right click beside the entries still opens
                // the menu, with the commands for a clicked entry disabled.
                ShowMenu(hit >= 1 ? hit : 0, event.column, event.row);
            }
            break;
        case MouseEvent::DoubleClick: {
            if (event.button != MouseEvent::Left) break;
            const int hit = HitTest(event.column, event.row);
            if (hit < 1) break;
            // Key 13 acts on the cursor, so the cursor has to be on the clicked entry first.
            main_.List().SetActiveFile(hit);
            Key(13);
            break;
        }
        case MouseEvent::Wheel: {
            // Each notch moves once; with a modifier held the key has no command.
            const int notches = event.wheelDelta / 120;
            // The mode is tested before every step because a key's command may change it. A delta
            // of 240 sends key 38 twice, and -120 sends key 40 once.
            for (int i = 0;
                 i < std::abs(notches) && main_.CurrentInputMode() == InputMode::FileList; ++i)
                Key(notches > 0 ? 38 : 40, event.shift);
            break;
        }
        case MouseEvent::Release:
            break;
    }
}

// The path field and empty cells fall through all branches, as HeadKey gives 0 for them.
void MouseCommands::LeftPress(const MouseEvent& event) {
    const int hit = HitTest(event.column, event.row);
    if (hit >= 1) {
        main_.List().SetActiveFile(hit);
    } else if (hit == NextPageArea) {
        Key(34);
    } else if (hit == PreviousPageArea) {
        Key(33);
    } else if (const int key = HeadKey(hit)) {
        Key(key);
    }
}

// Open, Tag and Property are enabled by the entry passed in, View and Copy by the cursor. ShowMenu
// puts the cursor on a clicked entry before calling this, so both then mean the same entry; with
// entry 0 the cursor's own commands stay usable.
std::vector<MenuItem> MouseCommands::BuildMenu(int entry) const {
    frmMain& main = const_cast<frmMain&>(main_);
    FileTable& table = main.Table();
    auto text = [&main](int id) { return main.LoadMessage(id); };
    const bool onEntry = entry >= 1 && entry <= table.FileCount();
    const bool parent = onEntry && table.Entry(entry).IsParent();
    const bool entryActions = onEntry && !parent;
    const int cursor = main.List().ActiveFile();
    const bool cursorValid = cursor >= 1 && cursor <= table.FileCount();
    const bool cursorIsParent = cursorValid && table.Entry(cursor).IsParent();
    const bool cursorIsDirectory = cursorValid && table.Entry(cursor).IsDirectory();

    // The caption names what choosing the item will do, so a tagged entry offers to take the tag
    // off. The parent entry cannot be tagged.
    MenuItem tag = MakeItem(
        Tag, text(entryActions && table.Entry(entry).tag ? Msg::MenuTagOff : Msg::MenuTagOn),
        entryActions);
    // Copy needs either tagged entries or a cursor entry other than the parent.
    std::vector<MenuItem> file = {
        MakeItem(Open, text(Msg::MenuOpen), onEntry),
        tag,
        MakeItem(View, text(Msg::MenuView), cursorValid && !cursorIsDirectory),
        MenuItem::Separator(),
        MakeItem(ClipboardCopy, text(Msg::MenuCopy),
                 table.AnyTagged() || (cursorValid && !cursorIsParent)),
        MakeItem(ClipboardPaste, text(Msg::MenuPaste), ClipboardCommands::ClipboardHasFiles(main)),
        MenuItem::Separator(),
        MakeItem(Property, text(Msg::MenuProperty), entryActions),
        MenuItem::Separator(),
        MakeItem(Exit, text(Msg::MenuExit)),
    };
    // The five column items must stay first and in this order, because the check mark below is set
    // by position.
    std::vector<MenuItem> view = {
        MakeItem(Column1, text(Msg::MenuColumns1)),
        MakeItem(Column2, text(Msg::MenuColumns2)),
        MakeItem(Column3, text(Msg::MenuColumns3)),
        MakeItem(Column5, text(Msg::MenuColumns5)),
        MakeItem(ColumnAuto, text(Msg::MenuColumnsAuto)),
        MenuItem::Separator(),
        MakeItem(Refresh, text(Msg::MenuRefresh)),
        MenuItem::Separator(),
        MakeItem(Customize, text(Msg::MenuCustomize)),
    };
    const Settings& set = main.settings();
    // Automatic columns win over a stored count. Three columns gives position 2, and a count not
    // listed here falls to position 1, the two-column item.
    const int checked = set.AutoColumn         ? 4
                        : set.ColumnCount == 1 ? 0
                        : set.ColumnCount == 3 ? 2
                        : set.ColumnCount == 5 ? 3
                                               : 1;
    view[static_cast<size_t>(checked)].checked = true;
    std::vector<MenuItem> help = {
        MakeItem(HelpContents, text(Msg::MenuContents), HelpAvailable()),
        MenuItem::Separator(),
        MakeItem(About, text(Msg::MenuAbout)),
    };
    return {Submenu(text(Msg::MenuFile), std::move(file)),
            Submenu(text(Msg::MenuViewGroup), std::move(view)),
            Submenu(text(Msg::MenuHelp), std::move(help))};
}

// Entry 0 means that no entry was clicked; the cursor then stays where it is throughout.
void MouseCommands::ShowMenu(int entry, int column, int row) {
    DesktopHost* desktop = ClipboardCommands::DesktopOf(main_);
    if (!desktop) return;
    FileList& list = main_.List();
    const int previous = list.ActiveFile();
    // Remembered because a chosen command may change directory, after which the old cursor index
    // would point into a different list.
    const QString directory = main_.ListDirectory();
    // The menu's commands act on the entry under the mouse; the cursor goes back afterwards.
    if (entry >= 1) list.SetActiveFile(entry);
    const int chosen = desktop->ShowMenu(BuildMenu(entry), column, row);
    // The window may have closed while the menu was up, so this is tested before the choice is run
    // and again afterwards.
    if (chosen != 0 && !main_.Closed()) RunItem(chosen);
    if (main_.Closed() || main_.ListDirectory() != directory) return;
    // The table can have shrunk or another input mode can have begun during the command, and in
    // either case the old cursor is not put back.
    if (entry >= 1 && previous >= 1 && previous <= main_.Table().FileCount() &&
        main_.CurrentInputMode() == InputMode::FileList)
        list.SetActiveFile(previous);
}

// Needs no saving or restoring of the cursor, since the menu is for the entry it is already on.
void MouseCommands::PopUpMenuForCursor() {
    const int cursor = main_.List().ActiveFile();
    DesktopHost* desktop = ClipboardCommands::DesktopOf(main_);
    if (!desktop) return;
    const int chosen = desktop->ShowMenu(BuildMenu(cursor >= 1 ? cursor : 0), -1, -1);
    if (chosen != 0 && !main_.Closed()) RunItem(chosen);
}

bool MouseCommands::HelpAvailable() const {
    // The manual in the program's language, and the desktop's opener to show it.
    frmMain& main = const_cast<frmMain&>(main_);
    if (main.Context().env.ManualIndex(main.settings().Japanese).isEmpty()) return false;
    const SearchPath path = SearchPath::FromEnvironment(main_.Context().env.executableDir);
    return !path.FindProgram(QStringLiteral("xdg-open"), QString()).isEmpty();
}

// A program that is not found and one that fails to start both end in a beep, with nothing added
// to the list.
void MouseCommands::StartDetached(const QString& program, const QStringList& arguments) {
    // The program's own runner (a test's fake when the context gives one).
    ProcessRunner* runner = &main_.Exec().Runner(main_);
    const SearchPath path = SearchPath::FromEnvironment(main_.Context().env.executableDir);
    const QString found = path.FindProgram(program, QString());
    if (found.isEmpty()) {
        main_.Context().beep();
        return;
    }
    ProcessSpec spec;
    // The full path found above is passed on, so the program started is the one the search chose.
    spec.program = found;
    spec.arguments = arguments;
    // Not waited for; a program that cannot start has nothing more to tell than the beep.
    auto started = runner->Start(spec);
    if (!started) {
        main_.Context().beep();
        return;
    }
    // Held until it has ended, so it is reaped rather than left a zombie.
    std::erase_if(detached_, [](const auto& process) { return !process->Running(); });
    detached_.push_back(*started);
}

// Takes no entry: whatever needs one reads the cursor at this moment. Items that have a key are
// sent as that key, the others are done here; 0 and unknown numbers do nothing.
void MouseCommands::RunItem(int item) {
    FileList& list = main_.List();
    switch (item) {
        case Open:
            Key(13);
            break;
        case Tag: {
            // The cursor is checked again, as indexing the table needs a number from 1 to the file
            // count.
            const int cursor = list.ActiveFile();
            if (cursor < 1 || cursor > main_.Table().FileCount() ||
                main_.Table().Entry(cursor).IsParent())
                break;
            list.SetTag(cursor, !main_.Table().Entry(cursor).tag);
            // Follows the change of tag, so that the totals shown include it.
            list.ShowTagTotals();
            break;
        }
        case View:
            Key('V');
            break;
        case ClipboardCopy:
            ClipboardCommands::CopyToClipboard(main_);
            break;
        case ClipboardPaste:
            ClipboardCommands::PasteFromClipboard(main_);
            break;
        case Property: {
            // The desktop's own properties window, through its file-manager service; without
            // one that answers, the program's own information.
            const int cursor = list.ActiveFile();
            if (cursor < 1 || cursor > main_.Table().FileCount()) break;
            const QString path = main_.Table().PathOf(cursor);
            if (cExecute(main_.Program().Environment()).ShowProperty(path)) break;
            auto text = FileProperties::Text(*main_.Context().files, path,
                                             [this](int id) { return main_.LoadMessage(id); });
            // One box serves both outcomes: the information text, or the error's message with the
            // stop icon.
            MsgRequest request;
            request.text = text ? *text : text.error().message;
            request.caption = main_.settings().Title;
            request.icon = text ? MsgIcon::Information : MsgIcon::Stop;
            main_.Context().dialogs->MessageBox(request);
            break;
        }
        case Exit:
            Key(27);
            break;
        case Column1:
            // The column commands are on Shift with a digit, so the shift state must go along with
            // the key.
            Key('1', Shift::ShiftKey);
            break;
        case Column2:
            Key('2', Shift::ShiftKey);
            break;
        case Column3:
            Key('3', Shift::ShiftKey);
            break;
        case Column5:
            Key('5', Shift::ShiftKey);
            break;
        case ColumnAuto:
            Key('9', Shift::ShiftKey);
            break;
        case Refresh:
            Key(116);
            break;
        case Customize:
            Key(121);
            break;
        case HelpContents: {
            // The browser gets the page as a URL: a path is never read as an option.
            const QString index = main_.Context().env.ManualIndex(main_.settings().Japanese);
            // Tested again although the menu disables the item without a manual, because RunItem
            // does not rely on the menu's state.
            if (!index.isEmpty())
                StartDetached(QStringLiteral("xdg-open"), {QUrl::fromLocalFile(index).toString()});
            break;
        }
        case About:
            if (main_.Context().showAbout) main_.Context().showAbout(main_.settings().Japanese);
            break;
        default:
            break;
    }
}

// An empty result means no tip, which is what MouseMove hands to the desktop for empty cells.
QString MouseCommands::ToolTipFor(int hit) const {
    frmMain& main = const_cast<frmMain&>(main_);
    // The key leads back to its position, and kHeadTips has the same order: hit -13 gives 'T',
    // position 2 and message 1035.
    if (const int key = HeadKey(hit)) {
        for (int i = 0; i < 10; ++i)
            if (kHeadKeys[i] == key) return main.LoadMessage(kHeadTips[i]);
    }
    if (hit == PreviousPageArea) return main.LoadMessage(Msg::PreviousPage);
    if (hit == NextPageArea) return main.LoadMessage(Msg::NextPage);
    if (hit == PathField) return main.ListDirectory();
    if (hit < 1 || hit > main.Table().FileCount()) return QString();
    const FileEntry& entry = main.Table().Entry(hit);
    // Comes before the parent entry is given its special name, so in this mode the parent shows
    // its plain file name.
    if (main.settings().ToolTipMode == 1) return entry.fileName;
    const QString crlf = QStringLiteral("\r\n");
    QString tip = entry.IsParent() ? main.LoadMessage(Msg::ParentName) : entry.fileName;
    tip += crlf + main.LoadMessage(Msg::TipSize) +
           (entry.IsDirectory() ? QStringLiteral("< DIR >")
                                : StrFormatByteSize(static_cast<int64_t>(entry.size)));
    tip +=
        crlf + main.LoadMessage(Msg::TipDate) + entry.Date().toString(QStringLiteral("yyyy-MM-dd"));
    tip +=
        crlf + main.LoadMessage(Msg::TipTime) + entry.Date().toString(QStringLiteral("hh:mm:ss"));
    // Only the first five characters of the attribute text are shown.
    tip += crlf + main.LoadMessage(Msg::TipAttr) + entry.AttributeText().left(5);
    return tip;
}

// A drag that begins on a margin, the command head or an empty cell takes no files along.
void MouseCommands::DragStart(int column, int row) {
    if (HitTest(column, row) >= 1) ClipboardCommands::StartDrag(main_);
}

// Sets the tip only when the target changes, so moving within one entry does not build the text
// again.
void MouseCommands::MouseMove(int column, int row) {
    DesktopHost* desktop = ClipboardCommands::DesktopOf(main_);
    if (!desktop || main_.settings().ToolTipMode <= 0) return;
    if (main_.CurrentInputMode() != InputMode::FileList) {
        // Clears the tip once on leaving the file list mode. Resetting the target makes the next
        // move in the list set a tip even over the same entry, as HitTest does not return
        // NoTarget.
        if (lastTip_ != NoTarget) desktop->SetToolTip(QString());
        lastTip_ = NoTarget;
        return;
    }
    const int hit = HitTest(column, row);
    if (hit == lastTip_) return;
    lastTip_ = hit;
    desktop->SetToolTip(ToolTipFor(hit));
}

int MouseCommands::DragOver(const DragData& data) {
    // The buttons are a bit mask in which bit 2 wins: a value of 3 is remembered as 2, any other
    // non-zero value without that bit as 1.
    const int effect = ClipboardCommands::DragOver(main_, data);
    // The drop itself comes with the buttons already up: the last drag-over's button counts.
    if (data.buttons) dragButton_ = data.buttons & 2 ? 2 : 1;
    return effect;
}

void MouseCommands::Drop(const DragData& data, int effect) {
    // Taken and cleared before the drop is carried out, so the button cannot carry over to a later
    // drag. It is 0 if no drag-over reported a button.
    const int button = dragButton_;
    dragButton_ = 0;
    ClipboardCommands::Drop(main_, data, effect, button);
}
