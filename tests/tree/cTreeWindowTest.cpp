// The directory tree window in the running program: opened by T, by the path prompts and
// directly, on fixture volumes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <mutex>

#include "commands/EndToEndSupport.h"
#include "commands/FileOpTestSupport.h"
#include "config/MessageIds.h"
#include "config/Version.h"
#include "frontend/qt/ScreenWindow.h"
#include "grid/Vk.h"
#include "platform/FakeFailingFileSystem.h"
#include "platform/ListFile.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/cDirectory.h"
#include "startup/TreeCall.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"
#include "tree/TreeCacheFile.h"
#include "tree/cTreeWindow.h"

namespace {

// The line end at the close matters: Start appends further settings directly behind it, and they
// fall into the same section.
const QString kSettled = QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                        "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n");

// On an 80 by 25 screen: the tree list from (4, 6), the path line at (7, 4), the file panel
// from (48, 5), the message on row 22 and the key help on row 23.
constexpr int kListRow = 6;
constexpr int kListColumn = 4;

// Plays keys, clicks and checks as a script against the running program. A test first queues its
// steps on the driver with Vk, Click, Then and the like; Start comes last, sets up volumes and
// settings and lets the steps run. They may therefore refer to the test's locals, which are still
// alive then. Open queues the window itself: its Show returns when the window closes, so the steps
// queued behind it act inside the open window until one of them closes it.
class TreeWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Below vol this makes eight directories, nine entries with the root. Names sort by code
        // unit, so bin comes after Zeta and is entry 8, the last. The files serve the panel checks
        // and never appear in the tree.
        fx_.CreateFiles({"vol/Alpha/beta/deep/deeper/", "vol/Alpha/gamma/", "vol/Boot/",
                         "vol/Zeta/", "vol/bin/", "vol/a.txt", "vol/Alpha/one.txt",
                         "vol/Alpha/two.doc", "vol/Alpha/ro.txt", "vol/Alpha/.hidden.txt",
                         "other/only/"});
        fx_.SetReadOnly("vol/Alpha/ro.txt", true);
    }

    // Gives the path without a slash at its end. The window shows and returns the root of a volume
    // with one, which is why the checks on the root add it.
    QString Vol(const QString& sub = {}) const {
        return sub.isEmpty() ? fx_.PathOf("vol") : fx_.PathOf("vol/" + sub);
    }

    // C: is "/", D: the fixture volume, E: a second one.
    void Start(HeadlessDriver& d, const QString& dir, const QString& settings = {}) {
        // An ASSERT in here leaves this function and not the test, so the tests call Start last,
        // with nothing behind it that relies on its success.
        Volume root, vol, other;
        root.mountPoint = QStringLiteral("/");
        vol.mountPoint = Vol();
        other.mountPoint = fx_.PathOf("other");
        d.Volumes().SetVolumes({root, vol, other});
        d.WriteSettings(kSettled + settings);
        ASSERT_TRUE(d.Start(Quoted(dir)));
    }

    // Line `i` of the tree list as shown, without trailing blanks.
    static QString Line(HeadlessDriver& d, int i) {
        // Blanks at the front are kept, since they are part of the indentation being checked.
        QString text = d.Row(kListRow + i).mid(kListColumn, 43);
        while (text.endsWith(QLatin1Char(' '))) text.chop(1);
        return text;
    }
    static QString PathLine(HeadlessDriver& d) { return d.Row(4).mid(7, 65).trimmed(); }
    static QString PanelText(HeadlessDriver& d) {
        // The bar after each row keeps a search from matching text that runs from the end of one
        // row into the next.
        QString text;
        for (int row = 6; row < 21; ++row) text += d.Row(row).mid(49, 28) + QLatin1Char('|');
        return text;
    }
    static QString MessageLine(HeadlessDriver& d) { return d.Row(22).mid(1, 72).trimmed(); }
    // Caches go by drive letter, not by mount point. D: is the fixture volume in these tests.
    QString CacheFile(HeadlessDriver& d) const {
        return TreeCacheFile::PathFor(d.Context().settingDir, QLatin1Char('D'));
    }

    // Opens the window from a step and keeps its answer; later steps act inside it.
    void Open(HeadlessDriver& d, const QString& start, int limit = TreeScan::kLimit) {
        // start and limit are copied because Open has long returned when this step runs. Limit
        // must be set before Show, which scans. window_ points to a local of this step, so it is
        // cleared as soon as Show returns, and a step may use it only while the window is open.
        d.Then([this, &d, start, limit] {
            cTreeWindow window(d.Main(), TreeCall::RolesOf(d.Context()));
            window_ = &window;
            window.Limit = limit;
            answer_ = window.Show(QStringLiteral("Title"), QStringLiteral("Pick one."), start);
            window_ = nullptr;
            closedMode_ = d.Main().CurrentInputMode();
        });
    }

    FixtureTree fx_;
    // Null unless a window opened by Open is showing; windows opened by T or by a prompt do not
    // set it.
    cTreeWindow* window_ = nullptr;
    // Starts with a text that is no path, so that the empty answer of Esc can be told from a
    // window that was not shown.
    QString answer_ = QStringLiteral("<not shown>");
    // The input mode right after Show returned; 0 means that the keys belong to the file list
    // again.
    int closedMode_ = -1;
};

