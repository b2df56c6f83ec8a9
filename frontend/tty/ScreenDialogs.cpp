/*
 * Draws the program's dialogs, menus, progress box and tool tips as surfaces on the text screen. A
 * Panel takes the terminal's input while it exists and waits in a ModalLoop; its subclasses turn
 * keys and clicks into an answer and call Done, and the ScreenDialogs method reads that answer
 * after Run. Panels nest, as a submenu does over its menu. The progress box and the tool tip are
 * plain surfaces without input or a wait of their own. Surfaces are found by name and reused, so
 * they are hidden and not removed.
 */
#include "frontend/tty/ScreenDialogs.h"

#include <QDateTime>

#include "boxes/MessageFit.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"
#include "platform/ModalLoop.h"
#include "platform/NativePath.h"

namespace {

// Numbers of texts in the message table. The values count up from the ones given, so
// kDoNotShowAgain is 1707 and kBadTime 1713; a name inserted in between shifts those after it.
enum : int {
    kOk = 1700,
    kCancel,
    kYes,
    kNo,
    kAbort,
    kRetry,
    kIgnore,
    kDoNotShowAgain,
    kCreated = 1710,
    kModified,
    kAccessed,
    kBadTime,
};

constexpr Color kBack = Colors::DarkBlue;
// Colours have red in the lowest byte: 0x00FFFF is full red and green without blue.
constexpr Color kFrame = 0x00FFFF;   // yellow
constexpr Color kText = Colors::White;
constexpr Color kChosen = 0x00FFFF;  // yellow under the chosen button
constexpr Color kToolTipBack = 0xE1FFFF;  // the pale yellow of desktop tool tips

// One modal panel over whatever screen is shown: drawn in its own surface, which is hidden
// again when the dialog ends.
class Panel : public TerminalInputGrab {
  public:
    // Sizes, centres and shows the surface, then takes the input. Subclasses draw their content
    // afterwards, from their own constructors or before Run.
    Panel(ScreenDialogs& owner, int width, int height, const QString& caption)
        : owner_(owner), loop_(owner.Loops()) {
        TextScreen* screen = owner.View().Shown();
        if (!screen) screen = &owner.View().FallbackScreen();
        screen_ = screen;
        // Counts the panels now open, so that a nested one gets a surface name of its own: the
        // second is ttyDialog2. The destructor counts down again and the name is reused.
        static int depth = 0;
        name_ = QStringLiteral("ttyDialog%1").arg(++depth);
        depth_ = &depth;
        // A panel larger than the screen is cut to it; content must therefore go by the surface's
        // size and not by the size asked for.
        width = std::min(width, screen->Columns());
        height = std::min(height, screen->Rows());
        surface_ = screen->Find(name_);
        if (!surface_) surface_ = &screen->AddSurface(name_, width, height);
        // A surface left from an earlier dialog still has that dialog's size, place and cells, so
        // each of these is set anew.
        surface_->Resize(width, height);
        surface_->Move(std::max(0, (screen->Columns() - width) / 2), std::max(0, (screen->Rows() - height) / 2));
        surface_->SetBackColor(kBack);
        surface_->SetForeColor(kFrame);
        surface_->Clear();
        surface_->DrawFrame(0, 0, width - 1, height - 1);
        if (!caption.isEmpty()) surface_->DrawText(2, 0, Fit(caption, width - 4).trimmed(), kFrame, kBack);
        screen->Raise(*surface_);
        surface_->SetVisible(true);
        // The caret below is remembered and put aside; a panel with input fields sets its own.
        savedCaret_ = screen->GetCaret();
        screen->SetCaret({});
        owner_.View().Push(this);
    }
    ~Panel() override {
        // Undoes the constructor: the input goes back first, then the surface disappears and the
        // caret returns.
        owner_.View().Pop(this);
        surface_->SetVisible(false);
        screen_->SetCaret(savedCaret_);
        --*depth_;
    }
    Surface& Area() { return *surface_; }
    TextScreen& Screen() { return *screen_; }
    // False means the wait was ended from outside, as when the program closes, and not by Done.
    bool Run() { return loop_.Exec(); }
    void Done() { loop_.Quit(); }
    static QString Fit(const QString& text, int cells) { return FitToCells(text, std::max(cells, 0)); }
    // Text starts at column 2 and stops two cells before the right edge, which keeps the frame
    // intact.
    void Line(int row, const QString& text, Color fore = kText) {
        surface_->DrawText(2, row, Fit(text, surface_->Columns() - 4), fore, kBack);
    }
    // Clicks are passed on relative to the panel: with its left edge at 20, screen column 25
    // becomes 5. A click outside arrives with coordinates beyond the surface, so handlers must
    // check them. Mouse releases and moves are dropped.
    void Input(const TerminalInput& in) override {
        if (in.kind == TerminalInput::Key) Key(in.key);
        if (in.kind == TerminalInput::Text || in.kind == TerminalInput::Paste) Text(in.text);
        if (in.kind == TerminalInput::Mouse && in.mouse.kind == MouseEvent::Press)
            Click(in.mouse.column - surface_->Left(), in.mouse.row - surface_->Top());
    }
    // Input a subclass has no use for ends here without effect.
    virtual void Key(const KeyEvent&) {}
    virtual void Text(const QString&) {}
    virtual void Click(int, int) {}

