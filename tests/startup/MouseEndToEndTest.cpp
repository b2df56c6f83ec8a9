// The mouse on the file list in the running program: clicks at the list's cells and on the
// command head, double clicks, the wheel, the pop-up menus and the tool tips.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

#include "config/MessageIds.h"
#include "config/Version.h"
#include "frontend/qt/ScreenWindow.h"
#include "grid/Vk.h"
#include "platform/FakeProcessRunner.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/cDirectory.h"
#include "startup/MouseCommands.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"
#include "support/TestScripts.h"

namespace {

const QString kSettled = QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                        "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n");

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

using M = MouseCommands;

class MouseEndToEndTest : public ::testing::Test {
  protected:
    // ".." , the directory "dir" and 40 files f01 to f40: three pages of 34 in two columns.
    MouseEndToEndTest() {
        QStringList files{"dir/inner.txt"};
        // Two digits keep the order by name equal to the order by number, so file fNN is entry NN
        // + 2: f07 is entry 9.
        for (int i = 1; i <= 40; ++i)
            files << QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
        tree_.CreateFiles(files);
    }
    void Start(HeadlessDriver& d, const QString& settings = QStringLiteral("Japanese=False\r\n")) {
        d.WriteSettings(kSettled + settings);
        ASSERT_TRUE(d.Start(Quoted(tree_.Path())));
    }
    static int Cursor(HeadlessDriver& d) { return d.Main().List().ActiveFile(); }
    // Aims at the middle of the cell, so rounding cannot push the point into a neighbour: with
    // cells of 8 by 16, column 5 and row 9 give 44, 152. sendEvent delivers before it returns, so
    // the tool tip can be checked on the next line.
    static void MoveTo(HeadlessDriver& d, int column, int row) {
        const CellMetrics m = d.Window().Metrics();
        const QPointF at(column * m.width + m.width / 2.0, row * m.height + m.height / 2.0);
        QMouseEvent move(QEvent::MouseMove, at, d.Window().mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&d.Window(), &move);
    }

    FixtureTree tree_;
};

TEST_F(MouseEndToEndTest, HitTestFollowsTheListLayout) {
    HeadlessDriver d;
    d.Then([&] {
        const M mouse(d.Main());
        // A positive hit is an entry, counted down the columns: cell 45,9 is on the third line of
        // the second column, 17 + 2 + 1 = 20. Columns 39 and 40 lie between the two and belong to
        // no entry. Row 0 is the head line, where the commands expected are negative numbers.
        struct Case {
            int column, row, hit;
        };
        // Two columns of 17 lines on an 80 by 25 screen.
        for (const Case& c :
             {Case{45, 9, 20}, Case{40, 9, M::Nothing}, Case{3, 7, 1}, Case{38, 23, 17},
              Case{39, 7, M::Nothing}, Case{42, 7, 18}, Case{77, 7, 18},
              Case{0, 10, M::PreviousPageArea}, Case{1, 10, M::PreviousPageArea},
              Case{78, 10, M::NextPageArea}, Case{79, 10, M::NextPageArea},
              Case{30, 24, M::Nothing}, Case{30, 2, M::PathField}, Case{19, 2, M::Nothing},
              Case{3, 0, -11}, Case{76, 0, -20}, Case{13, 0, M::Nothing}}) {
            SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
            EXPECT_EQ(mouse.HitTest(c.column, c.row), c.hit);
        }
        // Three and five columns.
        d.Main().List().SetColumnMode(3);
        EXPECT_EQ(mouse.HitTest(3, 7), 1);
        EXPECT_EQ(mouse.HitTest(24, 7), M::Nothing);  // h - 2 with h = 26
        EXPECT_EQ(mouse.HitTest(29, 7), 18);
        // Second line of the third column: 2 * 17 + 1 + 1 = 36. A column keeps its 17 lines in
        // each of the modes tried here.
        EXPECT_EQ(mouse.HitTest(57, 8), 36);
        d.Main().List().SetColumnMode(5);
        EXPECT_EQ(mouse.HitTest(15, 7), 1);
        EXPECT_EQ(mouse.HitTest(18, 7), 18);
        EXPECT_EQ(mouse.HitTest(63, 7), M::Nothing);  // the fifth slot holds no entry 69
        d.Main().List().SetColumnMode(2);
    });
    Start(d);
}