TEST_F(TreeWindowTest, TKeyOpensOnTheCurrentDirectoryAndEnterChangesToTheChoice) {
    HeadlessDriver d;
    d.Vk('T').Then([&] {
        // The checks tell by the input mode who gets the keys: 0 the file list, 1 the tree window,
        // 2 its drive box and 12 the path prompt.
        EXPECT_EQ(d.Main().CurrentInputMode(), 1);
        EXPECT_TRUE(d.Row(3).contains(QStringLiteral("ディレクトリ・ツリーの表示")));
        EXPECT_EQ(Line(d, 0), Vol() + QLatin1Char('/'));
        // Tees for children with later siblings, corners for last children, vertical lines for
        // ancestors with later siblings, blanks below a last child.
        EXPECT_EQ(Line(d, 1), QStringLiteral(" ├Alpha"));
        EXPECT_EQ(Line(d, 2), QStringLiteral(" │ ├beta"));
        EXPECT_EQ(Line(d, 3), QStringLiteral(" │ │ └deep"));
        EXPECT_EQ(Line(d, 4), QStringLiteral(" │ │   └deeper"));
        EXPECT_EQ(Line(d, 5), QStringLiteral(" │ └gamma"));
        EXPECT_EQ(Line(d, 6), QStringLiteral(" ├Boot"));
        EXPECT_EQ(Line(d, 7), QStringLiteral(" ├Zeta"));
        EXPECT_EQ(Line(d, 8), QStringLiteral(" └bin"));
        // The cursor stands on the current directory.
        EXPECT_EQ(d.Screen().CellAt(kListColumn + 8, kListRow + 2).back, Colors::Yellow);
        EXPECT_EQ(PathLine(d), Vol("Alpha/beta"));
        EXPECT_TRUE(d.Row(23).contains(
            QStringLiteral("Esc:中断  <:先頭  >:最後  W:書き込み  R:再検索  L:装置")));
        EXPECT_TRUE(d.Row(5).contains(QStringLiteral("ファイルの一覧")));
    });
    // From beta, entry 2, three steps down pass deep and deeper and reach gamma, entry 5.
    d.Vk(Vk::Down).Vk(Vk::Down).Vk(Vk::Down).Then(
        [&] { EXPECT_EQ(PathLine(d), Vol("Alpha/gamma")); });
    d.Vk(Vk::Return).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
        EXPECT_EQ(d.Main().Table().GetCurDir(), Vol("Alpha/gamma"));
        // Both surfaces of the window must be hidden again, or they would go on covering the file
        // list.
        EXPECT_EQ(d.Screen().Find(QStringLiteral("picFileView"))->Visible(), false);
        EXPECT_EQ(d.Screen().Find(QStringLiteral("picTreeParent"))->Visible(), false);
    });
    Start(d, Vol("Alpha/beta"));
}

// A resize draws the window again at the new height: frame, key help, tree with its cursor and
// the file panel.
TEST_F(TreeWindowTest, ResizeDrawsTheWindowAgainAtTheNewSize) {
    HeadlessDriver d;
    auto expectLaidOut = [&](int w, int h) {
        SCOPED_TRACE(testing::Message() << w << 'x' << h);
        // At 80 columns this is 3 - 3 + 4 = 4, the same as kListColumn; at 100 columns it is 13 -
        // 3 + 4 = 14.
        const int column = (w - 74) / 2 - 3 + 4;  // the list area inside the centred window
        // Trimmed at both ends, unlike Line, so the last entry reads "└bin" without its leading
        // blank.
        auto line = [&](int i) { return d.Row(kListRow + i).mid(column, 43).trimmed(); };
        EXPECT_TRUE(d.Row(3).contains(QStringLiteral("ディレクトリ・ツリーの表示")))
            << d.Row(3).toStdString();
        EXPECT_EQ(line(0), Vol() + QLatin1Char('/'));
        EXPECT_EQ(line(8), QStringLiteral("└bin"));
        // beta's name fills columns 4 to 7 of the list, so column 8 lies just behind it: the bar
        // must run on past the name.
        EXPECT_EQ(d.Screen().CellAt(column + 8, kListRow + 2).back, Colors::Yellow);
        // The key help keeps to the last row but one: row 28 at height 30 and row 18 at height 20.
        EXPECT_TRUE(d.Row(h - 2).contains(QStringLiteral("Esc:中断  <:先頭  >:最後")))
            << d.Row(h - 2).toStdString();
        EXPECT_EQ(d.Screen().Find(QStringLiteral("picFileView"))->Rows(), h - 8);
        EXPECT_TRUE(d.Row(5).contains(QStringLiteral("ファイルの一覧")));
    };
    d.Vk('T').Resize(100, 30).Then([&] { expectLaidOut(100, 30); });
    d.Resize(80, 20).Then([&] { expectLaidOut(80, 20); });
    d.Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
        // After Esc the file list's frame must reach the corner of the new 80 by 20 screen,
        // although the resize came while the tree covered it.
        EXPECT_EQ(d.Screen().CellAt(79, 19).glyph, Glyph::BottomRight);
    });
    Start(d, Vol("Alpha/beta"));
}