  protected:
    ScreenDialogs& owner_;

  private:
    ModalLoop loop_;
    TextScreen* screen_;
    Surface* surface_;
    QString name_;
    int* depth_;
    TextScreen::Caret savedCaret_;
};

// A row of buttons; Left/Right/Tab choose, Enter answers, a button's first letter answers too.
class ButtonRow {
  public:
    ButtonRow(QStringList labels, int chosen) : labels_(std::move(labels)), chosen_(chosen) {}
    // The brackets and blanks of "[ OK ]" add 4 cells to a label, so OK and Cancel together take 6
    // + 10 = 16.
    int Width() const {
        int w = 0;
        for (const QString& l : labels_) w += TextCells(l) + 4;
        return w;
    }
    void Draw(Surface& area, int row) {
        // Centres the row: 16 cells of buttons in 40 columns start at column 12.
        int column = std::max(1, (area.Columns() - Width()) / 2);
        starts_.clear();
        for (int i = 0; i < labels_.size(); ++i) {
            const QString text = QStringLiteral("[ ") + labels_[i] + QStringLiteral(" ]");
            // The start columns are kept for Click, so a click finds a button after the row has
            // been drawn.
            starts_.push_back(column);
            column = area.DrawText(column, row, text, i == chosen_ ? kBack : kText, i == chosen_ ? kChosen : kBack);
        }
        row_ = row;
    }
    // The button a key or click picks: -1 none, -2 moved the choice (redraw).
    int Key(const KeyEvent& key) {
        // Adding the size before taking the remainder wraps to the end: with three buttons, from 0
        // the step back gives (0 + 3 - 1) % 3 = 2. Shift+Tab is tested here, ahead of the plain
        // Tab below.
        if (key.keyCode == Vk::Left || (key.keyCode == Vk::Tab && key.shift == Shift::ShiftKey)) {
            chosen_ = (chosen_ + labels_.size() - 1) % labels_.size();
            return -2;
        }
        if (key.keyCode == Vk::Right || key.keyCode == Vk::Tab) {
            chosen_ = (chosen_ + 1) % labels_.size();
            return -2;
        }
        if (key.keyCode == Vk::Return || key.keyCode == Vk::Separator) return chosen_;
        // The first label with that initial wins. Ctrl and Alt chords are left out so that they do
        // not answer a dialog by accident.
        for (int i = 0; i < labels_.size(); ++i)
            if (!labels_[i].isEmpty() && key.keyCode == labels_[i].front().toUpper().unicode() &&
                !(key.shift & (Shift::Ctrl | Shift::Alt)))
                return i;
        return -1;
    }
    int Click(int column, int row) const {
        // Before the first Draw starts_ is empty, so no click can hit a button.
        if (row != row_) return -1;
        for (size_t i = 0; i < starts_.size(); ++i)
            if (column >= starts_[i] && column < starts_[i] + TextCells(labels_[static_cast<int>(i)]) + 4) return static_cast<int>(i);
        return -1;
    }

