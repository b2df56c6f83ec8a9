/*
 * Asks for a drive letter and returns it with a colon. Show works out the last letter on offer and
 * the starting letter, draws the box and waits. The arrow keys go through Step, which stays within
 * A to last_, while a letter, a digit or Enter goes through Answer, which fills answer_ and
 * closes. Esc closes with answer_ empty, and that is how the caller recognises a cancelled
 * question.
 */
#include "boxes/cDriveBox.h"

#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"
#include "platform/VolumeTable.h"

namespace {
constexpr int kHeight = 7;
constexpr int kNumpad0 = 0x60;
}  // namespace

cDriveBox::cDriveBox(BoxHost& main, VolumeTable* volumes)
    : cBox(main, InputMode::DriveBox, HostArea::MessageBox), volumes_(volumes) {}

QString cDriveBox::Show(const QString& title, const QString& prompt, const QString& defaultPath) {
    VolumeTable* volumes = volumes_;
    last_ = u'C';
    if (volumes) {
        const QList<Volume> all = volumes->Volumes();
        // The end of the range is taken from the last entry of the volume list, so the list has to
        // be in letter order.
        if (!all.isEmpty()) last_ = all.last().letter.toUpper();
    }
    letter_ = u'C';
    // A single ASCII letter, or one followed by a colon, names the drive itself: "d" and "d:/x"
    // both start on D. Anything else, such as "data/x", is looked up as a path on a volume, and C
    // stays if that finds none.
    if (defaultPath.size() >= 1 && defaultPath.at(0).isLetter() &&
        defaultPath.at(0).unicode() < 0x80 &&
        (defaultPath.size() == 1 || defaultPath.at(1) == u':')) {
        letter_ = defaultPath.at(0).toUpper();
    } else if (volumes) {
        const QChar of = volumes->LetterOf(defaultPath);
        if (!of.isNull()) letter_ = of;
    }
    answer_.clear();

    // The 15 extra cells hold the margins, the gap and the letter: a 20-cell prompt from column 5
    // plus four blanks puts the letter in column 29, inside a box 35 wide.
    const int width = TextCells(prompt) + 15;
    OpenCentered(width, kHeight);
    Area().DrawFrame(0, 0, width - 1, kHeight - 1);
    const QString range = QStringLiteral("< A: - ") + last_ + QStringLiteral(": >");
    const QString head = title + QStringLiteral("  ");
    // Clears one cell more than the text on either side, so the title stands apart from the frame
    // line.
    Area().ClearCells(3, 0, TextCells(head + range) + 2, 1);
    PutText(PutText(4, 0, head, BoxColors::Title), 0, range);
    letterColumn_ = PutText(5, 2, prompt + QStringLiteral("    "));
    DrawLetter();
    const QString cancel = LoadMessage(Msg::EscCancel);
    const int cancelColumn = Main().settings().Japanese ? 15 : 14;
    PutText(cancelColumn, 4, cancel);
    AddHotSpot(cancelColumn, 4, TextCells(cancel), Key(Vk::Escape));
    if (!Wait()) return {};
    return answer_;
}

void cDriveBox::DrawLetter() {
    Area().DrawText(letterColumn_, 2, QString(letter_), BackColor(), Colors::White);
}

// Adding count keeps the remainder from going negative: with F as the last drive, a step back from
// A gives (0 - 1 + 6) % 6 = 5, which is F.
void cDriveBox::Step(int delta) {
    const int count = last_.unicode() - u'A' + 1;
    int index = letter_.unicode() - u'A';
    // A letter past the last drive (a default on no volume) steps into the range as if it
    // stood between the last drive and A.
    if (index >= count)
        index = delta > 0 ? 0 : count - 1;
    else
        index = (index + delta + count) % count;
    letter_ = QChar(u'A' + index);
    DrawLetter();
}

// The letter is not held to last_, so a typed letter beyond the offered range is returned as well;
// callers have to check that the drive exists.
void cDriveBox::Answer(QChar letter) {
    letter_ = letter;
    // The choice stays visible for the moment the box is closing.
    DrawLetter();
    answer_ = QString(letter_) + u':';
    Close();
}

void cDriveBox::OnKey(const KeyEvent& key) {
    const int code = key.keyCode;
    if (code >= 'A' && code <= 'Z') {
        Answer(QChar(code));
        return;
    }
    // Digits count from A: '3' gives A + 2, which is C. The number pad's codes below are mapped
    // the same way.
    if (code >= '1' && code <= '9') {
        Answer(QChar(u'A' + code - '1'));
        return;
    }
    if (code >= kNumpad0 + 1 && code <= kNumpad0 + 9) {
        Answer(QChar(u'A' + code - kNumpad0 - 1));
        return;
    }
    switch (code) {
        case Vk::Left:
        case Vk::Up:
            Step(-1);
            break;
        case Vk::Right:
        case Vk::Down:
            Step(1);
            break;
        case Vk::Return:
            Answer(letter_);
            break;
        case Vk::Escape:
            answer_.clear();
            Close();
            break;
        default:
            break;
    }
}

void cDriveBox::OnMouse(const MouseEvent& event) {
    if (WheelAsArrows(event)) return;
    switch (event.kind) {
        case MouseEvent::DoubleClick:
            // A double click confirms the letter shown, wherever in the box it lands.
            if (event.button == MouseEvent::Left) OnKey(Key(Vk::Return));
            return;
        case MouseEvent::Press:
            if (event.button == MouseEvent::Right)
                OnKey(Key(Vk::Escape));
            else
                cBox::OnMouse(event);
            return;
        default:
            return;
    }
}