TEST_F(TreeWindowTest, EscReturnsEmptyAndLeavesTheDirectory) {
    HeadlessDriver d;
    Open(d, Vol("Boot"));
    d.Vk(Vk::Down).Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(answer_, QString());
        EXPECT_EQ(closedMode_, 0);
    });
    // The cursor has moved off Boot when Esc comes, so a current directory of Boot shows that
    // moving alone changes nothing.
    d.Vk('T').Vk(Vk::Up).Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(d.Main().Table().GetCurDir(), Vol("Boot"));
    });
    Start(d, Vol("Boot"));
}

TEST_F(TreeWindowTest, KeysMoveTheCursor) {
    // Entries: 0 root, 1 Alpha, 2 beta, 3 deep, 4 deeper, 5 gamma, 6 Boot, 7 Zeta, 8 bin.
    struct Case {
        const char* name;
        QString start;
        std::vector<KeyEvent> keys;
        int cursor;
    };
    // Fills in just the key code and the shift state, the two values that are replayed below.
    auto k = [](int code, int shift = 0) { return KeyEvent{code, shift, {}, false}; };
    // Paging moves by the 15 rows of the list and stops at the ends: from Alpha 1 + 15 passes 8,
    // from Zeta 7 - 15 passes 0. A letter with Shift looks for the next name that starts with it
    // in either case, from the entry below the cursor down and without starting over at the top.
    // From gamma, B finds Boot at 6 and then bin at 8, while Z on Zeta stays at 7. Ctrl+X goes
    // down and Ctrl+E up: 6, 7, 8, 7.
    const Case cases[] = {
        {"up on the first entry stays", "", {k(Vk::Up)}, 0},
        {"down on the last entry stays", "bin", {k(Vk::Down)}, 8},
        {"comma goes to the root", "Zeta", {k(188)}, 0},
        {"period goes to the last", "", {k(190)}, 8},
        {"home and end", "Boot", {k(Vk::End), k(Vk::Home)}, 0},
        {"left goes to the parent", "Alpha/beta/deep/deeper", {k(Vk::Left)}, 3},
        {"backspace twice", "Alpha/beta/deep", {k(Vk::Back), k(Vk::Back)}, 1},
        {"left on the root does nothing", "", {k(Vk::Left)}, 0},
        {"right does nothing", "Boot", {k(Vk::Right)}, 6},
        {"shift+b finds Boot then bin", "Alpha/gamma", {k('B', Shift::ShiftKey), k('B', Shift::ShiftKey)}, 8},
        {"shift+b on the last entry does nothing", "bin", {k('B', Shift::ShiftKey)}, 8},
        {"shift+z after Zeta finds nothing", "Zeta", {k('Z', Shift::ShiftKey)}, 7},
        {"ctrl+x and ctrl+e",
         "Boot",
         {k('X', Shift::Ctrl), k('X', Shift::Ctrl), k('E', Shift::Ctrl)},
         7},
        {"page down passes the end", "Alpha", {k(Vk::Next)}, 8},
        {"page up from the middle", "Zeta", {k(Vk::Prior)}, 0},
        {"alt keys do nothing", "Boot", {k(Vk::Down, Shift::Alt)}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver for each case, so that no cursor position or cache is carried over from the
        // one before.
        HeadlessDriver d;
        Open(d, c.start.isEmpty() ? Vol() : Vol(c.start));
        for (const KeyEvent& key : c.keys) d.Vk(key.keyCode, key.shift);
        d.Then([&] {
            // Stops this step if the window has closed too early, before the pointer is used.
            ASSERT_NE(window_, nullptr);
            EXPECT_EQ(window_->CursorIndex(), c.cursor);
        });
        d.Vk(Vk::Return).Then([&] {
            // Indexed by the entry number, so the order must be that of the scan. It ties the
            // cursor's number to the path that Enter returns.
            static const char* const kPaths[] = {"",
                                                 "Alpha",
                                                 "Alpha/beta",
                                                 "Alpha/beta/deep",
                                                 "Alpha/beta/deep/deeper",
                                                 "Alpha/gamma",
                                                 "Boot",
                                                 "Zeta",
                                                 "bin"};
            // The root is the one answer with a slash at its end.
            EXPECT_EQ(answer_, c.cursor == 0 ? Vol() + QLatin1Char('/')
                                             : Vol(QString::fromLatin1(kPaths[c.cursor])));
        });
        Start(d, Vol());
    }
}

TEST_F(TreeWindowTest, LongTreesKeepTheCursorOnTheMiddleRowAndPageByTheListHeight) {
    // Two digits each, since names sort as text: d2 would otherwise come after d10 and the entry
    // numbers below would not fit.
    for (int i = 0; i < 40; ++i)
        fx_.MakeDir(QStringLiteral("vol/Zeta/d%1").arg(i, 2, 10, QLatin1Char('0')));
    // 49 entries, 15 rows: the cursor stays on row 7 between the ends.
    HeadlessDriver d;
    Open(d, Vol("Zeta/d10"));
    d.Then([&] {
        // Zeta is entry 7 and d00 entry 8, so d10 is 18. The list then starts at entry 18 - 7 =
        // 11, which puts the cursor on row 7.
        EXPECT_EQ(window_->CursorIndex(), 18);
        EXPECT_EQ(Line(d, 7), QStringLiteral(" │ ├d10"));
    });
    // A page is the 15 rows of the list: 18 + 15 = 33.
    d.Vk(Vk::Next).Then([&] { EXPECT_EQ(window_->CursorIndex(), 33); });
    d.Vk(Vk::Next).Vk(Vk::Next).Then([&] {
        // The first page reaches 33 + 15 = 48, the last entry, and the second has nowhere to go.
        // The list stops scrolling at its last page, so bin stands on the bottom row, 14.
        EXPECT_EQ(window_->CursorIndex(), 48);
        EXPECT_EQ(Line(d, 14), QStringLiteral(" └bin"));
    });
    d.Vk(Vk::Prior).Then([&] { EXPECT_EQ(window_->CursorIndex(), 33); });
    // Down to 15 and back by the same 15, so the cursor ends on the root it started from.
    d.Vk(Vk::OemComma).Vk(Vk::Next).Vk(Vk::Prior).Then([&] {
        EXPECT_EQ(window_->CursorIndex(), 0);
    });
    d.Vk(Vk::Escape);
    Start(d, Vol());
}

TEST_F(TreeWindowTest, FilePanelFollowsTheCursorWithTheMask) {
    HeadlessDriver d;
    Open(d, Vol());
    d.Then([&] { EXPECT_TRUE(PanelText(d).contains(QStringLiteral("a       .txt"))); });
    // Without Shift the panel is filled at once. Names starting with a dot are left out, and a.txt
    // of the directory above must be gone.
    d.Vk(Vk::Down).Then([&] {
        const QString panel = PanelText(d);
        EXPECT_TRUE(panel.contains(QStringLiteral("one     .txt")));
        EXPECT_TRUE(panel.contains(QStringLiteral("two     .doc")));
        EXPECT_FALSE(panel.contains(QStringLiteral("hidden")));
        EXPECT_FALSE(panel.contains(QStringLiteral("a       .txt")));
    });
    // Shift+Down moves without listing; the key's release fills the panel.
    d.Vk(Vk::Up).Vk(Vk::Down, Shift::ShiftKey).Then([&] {
        EXPECT_EQ(PathLine(d), Vol("Alpha"));
        EXPECT_FALSE(PanelText(d).contains(QStringLiteral("one")));
        // The path line has already followed the cursor, but the panel waits until Shift is let
        // go, so that running through the tree with Shift does not list every directory on the
        // way.
        d.Main().OnKeyUp(KeyEvent{Vk::Shift, 0, {}, false});
        EXPECT_TRUE(PanelText(d).contains(QStringLiteral("one     .txt")));
    });
    d.Vk(Vk::Escape);
    // The file list's mask applies.
    d.Then([&] { d.Main().Directory().SetMaskFile(QStringLiteral("*.doc")); });
    // The mask was changed with the window closed; the next window must take it over when it
    // opens. T starts on the volume's root, so one step down is Alpha.
    d.Vk('T').Vk(Vk::Down).Then([&] {
        EXPECT_TRUE(PanelText(d).contains(QStringLiteral("two     .doc")));
        EXPECT_FALSE(PanelText(d).contains(QStringLiteral("one")));
    });
    d.Vk(Vk::Escape);
    Start(d, Vol());
}

TEST_F(TreeWindowTest, WriteThenReopenReadsTheCacheAsItStandsAndRRescans) {
    HeadlessDriver d;
    Open(d, Vol());
    d.Vk('W').Vk(Vk::Escape).Then([&] {
        auto lines = ReadListFile(CacheFile(d));
        ASSERT_TRUE(lines.ok());
        // One line for each entry, the root included.
        EXPECT_EQ(lines->size(), 9);
        EXPECT_EQ(lines->at(0), QStringLiteral("00 ") + Vol() + QLatin1Char('/'));
        QFile raw(CacheFile(d));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        // The two bytes are the mark of UTF-16 text, low byte first.
        EXPECT_TRUE(raw.readAll().startsWith("\xFF\xFE"));
        // An edited cache is taken as it stands, even with directories that do not exist.
        ASSERT_TRUE(WriteListFile(CacheFile(d), {QStringLiteral("00 ") + Vol() + QLatin1Char('/'),
                                                 QStringLiteral("01 ") + Vol("Alpha"),
                                                 QStringLiteral("02 ") + Vol("Alpha/Made up"),
                                                 QStringLiteral("01 ") + Vol("Zeta")})
                        .ok());
    });
    // This window finds the edited file. Its four entries, one of them a directory that is not on
    // the disk, show that the cache was read and no scan was made.
    Open(d, Vol("Alpha"));
    d.Then([&] {
        EXPECT_EQ(window_->Entries().Count(), 4);
        EXPECT_EQ(Line(d, 2), QStringLiteral(" │ └Made up"));
        EXPECT_EQ(Line(d, 3), QStringLiteral(" └Zeta"));
        EXPECT_EQ(window_->CursorIndex(), 1);
    });
    // The scan drops the made-up entry and brings back the rest, and the cursor is still on Alpha.
    d.Vk('R').Then([&] {
        EXPECT_EQ(window_->Entries().Count(), 9);
        EXPECT_EQ(window_->CursorIndex(), 1);
        EXPECT_EQ(Line(d, 8), QStringLiteral(" └bin"));
    });
    d.Vk(Vk::Escape).Then([&] {
        // R alone never writes the cache.
        EXPECT_EQ(ReadListFile(CacheFile(d))->size(), 4);
    });
    Start(d, Vol());
}

// After the letters shift (a new mount), D: names another mount point: the cache written for
// the old one must not send Enter to a directory of another volume.
TEST_F(TreeWindowTest, ACacheOfAnotherVolumeUnderTheSameLetterIsScannedAnew) {
    HeadlessDriver d;
    d.Then([&] {
        // In place before the window opens. The letter fits D:, but the root in the first line is
        // the mount point of E:.
        ASSERT_TRUE(WriteListFile(CacheFile(d), {QStringLiteral("00 ") + fx_.PathOf("other") + "/",
                                                 QStringLiteral("01 ") + fx_.PathOf("other/only")})
                        .ok());
    });
    Open(d, Vol());
    d.Then([&] {
        // Nine entries show that the volume was scanned. A cache for another root is passed over
        // without a message, unlike a damaged one.
        EXPECT_EQ(window_->Entries().Count(), 9);
        EXPECT_EQ(Line(d, 0), Vol() + QLatin1Char('/'));
        EXPECT_TRUE(d.Dialogs().shown.empty());
    });
    // Reading past the file must not replace it either: it still has its two lines, not nine.
    d.Vk(Vk::Escape).Then([&] {
        // The other volume's file is left as it was.
        EXPECT_EQ(ReadListFile(CacheFile(d))->size(), 2);
    });
    Start(d, Vol());
}

TEST_F(TreeWindowTest, ADamagedCacheIsReportedAndWhatWasReadIsShown) {
    HeadlessDriver d;
    d.Then([&] {
        ASSERT_TRUE(WriteListFile(CacheFile(d),
                                  {QStringLiteral("00 ") + Vol() + QLatin1Char('/'),
                                   QStringLiteral("01 ") + Vol("Alpha"), QStringLiteral("garbage")})
                        .ok());
    });
    Open(d, Vol());
    d.Then([&] {
        // The two good lines before the bad one are kept, and no scan takes their place.
        EXPECT_EQ(window_->Entries().Count(), 2);
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        // The message gives the number of the bad line, counted from 1.
        EXPECT_TRUE(d.Dialogs().shown[0].text.contains(QStringLiteral("正しくない行: 3")));
        EXPECT_EQ(d.Dialogs().shown[0].icon, MsgIcon::Warning);
    });
    d.Vk(Vk::Escape);
    Start(d, Vol());
}

TEST_F(TreeWindowTest, PopUpMenuCopiesTheTreeAsTextInBothLanguages) {
    const QString root = Vol() + QLatin1Char('/');
    // In Japanese each level is one wide character and in English two narrow ones, with no blank
    // in front as on the screen. For deeper the third level is blank, since its parent deep is a
    // last child and has no line to carry on.
    const struct {
        const char* japanese;
        QString deeper;
        QString gamma;
    } cases[] = {
        {"True", QStringLiteral("││　└deeper"), QStringLiteral("│└gamma")},
        {"False", QStringLiteral("| |   +-deeper"), QStringLiteral("| +-gamma")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.japanese);
        HeadlessDriver d;
        Open(d, Vol());
        d.Then([&] {
            // Emptied first, so that text left from before cannot pass for a copy, and so that the
            // menu closed without a choice can be seen to copy nothing.
            d.Main().Window()->SetClipboardText(QString());
            d.Desktop().menuAnswers = {0, 1};  // closed without a choice, then the copy item
        });
        d.Vk(Vk::Apps).Then([&] { EXPECT_EQ(d.Main().Window()->ClipboardText(), QString()); });
        // A right click on the list opens the menu at the pointer.
        d.Click(kListColumn + 5, kListRow + 1, Qt::RightButton).Then([&] {
            ASSERT_EQ(d.Desktop().menus.size(), 2u);
            EXPECT_EQ(d.Desktop().menuCells[0], std::make_pair(-1, -1));  // the window corner
            EXPECT_EQ(d.Desktop().menuCells[1], std::make_pair(kListColumn + 5, kListRow + 1));
            ASSERT_EQ(d.Desktop().menus[1].size(), 1u);
            EXPECT_EQ(d.Desktop().menus[1][0].caption,
                      d.Main().LoadMessage(Msg::CopyTreeClipboard));
            // Nine entries, each ended by a line end, split into ten parts, the last of them
            // empty.
            const QStringList lines =
                d.Main().Window()->ClipboardText().split(QStringLiteral("\r\n"));
            ASSERT_EQ(lines.size(), 10);
            EXPECT_EQ(lines[0], root);
            EXPECT_EQ(lines[4], c.deeper);
            EXPECT_EQ(lines[5], c.gamma);
            EXPECT_EQ(lines[9], QString());
            // The click did not move the cursor.
            EXPECT_EQ(window_->CursorIndex(), 0);
        });
        d.Vk(Vk::Escape);
        Start(
            d, Vol(),
            QStringLiteral("Japanese=") + QString::fromLatin1(c.japanese) + QStringLiteral("\r\n"));
    }
}

TEST_F(TreeWindowTest, TheLimitCutsTheScanAndSaysSo) {
    HeadlessDriver d;
    Open(d, Vol(), 3);
    d.Then([&] {
        // The limit counts directories below the root: three and the root make four entries.
        EXPECT_EQ(window_->Entries().Count(), 4);
        EXPECT_TRUE(MessageLine(d).contains(QStringLiteral("ディレクトリ数が上限に達しました: 3")));
        // The notice is added behind the caller's own prompt and does not replace it.
        EXPECT_TRUE(MessageLine(d).startsWith(QStringLiteral("Pick one.")));
    });
    d.Vk(Vk::Escape);
    Start(d, Vol());
}

TEST_F(TreeWindowTest, UnreadableDirectoriesAreShownWithoutChildrenAndCounted) {
    fx_.CreateFiles({"vol/locked/inside/"});
    // The driver's context keeps a pointer to the failing file system, which in turn wraps this
    // one. Both are declared before the driver so that they are destroyed after it.
    PosixFileSystem real;
    FakeFailingFileSystem files(real);
    files.Fail(FakeFailingFileSystem::Opening, QFile::encodeName(Vol("locked")), EACCES);
    HeadlessDriver d;
    // Set before Start, so that the program has the failing file system from its first step on.
    d.Context().files = &files;
    Open(d, Vol(), TreeScan::kLimit);
    d.Then([&] {
        // A small l sorts after bin, so the new directory is entry 9. It stays in the tree, while
        // the directory inside it cannot be found.
        EXPECT_EQ(window_->Entries().IndexOf(Vol("locked")), 9);
        EXPECT_EQ(window_->Entries().IndexOf(Vol("locked/inside")), -1);
        EXPECT_TRUE(MessageLine(d).contains(QStringLiteral("読めないディレクトリ: 1")));
    });
    d.Vk(Vk::Escape);
    Start(d, Vol());
}

TEST_F(TreeWindowTest, EscDuringTheScanKeepsWhatWasCollected) {
    HeadlessDriver d;
    std::mutex mutex;
    std::condition_variable released;
    bool hold = false, go = false;
    d.Then([&] {
        hold = true;
        // Holds the scan before it lists a directory until a later step sets go. The scan waits in
        // the background, so the steps below can look at the window in the middle of it. The wait
        // checks go itself, so a release that comes first is not missed.
        d.Context().beforeListing = [&] {
            std::unique_lock lock(mutex);
            if (hold) released.wait(lock, [&] { return go; });
        };
    });
    Open(d, Vol());
    d.Then([&] {
        // Scanning: the wait texts, the running count, and keys other than Esc do nothing.
        EXPECT_TRUE(d.Row(12).contains(QStringLiteral("ディレクトリ検索中...")));
        EXPECT_TRUE(d.Row(20).contains(QStringLiteral("しばらくお待ちください.")));
        // Nothing has been counted yet, because the scan is held before its listing.
        EXPECT_EQ(d.Row(14).mid(kListColumn + 19, 1), QStringLiteral("0"));
        EXPECT_EQ(d.Window().cursor().shape(), Qt::WaitCursor);
    });
    // Return must be ignored, or the window would close with an answer here. Esc has to come
    // before the release: the scan then finds the cancel as soon as it goes on and adds nothing to
    // the root.
    d.Vk(Vk::Return).Vk(Vk::Escape).Then([&] {
        {
            std::lock_guard lock(mutex);
            // Set under the lock that the waiting side holds while it checks go, so the change
            // cannot slip in between its check and its sleep.
            go = true;
        }
        released.notify_all();
    });
    // The window waits for the scan to stop, then stays open with what it had.
    d.Then([&] { d.Context().background.WaitIdle(); });
    // WaitIdle covers the background work alone; this empty step stands between its end and the
    // checks on the window.
    d.Then([&] {});
    d.Then([&] {
        ASSERT_NE(window_, nullptr);
        // Just the root, which is in the list before anything has been listed.
        EXPECT_EQ(window_->Entries().Count(), 1);
        EXPECT_TRUE(MessageLine(d).contains(QStringLiteral("検索を中断しました.")));
        EXPECT_EQ(d.Window().cursor().shape(), Qt::ArrowCursor);
        // The hook refers to the mutex and flags of this test. They are declared after the driver
        // and so are destroyed before it, hence the hook must be gone by then.
        d.Context().beforeListing = nullptr;
    });
    // The first Esc stopped the scan and left the window open; this one closes it.
    d.Vk(Vk::Escape).Then([&] { EXPECT_EQ(answer_, QString()); });
    Start(d, Vol());
}

TEST_F(TreeWindowTest, DriveKeysAndTheDriveBoxChangeTheVolume) {
    HeadlessDriver d;
    Open(d, Vol("Boot"));
    // 6 is F:, which does not exist: nothing changes.
    d.Vk('6').Then([&] { EXPECT_EQ(window_->Entries().Count(), 9); });
    // Digits stand for the letters in order: 4 is D:, 5 is E:. The new volume is shown from its
    // root.
    d.Vk('5').Then([&] {
        EXPECT_EQ(window_->Entries().Count(), 2);
        EXPECT_EQ(Line(d, 1), QStringLiteral(" └only"));
        EXPECT_EQ(PathLine(d), fx_.PathOf("other") + QLatin1Char('/'));
        EXPECT_EQ(window_->CursorIndex(), 0);
    });
    // Keypad 4 is D:, back on the directory last shown there.
    d.Vk(Vk::Numpad(4)).Then([&] {
        EXPECT_EQ(window_->Entries().Count(), 9);
        EXPECT_EQ(PathLine(d), Vol("Boot"));
        // Boot is entry 6. Without the place kept for D: the cursor would stand on the root, as it
        // did on E:.
        EXPECT_EQ(window_->CursorIndex(), 6);
    });
    // L hands the keys to the drive box, so the E that follows names a drive and is not a key of
    // the tree.
    d.Vk('L').Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 2); });
    d.Vk('E').Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 1);
        EXPECT_EQ(window_->Entries().Count(), 2);
    });
    // The answer comes from the volume now shown, not from the one the window was opened on.
    d.Vk(Vk::Return).Then([&] { EXPECT_EQ(answer_, fx_.PathOf("other") + QLatin1Char('/')); });
    Start(d, Vol("Boot"));
}

