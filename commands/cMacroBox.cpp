/*
 * Shows a paged table of macro lines, lets the user edit or empty them, and starts one of them.
 * The constructor loads the table and the destructor saves it, so edits reach the file only when
 * the box object goes. page_ and selected_ decide which line an action touches, and LineOf turns
 * them into a line number of the table. Choosing an entry only stores its text in pending_ and
 * closes the box; Show, back from Wait, then starts it.
 */
#include "commands/cMacroBox.h"

#include "boxes/cInputBox.h"
#include "boxes/cMsgBox.h"
#include "commands/ExecCommands.h"
#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"
#include "program/ProgramHost.h"

namespace {
constexpr int kWidth = 80;
constexpr int kHeight = 21;
constexpr int kEntryCells = 35;
constexpr int kPerColumn = 18;
constexpr int kPages = 3;
constexpr int kHintEnd = 76;
}  // namespace

cMacroBox::cMacroBox(BoxHost& main, ProgramStarting& starting, InputBoxRoles input)
    : cBox(main, InputMode::MacroBox, HostArea::Window),
      starting_(starting),
      input_(std::move(input)),
      path_(starting.MacroFilePath()) {
    insertDeleteKeys_ = true;
    const ExecEnvironment env = starting_.Environment();
    // The lookup tells whether a program is found on the search path. It refers to the local env,
    // so it must not be kept after this constructor.
    table_ = MacroTable::Load(path_, [&](const QString& program) {
        return !env.searchPath.FindProgram(program, {}).isEmpty();
    });
}

// A macro file that cannot be written keeps the old one; a destructor has no one to tell.
cMacroBox::~cMacroBox() { (void)table_.Save(path_); }

CommandText cMacroBox::AnalizeMacroString(const QString& line) {
    return MacroLine::Expand(line, starting_.Values());
}

QChar cMacroBox::KeyOf(int index) {
    // 0 to 25 give A to Z and 26 to 35 give 0 to 9, the 36 entries of a page; IndexOfKey is the
    // reverse.
    return index < 26 ? QChar(u'A' + index) : QChar(u'0' + (index - 26));
}

int cMacroBox::IndexOfKey(int keyCode) {
    if (keyCode >= 'A' && keyCode <= 'Z') return keyCode - 'A';
    if (keyCode >= '0' && keyCode <= '9') return 26 + keyCode - '0';
    if (keyCode >= Vk::Numpad0 && keyCode <= Vk::Numpad9) return 26 + keyCode - Vk::Numpad0;
    return -1;
}

