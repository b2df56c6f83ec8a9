/*
 * Asks for a sort order in two steps and returns it as one letter, or an empty text on Esc. level_
 * says which step has the keys: at 1 the user picks the key, at 2 the direction. ToLevelTwo moves
 * forward and Up moves back, and X answers from the first step since it has no direction. The case
 * of the returned letter carries the direction: "s" is ascending, "S" descending.
 */
#include "boxes/cSortOrderBox.h"

#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"

namespace {
// The order is shared with the messages that start at Msg::SortByName and with the items on
// screen, so all must change together.
constexpr char16_t kKeys[] = {u'n', u'e', u's', u'd', u'X'};
constexpr int kKeyCount = 5;
constexpr int kKeyRow = 2;
constexpr int kDirectionRow = 4;
constexpr int kLeft = 3;

int KeyIndex(QChar key) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeys[i] == key.unicode()) return i;
    // An unknown key gives 0, the same as 'n', so a caller that must tell them apart has to
    // compare the key too.
    return 0;
}
}  // namespace

cSortOrderBox::cSortOrderBox(BoxHost& main) : cBox(main, InputMode::SortOrder, HostArea::MessageBox) {}

QString cSortOrderBox::Show(const QString& order) {
    const QChar given = order.isEmpty() ? QChar(u'X') : order.at(0);
    // Only the key is taken from the given order, not its direction: "D" preselects d, and the
    // direction step starts at ascending.
    key_ = given == u'X' ? given : given.toLower();
    // An index of 0 for a key other than n means it was not found: "q" becomes X, and so does a
    // small "x".
    if (KeyIndex(key_) == 0 && key_ != u'n') key_ = u'X';
    descending_ = false;
    level_ = 1;
    answer_.clear();
    const bool japanese = Main().settings().Japanese;
    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::SortFiles));
    const QString cancel = LoadMessage(Msg::EscCancel);
    PutText(japanese ? 20 : 19, 6, cancel);
    DrawKeys();
    if (!Wait()) return {};
    return answer_;
}

void cSortOrderBox::DrawKeys() {
    const bool japanese = Main().settings().Japanese;
    ClearHotSpots();
    int column = kLeft;
    const int current = KeyIndex(key_);
    for (int i = 0; i < kKeyCount; ++i) {
        if (i > 0) column = PutText(column, kKeyRow, QStringLiteral("  "));
        const QString item = LoadMessage(Msg::SortByName + i);
        const int start = column;
        column =
            i == current ? PutHighlighted(column, kKeyRow, item) : PutText(column, kKeyRow, item);
        // The key names take clicks only in the first step. In the second, the letter D means
        // descending, so a click on the date item would otherwise choose a direction.
        if (level_ == 1)
            AddHotSpot(start, kKeyRow, column - start, Key(QChar(kKeys[i]).toUpper().unicode()));
    }
    const QString cancel = LoadMessage(Msg::EscCancel);
    const int cancelColumn = japanese ? 20 : 19;
    // ClearHotSpots above removed this spot too, so it is added again on each drawing although the
    // text itself stays.
    AddHotSpot(cancelColumn, 6, TextCells(cancel), Key(Vk::Escape));
}

void cSortOrderBox::DrawDirections() {
    const QString up = LoadMessage(Msg::SortAscend);
    const QString down = LoadMessage(Msg::SortDescend);
    // Blanks the row inside the frame, columns 1 to 46, so that going back to the first step
    // leaves no directions behind.
    Area().ClearCells(1, kDirectionRow, kWidth - 2, 1);
    // Must come before the directions are added below, because DrawKeys clears the hot spots.
    DrawKeys();
    if (level_ != 2) return;
    int column =
        descending_ ? PutText(kLeft, kDirectionRow, up) : PutHighlighted(kLeft, kDirectionRow, up);
    AddHotSpot(kLeft, kDirectionRow, column - kLeft, Key('U'));
    column = PutText(column, kDirectionRow, QStringLiteral("  "));
    const int downColumn = column;
    column = descending_ ? PutHighlighted(column, kDirectionRow, down)
                         : PutText(column, kDirectionRow, down);
    AddHotSpot(downColumn, kDirectionRow, column - downColumn, Key('D'));
}

void cSortOrderBox::ToLevelTwo(QChar key) {
    key_ = key;
    descending_ = false;
    level_ = 2;
    DrawDirections();
}

void cSortOrderBox::Answer(const QString& order) {
    answer_ = order;
    Close();
}

void cSortOrderBox::OnKey(const KeyEvent& key) {
    const int code = key.keyCode;
    if (code == Vk::Escape) {
        Answer(QString());
        return;
    }
    if (level_ == 1) {
        switch (code) {
            case Vk::Left:
            case Vk::Right:
                // Left adds 4 rather than subtracting 1, which keeps the remainder from going
                // negative: from n, (0 + 4) % 5 = 4 gives X.
                key_ = QChar(
                    kKeys[(KeyIndex(key_) + (code == Vk::Right ? 1 : kKeyCount - 1)) % kKeyCount]);
                DrawKeys();
                break;
            case 'N':
            case 'E':
            case 'S':
            case 'D':
                ToLevelTwo(QChar(code).toLower());
                break;
            case 'X':
                key_ = u'X';
                DrawKeys();
                Answer(QStringLiteral("X"));
                break;
            case Vk::Return:
            case Vk::Down:
                if (key_ == u'X')
                    Answer(QStringLiteral("X"));
                else
                    ToLevelTwo(key_);
                break;
            default:
                break;
        }
        return;
    }
    const QString ascending(key_);
    switch (code) {
        case Vk::Left:
        case Vk::Right:
            descending_ = !descending_;
            DrawDirections();
            break;
        case 'U':
            Answer(ascending);
            break;
        case 'D':
            Answer(ascending.toUpper());
            break;
        case Vk::Return:
            Answer(descending_ ? ascending.toUpper() : ascending);
            break;
        // Back to the key row with key_ kept; the chosen direction is forgotten.
        case Vk::Up:
            level_ = 1;
            descending_ = false;
            DrawDirections();
            break;
        default:
            break;
    }
}

void cSortOrderBox::OnMouse(const MouseEvent& event) {
    if (WheelAsArrows(event)) return;
    cBox::OnMouse(event);
}