TEST_F(TreeWindowTest, ClicksOnTheKeyHelpActAsKeysAndTheWheelMoves) {
    HeadlessDriver d;
    Open(d, Vol("Boot"));
    d.Click(22, 23).Then([&] { EXPECT_EQ(window_->CursorIndex(), 8); });  // ">"
    d.Click(15, 23).Then([&] { EXPECT_EQ(window_->CursorIndex(), 0); });  // "<"
    // One notch of 120 moves one entry, and a negative value goes down: from 0 two notches reach
    // 2.
    d.Wheel(20, 10, -120).Wheel(20, 10, -120).Then([&] { EXPECT_EQ(window_->CursorIndex(), 2); });
    d.Wheel(20, 10, 120).Then([&] { EXPECT_EQ(window_->CursorIndex(), 1); });
    d.Click(30, 23).Then([&] { EXPECT_TRUE(QFileInfo::exists(CacheFile(d))); });  // "W"
    d.Click(5, 23).Then([&] { EXPECT_EQ(answer_, QString()); });                  // "Esc"
    Start(d, Vol("Boot"));
}

// The English labels are longer than the Japanese ones: a click hits the label drawn there.
TEST_F(TreeWindowTest, ClicksHitTheDrawnLabelsInEnglish) {
    HeadlessDriver d;
    Open(d, Vol("Boot"));
    // On the last cell of each label.
    auto click = [&](const QString& label) {
        // Queues the click instead of making it: the label's place can be read from the screen
        // only when the step runs. The label is copied, since the caller's text is gone by then.
        d.Then([&d, label] {
            const int column = d.Row(23).indexOf(label);
            ASSERT_GT(column, 0) << label.toStdString() << " in " << d.Row(23).toStdString();
            // English letters take one cell each, so the index in the row is also the column, and
            // the label's length leads to its last cell.
            d.Main().OnMouse(MouseEvent{MouseEvent::Press, column + int(label.size()) - 1, 23,
                                        MouseEvent::Left});
        });
    };
    click(">:Bottom");
    d.Then([&] {
        EXPECT_EQ(window_->CursorIndex(), 8);
        // Counted from the start of the help text, >:Bottom covers cells 19 to 26, and 26 is where
        // W begins in the Japanese text. Using the Japanese places here would write the cache
        // instead of moving the cursor.
        EXPECT_FALSE(QFileInfo::exists(CacheFile(d)));
    });
    click("<:Top");
    d.Then([&] { EXPECT_EQ(window_->CursorIndex(), 0); });
    click("W:Write");
    d.Then([&] { EXPECT_TRUE(QFileInfo::exists(CacheFile(d))); });
    click("Esc:Cancel");
    d.Then([&] { EXPECT_EQ(answer_, QString()); });
    Start(d, Vol("Boot"), QStringLiteral("Japanese=False\r\n"));
}

