// Files through the desktop in the running program: the clipboard's file lists both ways, and
// files dropped on the window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QWindow>

#include "config/Version.h"
#include "frontend/qt/ScreenWindow.h"
#include "grid/Vk.h"
#include "platform/ClipboardFormats.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/cDirectory.h"
#include "startup/MouseCommands.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

// Runs copy, paste and drop in the whole program and judges them mainly by which files lie on disk
// afterwards. A test queues its steps on a HeadlessDriver and calls Start last, which runs them.
// The clipboard and the answers to popup menus are kept in the driver's Desktop(), and an answer
// has to be there before the click, key or drop that opens its menu. File work may outlast the
// event that began it, so pastes and drops are followed by an Until that waits for Idle.
const QString kSettled = QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                        "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"
                                        "Japanese=False\r\n");

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

bool Exists(const QString& path) { return QFileInfo::exists(path); }

// Googletest makes a new object for each test, so the tree starts fresh every time. The two
// table-driven tests build a further tree for each case, because a case that moves the file would
// leave none for the next.
class DesktopTransferTest : public ::testing::Test {
  protected:
    DesktopTransferTest() { tree_.CreateFiles({"src/a b.txt", "src/c.txt", "src/d.txt", "dst/"}); }
    // Call this after queueing the steps, since they run inside it. A failed ASSERT here leaves
    // only this helper, not the calling test.
    void Start(HeadlessDriver& d, const QString& dir = QStringLiteral("src")) {
        d.WriteSettings(kSettled);
        ASSERT_TRUE(d.Start(Quoted(tree_.PathOf(dir))));
    }
    // Mode 0 alone is not enough: the list may still be being read, and a lookup by name could
    // then miss a new file.
    static bool Idle(HeadlessDriver& d) {
        return d.Main().CurrentInputMode() == 0 && !d.Main().Directory().Reading();
    }
    // Entries count from 1, with ".." first, so a result of 1 or more means the name was found.
    static int Index(HeadlessDriver& d, const QString& name) {
        return d.Main().Table().FindEntry(name);
    }
    // The cell of entry i on page 1 of a two-column list of 17 lines.
    static int RowOf(int i) { return 6 + i; }

    FixtureTree tree_;
};

TEST_F(DesktopTransferTest, CopyToClipboardAndPasteElsewhere) {
    HeadlessDriver d;
    d.Then([&] {
        d.Main().List().SetTag(Index(d, QStringLiteral("a b.txt")), true);
        d.Main().List().SetTag(Index(d, QStringLiteral("c.txt")), true);
        d.Desktop().menuAnswers.push_back(MouseCommands::ClipboardCopy);
    });
    // In name order entry 4 is d.txt, which has no tag. The clipboard is expected to hold the two
    // tagged files only, so tags count for more than the entry clicked.
    d.Click(5, RowOf(4), Qt::RightButton).Then([&] {
        const QString src = tree_.PathOf(QStringLiteral("src"));
        const DesktopFormats& clip = d.Desktop().clipboard;
        // Only the path with a space is quoted, and CR LF ends each line, the last one included.
        EXPECT_EQ(clip.value(ClipboardFormats::kPlainText),
                  ("\"" + src + "/a b.txt\"\r\n" + src + "/c.txt\r\n").toUtf8());
        EXPECT_TRUE(clip.value(ClipboardFormats::kGnomeCopiedFiles).startsWith("copy\n"));
        EXPECT_EQ(d.Beeps(), 1);
        // Paste puts files into the directory shown, so the list has to move to dst first.
        d.Main().Directory().ChangeDirectory(tree_.PathOf(QStringLiteral("dst")), 1);
    });
    d.Then([&] { d.Desktop().menuAnswers.push_back(MouseCommands::ClipboardPaste); });
    d.Click(5, RowOf(1), Qt::RightButton).Until([&] { return Idle(d); }).Then([&] {
        EXPECT_TRUE(Exists(tree_.PathOf(QStringLiteral("dst/a b.txt"))));
        EXPECT_TRUE(Exists(tree_.PathOf(QStringLiteral("dst/c.txt"))));
        EXPECT_FALSE(Exists(tree_.PathOf(QStringLiteral("dst/d.txt"))));
        EXPECT_TRUE(Exists(tree_.PathOf(QStringLiteral("src/a b.txt"))));
        // The list must show the new file too, not only the disk.
        EXPECT_GE(Index(d, QStringLiteral("c.txt")), 1);
    });
    Start(d);
}

