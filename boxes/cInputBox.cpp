/*
 * Asks for one line of text, in a layout that depends on the type of question. Show places the
 * field, fills it and waits; KeyDown separates typed characters, the box's own keys and the
 * field's editing keys. Enter checks and converts the line before closing, and Cancel closes with
 * CancelButton set. For some types, history, placeholder help or a directory tree opens on top,
 * during which the field is disabled, and it then hands its choice back to the line.
 */
#include "boxes/cInputBox.h"

#include <QDir>
#include <QFileInfo>

#include "boxes/cMCHelpBox.h"
#include "config/MessageIds.h"
#include "grid/SystemDialogs.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"
#include "grid/WindowHost.h"
#include "host/RoleHeaders.h"
#include "platform/PathChecks.h"
#include "platform/VolumeTable.h"

namespace {
// Blanks as the line's trimming knows them: the ASCII space only.
QString TrimBlanks(const QString& text) {
    // The two ends close in on each other, so a line of nothing but blanks comes out empty. Tabs
    // and other kinds of white space are kept.
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == QLatin1Char(' ')) ++from;
    while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

// Keys that bring no text, and control characters such as those of Enter or Backspace, are refused
// here and go on to be handled as keys.
bool IsPrintable(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

// The ruler is 72 cells long, the width of the Macro field, and is drawn one row above it from the
// same column.
const QString kRuler =
    QStringLiteral("････+････1････+････2････+････3････+････4････+････5････+････6････+････7･･");
}  // namespace

cInputBox::cInputBox(BoxHost& main, InputBoxRoles roles)
    : cBox(main, InputMode::InputBox, HostArea::InputWindow),
      roles_(std::move(roles)),
      txtInput(main.Screen()) {
    // Both functions hold a reference to the host, so it has to outlive the field. Without a
    // window, reading gives an empty text and writing does nothing.
    txtInput.readClipboard = [&main] {
        return main.Window() ? main.Window()->ClipboardText() : QString();
    };
    txtInput.writeClipboard = [&main](const QString& text) {
        if (main.Window()) main.Window()->SetClipboardText(text);
    };
}

// On a screen of 80 by 25 an ordinary question opens at column 3, row 14, and a Macro one at
// column 2, row 13, one row taller to make room for the ruler. A small screen can give negative
// positions, which Show raises to 0.
cInputBox::Layout cInputBox::LayoutFor(int type) const {
    const int w = Screen().Columns(), h = Screen().Rows();
    switch (type) {
        case ShortName:
            return {(w - 46) / 2, (h - 9) / 2, 46, 9, 17, 4, 12, 6};
        case Macro:
            return {(w - 76) / 2, (h - 21) / 2 + 11, 76, 10, 2, 5, 72, 7};
        default:
            return {3, h - 11, 70, 9, 2, 4, 66, 6};
    }
}

QString cInputBox::Show(const QString& title, const QString& prompt, const QString& defaultText,
                        int type) {
    // An unknown type is treated as a plain Line. The test relies on Path being the first and
    // Macro the last of the types.
    type_ = (type >= Path && type <= Macro) ? type : Line;
    title_ = title;
    CancelButton = false;
    result_.clear();

    const Layout l = LayoutFor(type_);
    Open(std::max(0, l.column), std::max(0, l.row), l.width, l.height);
    Area().DrawFrame(0, 0, l.width - 1, l.height - 1);
    DrawTitle(title, type_ == ShortName ? 2 : 3);
    if (type_ == ShortName)
        PutText((l.width - TextCells(prompt)) / 2, 2, prompt);
    else
        PutText(2, 2, prompt);
    if (type_ == Macro) PutText(2, 4, kRuler, Colors::Yellow);

    const QString cancel = LoadMessage(Msg::Cancel);
    const KeyEvent esc = Key(Vk::Escape), up = Key(Vk::Up), down = Key(Vk::Down);
    switch (type_) {
        case Path:
        case Command: {
            // The hints follow the keys OnKey accepts for the type: Up for history with Path and
            // Command, Down for help with Macro. A new key needs a change in both places.
            DrawHint(QStringLiteral("Esc"), cancel, 16, l.hintRow, esc);
            const QString history =
                LoadMessage(type_ == Path ? Msg::PathHistoryTitle : Msg::CommandHistoryTitle);
            DrawHint(QStringLiteral("↑"), history, 54 - TextCells(QStringLiteral("↑:") + history),
                     l.hintRow, up);
            break;
        }
        case Macro: {
            DrawHint(QStringLiteral("Esc"), cancel, 19, l.hintRow, esc);
            const QString help = LoadMessage(Msg::MacroCommandTitle);
            DrawHint(QStringLiteral("↓"), help, 57 - TextCells(QStringLiteral("↓:") + help),
                     l.hintRow, down);
            break;
        }
        default:
            DrawHint(QStringLiteral("Esc"), cancel,
                     (l.width - TextCells(QStringLiteral("Esc:") + cancel)) / 2, l.hintRow, esc);
            break;
    }

    txtInput.Place(&Area(), l.fieldColumn, l.fieldRow, l.fieldWidth);
    txtInput.SetColors(BackColor(), Colors::White);
    QString initial = defaultText;
    int caret = -1;
    if (type_ == Command && !defaultText.isEmpty()) {
        // A program is ready for its arguments; a document for a program in front of it.
        const QString ext = QFileInfo(defaultText).suffix().toUpper();
        // The suffix is tested first, in capitals, so "run.sh" counts without a look at the disk.
        // Other names are made absolute, because the check needs a real file. "/bin/ls" becomes
        // "/bin/ls " this way, while "notes.txt" gets the caret at its start.
        const bool program =
            ext == QLatin1String("EXE") || ext == QLatin1String("COM") ||
            ext == QLatin1String("BAT") || ext == QLatin1String("SH") ||
            IsExecutableFile(roles_.files, AbsolutePath(defaultText, CurrentDirectory(), {}));
        if (program)
            initial = defaultText + QLatin1Char(' ');
        else
            caret = 0;
    }
    txtInput.SetText(initial, caret);
    txtInput.SetEnabled(true);
    txtInput.SetFocus(true);

    if (!Wait()) {
        // The program is closing: the question counts as cancelled.
        CancelButton = true;
        return {};
    }
    return result_;
}

QString cInputBox::CurrentDirectory() { return roles_.services.currentDirectory(Main()); }

// With "/a/b" as current directory, "../x" becomes "/a/x"; with "/home/u" as home, "~/src" becomes
// "/home/u/src". Only "~" alone or before a slash means home, so "~x" is an ordinary relative
// name. When the directory needed is empty, the text is returned as typed.
QString cInputBox::AbsolutePath(const QString& typed, const QString& currentDir,
                                const QString& homeDir) {
    if (typed.isEmpty()) return typed;
    QString path = typed;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) {
        if (homeDir.isEmpty()) return typed;
        path = homeDir + path.mid(1);
    }
    if (QDir::isRelativePath(path)) {
        if (currentDir.isEmpty()) return typed;
        path = currentDir + QLatin1Char('/') + path;
    }
    return QDir::cleanPath(path);
}