TEST_F(TreeWindowTest, CopyDestinationPromptTakesItsPathFromTheTree) {
    HeadlessDriver d;
    d.Then([&] { Select(d.Main(), QStringLiteral("a.txt")); });
    // Enter in the prompt with nothing typed opens the tree, which carries the title of the copy
    // command.
    d.Vk('C').Vk(Vk::Return).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 1);
        EXPECT_TRUE(d.Row(3).contains(d.Main().LoadMessage(Msg::CopyTitle, true)));
        EXPECT_TRUE(MessageLine(d).contains(QStringLiteral("複写先のパスを指定してください.")));
    });
    // The cursor starts on the root, and the search for z finds Zeta, the only name with that
    // letter.
    d.Vk('Z', Shift::ShiftKey).Vk(Vk::Return).Then([&] {
        // Back in the prompt, the chosen path waits for another Enter.
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);
    });
    // The copy is made by this Enter, the one in the prompt, not by the choice in the tree.
    d.Vk(Vk::Return).Then([&] { EXPECT_TRUE(QFileInfo::exists(Vol("Zeta/a.txt"))); });
    Start(d, Vol());
}

TEST_F(TreeWindowTest, SkipPathOpensTheTreeAtOnce) {
    HeadlessDriver d;
    d.Then([&] { Select(d.Main(), QStringLiteral("a.txt")); });
    // With SkipPath the prompt is left out, and the key of the command leads straight to the tree.
    d.Vk('M').Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 1); });
    // No prompt comes afterwards either: the Enter that chooses Zeta moves the file. It must be in
    // the new place and gone from the old one.
    d.Vk('Z', Shift::ShiftKey).Vk(Vk::Return).Then([&] {
        EXPECT_TRUE(QFileInfo::exists(Vol("Zeta/a.txt")));
        EXPECT_FALSE(QFileInfo::exists(Vol("a.txt")));
    });
    Start(d, Vol(), QStringLiteral("SkipPath=True\r\n"));
}