  private:
    QStringList labels_;
    int chosen_;
    std::vector<int> starts_;
    int row_ = -1;
};

QStringList LinesOf(QString text, int columns, int lines) {
    text = DisplayPath(text);
    // Pairs are replaced before single returns; the other way round a CR LF would become two line
    // ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return FitMessageText(text, columns, lines).split(QLatin1Char('\n'));
}

int Widest(const QStringList& lines) {
    int w = 0;
    for (const QString& l : lines) w = std::max(w, TextCells(l));
    return w;
}

class MessagePanel : public Panel {
  public:
    // For n lines the panel has n + 5 rows: text in rows 1 to n, buttons in row n + 2, and the
    // frame in the first and last. Three lines give 8 rows with the buttons in row 5. The default
    // button is clamped to the labels there are.
    MessagePanel(ScreenDialogs& owner, const MsgRequest& request, QStringList labels, std::vector<MsgAnswer> answers,
                 QStringList lines, int width)
        : Panel(owner, width, static_cast<int>(lines.size()) + 5, request.caption),
          buttons_(labels, std::clamp(request.defaultButton, 0, static_cast<int>(labels.size()) - 1)),
          answers_(std::move(answers)) {
        for (int i = 0; i < lines.size(); ++i) Line(1 + i, lines[i]);
        buttonRow_ = static_cast<int>(lines.size()) + 2;
        buttons_.Draw(Area(), buttonRow_);
    }
    MsgAnswer Answer() const { return answer_; }
    void Key(const KeyEvent& key) override {
        if (key.keyCode == Vk::Escape) {
            answer_ = CancelAnswer();
            Done();
            return;
        }
        const int picked = buttons_.Key(key);
        // Left, Right and Tab merely move the highlight, so the row is drawn again and the dialog
        // stays open.
        if (picked == -2) buttons_.Draw(Area(), buttonRow_);
        if (picked >= 0) Pick(picked);
    }
    void Click(int column, int row) override {
        const int picked = buttons_.Click(column, row);
        if (picked >= 0) Pick(picked);
    }

  private:
    void Pick(int i) {
        // Answers and labels share their index, so the two lists must be passed in the same order.
        answer_ = answers_[static_cast<size_t>(i)];
        Done();
    }
    MsgAnswer CancelAnswer() const {
        for (MsgAnswer a : answers_)
            if (a == MsgAnswer::Cancel || a == MsgAnswer::No) return a;
        return answers_.size() == 1 ? answers_.front() : MsgAnswer::Cancel;
    }
    ButtonRow buttons_;
    std::vector<MsgAnswer> answers_;
    int buttonRow_ = 0;
    MsgAnswer answer_ = MsgAnswer::Cancel;
};

// One line of text typed into a panel (masked for passwords).
struct FieldLine {
    QString text;
    bool masked = false;
    void Key(const KeyEvent& key) {
        // Text from a key is taken if it starts with a printable character; this keeps control
        // codes such as Enter's out of the field.
        if (key.keyCode == Vk::Back && !text.isEmpty()) text.chop(1);
        else if (!key.text.isEmpty() && key.text.front().unicode() >= 0x20 && !(key.shift & (Shift::Ctrl | Shift::Alt)))
            text += key.text;
    }
    void Draw(Panel& panel, int row, int column, int width, bool focused) {
        // The mask has a star for each UTF-16 unit, so the caret is placed by the masked text and
        // not by the hidden one.
        const QString shown = masked ? QString(text.size(), QLatin1Char('*')) : text;
        panel.Area().DrawText(column, row, Panel::Fit(shown, width), Colors::Black, Colors::White);
        // In a full field the caret stays on the last cell: 19 characters in a width of 19 put it
        // at offset 18.
        if (focused)
            panel.Screen().SetCaret({panel.Area().Left() + column + std::min(TextCells(shown), width - 1),
                                     panel.Area().Top() + row, true});
    }
};

class FormPanel : public Panel {
  public:
    // The 7 extra columns hold the margins and the gap between label and field. The base class
    // measures the labels before they are moved into the member. The caller must call Draw before
    // Run, as nothing is drawn here.
    FormPanel(ScreenDialogs& owner, const QString& caption, QStringList labels, int fieldWidth, bool masked)
        : Panel(owner, Widest(labels) + fieldWidth + 7, static_cast<int>(labels.size()) * 2 + 5, caption),
          labels_(std::move(labels)), fieldWidth_(fieldWidth),
          buttons_({owner.Messages().LoadMessage(kOk), owner.Messages().LoadMessage(kCancel)}, 0) {
        fields_.resize(static_cast<size_t>(labels_.size()));
        for (auto& f : fields_) f.masked = masked;
        labelWidth_ = Widest(labels_);
    }
    std::vector<FieldLine>& Fields() { return fields_; }
    void Message(const QString& text) {
        message_ = text;
        Draw();
    }
    // OK asked: true when the form may close with these values.
    std::function<bool()> accept;
    bool Ok() const { return ok_; }
    // Field i is in row 1 + 2i. With two fields these are rows 1 and 3, the message is in row 4
    // and the buttons in row 6 of 9.
    void Draw() {
        for (int i = 0; i < labels_.size(); ++i) {
            Area().DrawText(2, 1 + i * 2, labels_[i], kText, kBack);
            fields_[static_cast<size_t>(i)].Draw(*this, 1 + i * 2, labelWidth_ + 3, fieldWidth_, i == focus_);
        }
        const int last = static_cast<int>(labels_.size()) * 2 + 1;
        // The message row is emptied first, so a new message leaves nothing of the previous one.
        Area().ClearCells(1, last - 1, Area().Columns() - 2, 1);
        if (!message_.isEmpty()) Area().DrawText(2, last - 1, Fit(message_, Area().Columns() - 4), 0x00FFFF, kBack);
        buttons_.Draw(Area(), last + 1);
    }
    void Key(const KeyEvent& key) override {
        if (key.keyCode == Vk::Escape) return Finish(false);
        if (key.keyCode == Vk::Up || key.keyCode == Vk::Down || key.keyCode == Vk::Tab) {
            const int n = static_cast<int>(fields_.size());
            // Going back is a step of n - 1: with three fields, from 0 that gives 2. The focus
            // moves among the fields; the buttons are reached by Enter, Esc or a click.
            focus_ = (focus_ + ((key.keyCode == Vk::Up || key.shift == Shift::ShiftKey) ? n - 1 : 1)) % n;
            return Draw();
        }
        if (key.keyCode == Vk::Return || key.keyCode == Vk::Separator) return Finish(true);
        fields_[static_cast<size_t>(focus_)].Key(key);
        Draw();
    }
    // Typed or pasted text goes to the end of the focused field; there is no caret movement inside
    // it.
    void Text(const QString& text) override {
        fields_[static_cast<size_t>(focus_)].text += text;
        Draw();
    }
    void Click(int column, int row) override {
        const int picked = buttons_.Click(column, row);
        if (picked >= 0) Finish(picked == 0);
    }

