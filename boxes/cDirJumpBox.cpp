/*
 * Lets the user pick one of ten stored directories and change the stored ones in place. Show
 * resets the state, draws the rows and waits; OnKey then moves the selection, edits or clears a
 * slot, or ends the wait through Choose. A click on a row is turned into that row's function key,
 * so mouse and keyboard share one path. The result travels back in answer_, while selected_
 * decides which row DrawSlot highlights.
 */
#include "boxes/cDirJumpBox.h"

#include "boxes/cInputBox.h"
#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"

namespace {
constexpr int kFirstRow = 2;    // F1 on row 2 to F10 on row 11
constexpr int kPathColumn = 8;  // after "F1  : "
constexpr int kPathCells = 66;
constexpr int kRightEnd = 73;
}  // namespace

// list_ takes its files from input_ because the parameter has already been moved from, so input_
// has to stay declared ahead of list_. env_ is a reference, so the environment behind it must
// outlive the box.
cDirJumpBox::cDirJumpBox(BoxHost& main, const ListFilePlaces& places, InputBoxRoles input)
    : cBox(main, InputMode::DirJump, HostArea::Window),
      env_(places.env),
      input_(std::move(input)),
      list_(ListFilePath(places, QStringLiteral(".JMP")),
            JumpList::DefaultSlots(places.env, input_.files)) {
    insertDeleteKeys_ = true;
}

QString cDirJumpBox::Show() {
    selected_ = 0;
    answer_.clear();
    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::DirectoryJump, true));

    const QString esc = LoadMessage(Msg::Cancel), ins = LoadMessage(Msg::Register),
                  del = LoadMessage(Msg::Delete);
    const QString gap = QStringLiteral("   ");
    const int hintRow = kHeight - 1;
    int column = kRightEnd - TextCells(QStringLiteral("Esc:") + esc + gap + QStringLiteral("Ins:") +
                                       ins + gap + QStringLiteral("Del:") + del);
    column = DrawHint(QStringLiteral("Esc"), esc, column, hintRow, Key(Vk::Escape), true);
    column = PutText(column, hintRow, gap);
    column = DrawHint(QStringLiteral("Ins"), ins, column, hintRow, Key(Vk::Insert), true);
    column = PutText(column, hintRow, gap);
    DrawHint(QStringLiteral("Del"), del, column, hintRow, Key(Vk::Delete), true);

    for (int slot = 0; slot < JumpList::kSlots; ++slot) DrawSlot(slot);
    if (!Wait()) return {};
    return answer_.trimmed();
}

void cDirJumpBox::DrawSlot(int slot) {
    const int row = kFirstRow + slot;
    // "F1" padded to four cells plus ": " fills columns 2 to 7, which puts the path at column 8;
    // "F10" takes the same width.
    PutText(2, row,
            PadCells(QStringLiteral("F") + QString::number(slot + 1), 4) + QStringLiteral(": "));
    // Padding to the full 66 cells wipes what a longer path left in the row.
    const QString path = PadCells(ShortenPath(list_.Slot(slot), kPathCells), kPathCells);
    if (slot == selected_)
        PutHighlighted(kPathColumn, row, path);
    else
        PutText(kPathColumn, row, path);
}

void cDirJumpBox::Select(int slot) {
    const int old = selected_;
    // Adding kSlots first keeps the remainder from going negative: -1 becomes 9, and 10 becomes 0.
    // selected_ must change before the two draws, because DrawSlot compares against it to drop the
    // old highlight.
    selected_ = (slot + JumpList::kSlots) % JumpList::kSlots;
    DrawSlot(old);
    DrawSlot(selected_);
}

void cDirJumpBox::Choose(int slot) {
    Select(slot);
    // An empty slot can be chosen too; the caller then gets the same empty text as after Esc.
    answer_ = list_.Slot(selected_);
    Close();
}

void cDirJumpBox::EditSlot() {
    QString current = list_.Slot(selected_);
    // An empty slot is offered the list's directory or, failing that, the environment's current
    // one.
    if (current.isEmpty()) current = Main().ListDirectory();
    if (current.isEmpty()) current = env_.currentDir;
    cInputBox input(Main(), input_);
    const QString answer = input.Show(LoadMessage(Msg::JumpSlotTitle),
                                      LoadMessage(Msg::JumpSlotPrompt), current, cInputBox::Line);
    // An empty answer leaves the slot as it was; clearing it is left to Delete.
    if (answer.isEmpty()) return;
    list_.SetSlot(selected_, answer);
    DrawSlot(selected_);
}

void cDirJumpBox::OnKey(const KeyEvent& key) {
    if (key.keyCode >= Vk::F1 && key.keyCode < Vk::F1 + JumpList::kSlots) {
        Choose(key.keyCode - Vk::F1);
        return;
    }
    switch (key.keyCode) {
        case Vk::Up:
            Select(selected_ - 1);
            break;
        case Vk::Down:
            Select(selected_ + 1);
            break;
        case Vk::Return:
            Choose(selected_);
            break;
        case Vk::Escape:
            answer_.clear();
            Close();
            break;
        case Vk::Insert:
            EditSlot();
            break;
        case Vk::Delete:
            list_.SetSlot(selected_, QString());
            DrawSlot(selected_);
            break;
        default:
            break;
    }
}

void cDirJumpBox::OnMouse(const MouseEvent& event) {
    if (WheelAsArrows(event)) return;
    if (event.kind != MouseEvent::Press || event.button != MouseEvent::Left) return;
    if (event.row >= kFirstRow && event.row < kFirstRow + JumpList::kSlots && event.column > 0 &&
        event.column < kWidth - 1) {
        // A press on row 5 gives F1 + 3, so F4 and with it slot 3 is chosen at once.
        OnKey(Key(Vk::F1 + event.row - kFirstRow));
        return;
    }
    cBox::OnMouse(event);
}