TEST_F(TreeWindowTest, FolderDialogStandsInWhenAsked) {
    HeadlessDriver d;
    // The answers are used up in this order, one for each Open below. No key closes these windows,
    // since Show returns with the dialog's answer.
    d.Then([&] {
        d.Dialogs().AnswerFolder(Vol("Alpha/one.txt"));
        d.Dialogs().AnswerFolder(QString());
        d.Dialogs().AnswerFolder(std::nullopt);
    });
    Open(d, Vol());
    d.Then([&] {
        // The dialog named a file, and the answer is the directory it lies in.
        EXPECT_EQ(answer_, Vol("Alpha"));
        ASSERT_EQ(d.Dialogs().folderRequests.size(), 1u);
        EXPECT_EQ(d.Dialogs().folderRequests[0].title, QStringLiteral("Title"));
        EXPECT_EQ(d.Dialogs().folderRequests[0].prompt, QStringLiteral("Pick one."));
        EXPECT_EQ(d.Dialogs().folderRequests[0].startPath, Vol());
        // Follows from TreeViewFile=True in the settings given to Start.
        EXPECT_TRUE(d.Dialogs().folderRequests[0].includeFiles);
    });
    Open(d, Vol());
    // An empty answer from the dialog is passed on and not replaced by the start path.
    d.Then([&] { EXPECT_EQ(answer_, QString()); });
    Open(d, Vol("Boot"));
    // With no value at all from the dialog, the start path itself is the answer.
    d.Then([&] { EXPECT_EQ(answer_, Vol("Boot")); });
    Start(d, Vol(), QStringLiteral("UseBrowseForFolders=True\r\nTreeViewFile=True\r\n"));
}

}  // namespace