TEST_F(MouseEndToEndTest, ClicksMoveTheCursorAndPageAndRunHeadCommands) {
    HeadlessDriver d;
    d.Click(45, 9).Then([&] { EXPECT_EQ(Cursor(d), 20); });
    d.Click(40, 9).Then([&] { EXPECT_EQ(Cursor(d), 20); });
    d.Click(79, 12).Then([&] { EXPECT_EQ(d.Main().List().CurrentPage(), 2); });
    d.Click(0, 12).Then([&] { EXPECT_EQ(d.Main().List().CurrentPage(), 1); });
    // L in the English head line opens the drive box; column 24 is no item in Japanese.
    d.Click(24, 0).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 2); }).Vk(Vk::Escape);
    // The Esc queued before this has closed the drive box, so mode 0 after the next click shows
    // that the click itself opened nothing.
    d.Then([&] {
        d.Main().settings().Japanese = true;
        d.Main().ApplyMessageOptions();
    });
    d.Click(24, 0).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 0); });
    Start(d);
}

TEST_F(MouseEndToEndTest, DoubleClickOpensAndTheWheelMovesTheCursor) {
    HeadlessDriver d;
    d.Click(5, 10).Then([&] { EXPECT_EQ(Cursor(d), 4); });
    // A turn of 120 moves one entry, down when negative; the 360 below is three entries up, from 5
    // to 2.
    d.Wheel(5, 10, -120).Then([&] { EXPECT_EQ(Cursor(d), 5); });
    d.Wheel(5, 10, 360).Then([&] { EXPECT_EQ(Cursor(d), 2); });
    // Row 8 is entry 2, dir. The directory may still be read when the double click has been
    // handled, so the path is checked only once Reading() is false.
    d.DoubleClick(5, 8).Until([&] { return !d.Main().Directory().Reading(); }).Then([&] {
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree_.PathOf(QStringLiteral("dir")));
    });
    Start(d);
}

// Without a desktop file manager that answers, Property shows the program's own information.
TEST_F(MouseEndToEndTest, PropertyWithoutAFileManagerShowsOwnInformation) {
    QTemporaryDir bin;
    const QByteArray savedPath = qgetenv("PATH");
    // The search path is cut down to one temporary directory, so dbus-send can only be the script
    // written below, and its exit code decides which way Property goes.
    qputenv("PATH", bin.path().toUtf8());
    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers);
        WriteScript(bin.path(), "dbus-send", answers ? "exit 0" : "exit 1");
        HeadlessDriver d;
        d.Then([&] {
            d.Main().List().SetActiveFile(d.Main().Table().FindEntry("f07"));
            d.Desktop().menuAnswers.push_back(M::Property);
        });
        // The request is waited for in a modal loop; the steps go on once it has ended.
        d.Vk(Vk::Apps).Until([&] { return d.Context().loops.Depth() == 0; }).Then([&] {
            if (answers) {
                EXPECT_TRUE(d.Dialogs().shown.empty());
                return;
            }
            ASSERT_EQ(d.Dialogs().shown.size(), 1u);
            const QString text = d.Dialogs().shown[0].text;
            EXPECT_TRUE(text.startsWith("Name : f07\nFolder : " + tree_.Path() + "\nType : File\n"))
                << text.toStdString();
            EXPECT_TRUE(text.contains("Permissions : rw")) << text.toStdString();
        });
        Start(d);
    }
    // PATH belongs to the whole process, so later tests need it back. A failed ASSERT in Start or
    // in a step leaves only that function, so this line is still reached.
    qputenv("PATH", savedPath);
}