QString cMacroBox::Show(const QString& corner) {
    const int w = Screen().Columns(), h = Screen().Rows();
    Open((w - kWidth) / 2, (h - kHeight) / 2 + 1, kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitleLine();
    if (!corner.isEmpty()) {
        const int cells = TextCells(corner);
        // A corner text of four cells clears columns 72 to 77 and is written at 73 to 76, so a
        // blank parts it from the frame line on both sides.
        Area().ClearCells(kHintEnd - cells, 0, cells + 2, 1);
        PutText(kHintEnd - cells + 1, 0, corner);
    }
    struct Hint {
        const char* key;
        int message;
        int vk;
    };
    const Hint hints[] = {{"Esc", 1010, Vk::Escape},
                          {"Ins", 1112, Vk::Insert},
                          {"Del", 1102, Vk::Delete},
                          {"PgUp", 1078, Vk::Prior},
                          {"PgDn", 1077, Vk::Next}};
    int total = 0;
    for (const Hint& hint : hints)
        total += TextCells(QString::fromLatin1(hint.key) + u':' + LoadMessage(hint.message)) + 2;
    // No gap follows the last hint. With the English labels total is 56, so the hints start at
    // column 21 and end at 76.
    total -= 2;
    int column = kHintEnd - total + 1;
    Area().ClearCells(column, kHeight - 1, total, 1);
    for (const Hint& hint : hints)
        column = DrawHint(QString::fromLatin1(hint.key), LoadMessage(hint.message), column,
                          kHeight - 1, Key(hint.vk), true) +
                 2;
    DrawEntries();
    if (!Wait()) return {};
    // Choosing a blank entry closes the box too, but starts nothing.
    if (!pending_.isEmpty()) {
        ExecCommands::StartMacro(starting_, pending_);
    }
    return {};
}

void cMacroBox::DrawTitleLine() {
    const QString title = LoadMessage(Msg::RunMacro, true);
    const QString page = QStringLiteral(" [P") + QString::number(page_) + u']';
    Area().ClearCells(3, 0, TextCells(title) + TextCells(page) + 2, 1);
    const int end = PutText(4, 0, title, BoxColors::Title);
    PutText(end, 0, page);
}

void cMacroBox::DrawEntries() {
    ClearHotSpots();
    for (int i = 0; i < MacroTable::kPerPage; ++i) DrawEntry(i);
}

void cMacroBox::DrawEntry(int index) {
    const int column = index < kPerColumn ? 2 : 41;
    // Index 17 is row 18 of the left column, index 18 is row 1 of the right one.
    const int row = index % kPerColumn + 1;
    PutHighlighted(column, row, QString(KeyOf(index)));
    PutText(column + 1, row, QStringLiteral(":"));
    const QString text =
        PadCells(LeftCells(table_.Line(LineOf(index)), kEntryCells), kEntryCells, PadSide::Left);
    if (index == selected_)
        PutHighlighted(column + 2, row, text);
    else
        PutText(column + 2, row, text);
    // The hot spot covers key, colon and text and carries the entry's own key, which IndexOfKey
    // maps back to the same index.
    AddHotSpot(column, row, kEntryCells + 2, Key(KeyOf(index).unicode()));
}

void cMacroBox::StartEntry(int index) {
    pending_ = table_.Line(LineOf(index));
    Close();
}

void cMacroBox::EditEntry() {
    cInputBox box(Main(), input_);
    const QString answer =
        box.Show(LoadMessage(Msg::RegisterMacro), LoadMessage(Msg::SpecifyMacroParameters),
                 table_.Line(LineOf(selected_)), cInputBox::Macro);
    // An empty answer leaves the old line; emptying an entry is left to DeleteEntry.
    if (!answer.isEmpty()) table_.SetLine(LineOf(selected_), answer);
    DrawEntry(selected_);
}

void cMacroBox::DeleteEntry() {
    if (table_.Line(LineOf(selected_)).isEmpty()) return;
    cMsgBox box(Main());
    if (box.Show(LoadMessage(Msg::SureDeleteMacro), cMsgBox::YesNo) == cMsgBox::Yes)
        table_.SetLine(LineOf(selected_), QString());
    DrawEntry(selected_);
}

void cMacroBox::OnKey(const KeyEvent& key) {
    const int before = selected_;
    switch (key.keyCode) {
        case Vk::Escape:
            Close();
            return;
        case Vk::Return:
            StartEntry(selected_);
            return;
        case Vk::Up:
            // Adding 35 steps back by one without going negative: 0 becomes 35.
            selected_ = (selected_ + MacroTable::kPerPage - 1) % MacroTable::kPerPage;
            break;
        case Vk::Down:
            selected_ = (selected_ + 1) % MacroTable::kPerPage;
            break;
        case Vk::Left:
        case Vk::Right:
            // Two columns of 18 make a page, so one step of 18 serves both directions: 5 goes to
            // 23, and 23 back to 5.
            selected_ = (selected_ + kPerColumn) % MacroTable::kPerPage;
            break;
        case Vk::Prior:
        case Vk::Next: {
            const int page = page_ + (key.keyCode == Vk::Next ? 1 : -1);
            if (page < 1 || page > kPages) return;
            page_ = page;
            selected_ = 0;
            DrawTitleLine();
            DrawEntries();
            return;
        }
        case Vk::Insert:
            EditEntry();
            return;
        case Vk::Delete:
            DeleteEntry();
            return;
        default: {
            const int index = IndexOfKey(key.keyCode);
            // A letter or digit pressed with a shift state starts nothing.
            if (index >= 0 && key.shift == 0) StartEntry(index);
            return;
        }
    }
    // selected_ has moved already, so the old entry is painted plain and the new one highlighted.
    DrawEntry(before);
    DrawEntry(selected_);
}

void cMacroBox::OnMouse(const MouseEvent& event) {
    if (WheelAsArrows(event)) return;
    cBox::OnMouse(event);
}