void cInputBox::KeyDown(const KeyEvent& key) {
    // The field is disabled while another box is open on top, so keys that still arrive here are
    // dropped.
    if (Closed() || !txtInput.Enabled()) return;
    // Plain typing goes into the line; text from an input method arrives through TextInput,
    // so no character comes both ways.
    if (IsPrintable(key.text) && !(key.shift & (Shift::Ctrl | Shift::Alt))) {
        txtInput.InsertText(key.text);
        return;
    }
    // A key that the conventions accept goes to OnKey in the form they return; the field gets the
    // original event.
    if (auto k = ApplyKeyConventions(key, false, false)) {
        OnKey(*k);
        return;
    }
    // Shift and Ctrl keys the box has no use for are the line's own editing keys.
    txtInput.KeyDown(key);
}

void cInputBox::OnKey(const KeyEvent& key) {
    switch (key.keyCode) {
        case Vk::Return:
            Enter();
            return;
        case Vk::Escape:
            Cancel();
            return;
        case Vk::Up:
            if (type_ == Path || type_ == Command) {
                OpenHistory();
                return;
            }
            break;
        case Vk::Down:
            if (type_ == Macro) {
                OpenPlaceholderHelp();
                return;
            }
            break;
        default:
            break;
    }
    // Keys the type gives no meaning to, such as Up in a Macro question, end up in the field.
    txtInput.KeyDown(key);
}

void cInputBox::OnClosing() { txtInput.SetFocus(false); }

void cInputBox::OnText(const QString& text) {
    if (txtInput.Enabled()) txtInput.InsertText(text);
}

void cInputBox::OnMouse(const MouseEvent& event) {
    switch (event.kind) {
        case MouseEvent::Press:
            if (event.button == MouseEvent::Right) {
                OnKey(Key(Vk::Escape));
            } else if (event.button == MouseEvent::Left) {
                // A press inside the field belongs to the text; elsewhere the base class gets it,
                // which makes the hints clickable.
                if (txtInput.Contains(event.column, event.row))
                    txtInput.ClickAt(event.column, event.shift & Shift::ShiftKey);
                else
                    cBox::OnMouse(event);
            }
            return;
        case MouseEvent::DoubleClick:
            if (event.button == MouseEvent::Left) OnKey(Key(Vk::Return));
            return;
        default:
            return;
    }
}

// Returns true when the line has to be refused, after telling the user. Without a volume table
// nothing is refused. Reading text[0] depends on NamesUnknownDrive being true only for a text that
// is not empty.
bool cInputBox::RefuseUnknownDrive(BoxHost& main, VolumeTable* volumes, SystemDialogs& dialogs,
                                   const QString& text) {
    if (!volumes || !volumes->NamesUnknownDrive(text)) return false;
    MsgRequest tell;
    tell.text = main.LoadMessage(Msg::NoSuchDrive).arg(text[0].toUpper());
    tell.caption = main.settings().Title;
    tell.icon = MsgIcon::Stop;
    dialogs.MessageBox(tell);
    return true;
}

