/*
 * Exercises the modal input box through its five types: geometry, editing, mouse, path answers,
 * histories, directory tree and boxes opened on top of it. Show blocks, so each test queues it in
 * one step and the input in later steps, which then run inside it; results are checked after Run
 * or Start has emptied the queue. FakeBoxHost takes ready-made key codes, while HeadlessDriver
 * sends Qt keys with their text. Hooks in the host's context stand in for the histories and the
 * tree, and the input mode tells which box has the keys.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "boxes/cInputBox.h"
#include "boxes/cMsgBox.h"
#include "grid/Vk.h"
#include "startup/frmMain.h"
#include "support/FakeBoxHost.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {
// A list box stand-in for the boxes the input box opens: Enter answers "chosen", Esc nothing.
class cStubListBox : public cBox {
  public:
    // The mode and the area come from the test, so one stub can play boxes of different kinds and
    // positions.
    cStubListBox(BoxHost& main, int mode, const QString& area) : cBox(main, mode, area) {}
    // Blocks in Wait until OnKey closes the box. The answer is stored before that, because Enter
    // copies it to the result; after Esc the result is still the empty string it started as.
    QString Show(const QString& answer) {
        answer_ = answer;
        OpenCentered(30, 6);
        // The frame takes its last column and row, not a size: 29 and 5 for an area of 30 by 6.
        Area().DrawFrame(0, 0, 29, 5);
        PutText(2, 2, QStringLiteral("stub list"));
        Wait();
        return result_;
    }
    // Optional; without it M does nothing. It lets a test open a further box while this one stays
    // open.
    std::function<void()> onM;

  protected:
    void OnKey(const KeyEvent& key) override {
        if (key.keyCode == Vk::Return) {
            result_ = answer_;
            Close();
        } else if (key.keyCode == Vk::Escape) {
            Close();
        } else if (key.keyCode == 'M' && onM) {
            // Runs within this key's handling, so a box opened here lives and closes before OnKey
            // returns, with the stub still open beneath.
            onM();
        }
    }

  private:
    QString answer_, result_;
};

// A template because both drivers are used with it. The area must already exist; it can still be
// found after the box has closed, when it is merely hidden.
template <typename Driver>
Surface& InputArea(Driver& d) {
    return *d.Screen().Find(QStringLiteral("picInputWindow"));
}

// `width` cells of a row from `column` on, read back as text.
QString Cells(const Surface& a, int row, int column, int width) {
    // A wide character fills two cells, and its trailing cell is skipped. The text can therefore
    // be shorter than the width: 8 cells of "Esc:中断" give 6 characters.
    QString out;
    for (int c = column; c < column + width; ++c)
        if (a.At(c, row).part != Cell::WideTrail) out += QString::fromUcs4(&a.At(c, row).ch, 1);
    return out;
}

// The field's cells (66 wide for types 1 to 3) read back as text.
template <typename Driver>
QString FieldText(Driver& d, int column = 2, int row = 4, int width = 66) {
    // Unused cells come back as blanks, so callers trim the text or compare a prefix. Types 4 and
    // 5 have their fields elsewhere and need explicit arguments.
    return Cells(InputArea(d), row, column, width);
}
}  // namespace

TEST(cInputBox, PathBoxLayoutAndCaret) {
    FakeBoxHost d;
    d.Then([&] {
        cInputBox(d.Main(), d.InputRoles())
            .Show(QStringLiteral("ﾌｧｲﾙの複写"), QStringLiteral("複写先:"), QStringLiteral("/tmp"),
                  1);
    });
    d.Then([&] {
        Surface& a = InputArea(d);
        EXPECT_EQ(a.Left(), 3);
        EXPECT_EQ(a.Top(), 25 - 11);
        EXPECT_EQ(a.Columns(), 70);
        EXPECT_EQ(a.Rows(), 9);
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);
        EXPECT_EQ(Cells(a, 0, 0, 16), QStringLiteral("╭── ﾌｧｲﾙの複写 ─"));
        EXPECT_EQ(a.At(4, 0).fore, Colors::Yellow);
        EXPECT_EQ(Cells(a, 2, 0, 10), QStringLiteral("│ 複写先: "));
        // Hints: "Esc:中断" at column 16, "↑:ﾊﾟｽ･ﾋｽﾄﾘｰ" ending at column 54 (it is 11 cells).
        EXPECT_EQ(Cells(a, 6, 16, 8), QStringLiteral("Esc:中断"));
        EXPECT_EQ(Cells(a, 6, 42, 12), QStringLiteral("↑:ﾊﾟｽ･ﾋｽﾄﾘｰ"));
        EXPECT_EQ(a.At(16, 6).fore, Colors::White);
        // The arrow is two cells wide, so the 11 characters of the hint cover the 12 cells from 42
        // to 53.
        EXPECT_EQ(a.At(42, 6).ch, U'↑');
        EXPECT_EQ(a.At(53, 6).ch, U'ｰ');
        // The field: white paper, ink in the background colour, caret at the end of the default.
        EXPECT_EQ(FieldText(d), QStringLiteral("/tmp") + QString(62, QLatin1Char(' ')));
        EXPECT_EQ(a.At(2, 4).back, Colors::White);
        EXPECT_EQ(a.At(2, 4).fore, d.Main().settings().ColorBack);
        // The field covers cells 2 to 67, that is 66 cells; 67 must still be white and 68 no
        // longer.
        EXPECT_EQ(a.At(67, 4).back, Colors::White);
        EXPECT_NE(a.At(68, 4).back, Colors::White);
        // The caret is given in screen cells: 3 for the box, 2 for the field and 4 for "/tmp". The
        // row is 14 for the box plus 4 for the field.
        EXPECT_EQ(d.Screen().GetCaret().column, 3 + 2 + 4);
        EXPECT_EQ(d.Screen().GetCaret().row, 14 + 4);
    });
    d.Vk(Vk::Escape);
    d.Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
        // Column -1 means that no caret is shown. The mode must also be back at 0, the value from
        // before the box.
        EXPECT_EQ(d.Screen().GetCaret().column, -1);
        EXPECT_FALSE(InputArea(d).Visible());
    });
    ASSERT_TRUE(d.Run());
}

// Types 1 to 3 share one frame and field. Type 5 is a row taller and starts a row higher, so both
// end on screen row 22 (14 + 9 - 1 and 13 + 10 - 1). A lone Esc hint is centred, as in type 2: (70
// - 8) / 2 = 31; beside a second hint it moves left.
TEST(cInputBox, GeometryOfEveryType) {
    struct Case {
        int type;
        int left, top, width, height;
        int fieldColumn, fieldRow, fieldWidth;
        int hintRow;
        const char* hint;
        int hintColumn;
    } cases[] = {
        {1, 3, 14, 70, 9, 2, 4, 66, 6, "Esc:中断", 16},
        {2, 3, 14, 70, 9, 2, 4, 66, 6, "Esc:中断", 31},
        {3, 3, 14, 70, 9, 2, 4, 66, 6, "Esc:中断", 16},
        {4, 17, 8, 46, 9, 17, 4, 12, 6, "Esc:中断", 19},
        {5, 2, 13, 76, 10, 2, 5, 72, 7, "Esc:中断", 19},
    };
    for (const Case& c : cases) {
        FakeBoxHost d;
        d.Then([&] {
            cInputBox(d.Main(), d.InputRoles())
                .Show(QStringLiteral("T"), QStringLiteral("P"), {}, c.type);
        });
        d.Then([&] {
            Surface& a = InputArea(d);
            EXPECT_EQ(a.Left(), c.left) << c.type;
            EXPECT_EQ(a.Top(), c.top) << c.type;
            EXPECT_EQ(a.Columns(), c.width) << c.type;
            EXPECT_EQ(a.Rows(), c.height) << c.type;
            EXPECT_EQ(a.At(c.width - 1, c.height - 1).glyph, Glyph::BottomRight) << c.type;
            EXPECT_EQ(Cells(a, c.hintRow, c.hintColumn, 8), QString::fromUtf8(c.hint)) << c.type;
            EXPECT_EQ(a.At(c.fieldColumn, c.fieldRow).back, Colors::White) << c.type;
            EXPECT_EQ(a.At(c.fieldColumn + c.fieldWidth - 1, c.fieldRow).back, Colors::White)
                << c.type;
            // The cells on either side of the field must not be white, which pins both of its ends
            // and not just its width.
            EXPECT_NE(a.At(c.fieldColumn + c.fieldWidth, c.fieldRow).back, Colors::White) << c.type;
            EXPECT_NE(a.At(c.fieldColumn - 1, c.fieldRow).back, Colors::White) << c.type;
            // Type 4 sets its title one cell further left and centres its prompt.
            const int titleColumn = c.type == 4 ? 3 : 4;
            EXPECT_EQ(a.At(titleColumn, 0).ch, U'T') << c.type;
            // A one-cell prompt centred in 46 cells lands on (46 - 1) / 2 = 22; the other types
            // start their prompt at cell 2.
            const int promptColumn = c.type == 4 ? 22 : 2;
            EXPECT_EQ(a.At(promptColumn, 2).ch, U'P') << c.type;
        });
        d.Vk(Vk::Escape);
        ASSERT_TRUE(d.Run());
    }
}

// The default "x " ends in a blank on purpose: it must survive the help box, and the y typed later
// must land behind it.
TEST(cInputBox, MacroBoxRulerAndPlaceholderHelp) {
    FakeBoxHost d;
    QString answer;
    d.Then([&] {
        answer = cInputBox(d.Main(), d.InputRoles())
                     .Show(QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("x "), 5);
    });
    d.Then([&] {
        Surface& a = InputArea(d);
        // The ruler starts in the same column as the field one row below, so its 1 stands over the
        // tenth cell of the line.
        EXPECT_EQ(Cells(a, 4, 2, 12), QStringLiteral("････+････1･･"));
        EXPECT_EQ(a.At(2, 4).fore, Colors::Yellow);
        // Here too the arrow takes two cells: 2 for it, 1 for the colon and 10 for the five wide
        // characters make 13.
        EXPECT_EQ(Cells(a, 7, 57 - 13, 13), QStringLiteral("↓:マクロ命令"));
    });
    d.Vk(Vk::Down).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 6);
        EXPECT_TRUE(d.Screen().Find(QStringLiteral("picMessageBox"))->Visible());
        // The help box has taken over the keys, so the field shows no caret until it closes.
        EXPECT_EQ(d.Screen().GetCaret().column, -1);
    });
    d.Type(QStringLiteral("zz")).Vk('Q');  // the help box has them, not the line
    d.Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);
        // Box at 2, field at 2, and two characters in the line: the caret is where it was, and the
        // keys sent to the help box left no trace.
        EXPECT_EQ(d.Screen().GetCaret().column, 2 + 2 + 2);
    });
    // Ctrl+X opens the same help as Down.
    d.Vk('X', 2).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 6); });
    d.Click(7 + 5, 3 + 5);  // a click in the help box (65 by 14 at 7, 3) closes it
    d.Type(QStringLiteral("y")).Vk(Vk::Return);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(answer, QStringLiteral("x y"));
}

// The keys go through Qt, so shortcuts, selection and composed text are tested together. Typing
// over a selection must replace it.
TEST(cInputBox, TypingKeysAndJapaneseInput) {
    HeadlessDriver d;
    QString answer;
    d.Then([&] {
        answer = cInputBox(d.Main(), d.InputRoles())
                     .Show(QStringLiteral("T"), QStringLiteral("P"), {}, 2);
    });
    d.Key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"))
        .Key(Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"))
        .Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "))
        .Type(QStringLiteral("日本語"))
        .Then([&] {
            EXPECT_EQ(FieldText(d).left(7), QStringLiteral("aB 日本語 "));
            // Columns count cells, not characters: "aB " takes 3 and the three wide characters 6,
            // which makes 9.
            EXPECT_EQ(d.Screen().GetCaret().column, 3 + 2 + 9);
        })
        .Key(Qt::Key_Left)
        .Key(Qt::Key_Left)
        .Key(Qt::Key_Backspace)  // takes 日
        .Type(QStringLiteral("二"))
        .Then([&] {
            EXPECT_EQ(FieldText(d).left(7), QStringLiteral("aB 二本語 "));
            // Two Lefts put the caret behind 日, Backspace removes it and 二 takes its place, so the
            // caret stands after 3 + 2 cells.
            EXPECT_EQ(d.Screen().GetCaret().column, 3 + 2 + 5);
        })
        .Key(Qt::Key_Home)
        .Key(Qt::Key_Delete)                  // takes a
        .Key(Qt::Key_D, Qt::ControlModifier)  // Ctrl+D is Right
        .Key(Qt::Key_End, Qt::ShiftModifier)  // selects "二本語" and the blank before it
        .Type(QStringLiteral("漢字"))
        .Key(Qt::Key_S, Qt::ControlModifier)   // Ctrl+S is Left
        .Key(Qt::Key_Left, Qt::ShiftModifier)  // selects 漢
        .Type(QStringLiteral("感"))
        .Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "))
        .Key(Qt::Key_Return);
    // From Home on, the line goes from "B 二本語" to "B漢字" when the selection is typed over, then to
    // "B感字", and the last blank falls between 感 and 字.
    ASSERT_TRUE(d.Start());
    // Leading and trailing blanks go; the blank inside stays.
    EXPECT_EQ(answer, QStringLiteral("B感 字"));
}

// Covers how a type 1 box turns the typed text into a path: blanks around it go, a relative path
// is joined to the current directory, and dot parts and a trailing slash are removed. A tilde
// means the home directory only when it stands alone or before a slash, so "~other" is an ordinary
// name.
TEST(cInputBox, PathAnswersAreAbsoluteAndEnterTheHistory) {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("base/sub"));
    QDir(root.path()).mkpath(QStringLiteral("work"));
    struct Case {
        QString typed, expected;
    } cases[] = {
        {QStringLiteral("../work"), root.path() + QStringLiteral("/work")},
        {QStringLiteral("  sub  "), root.path() + QStringLiteral("/base/sub")},
        {QStringLiteral("/usr/./lib/"), QStringLiteral("/usr/lib")},
        {QStringLiteral("~"), QStringLiteral("<home>")},
        {QStringLiteral("~/docs"), QStringLiteral("<home>/docs")},
        {QStringLiteral("~other"), root.path() + QStringLiteral("/base/~other")},
    };
    for (const Case& c : cases) {
        FakeBoxHost d;
        d.SetCurrentDir(root.path() + QStringLiteral("/base"));
        QStringList history;
        // Records what is added to the history, so the list can be compared with the returned
        // path: one entry, already absolute.
        d.Context().boxes.addPathHistory = [&](BoxHost&, const QString& p) { history << p; };
        QString answer;
        // Starts as true so that the check below fails unless the box really reports false.
        bool cancelled = true;
        d.Then([&] {
            // The box needs a name here because CancelButton is read after Show has returned.
            cInputBox box(d.Main(), d.InputRoles());
            answer = box.Show(QStringLiteral("T"), QStringLiteral("P"), c.typed, 1);
            cancelled = box.CancelButton;
        });
        d.Vk(Vk::Return);
        ASSERT_TRUE(d.Run());
        QString expected = c.expected;
        // The home directory is known only once this round's host exists, so the table carries a
        // placeholder for it.
        expected.replace(QStringLiteral("<home>"), d.Context().env.homeDir);
        EXPECT_EQ(answer, expected) << c.typed.toStdString();
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(history, QStringList{expected}) << c.typed.toStdString();
    }
}

// Esc and Enter on an empty line both return an empty string, and only CancelButton tells them
// apart. Using one box twice also shows that the flag left by the first Show is cleared by the
// second.
TEST(cInputBox, EscCancelsAndEmptyEnterDoesNot) {
    FakeBoxHost d;
    int historyCalls = 0;
    // Must not be called at all: a cancelled path does not enter the history.
    d.Context().boxes.addPathHistory = [&](BoxHost&, const QString&) { ++historyCalls; };
    QString first = QStringLiteral("x"), second = QStringLiteral("x");
    bool firstCancelled = false, secondCancelled = true;
    d.Then([&] {
        cInputBox box(d.Main(), d.InputRoles());
        first = box.Show(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("/tmp"), 1);
        firstCancelled = box.CancelButton;
        // Type 2 is used because Enter on an empty path of type 1 opens the directory tree instead
        // of closing the box.
        second = box.Show(QStringLiteral("T"), QStringLiteral("P"), {}, 2);
        secondCancelled = box.CancelButton;
    });
    d.Vk(Vk::Escape).Vk(Vk::Return);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(first, QString());
    EXPECT_TRUE(firstCancelled);
    EXPECT_EQ(historyCalls, 0);
    EXPECT_EQ(second, QString());
    EXPECT_FALSE(secondCancelled);
}

// A default that names a program gets a blank appended and the caret behind it, ready for
// arguments; with any other default here the caret stands at the start. "SETUP.exe" has 9
// characters, so its caret is at 10.
TEST(cInputBox, CommandLineDefaults) {
    struct Case {
        const char* text;
        const char* field;
        int caret;  // cells from the field's start
    } cases[] = {{"SETUP.exe", "SETUP.exe ", 10},
                 {"run.BAT", "run.BAT ", 8},
                 {"readme.txt", "readme.txt", 0},
                 {"build.sh", "build.sh ", 9},
                 {"tool", "tool ", 5},  // executable by its mode, as programs are here
                 {"plain", "plain", 0},
                 {"sub/", "sub/", 0}};
    for (const Case& c : cases) {
        FakeBoxHost d;
        const QString home = d.Context().env.homeDir;
        // Only these two files and the directory are created. The names with .exe, .BAT and .sh do
        // not exist there, so their ending alone must decide, in either case of letters.
        QFile tool(home + QStringLiteral("/tool")), plain(home + QStringLiteral("/plain"));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly) && plain.open(QIODevice::WriteOnly));
        // The owner's execute bit is what is meant to set "tool" apart from "plain", as neither
        // has an extension.
        tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
        QDir(home).mkdir(QStringLiteral("sub"));
        d.Then([&] {
            cInputBox(d.Main(), d.InputRoles())
                .Show(QStringLiteral("T"), QStringLiteral("P"), QString::fromUtf8(c.text), 3);
        });
        d.Then([&] {
            // Cells past the text read as blanks as well, so it is the caret check below that
            // proves whether a blank was appended.
            EXPECT_EQ(FieldText(d).left(static_cast<int>(strlen(c.field)) + 1),
                      QString::fromUtf8(c.field) + QLatin1Char(' '));
            EXPECT_EQ(d.Screen().GetCaret().column, 3 + 2 + c.caret) << c.text;
        });
        d.Vk(Vk::Escape);
        ASSERT_TRUE(d.Run());
    }
}

// The counters live outside the loop and add up over all five types, so a single call each means
// that one type alone opens each history.
TEST(cInputBox, UpOpensTheHistoryOnlyForPathsAndCommands) {
    int pathCalls = 0, commandCalls = 0;
    for (int type : {1, 2, 3, 4, 5}) {
        FakeBoxHost d;
        // Answers at once without opening a box, so the input box has the keys again as soon as Up
        // is handled.
        d.Context().boxes.pathHistory = [&](BoxHost&) {
            ++pathCalls;
            return QStringLiteral("/from/history");
        };
        d.Context().boxes.commandHistory = [&](BoxHost&) {
            ++commandCalls;
            // An empty answer means that nothing was picked and must leave the typed text alone.
            return QString();
        };
        QString answer;
        d.Then([&] {
            answer =
                cInputBox(d.Main(), d.InputRoles())
                    .Show(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("old"), type);
        });
        // Mode 12 shows that the box stays open after Up, even with a picked path; it takes Enter
        // to accept it.
        d.Vk(Vk::Up)
            .Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 12) << type; })
            .Vk(Vk::Return);
        ASSERT_TRUE(d.Run());
        if (type == 1)
            EXPECT_EQ(answer, QStringLiteral("/from/history"));
        else
            EXPECT_EQ(answer, QStringLiteral("old")) << type;
    }
    EXPECT_EQ(pathCalls, 1);
    EXPECT_EQ(commandCalls, 1);
}

// A line of blanks counts as empty. Enter then asks the tree for a path instead of closing the
// box, and what the tree returns goes into the field for the user to confirm.
TEST(cInputBox, EnterOnAnEmptyPathOpensTheTree) {
    FakeBoxHost d;
    d.SetCurrentDir(QStringLiteral("/srv"));
    QStringList calls;
    // Captured by reference below, so a later step can change what the next call of the tree
    // answers.
    QString treeAnswer;
    d.Context().boxes.directoryTree = [&](BoxHost&, const QString& title, const QString& message,
                                          const QString& start) {
        calls << title + QLatin1Char('|') + message + QLatin1Char('|') + start;
        return treeAnswer;
    };
    QString answer;
    const QString title = QStringLiteral("ファイルの複写  [a.txt]");
    d.Then([&] {
        answer = cInputBox(d.Main(), d.InputRoles())
                     .Show(title, QStringLiteral("P"), QStringLiteral("   "), 1);
    });
    // After the first Enter the tree has answered with nothing: the box must still be open, with
    // its field empty.
    d.Vk(Vk::Return).Then([&] {
        ASSERT_EQ(calls.size(), 1);
        // The whole title is passed on, brackets included, the message fits the copy command, and
        // the tree starts in the current directory.
        EXPECT_EQ(calls[0], title + QStringLiteral("|複写先のパスを指定してください.|/srv"));
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);
        EXPECT_EQ(FieldText(d).trimmed(), QString());
        treeAnswer = QStringLiteral(" /srv/data ");
    });
    d.Vk(Vk::Return).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);  // still open: the chosen path waits for Enter
        EXPECT_EQ(FieldText(d).trimmed(), QStringLiteral("/srv/data"));
    });
    d.Vk(Vk::Return);
    ASSERT_TRUE(d.Run());
    // The third Enter found a path in the field and closed the box, so there is no third call.
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(answer, QStringLiteral("/srv/data"));
}

// TreeFor is called directly, without showing the box. It chooses from the title whether a tree
// opens at all, and with which title and message.
TEST(cInputBox, TreeTitlesAndMessages) {
    FakeBoxHost d;
    ASSERT_TRUE(d.Run());
    cInputBox box(d.Main(), d.InputRoles());
    // The compression titles lose everything from the first bracket on, while the other titles
    // keep theirs. "ファイルの圧縮・移動" begins like "ファイルの圧縮" and must still be told apart from it.
    struct Case {
        QString title;
        bool opens;
        QString treeTitle, message;
    } cases[] = {
        {QStringLiteral("カレント・ディレクトリの変更"),
         true,
         QStringLiteral("カレント・ディレクトリの変更"),
         {}},
        {QStringLiteral("圧縮ファイルの解凍"), true, QStringLiteral("圧縮ファイルの解凍"),
         QStringLiteral("出力先のパスを指定して下さい.")},
        {QStringLiteral("ファイルの移動  [タグファイル]"), true,
         QStringLiteral("ファイルの移動  [タグファイル]"),
         QStringLiteral("移動先のパスを指定してください.")},
        {QStringLiteral("ｉｓｈファイルの作成 [x]"), true,
         QStringLiteral("ｉｓｈファイルの作成 [x]"),
         QStringLiteral("出力先のパスを指定して下さい.")},
        {QStringLiteral("ファイルの圧縮  [LZH]  [a.txt]"), true, QStringLiteral("ファイルの圧縮"),
         QStringLiteral("出力先のパスを指定して下さい.")},
        {QStringLiteral("ファイルの圧縮・移動  [ZIP]"), true,
         QStringLiteral("ファイルの圧縮・移動"), QStringLiteral("出力先のパスを指定して下さい.")},
        {QStringLiteral("ﾌｧｲﾙの複写  [a]"), false, {}, {}},  // half-width: not the full-width title
        {QStringLiteral("名前の変更"), false, {}, {}},
    };
    for (const Case& c : cases) {
        QString title, message;
        EXPECT_EQ(box.TreeFor(c.title, title, message), c.opens) << c.title.toStdString();
        // When no tree opens, the two outputs are not looked at.
        if (!c.opens) continue;
        EXPECT_EQ(title, c.treeTitle);
        EXPECT_EQ(message, c.message);
    }
}

// The Esc hint covers cells 16 to 23 of the box, so 3 + 23 still cancels and 3 + 24 does nothing;
// where a click leaves the box open, Enter follows to end the case. A click in the field sets the
// caret before the cell hit: offset 2 in "/abc" is b, and X gives "/aXbc".
TEST(cInputBox, MouseOnHintsFieldAndBox) {
    int historyCalls = 0;
    struct Case {
        const char* name;
        std::function<void(FakeBoxHost&)> act;
        const char* answer;
        bool cancelled;
    } cases[] = {
        // The box lies at (3, 14); its hint row is screen row 20.
        {"click on Esc", [](FakeBoxHost& d) { d.Click(3 + 16, 20); }, "", true},
        {"click on the last cell of Esc:中断", [](FakeBoxHost& d) { d.Click(3 + 23, 20); }, "",
         true},
        {"click next to the hint", [](FakeBoxHost& d) { d.Click(3 + 24, 20).Vk(Vk::Return); },
         "/abc", false},
        {"right click anywhere", [](FakeBoxHost& d) { d.Click(3 + 60, 15, MouseEvent::Right); }, "",
         true},
        {"right click outside does nothing",
         [](FakeBoxHost& d) { d.Click(1, 1, MouseEvent::Right).Vk(Vk::Return); }, "/abc", false},
        {"double click is Enter", [](FakeBoxHost& d) { d.DoubleClick(3 + 30, 16); }, "/abc", false},
        {"click in the field moves the caret",
         [](FakeBoxHost& d) { d.Click(3 + 2 + 2, 18).Type(QStringLiteral("X")).Vk(Vk::Return); },
         "/aXbc", false},
        {"click on the history hint", [](FakeBoxHost& d) { d.Click(3 + 50, 20).Vk(Vk::Return); },
         "/abc", false},
    };
    for (const auto& c : cases) {
        FakeBoxHost d;
        d.Context().boxes.pathHistory = [&](BoxHost&) {
            ++historyCalls;
            return QString();
        };
        // A start value that no case expects, so an empty answer can only come from Show.
        QString answer = QStringLiteral("unset");
        bool cancelled = false;
        d.Then([&] {
            cInputBox box(d.Main(), d.InputRoles());
            answer = box.Show(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("/abc"), 1);
            cancelled = box.CancelButton;
        });
        // Queued after the step that calls Show, so the input reaches the open box.
        c.act(d);
        ASSERT_TRUE(d.Run()) << c.name;
        EXPECT_EQ(answer, QString::fromUtf8(c.answer)) << c.name;
        EXPECT_EQ(cancelled, c.cancelled) << c.name;
    }
    // Added up over all cases: only the click on the history hint, cells 42 to 53, may open the
    // history.
    EXPECT_EQ(historyCalls, 1);
}

// Takes the composed cells and the text before each box opens and compares them after it closes.
// The history runs twice, first left with Esc and then with Enter, and the checks in the hook
// apply to both rounds.
TEST(cInputBox, NestedBoxesRestoreTheScreenBeneath) {
    FakeBoxHost d;
    std::vector<Cell> beforeInput, beforeHistory;
    QString textBeforeInput, textBeforeHistory;
    TextScreen::Caret caretBeforeHistory;
    int modeInHistory = -1;
    d.Context().boxes.pathHistory = [&](BoxHost& main) {
        // Taken before the stub opens, with the input box already on the screen, so the comparison
        // covers that box as well as what lies under it.
        beforeHistory = main.Screen().Compose();
        textBeforeHistory = main.Screen().Text();
        caretBeforeHistory = main.Screen().GetCaret();
        cStubListBox history(main, 7, HostArea::Window);
        const QString chosen = history.Show(QStringLiteral("/picked"));
        // The history's area is gone and everything beneath is as it was.
        EXPECT_EQ(main.Screen().Compose(), beforeHistory);
        // Mode 12 must be back before the hook returns, because the input box goes on from here.
        EXPECT_EQ(main.Screen().Text(), textBeforeHistory);
        EXPECT_EQ(main.CurrentInputMode(), 12);
        return chosen;
    };
    QString answer;
    d.Then([&] {
        beforeInput = d.Screen().Compose();
        textBeforeInput = d.Screen().Text();
        answer = cInputBox(d.Main(), d.InputRoles())
                     .Show(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("/typed"), 1);
        EXPECT_EQ(d.Screen().Compose(), beforeInput);
        EXPECT_EQ(d.Screen().Text(), textBeforeInput);
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    d.Vk(Vk::Up).Then([&] {
        modeInHistory = d.Main().CurrentInputMode();
        EXPECT_TRUE(d.Screen().Text().contains(QStringLiteral("stub list")));
        EXPECT_EQ(d.Screen().GetCaret().column, -1);  // no caret while the field is disabled
    });
    // These keys belong to the stub, which ignores letters. If any reached the field, the check
    // for "/typed" below would fail.
    d.Type(QStringLiteral("ignored")).Vk('A').Vk(Vk::Escape);  // the history ends with nothing
    d.Then([&] {
        EXPECT_EQ(caretBeforeHistory.column, -1);  // the field was disabled under the history
        // The field is enabled again and its caret stands behind the six characters of "/typed".
        EXPECT_EQ(d.Screen().GetCaret().column, 3 + 2 + 6);
        EXPECT_EQ(FieldText(d).trimmed(), QStringLiteral("/typed"));
    });
    // The first Enter picks "/picked" in the stub, the second accepts it in the input box.
    d.Vk(Vk::Up).Vk(Vk::Return).Vk(Vk::Return);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(modeInHistory, 7);
    EXPECT_EQ(answer, QStringLiteral("/picked"));
}

TEST(cInputBox, ThreeDeepRestoresEveryModeAndPicture) {
    // A box in picWindow opens a macro-line input box, which opens the placeholder help.
    FakeBoxHost d;
    // Filled as the boxes open and close: 6 in the help, 12 back in the input box, 5 back in the
    // outer box and 0 when all are gone.
    std::vector<int> modes;
    std::vector<Cell> beforeOuter, beforeInput, beforeHelp;
    d.Then([&] {
        beforeOuter = d.Screen().Compose();
        cStubListBox outer(d.Main(), 5, HostArea::Window);
        // Show of the input box blocks inside the outer box's key handler, so all three boxes are
        // open at once, each waiting within the other.
        outer.onM = [&] {
            beforeInput = d.Screen().Compose();
            cInputBox(d.Main(), d.InputRoles())
                .Show(QStringLiteral("T"), QStringLiteral("P"), {}, 5);
            EXPECT_EQ(d.Screen().Compose(), beforeInput);
            modes.push_back(d.Main().CurrentInputMode());
        };
        outer.Show({});
        EXPECT_EQ(d.Screen().Compose(), beforeOuter);
        modes.push_back(d.Main().CurrentInputMode());
    });
    // By the time this step runs the input box is open, so the picture includes it and serves as
    // the state to return to after the help.
    d.Vk('M').Then([&] { beforeHelp = d.Screen().Compose(); });
    d.Vk(Vk::Down).Then([&] { modes.push_back(d.Main().CurrentInputMode()); });
    d.Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(d.Screen().Compose(), beforeHelp);
        modes.push_back(d.Main().CurrentInputMode());
    });
    // Enter closes the input box, though its line is empty, and Esc then closes the outer one.
    d.Vk(Vk::Return).Vk(Vk::Escape);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(modes, (std::vector<int>{6, 12, 5, 0}));
}

// Both boxes draw in the message box area, so the inner one paints over the outer. Hiding the area
// on close would not be enough: the outer box's cells, its visibility and its mode 2 must come
// back.
TEST(cInputBox, BoxOverABoxInTheSameAreaPutsItBack) {
    FakeBoxHost d;
    std::vector<Cell> beforeStub, beforeMessage;
    int modeAfterMessage = -1;
    d.Then([&] {
        beforeStub = d.Screen().Compose();
        cStubListBox stub(d.Main(), 2, HostArea::MessageBox);
        stub.onM = [&] {
            beforeMessage = d.Screen().Compose();
            cMsgBox(d.Main()).Show(QStringLiteral("over it"), 0);
            EXPECT_EQ(d.Screen().Compose(), beforeMessage);
            EXPECT_TRUE(d.Screen().Text().contains(QStringLiteral("stub list")));
            modeAfterMessage = d.Main().CurrentInputMode();
        };
        stub.Show({});
        EXPECT_EQ(d.Screen().Compose(), beforeStub);
    });
    // While the message is up the stub's text is covered, which proves that the later comparison
    // tests a real restore.
    d.Vk('M').Then([&] { EXPECT_FALSE(d.Screen().Text().contains(QStringLiteral("stub list"))); });
    d.Vk(Vk::Space).Vk(Vk::Escape);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(modeAfterMessage, 2);
}

// Uses type 2, whose answer is not turned into a path. Only the first line of the clipboard is
// pasted, behind the default "x".
TEST(cInputBox, PasteAndCopyThroughTheClipboard) {
    HeadlessDriver d;
    QString answer;
    d.Then([&] {
        d.Main().Window()->SetClipboardText(QStringLiteral("/home/ユーザー/資料\nsecond line"));
        answer = cInputBox(d.Main(), d.InputRoles())
                     .Show(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("x"), 2);
    });
    d.Key(Qt::Key_V, Qt::ControlModifier)
        .Then([&] { EXPECT_EQ(FieldText(d).trimmed(), QStringLiteral("x/home/ユーザー/資料")); })
        .Key(Qt::Key_Home)
        .Key(Qt::Key_Right, Qt::ShiftModifier)
        .Key(Qt::Key_Insert, Qt::ControlModifier)
        .Then([&] { EXPECT_EQ(d.Main().Window()->ClipboardText(), QStringLiteral("x")); })
        .Key(Qt::Key_Delete, Qt::ShiftModifier)  // cut
        .Key(Qt::Key_End)
        .Key(Qt::Key_Insert, Qt::ShiftModifier)  // paste
        .Key(Qt::Key_Return);
    // The x is copied, cut from the front and pasted at the end, so the answer is the path
    // followed by x.
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(answer, QStringLiteral("/home/ユーザー/資料x"));
}

// When the currentDirectory hook is set, its directory is the base for relative paths. The test
// creates nothing there, so the answer does not depend on "sub" existing.
TEST(cInputBox, RelativePathsFollowTheListsDirectory) {
    FakeBoxHost d;
    d.Context().boxes.currentDirectory = [](BoxHost&) { return QStringLiteral("/srv/list"); };
    QString answer;
    d.Then([&] {
        answer = cInputBox(d.Main(), d.InputRoles())
                     .Show(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("sub"), 1);
    });
    d.Vk(Vk::Return);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(answer, QStringLiteral("/srv/list/sub"));
}

TEST(cInputBox, CharactersOfKeysWithoutACodeStillType) {
    HeadlessDriver d;
    QString answer;
    // A receiver of the file list's keys above the list's own.
    struct Counter : KeyReceiver {
        // Counts the keys that reach this receiver, which takes the file list's place at the top
        // while no box is open.
        int dispatched = 0;
        int Mode() const override { return InputMode::FileList; }
        void KeyDown(const KeyEvent&) override { ++dispatched; }
    } counter;
    int& dispatched = counter.dispatched;
    d.Then([&] { d.Main().PushKeyReceiver(&counter); });
    // Outside the input line such a key is nothing at all.
    d.Key(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ä"));
    // The unknown key sent before this step must have been dropped: the receiver has seen nothing,
    // although it had the keys.
    d.Then([&] {
        EXPECT_EQ(dispatched, 0);
        answer = cInputBox(d.Main(), d.InputRoles())
                     .Show(QStringLiteral("T"), QStringLiteral("P"), {}, 2);
    });
    d.Key(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("日"))
        .Key(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ä"))
        .Key(Qt::Key_Return);
    // The same kind of key, sent with its text while the field is active, must put its character
    // into the line.
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(answer, QStringLiteral("日ä"));
}