  private:
    void Finish(bool ok) {
        // OK can be refused by accept, which leaves the form open with its message. A cancel does
        // not ask it.
        if (ok && accept && !accept()) return;
        ok_ = ok;
        Done();
    }
    QStringList labels_;
    int fieldWidth_;
    int labelWidth_ = 0;
    ButtonRow buttons_;
    std::vector<FieldLine> fields_;
    int focus_ = 0;
    QString message_;
    bool ok_ = false;
};

class ScreenPasswordForm : public PasswordForm {
  public:
    explicit ScreenPasswordForm(ScreenDialogs& owner) : owner_(owner) {}
    QString Show(const PasswordTexts& texts) override {
        FormPanel form(owner_, texts.caption, {texts.passwordLabel, texts.confirmLabel}, 32, true);
        auto& fields = form.Fields();
        // The tests run from both fields empty to one empty to a mismatch, so the message names
        // the actual gap. Form.Message redraws, and returning false keeps the form open.
        form.accept = [&] {
            const QString& a = fields[0].text;
            const QString& b = fields[1].text;
            if (a.isEmpty() && b.isEmpty()) form.Message(texts.noBlank);
            else if (a.isEmpty()) form.Message(texts.enterPassword);
            else if (b.isEmpty()) form.Message(texts.enterConfirmation);
            else if (a != b) form.Message(texts.differs);
            else return true;
            return false;
        };
        form.Draw();
        const bool ran = form.Run();
        QString result = ran && form.Ok() ? fields[0].text : QString();
        // QString shares its data, so filling detaches the field from result first and the
        // returned password keeps its characters.
        for (auto& f : fields) f.text.fill(QLatin1Char(' '));
        return result;
    }