TEST_F(MouseEndToEndTest, PopUpMenuItemsFollowTheEntryUnderTheMouse) {
    HeadlessDriver d;
    // Looks in the menu shown last, so one must have been opened. A missing id is reported, and
    // the empty item returned then lets the remaining checks run.
    auto item = [&](int id) {
        const MenuItem* found = FakeDesktop::FindItem(d.Desktop().menus.back(), id);
        EXPECT_NE(found, nullptr);
        return found ? *found : MenuItem{};
    };
    // On "..": Open stays, Property and Tag go; nothing tagged, so no copy either.
    d.Click(5, 7, Qt::RightButton).Then([&] {
        ASSERT_EQ(d.Desktop().menus.size(), 1u);
        const auto& top = d.Desktop().menus.back();
        ASSERT_EQ(top.size(), 3u);
        EXPECT_EQ(top[0].caption, QStringLiteral("&File"));
        EXPECT_EQ(top[1].caption, QStringLiteral("&View"));
        EXPECT_EQ(top[2].caption, QStringLiteral("&Help"));
        EXPECT_TRUE(item(M::Open).enabled);
        EXPECT_FALSE(item(M::Property).enabled);
        EXPECT_FALSE(item(M::Tag).enabled);
        EXPECT_FALSE(item(M::ClipboardCopy).enabled);
        EXPECT_FALSE(item(M::ClipboardPaste).enabled);
        EXPECT_TRUE(item(M::Column2).checked);
        EXPECT_FALSE(item(M::Column1).checked);
        EXPECT_EQ(item(M::Refresh).caption, QStringLiteral("F5\tRe&fresh"));
        EXPECT_EQ(Cursor(d), 1);
    });
    // A tagged file: Cancel Tag, and the menu's Tag untags it; the cursor goes back after.
    d.Then([&] {
        // The cursor is put on 3 and the click goes to 4, so its short move can be seen: onMenu
        // finds it on 4 while the menu is up, and the step after the click finds it on 3 again.
        d.Main().List().SetActiveFile(3);
        d.Main().List().SetTag(4, true);
        d.Desktop().menuAnswers.push_back(M::Tag);
        d.Desktop().onMenu = [&](const std::vector<MenuItem>&) { EXPECT_EQ(Cursor(d), 4); };
    });
    d.Click(5, 10, Qt::RightButton).Then([&] {
        EXPECT_EQ(item(M::Tag).caption, QStringLiteral("Cancel &Tag file"));
        EXPECT_TRUE(item(M::Property).enabled);
        EXPECT_TRUE(item(M::View).enabled);
        EXPECT_FALSE(d.Main().Table().Entry(4).tag);
        EXPECT_EQ(Cursor(d), 3);
        d.Desktop().onMenu = nullptr;
    });
    // No entry under the mouse; the directory under the cursor cannot be viewed.
    d.Then([&] {
        d.Main().List().SetActiveFile(2);
        d.Desktop().clipboard[QStringLiteral("text/uri-list")] = "file:///etc/hostname\r\n";
    });
    // Row 4 is above the list, so Open and Tag have no entry to act on. View and copy go by the
    // cursor instead: dir cannot be viewed but can be copied.
    d.Click(30, 4, Qt::RightButton).Then([&] {
        EXPECT_FALSE(item(M::Open).enabled);
        EXPECT_FALSE(item(M::Tag).enabled);
        EXPECT_EQ(item(M::Tag).caption, QStringLiteral("Select &Tag file"));
        EXPECT_FALSE(item(M::View).enabled);
        EXPECT_TRUE(item(M::ClipboardPaste).enabled);
        EXPECT_TRUE(item(M::ClipboardCopy).enabled);
    });
    // The Apps key: the cursor entry's menu at the window's corner; About and a column mode.
    int abouts = 0;
    d.Then([&] {
        d.Main().Context().showAbout = [&](bool) { ++abouts; };
        // Answers are used in order: the first Apps key gets About, the second Column3.
        d.Desktop().menuAnswers = {M::About, M::Column3};
    });
    d.Vk(Vk::Apps).Vk(Vk::Apps).Then([&] {
        EXPECT_EQ(d.Desktop().menuCells.back(), std::make_pair(-1, -1));
        EXPECT_EQ(abouts, 1);
        EXPECT_EQ(d.Main().List().Geometry().Columns(), 3);
    });
    Start(d);
}

