/*
 * Asks one question with four choices and returns the pick as an answer code. Show draws the box
 * and waits; a letter, Enter or a click on a choice ends in Answer, which sets answer_ before it
 * closes the box. selected_ is the highlighted choice that Enter takes, and Shift held with the
 * pick asks for the "for all" form.
 */
#include "boxes/cAskOverwriteBox.h"

#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"

namespace {
constexpr int kFirstRow = 4;
constexpr int kChoiceColumn = 8;
constexpr int kHintRow = 9;
// Same order as the messages from firstChoice_ on and the tables in Answer; the letters also serve
// as key codes in OnKey.
constexpr char kLetters[] = {'U', 'O', 'C', 'N'};
}  // namespace

cAskOverwriteBox::cAskOverwriteBox(BoxHost& main, int mode, int question, int firstChoice)
    : cBox(main, mode, HostArea::Window), question_(question), firstChoice_(firstChoice) {
    // Without this ApplyKeyConventions would drop Shift keys before OnKey could see them.
    acceptShift_ = true;
}

int cAskOverwriteBox::Show() {
    selected_ = 0;
    answer_ = Cancel;
    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    const QString question = LoadMessage(question_);
    PutText((kWidth - TextCells(question)) / 2, 2, question);
    for (int i = 0; i < 4; ++i) DrawChoice(i);
    DrawHint(QStringLiteral("Esc"), LoadMessage(Msg::Cancel), 10, kHintRow, Key(Vk::Escape));
    const QString all = QStringLiteral("Shift+:") + LoadMessage(Msg::All);
    // Right-aligned: the text ends just before column 38 whatever its length.
    PutText(38 - TextCells(all), kHintRow, all);
    // A program closing under the box cancels the operation.
    if (!Wait()) return Cancel;
    return answer_;
}

void cAskOverwriteBox::DrawChoice(int index) {
    const QString text = QChar::fromLatin1(kLetters[index]) + QStringLiteral(":") +
                         LoadMessage(firstChoice_ + index);
    if (index == selected_)
        PutHighlighted(kChoiceColumn, kFirstRow + index, text);
    else
        PutText(kChoiceColumn, kFirstRow + index, text);
}

void cAskOverwriteBox::Select(int index) {
    const int old = selected_;
    // The added 4 keeps the remainder from going negative: Up from 0 gives (-1 + 4) % 4 = 3, Down
    // from 3 gives 0.
    selected_ = (index + 4) % 4;
    DrawChoice(old);
    DrawChoice(selected_);
}

void cAskOverwriteBox::Answer(int index, bool forAll) {
    Select(index);
    static constexpr int kAnswers[] = {IfNewer, Overwrite, Rename, Skip};
    // Rename and Skip have no form for all files, so Shift changes nothing for them.
    static constexpr int kForAll[] = {IfNewerForAll, OverwriteForAll, Rename, Skip};
    answer_ = forAll ? kForAll[index] : kAnswers[index];
    Close();
}

void cAskOverwriteBox::OnKey(const KeyEvent& key) {
    const bool shift = key.shift & Shift::ShiftKey;
    for (int i = 0; i < 4; ++i)
        if (key.keyCode == kLetters[i]) {
            Answer(i, shift);
            return;
        }
    if (key.keyCode == Vk::Return) {
        Answer(selected_, shift);
        return;
    }
    // Letters and Enter are dealt with above; with Shift, the arrows and Esc do nothing.
    if (shift) return;
    switch (key.keyCode) {
        case Vk::Up:
            Select(selected_ - 1);
            break;
        case Vk::Down:
            Select(selected_ + 1);
            break;
        case Vk::Escape:
            answer_ = Cancel;
            Close();
            break;
        default:
            break;
    }
}

void cAskOverwriteBox::OnMouse(const MouseEvent& event) {
    if (WheelAsArrows(event)) return;
    if (event.kind != MouseEvent::Press || event.button != MouseEvent::Left) return;
    const int index = event.row - kFirstRow;
    if (index >= 0 && index < 4 && event.column > 0 && event.column < kWidth - 1) {
        // A click on a choice goes on as its letter. Key() sets no modifiers, so Shift is copied
        // over to let Shift+click answer for all.
        KeyEvent letter = Key(kLetters[index]);
        letter.shift = event.shift & Shift::ShiftKey;
        OnKey(letter);
        return;
    }
    cBox::OnMouse(event);
}