  private:
    ScreenDialogs& owner_;
};

class ScreenTimeStampEditor : public TimeStampEditor {
  public:
    explicit ScreenTimeStampEditor(ScreenDialogs& owner) : owner_(owner) {}
    void Show(const QString& caption) override {
        const MessageTable& m = owner_.Messages();
        static const QString kFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
        FormPanel form(owner_, caption, {m.LoadMessage(kCreated), m.LoadMessage(kModified), m.LoadMessage(kAccessed)},
                       19, false);
        auto& fields = form.Fields();
        QDateTime* times[] = {&CreateTime, &WriteTime, &AccessTime};
        // An unknown time is shown as an empty field. The format has 19 characters, which is the
        // field width passed above.
        for (int i = 0; i < 3; ++i) fields[static_cast<size_t>(i)].text = times[i]->isValid() ? times[i]->toString(kFormat) : QString();
        QDateTime parsed[3];
        form.accept = [&] {
            for (int i = 0; i < 3; ++i) {
                // A creation time that cannot be set is taken over unchanged, whatever its field
                // contains, so it cannot block OK.
                if (i == 0 && !CreateTimeSettable) {
                    parsed[0] = CreateTime;
                    continue;
                }
                // The whole text must match the format; a date without a time is refused and the
                // form stays open.
                parsed[i] = QDateTime::fromString(fields[static_cast<size_t>(i)].text.trimmed(), kFormat);
                if (!parsed[i].isValid()) {
                    form.Message(m.LoadMessage(kBadTime));
                    return false;
                }
            }
            return true;
        };
        form.Draw();
        Result = form.Run() && form.Ok();
        // The values go through parsed, so a cancel, or a refused OK followed by one, leaves the
        // caller's times as they were.
        if (Result)
            for (int i = 0; i < 3; ++i) *times[i] = parsed[i];
    }

  private:
    ScreenDialogs& owner_;
};

class ScreenLogView : public LogViewWindow {
  public:
    // Not a Panel: it takes no input and runs no loop, so the work it reports on continues while
    // it is shown. It has one fixed surface name, which a later progress box reuses.
    ScreenLogView(ScreenDialogs& owner, const QString& caption, const QString& info) : owner_(owner) {
        TextScreen* screen = owner.View().Shown();
        if (!screen) screen = &owner.View().FallbackScreen();
        screen_ = screen;
        const int width = std::min(60, screen->Columns());
        surface_ = screen->Find(QStringLiteral("ttyProgress"));
        if (!surface_) surface_ = &screen->AddSurface(QStringLiteral("ttyProgress"), width, 5);
        surface_->Resize(width, 5);
        surface_->Move(std::max(0, (screen->Columns() - width) / 2), std::max(0, (screen->Rows() - 5) / 2));
        surface_->SetBackColor(kBack);
        surface_->SetForeColor(kFrame);
        surface_->Clear();
        surface_->DrawFrame(0, 0, width - 1, 4);
        surface_->DrawText(2, 0, FitToCells(caption, width - 4), kFrame, kBack);
        surface_->DrawText(2, 1, FitToCells(info, width - 4), kText, kBack);
        screen->Raise(*surface_);
        surface_->SetVisible(true);
        SetProgress(0);
    }
    ~ScreenLogView() override { surface_->SetVisible(false); }
    void SetProgress(int percent) override {
        percent = std::clamp(percent, 0, 100);
        const int width = surface_->Columns() - 10;
        // Rounds down: 60 columns leave a bar of 50 cells, and 45 percent fills 50 * 45 / 100 = 22
        // of them.
        const int filled = width * percent / 100;
        surface_->DrawText(2, 3, QString(filled, QChar(0x2588)) + QString(width - filled, QChar(0x2591)), kText, kBack);
        // The number is padded to three places, so the text has the same width from 0 to 100 and
        // overwrites the old one.
        surface_->DrawText(width + 3, 3, QStringLiteral("%1%").arg(percent, 3), kText, kBack);
    }

  private:
    ScreenDialogs& owner_;
    TextScreen* screen_;
    Surface* surface_;
};

class MenuPanel : public Panel {
  public:
    MenuPanel(ScreenDialogs& owner, const std::vector<MenuItem>& items, int width)
        : Panel(owner, width, static_cast<int>(items.size()) + 2, QString()), items_(items) {
        // The highlight starts on the first entry that can be chosen; if there is none, chosen_
        // stays -1 and Enter does nothing.
        for (size_t i = 0; i < items_.size(); ++i)
            if (Selectable(i)) {
                chosen_ = static_cast<int>(i);
                break;
            }
        Draw();
    }
    int Chosen() const { return result_; }
    void Key(const KeyEvent& key) override {
        if (key.keyCode == Vk::Escape) return Done();
        if (key.keyCode == Vk::Up || key.keyCode == Vk::Down) {
            const int n = static_cast<int>(items_.size());
            for (int step = 1; step <= n; ++step) {
                const int i = (chosen_ + (key.keyCode == Vk::Up ? n - step : step)) % n;
                if (Selectable(static_cast<size_t>(i))) {
                    chosen_ = i;
                    break;
                }
            }
            return Draw();
        }
        if ((key.keyCode == Vk::Return || key.keyCode == Vk::Separator || key.keyCode == Vk::Right) && chosen_ >= 0)
            Pick(chosen_);
        if (key.keyCode == Vk::Left) Done();
    }
    void Click(int, int row) override {
        // Row 0 is the frame, so entry i is in row i + 1. A click that does not land on a
        // selectable entry closes the menu without a choice.
        const int i = row - 1;
        if (i >= 0 && i < static_cast<int>(items_.size()) && Selectable(static_cast<size_t>(i))) Pick(i);
        else Done();
    }