namespace {

TEST_F(TreeWindowTest, EscInTheTreeLeavesThePromptOpenAndEmptyInEnglishToo) {
    HeadlessDriver d;
    d.Then([&] { Select(d.Main(), QStringLiteral("a.txt")); });
    // Three blanks count as nothing typed, so Enter opens the tree here too.
    d.Vk('C').Type(QStringLiteral("   ")).Vk(Vk::Return).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 1);
        EXPECT_TRUE(d.Row(23).contains(
            QStringLiteral("Esc:Cancel  <:Top  >:Bottom  W:Write  R:Re-search  L:Log disk")));
        EXPECT_TRUE(d.Row(5).contains(QStringLiteral("List of files")));
    });
    // Esc in the tree goes back one stage, to the prompt; it takes a second Esc to leave the
    // command, and no file is copied.
    d.Vk(Vk::Escape).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 12); });
    d.Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
        EXPECT_FALSE(QFileInfo::exists(Vol("Alpha/a.txt")));
    });
    // Keypad Enter and Ctrl+M choose like Enter.
    Open(d, Vol());
    d.Vk(Vk::Down).Vk(Vk::Separator).Then([&] { EXPECT_EQ(answer_, Vol("Alpha")); });
    Open(d, Vol());
    // The cursor has not moved, so the answer is the root with its slash.
    d.Vk('M', Shift::Ctrl).Then([&] { EXPECT_EQ(answer_, Vol() + QLatin1Char('/')); });
    Start(d, Vol(), QStringLiteral("Japanese=False\r\n"));
}

}  // namespace