TEST_F(DesktopTransferTest, NothingToCopyOnParentAndClipboardRefusalIsReported) {
    HeadlessDriver d;
    d.Then([&] {
        d.Main().List().SetActiveFile(1);  // ".."
        d.Desktop().menuAnswers.push_back(MouseCommands::ClipboardCopy);
    });
    // With the cursor on ".." and no tags there is no file to copy. The missing beep matters as
    // well: in the test above, one beep goes with a copy that worked.
    d.Vk(Vk::Apps).Then([&] {
        EXPECT_TRUE(d.Desktop().clipboard.isEmpty());
        EXPECT_EQ(d.Beeps(), 0);
        d.Main().List().SetActiveFile(Index(d, QStringLiteral("c.txt")));
        d.Desktop().refuseClipboard = true;
        d.Desktop().menuAnswers.push_back(MouseCommands::ClipboardCopy);
    });
    d.Vk(Vk::Apps).Then([&] {
        // This has to stop the step when no box was shown, because back() on an empty container is
        // undefined.
        ASSERT_FALSE(d.Dialogs().shown.empty());
        EXPECT_EQ(d.Dialogs().shown.back().caption,
                  QStringLiteral("クリップボードにコピー - Tarvik Filer"));
        EXPECT_EQ(d.Beeps(), 0);
    });
    Start(d);
}

TEST_F(DesktopTransferTest, PasteTakesAnotherProgramsListsCopyOrCut) {
    enum Form { Uris, Gnome, Text };
    struct Case {
        const char* name;
        bool cut;
        Form form;
    };
    // Text is no file list, even when it holds a path: pasting it does nothing.
    for (const Case& c : {Case{"uri-list", false, Uris}, Case{"gnome-copy", false, Gnome},
                          Case{"gnome-cut", true, Gnome}, Case{"plain text", false, Text}}) {
        SCOPED_TRACE(c.name);
        FixtureTree tree;
        tree.CreateFiles({"from/x.txt", "to/"});
        const QString from = tree.PathOf(QStringLiteral("from/x.txt"));
        HeadlessDriver d;
        // Filled before Start, so the program finds the files there as if another program had put
        // them there.
        auto& clipboard = d.Desktop().clipboard;
        if (c.form == Gnome)
            clipboard[ClipboardFormats::kGnomeCopiedFiles] =
                ClipboardFormats::GnomeCopiedFiles({from}, c.cut);
        else if (c.form == Uris)
            clipboard[ClipboardFormats::kUriList] = ClipboardFormats::UriList({from});
        else
            clipboard[ClipboardFormats::kPlainText] = ClipboardFormats::PlainText({from});
        d.Desktop().menuAnswers.push_back(MouseCommands::ClipboardPaste);
        d.Click(5, RowOf(1), Qt::RightButton).Until([&] { return Idle(d); }).Then([&] {
            // A cut leaves x.txt only in "to", a copy leaves it in both places, and plain text
            // leaves it only in "from".
            EXPECT_EQ(Exists(tree.PathOf(QStringLiteral("to/x.txt"))), c.form != Text);
            EXPECT_EQ(Exists(from), !c.cut);
            if (c.form != Text) {
                EXPECT_GE(Index(d, QStringLiteral("x.txt")), 1);
            }
        });
        d.WriteSettings(kSettled);
        ASSERT_TRUE(d.Start(Quoted(tree.PathOf(QStringLiteral("to")))));
    }
}