  private:
    bool Selectable(size_t i) const {
        // An entry needs an id or a submenu to be chosen, because id 0 is the result for no
        // choice.
        return !items_[i].separator && items_[i].enabled && (items_[i].id != 0 || !items_[i].items.empty());
    }
    void Pick(int i) {
        const MenuItem& item = items_[static_cast<size_t>(i)];
        if (!item.items.empty()) {
            // A submenu opens over this one; closing it without a choice comes back here.
            const int chosen = owner_.ShowMenu(item.items, -1, -1);
            // The submenu returned without a choice, so this menu stays open. A real choice below
            // closes this level too, and passes up through the outer ones.
            if (chosen == 0) return Draw();
            result_ = chosen;
        } else {
            result_ = item.id;
        }
        Done();
    }
    void Draw() {
        const int width = Area().Columns() - 2;
        for (size_t i = 0; i < items_.size(); ++i) {
            const MenuItem& item = items_[i];
            const int row = static_cast<int>(i) + 1;
            if (item.separator) {
                // The frame's own line, one cell per glyph whatever the font's idea of its width.
                for (int c = 1; c <= width; ++c) Area().PutGlyph(c, row, Glyph::Horizontal);
                continue;
            }
            const QString text = (item.checked ? QStringLiteral("✓ ") : QStringLiteral("  ")) + item.caption +
                                 (item.items.empty() ? QString() : QStringLiteral(" ▸"));
            // The caption is drawn over the full inner width, with two cells in front for the
            // check mark, so that captions line up whether checked or not.
            const bool on = static_cast<int>(i) == chosen_;
            Area().DrawText(1, row, Fit(text, width), item.enabled ? (on ? kBack : kText) : 0x808080,
                            on ? kChosen : kBack);
        }
    }
    std::vector<MenuItem> items_;
    int chosen_ = -1;
    int result_ = 0;
};

}  // namespace

ScreenDialogs::ScreenDialogs(TerminalView& view, ModalLoops& loops) : view_(view), loops_(loops) {
    toolTipDelay_.setSingleShot(true);
    toolTipDelay_.setInterval(kToolTipDelayMs);
    QObject::connect(&toolTipDelay_, &QTimer::timeout, [this] { ShowToolTip(); });
    // A key or a click puts the tip away, as in the window.
    view_.beforeInput = [this](const TerminalInput& in) {
        if (in.kind == TerminalInput::Key || (in.kind == TerminalInput::Mouse && !in.mouseMove))
            HideToolTip();
    };
}

void ScreenDialogs::SetToolTip(const QString& text) {
    // An empty text hides the tip at once. Otherwise a new text restarts the delay, so the tip
    // appears when the pointer has rested for that time.
    toolTip_ = text;
    if (text.isEmpty()) return HideToolTip();
    if (toolTipScreen_) return ShowToolTip();  // one is up: it follows at once
    toolTipDelay_.start();
}

void ScreenDialogs::ShowToolTip() {
    TextScreen* screen = view_.Shown();
    const QPoint pointer = view_.Pointer();
    // A negative pointer column means there is no position to put the tip at.
    if (!screen || toolTip_.isEmpty() || pointer.x() < 0) return;
    // The tip's surface belongs to one screen; after a switch the old one must be hidden before
    // toolTipScreen_ points to the new one.
    if (toolTipScreen_ && toolTipScreen_ != screen) HideToolTip();
    QString text = toolTip_;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    while (lines.size() > screen->Rows()) lines.removeLast();
    // One blank cell on either side of the widest line. Limiting the width to the screen keeps the
    // upper bound of the clamp below from going negative.
    const int width = std::min(screen->Columns(), Widest(lines) + 2);
    const int height = static_cast<int>(lines.size());
    Surface* tip = screen->Find(QStringLiteral("ttyToolTip"));
    if (!tip) tip = &screen->AddSurface(QStringLiteral("ttyToolTip"), width, height);
    tip->Resize(width, height);
    // Below and right of the pointer, or above it where the screen ends.
    int column = std::clamp(pointer.x() + 1, 0, screen->Columns() - width);
    int row = pointer.y() + 1;
    // With 24 rows, the pointer in row 22 and 3 lines, the tip would start at 23 and overrun; it
    // goes to row 19 and ends just above the pointer.
    if (row + height > screen->Rows()) row = std::max(0, pointer.y() - height);
    tip->Move(column, row);
    tip->SetBackColor(kToolTipBack);
    tip->SetForeColor(Colors::Black);
    tip->Clear();
    for (int i = 0; i < height; ++i)
        tip->DrawText(1, i, Panel::Fit(lines[i], width - 2), Colors::Black, kToolTipBack);
    screen->Raise(*tip);
    tip->SetVisible(true);
    toolTipScreen_ = screen;
}