TEST_F(MouseEndToEndTest, ToolTipsNameTheCommandOrTheEntry) {
    HeadlessDriver d;
    d.Then([&] {
        MoveTo(d, 2, 0);
        EXPECT_EQ(d.Desktop().toolTip, d.Main().LoadMessage(Msg::EditTitle));
        MoveTo(d, 0, 9);
        EXPECT_EQ(d.Desktop().toolTip, d.Main().LoadMessage(Msg::PreviousPage));
        MoveTo(d, 5, 7);
        EXPECT_TRUE(
            d.Desktop().toolTip.startsWith(QStringLiteral("..\r\nSize: < DIR >\r\nDate: ")));
        MoveTo(d, 5, 9);
        EXPECT_TRUE(d.Desktop().toolTip.startsWith(QStringLiteral("f01\r\nSize: 0")));
        EXPECT_TRUE(d.Desktop().toolTip.endsWith(QStringLiteral("\r\nAttr: ----A")) ||
                    d.Desktop().toolTip.contains(QStringLiteral("Attr: ")));
        // A move within one entry must not set the tip again. The text would be equal either way,
        // so the count of changes is compared.
        const int changes = d.Desktop().toolTipChanges;
        MoveTo(d, 6, 9);  // same entry: nothing new
        EXPECT_EQ(d.Desktop().toolTipChanges, changes);
        // Mode 1 cuts the tip down to the name. The mouse has to go on to another entry, since the
        // same one would bring no new tip.
        d.Main().settings().ToolTipMode = 1;
        MoveTo(d, 5, 10);
        EXPECT_EQ(d.Desktop().toolTip, QStringLiteral("f02"));
    });
    Start(d);
}

TEST_F(MouseEndToEndTest, HelpContentsOpensTheManualInTheProgramsLanguage) {
    HeadlessDriver d;
    FakeProcessRunner runner;
    // Records the calls instead of running them, so no browser starts and the command line can be
    // read back below.
    d.Context().runner = &runner;
    auto item = [&](int id) {
        const MenuItem* found = FakeDesktop::FindItem(d.Desktop().menus.back(), id);
        return found ? *found : MenuItem{};
    };
    // No manual yet: Contents is greyed out.
    d.Vk(Vk::Apps).Then([&] { EXPECT_FALSE(item(M::HelpContents).enabled); });
    QString page;
    d.Then([&] {
        const QString dir = d.Context().env.manualDir + QStringLiteral("/en");
        QDir().mkpath(dir);
        // An empty page is enough, as its presence is what enables Contents. It appears between
        // two menus of one run, so the menu has to look for it again when it opens.
        QFile file(dir + QStringLiteral("/index.html"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        page = file.fileName();
        d.Desktop().menuAnswers.push_back(M::HelpContents);
    });
    d.Vk(Vk::Apps).Then([&] {
        EXPECT_TRUE(item(M::HelpContents).enabled);
        ASSERT_EQ(runner.calls.size(), 1u);
        EXPECT_TRUE(runner.calls[0].spec.program.endsWith(QStringLiteral("/xdg-open")));
        EXPECT_EQ(runner.calls[0].spec.arguments, QStringList{QUrl::fromLocalFile(page).toString()});
        // The home-page item is gone: there is no home page to name.
        const auto& help = d.Desktop().menus.back()[2].items;
        for (const MenuItem& entry : help)
            EXPECT_NE(entry.caption, QStringLiteral("Author's &Web page"));
    });
    Start(d);
}

}  // namespace