TEST_F(DesktopTransferTest, DropCopiesOrMovesByModifiersAndRightButtonMenu) {
    // shift adds up 1 for Shift, 2 for Ctrl and 4 for Alt, so 3 is Shift with Ctrl. button is 1
    // for left and 2 for right, and menuChoice is used only with the right one.
    struct Case {
        const char* name;
        int shift;
        int button;
        int menuChoice;
        bool copied;
        bool moved;
    };
    const Case cases[] = {
        {"ctrl copies", 2, 1, 0, true, false},
        {"shift moves", 1, 1, 0, false, true},
        {"shift+ctrl nothing", 3, 1, 0, false, false},
        {"alt nothing", 4, 1, 0, false, false},
        {"right button, move", 0, 2, DropMove, false, true},
        {"right button, menu closed", 0, 2, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTree tree;
        tree.CreateFiles({"from/x.txt", "to/"});
        const QString from = tree.PathOf(QStringLiteral("from/x.txt"));
        HeadlessDriver d;
        if (c.button == 2) d.Desktop().menuAnswers.push_back(c.menuChoice);
        d.Then([&] {
            DragData data;
            data.formats = ClipboardFormats::Build({from});
            data.shift = c.shift;
            data.buttons = c.button;
            data.proposed = DropCopy;
            // The button is down while dragging but already up at the drop, so OnDrop sees 0. The
            // window has to remember from OnDragOver that the right button was used, or it could
            // not know to open the menu.
            const int effect = d.Main().OnDragOver(data);
            data.buttons = 0;
            d.Main().OnDrop(data, effect);
        });
        d.Until([&] { return Idle(d); }).Then([&] {
            EXPECT_EQ(Exists(tree.PathOf(QStringLiteral("to/x.txt"))), c.copied || c.moved);
            EXPECT_EQ(Exists(from), !c.moved);
            // A right-button drop opens one menu even if it is closed without a choice; the left
            // button opens none.
            EXPECT_EQ(d.Desktop().menus.size(), c.button == 2 ? 1u : 0u);
        });
        d.WriteSettings(kSettled);
        ASSERT_TRUE(d.Start(Quoted(tree.PathOf(QStringLiteral("to")))));
    }
}

TEST_F(DesktopTransferTest, DropThroughTheWindowCopiesAndOwnEntriesStayPut) {
    HeadlessDriver d;
    const QString x = tree_.PathOf(QStringLiteral("src/c.txt"));
    // Sends enter, move and drop in the order of a real drag. sendEvent returns only after
    // delivery, so the local mime data lives through all three events.
    auto drop = [&](const QString& path, Qt::KeyboardModifiers modifiers) {
        QMimeData mime;
        mime.setData(ClipboardFormats::kUriList, ClipboardFormats::UriList({path}));
        const QPointF at(40, 200);
        // Through the window system's window, as a real drag arrives.
        QWindow* window = d.Window().windowHandle();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                              modifiers);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                            modifiers);
        QCoreApplication::sendEvent(window, &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(window, &dropped);
        // The source is never asked to delete: whatever we did, it hears "copied".
        EXPECT_EQ(dropped.dropAction(), Qt::CopyAction);
    };
    d.Then([&] { d.Main().Directory().ChangeDirectory(tree_.PathOf(QStringLiteral("dst")), 1); });
    // Shift asks for a move. Idle may already be true before the work begins, so the wait also
    // needs the file to have arrived.
    d.Then([&] { drop(x, Qt::ShiftModifier); }).Until([&] {
        return Idle(d) && Exists(tree_.PathOf(QStringLiteral("dst/c.txt")));
    });
    d.Then([&] {
        EXPECT_FALSE(Exists(x));
        // Dropping the list's own entry on it changes nothing.
        drop(tree_.PathOf(QStringLiteral("dst/c.txt")), Qt::ControlModifier);
    });
    d.Until([&] { return Idle(d); }).Then([&] {
        // Comparing the whole directory catches both a lost file and a second copy under another
        // name.
        EXPECT_EQ(QDir(tree_.PathOf(QStringLiteral("dst"))).entryList(QDir::Files),
                  QStringList{"c.txt"});
    });
    Start(d);
}

}  // namespace