void ScreenDialogs::HideToolTip() {
    // Stopping the timer also drops a tip that is still waiting, so a key pressed during the delay
    // prevents it.
    toolTipDelay_.stop();
    if (!toolTipScreen_) return;
    if (Surface* tip = toolTipScreen_->Find(QStringLiteral("ttyToolTip"))) tip->SetVisible(false);
    toolTipScreen_ = nullptr;
}

void ScreenDialogs::SetJapanese(bool japanese) {
    // The options are read, changed and written back, so the other settings stay as they are.
    MessageOptions options = messages_.Options();
    options.Japanese = japanese;
    messages_.SetOptions(options);
}

MsgAnswer ScreenDialogs::MessageBox(const MsgRequest& request) {
    // Pairs of text number and answer, in the order shown; this keeps labels and answers in step.
    std::vector<std::pair<int, MsgAnswer>> buttons;
    switch (request.buttons) {
        case MsgButtons::Ok: buttons = {{kOk, MsgAnswer::Ok}}; break;
        case MsgButtons::OkCancel: buttons = {{kOk, MsgAnswer::Ok}, {kCancel, MsgAnswer::Cancel}}; break;
        case MsgButtons::YesNo: buttons = {{kYes, MsgAnswer::Yes}, {kNo, MsgAnswer::No}}; break;
        case MsgButtons::YesNoCancel:
            buttons = {{kYes, MsgAnswer::Yes}, {kNo, MsgAnswer::No}, {kCancel, MsgAnswer::Cancel}};
            break;
        case MsgButtons::AbortRetryIgnore:
            buttons = {{kAbort, MsgAnswer::Abort}, {kRetry, MsgAnswer::Retry}, {kIgnore, MsgAnswer::Ignore}};
            break;
        case MsgButtons::RetryCancel: buttons = {{kRetry, MsgAnswer::Retry}, {kCancel, MsgAnswer::Cancel}}; break;
    }
    QStringList labels;
    std::vector<MsgAnswer> answers;
    for (auto& [id, answer] : buttons) {
        labels << messages_.LoadMessage(id);
        answers.push_back(answer);
    }
    TextScreen* screen = view_.Shown() ? view_.Shown() : &view_.FallbackScreen();
    // Leaves room for the frame, margins and button row: on 80 by 24 the text gets 74 cells and 17
    // lines, which makes a panel of at most 22 rows. The lower bounds keep the numbers usable on a
    // tiny screen.
    const QStringList lines = LinesOf(request.text, std::max(10, screen->Columns() - 6), std::max(1, screen->Rows() - 7));
    // Lines, buttons and caption each set a minimum width, and the largest wins; the panel still
    // cuts it to the screen.
    const int width = std::max({Widest(lines) + 4, ButtonRow(labels, 0).Width() + 4, TextCells(request.caption) + 6});
    MessagePanel panel(*this, request, labels, answers, lines, width);
    // When the wait is ended from outside, the last button's answer stands in: Cancel or No in the
    // sets that have one.
    if (!panel.Run()) return answers.back();
    return panel.Answer();
}