void cInputBox::Enter() {
    const QString line = TrimBlanks(txtInput.Text());
    // An empty path is no answer: the tree is offered instead, and if there is none for this title
    // the box simply stays open.
    if (type_ == Path && line.isEmpty()) {
        OpenTree();
        return;
    }
    result_ = line;
    if (type_ == Path) {
        // The screen shows drives as letters: C:\tmp\x is that volume's directory, not a
        // name beside the list. A letter of no volume leaves the line to be mended.
        if (RefuseUnknownDrive(Main(), roles_.volumes, roles_.dialogs, line)) return;
        // Drive letters are translated before the path is made absolute, as AbsolutePath would
        // join "C:\tmp" to the current directory on a platform without drive letters.
        const QString typed = roles_.volumes ? roles_.volumes->FromDriveLetterPath(line) : line;
        result_ = AbsolutePath(typed, CurrentDirectory(), roles_.homeDir);
        // The history receives the finished absolute path, so it does not depend on the directory
        // it was typed in.
        if (!result_.isEmpty()) roles_.services.addPathHistory(Main(), result_);
    }
    Close();
}

void cInputBox::Cancel() {
    txtInput.SetText({});
    result_.clear();
    // Enter can return an empty line for types other than Path, so callers need this flag to tell
    // that from a cancelled question.
    CancelButton = true;
    Close();
}

void cInputBox::OpenHistory() {
    const BoxServices& boxes = roles_.services;
    const auto& hook = type_ == Path ? boxes.pathHistory : boxes.commandHistory;
    // Disabling the field keeps keys and input method text out of the line while the history box
    // is open.
    txtInput.SetEnabled(false);
    const QString line = hook(Main());
    txtInput.SetEnabled(true);
    // A chosen entry replaces the whole line and waits there for editing or Enter; an empty choice
    // puts the present text back.
    txtInput.SetText(line.isEmpty() ? txtInput.Text() : line);
}

void cInputBox::OpenPlaceholderHelp() {
    txtInput.SetEnabled(false);
    cMCHelpBox help(Main());
    help.Show();
    txtInput.SetEnabled(true);
}

// Decides from the question's title whether a directory tree suits it, and with which title and
// message. Titles are compared with loaded messages, so callers have to build them from the same
// messages. On false the two outputs mean nothing.
bool cInputBox::TreeFor(const QString& title, QString& treeTitle, QString& treeMessage) const {
    auto full = [this](int id) { return LoadMessage(id, true); };
    treeTitle = title;
    treeMessage.clear();
    if (title == full(Msg::ChangeCurrentDirectory)) return true;
    if (title == full(Msg::ExtractFiles)) {
        treeMessage = LoadMessage(Msg::SpecifyDirectoryOutput);
        return true;
    }
    const qsizetype bracket = title.indexOf(QLatin1Char('['));
    if (bracket >= 0) {
        // For a title such as "Title [a.txt]" only "Title" is compared, so the file named in the
        // brackets does not matter.
        const QString head = title.left(bracket).trimmed();
        const struct {
            int title, message;
        } subjects[] = {{Msg::CopyTitle, Msg::CopyDirectoryPrompt},
                        {Msg::MoveTitle, Msg::MovePrompt},
                        {Msg::ExtractTitle, Msg::SpecifyDirectoryOutput},
                        {Msg::CreateIshFiles, Msg::SpecifyDirectoryOutput}};
        for (const auto& s : subjects)
            if (head == full(s.title)) {
                treeMessage = LoadMessage(s.message);
                return true;
            }
    }
    const qsizetype gap = title.indexOf(QLatin1String("  "));
    // Here two blanks end the head: "Title  a.zip" is compared as "Title", and a title without
    // them is compared whole. Unlike the cases above, the tree gets the head alone as its title.
    const QString head = gap >= 0 ? title.left(gap) : title;
    for (int id : {Msg::CompressFilesTitle, Msg::CompressMoveTitle})
        if (head == full(id)) {
            treeTitle = full(id);
            treeMessage = LoadMessage(Msg::SpecifyDirectoryOutput);
            return true;
        }
    return false;
}

void cInputBox::OpenTree() {
    QString treeTitle, treeMessage;
    const auto& tree = roles_.services.directoryTree;
    // The tree service is optional; without it, or for a title TreeFor does not know, the line is
    // left untouched.
    if (!tree || !TreeFor(title_, treeTitle, treeMessage)) return;
    txtInput.SetEnabled(false);
    const QString path = tree(Main(), treeTitle, treeMessage, CurrentDirectory());
    txtInput.SetEnabled(true);
    // The chosen path waits in the line for another Enter.
    txtInput.SetText(TrimBlanks(path));
}