bool ScreenDialogs::CheckMsgBox(const QString& prompt, const QString& caption) {
    TextScreen* screen = view_.Shown() ? view_.Shown() : &view_.FallbackScreen();
    // Two rows fewer than in MessageBox, because a blank line and the check box line are added to
    // the text.
    QStringList lines = LinesOf(prompt, std::max(10, screen->Columns() - 6), std::max(1, screen->Rows() - 9));
    lines << QString() << QStringLiteral("[ ] ") + messages_.LoadMessage(kDoNotShowAgain);
    struct CheckPanel : MessagePanel {
        using MessagePanel::MessagePanel;
        bool checked = false;
        int checkRow = 0;
        void Key(const KeyEvent& key) override {
            if (key.keyCode == Vk::Space) {
                checked = !checked;
                // The line "[ ] " starts at column 2, so column 3 is the cell between the
                // brackets.
                Area().DrawText(3, checkRow, checked ? QStringLiteral("X") : QStringLiteral(" "), kText, kBack);
                return;
            }
            MessagePanel::Key(key);
        }
    };
    MsgRequest request;
    request.caption = caption;
    CheckPanel panel(*this, request, {messages_.LoadMessage(kOk)}, {MsgAnswer::Ok}, lines, Widest(lines) + 4);
    // Text line i is in row i + 1, so the last one, the check box, is in the row equal to the
    // number of lines.
    panel.checkRow = static_cast<int>(lines.size());
    panel.Run();
    // The state of the box counts however the dialog was closed, by OK, Esc or the end of the
    // program.
    return panel.checked;
}

bool ScreenDialogs::SetClipboardData(const DesktopFormats& formats) {
    // The full set of formats is kept here, since the terminal receives no more than one text.
    clipboard_ = formats;
    // The terminal's clipboard takes text; a file list goes there as its lines of paths.
    QByteArray text = formats.value(QStringLiteral("text/plain;charset=utf-8"), formats.value(QStringLiteral("text/plain")));
    // The file list is used when there is no plain text, so text given along with a list takes
    // precedence.
    if (text.isEmpty() && formats.contains(QStringLiteral("text/uri-list"))) text = formats.value(QStringLiteral("text/uri-list"));
    if (!text.isEmpty()) view_.Session().WriteRaw(TerminalWindow::ClipboardSequence(text));
    return true;
}

// Returns the id of the chosen entry, or 0 if the menu is empty or was closed without a choice. A
// negative column or row leaves the menu centred, as submenus are.
int ScreenDialogs::ShowMenu(const std::vector<MenuItem>& items, int column, int row) {
    if (items.empty()) return 0;
    int width = 10;
    // The 8 cells cover the frame, the check mark column, the submenu arrow and two spare ones.
    for (const MenuItem& item : items) width = std::max(width, TextCells(item.caption) + 8);
    MenuPanel menu(*this, items, width);
    if (column >= 0 && row >= 0) {
        // At the clicked cell, kept inside the screen.
        Surface& area = menu.Area();
        // Replaces the centred place: a menu of 20 columns opened at column 70 of 80 starts at 60.
        // Clicks remain right, as they are measured from the surface's current place.
        area.Move(std::clamp(column, 0, std::max(0, menu.Screen().Columns() - area.Columns())),
                  std::clamp(row, 0, std::max(0, menu.Screen().Rows() - area.Rows())));
    }
    menu.Run();
    return menu.Chosen();
}

std::unique_ptr<PasswordForm> ScreenDialogs::CreatePasswordForm() { return std::make_unique<ScreenPasswordForm>(*this); }

std::unique_ptr<TimeStampEditor> ScreenDialogs::CreateTimeStampEditor() {
    return std::make_unique<ScreenTimeStampEditor>(*this);
}

std::unique_ptr<LogViewWindow> ScreenDialogs::CreateLogView(const QString& caption, const QString& info) {
    return std::make_unique<ScreenLogView>(*this, caption, info);
}

// Shows a list under an OK button. Unlike in MessageBox, each entry keeps its own row: long ones
// are cut to the screen's width, and entries beyond the available rows are dropped.
void ScreenDialogs::ShowLines(const QString& caption, const QStringList& lines) {
    MsgRequest request;
    request.caption = caption;
    TextScreen* screen = view_.Shown() ? view_.Shown() : &view_.FallbackScreen();
    QStringList fitted;
    // Trimmed after fitting, so blanks at the ends do not widen the panel.
    for (const QString& l : lines) fitted << FitToCells(l, std::max(10, screen->Columns() - 6)).trimmed();
    while (fitted.size() > std::max(1, screen->Rows() - 7)) fitted.removeLast();
    MessagePanel panel(*this, request, {messages_.LoadMessage(kOk)}, {MsgAnswer::Ok}, fitted, Widest(fitted) + 4);
    panel.Run();
}

void ScreenDialogs::ShowNotice(const QString& text) {
    MsgRequest request;
    request.text = text;
    // The answer is dropped; the call just waits until the notice is closed.
    MessageBox(request);
}
