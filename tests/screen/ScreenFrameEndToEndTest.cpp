// The screen frame in the running program: the frame in both styles, the panel, the clock and
// the timer's side duties.
#include <gtest/gtest.h>

#include "config/Version.h"
#include "frontend/qt/ScreenWindow.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

// Tests append their own keys to this text, so it has to end with a line break and leave the
// [Tarvik] section open.
const QString kSettled =
    QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP "\r\nNotDLLVersionCheck=True\r\n");

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

// The real window, with the activity a test decides and every opacity step recorded.
class RecordingWindow : public WindowHost {
  public:
    // Takes over the real window and passes the calls on to it. Two members differ: SetOpacity
    // also keeps a record, and IsActive answers from the flag.
    explicit RecordingWindow(std::unique_ptr<WindowHost> real) : real_(std::move(real)) {}
    CellMetrics SetScreenFont(const ScreenFont& font) override {
        return real_->SetScreenFont(font);
    }
    CellMetrics Metrics() const override { return real_->Metrics(); }
    void FitToScreen() override { real_->FitToScreen(); }
    void PlaceTwips(std::optional<float> left, std::optional<float> top) override {
        real_->PlaceTwips(left, top);
    }
    std::optional<QPointF> NormalPositionTwips() const override {
        return real_->NormalPositionTwips();
    }
    void SetCaption(const QString& caption) override { real_->SetCaption(caption); }
    void SetBackground(Color color) override { real_->SetBackground(color); }
    // The value is noted before it is passed on, so the vector holds the requested steps in call
    // order.
    void SetOpacity(int alpha) override {
        opacity.push_back(alpha);
        real_->SetOpacity(alpha);
    }
    void ShowWindow() override { real_->ShowWindow(); }
    void HideWindow() override { real_->HideWindow(); }
    void BringToFront() override { real_->BringToFront(); }
    void CloseWindow() override { real_->CloseWindow(); }
    // The real window is not asked, since its focus is not under the test's control. A test
    // changes the flag and the next timer tick sees it.
    bool IsActive() const override { return active; }
    quintptr NativeId() const override { return real_->NativeId(); }
    void SetBusyPointer(bool busy) override { real_->SetBusyPointer(busy); }

    bool active = true;
    // Grows from the creation of the window on. A test that looks at one fade clears it first, so
    // that front() and back() belong to that fade.
    std::vector<int> opacity;

  private:
    std::unique_ptr<WindowHost> real_;
};

}  // namespace

// The steps given to Then and Key are queued and run inside Start, in the order they were added.
// That is why Start comes last and why the lambdas may use the running main window.
TEST(ScreenFrameEndToEnd, FrameAt80By25InBothStyles) {
    // The three texts are the beginnings of rows 1, 3 and 6. The glyph numbers checked further
    // down are the same for both styles; what differs is the Round bit in glyphStyle.
    const struct {
        bool round;
        const char* top;
        const char* pathBottom;
        const char* panelBottom;
    } styles[] = {
        {true, "╭── ﾎﾞﾘｭｰﾑ情報 ───┬── ﾊﾟｽ ", "│ 空き:", "├────────"},
        {false, "╔══ ﾎﾞﾘｭｰﾑ情報 ═══╦══ ﾊﾟｽ ", "║ 空き:", "╠════════"},
    };
    for (const auto& style : styles) {
        FixtureTree tree;
        tree.CreateFiles({"sub/", "file.txt"});
        // 123456789 bytes are 117.7 times 1048576, which the size field cuts to "117 MB", while
        // the ten-column total still has room for all nine digits.
        tree.SetSize("file.txt", 123456789);
        HeadlessDriver d;
        d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\nRoundFrame=") +
                        (style.round ? QStringLiteral("True") : QStringLiteral("False")) +
                        QStringLiteral("\r\n"));
        // Runs before any key, so the cursor is on ".." and the right half of the panel describes
        // a directory.
        d.Then([&] {
            EXPECT_TRUE(d.Row(1).startsWith(QString::fromUtf8(style.top)))
                << d.Row(1).toStdString();
            EXPECT_TRUE(d.Row(3).startsWith(QString::fromUtf8(style.pathBottom)))
                << d.Row(3).toStdString();
            EXPECT_TRUE(d.Row(6).startsWith(QString::fromUtf8(style.panelBottom)))
                << d.Row(6).toStdString();
            // Masked, so that other bits in glyphStyle do not matter. The square style has to
            // leave the Round bit at 0.
            EXPECT_EQ(d.Screen().CellAt(0, 1).glyphStyle & GlyphStyle::Round,
                      style.round ? GlyphStyle::Round : 0);
            // Column 18 follows from the label: corner and two line cells (0 to 2), a blank, six
            // half-width and two full-width characters (4 to 13), a blank, and three line cells
            // (15 to 17).
            EXPECT_EQ(d.Screen().CellAt(18, 1).glyph, Glyph::TeeDown);
            EXPECT_EQ(d.Screen().CellAt(25, 6).glyph, Glyph::TeeUp);
            EXPECT_EQ(d.Screen().CellAt(79, 3).glyph, Glyph::TeeLeft);
            EXPECT_EQ(d.Screen().CellAt(0, 24).glyph, Glyph::BottomLeft);
            EXPECT_EQ(d.Screen().CellAt(79, 24).glyph, Glyph::BottomRight);
            // Clock in the top frame line between the path label and the version text.
            EXPECT_EQ(d.Screen().CellAt(39, 1).ch, U'2');
            // The clock panel starts at column 38 and its text begins with a blank, so column 39
            // holds the first digit of the year.
            EXPECT_EQ(d.Screen().CellAt(39, 1).fore, d.Main().settings().ColorDateTime);
            EXPECT_EQ(d.Screen().CellAt(64, 1).ch, U'T');
            // Path, totals and the cursor entry ("..").
            EXPECT_EQ(d.Screen().CellAt(20, 2).ch, U'/');
            EXPECT_EQ(d.Main().Table().GetCurDir(), tree.Path());
            EXPECT_EQ(d.Screen().CellAt(33, 4).ch, U'.');
            // The size field starts at column 52, and " < DIR >" has its D three cells further on,
            // at 55.
            EXPECT_EQ(d.Screen().CellAt(55, 4).ch, U'D');              // " < DIR >"
            // The letters "R H S A D" start at column 69 and stand two cells apart, which puts the
            // D at 69 + 4 * 2 = 77. Yellow marks an attribute that is set.
            EXPECT_EQ(d.Screen().CellAt(77, 5).back, Colors::Yellow);  // D of the attributes
            EXPECT_EQ(d.Screen().CellAt(69, 4).ch, U'*');              // the mask "*.*"
            EXPECT_EQ(d.Screen().CellAt(0, 0).ch, U'E');
        });
        // The first Down goes from ".." to sub, the second to file.txt.
        d.Key(Qt::Key_Down).Key(Qt::Key_Down).Then([&] {
            const QString row4 = d.Row(4);
            EXPECT_TRUE(row4.contains(QStringLiteral("file.txt    "))) << row4.toStdString();
            EXPECT_TRUE(row4.contains(QStringLiteral("  117 MB"))) << row4.toStdString();
            // A ten-column byte total followed by a five-column count. The 3 takes in "..", sub
            // and file.txt.
            EXPECT_TRUE(row4.contains(QStringLiteral(" 123456789    3"))) << row4.toStdString();
        });
        ASSERT_TRUE(d.Start(Quoted(tree.Path())));
    }
}

TEST(ScreenFrameEndToEnd, ClockTicksEverySecond) {
    FixtureTree tree;
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // Columns 38 to 58; the two full-width characters of the volume label come before them.
    auto clockText = [&] { return d.Row(1).mid(36, 21); };
    // No time has passed yet: the driver's clock stands still until Advance moves it, so the exact
    // second can be compared.
    d.Then([&] { EXPECT_EQ(clockText(), QStringLiteral(" 2026-12-14  09:30:00")); });
    d.Advance(1000).Then([&] { EXPECT_EQ(clockText(), QStringLiteral(" 2026-12-14  09:30:01")); });
    // At 1999 ms the text must still show second 01; the single millisecond of the next step
    // completes the second.
    d.Advance(999).Then([&] { EXPECT_EQ(clockText(), QStringLiteral(" 2026-12-14  09:30:01")); });
    d.Advance(1).Then([&] {
        EXPECT_EQ(clockText(), QStringLiteral(" 2026-12-14  09:30:02"));
        // The tooltip carries the same day in the Japanese era calendar: 2026 is year 8 of an era
        // whose year 1 is 2019.
        EXPECT_EQ(d.Main().Frame().ClockToolTip(), QStringLiteral("令和08年12月14日"));
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

// ChangeTime=3 is the least number of seconds between two readings of the directory. The count
// runs from the last reading and not from the notice, so a notice may wait three seconds or much
// less.
TEST(ScreenFrameEndToEnd, DelayedRefreshAfterChangeNotices) {
    FixtureTree tree;
    tree.CreateFiles({"a", "b", "c"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\nChangeTime=3\r\n"));
    // Entries count from 1, with ".." first, so a result below 1 means that the name is not in the
    // table.
    auto listed = [&](const char* name) {
        return d.Main().Table().FindEntry(QString::fromUtf8(name)) >= 1;
    };
    // Two steps down from ".." put the cursor on index 3, which the refresh has to keep. The
    // pending flag is set by hand, so nothing here waits for a notice from the file system.
    d.Key(Qt::Key_Down).Key(Qt::Key_Down).Then([&] {
        tree.CreateFiles({"new1"});
        d.Main().Frame().MarkChangePending();
    });
    d.Advance(2000).Then([&] { EXPECT_FALSE(listed("new1")); });
    d.Advance(1000).Then([&] {
        EXPECT_TRUE(listed("new1"));
        EXPECT_EQ(d.Main().List().ActiveFile(), 3);  // the same index
        // The refresh must clear the flag, or the directory would be read again after each further
        // delay.
        EXPECT_FALSE(d.Main().Frame().ChangePending());
    });
    // A change two seconds after the refresh is shown one second later, not at once.
    d.Advance(2000).Then([&] {
        tree.CreateFiles({"new2"});
        d.Main().Frame().MarkChangePending();
        EXPECT_FALSE(listed("new2"));
    });
    d.Advance(1000).Then([&] { EXPECT_TRUE(listed("new2")); });
    // Tagged entries or an open box hold the refresh back until they are gone.
    d.Key(Qt::Key_Space).Then([&] {
        tree.CreateFiles({"new3"});
        d.Main().Frame().MarkChangePending();
    });
    // Five seconds are well past the delay of three, so it is the tag alone that keeps new3 out.
    d.Advance(5000).Then([&] {
        EXPECT_FALSE(listed("new3"));
        EXPECT_EQ(d.Main().Table().MarkFileCount(), 1);
    });
    // After the two presses no tag is left. The input mode is raised in the same step, before
    // another tick can run, so the refresh passes from one obstacle straight to the next.
    d.Key(Qt::Key_Home).Key(Qt::Key_Home).Then([&] {
        EXPECT_EQ(d.Main().Table().MarkFileCount(), 0);
        // 12 is the mode of an open input box. No box is shown here; the number alone has to hold
        // the refresh back.
        d.Main().SetInputMode(12);
    });
    d.Advance(3000).Then([&] {
        EXPECT_FALSE(listed("new3"));
        d.Main().SetInputMode(0);
    });
    // One tick is enough, because the delay ran out long ago while the refresh was held back.
    d.Advance(1000).Then([&] { EXPECT_TRUE(listed("new3")); });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(ScreenFrameEndToEnd, InactiveWindowFadesOnTheClockTick) {
    FixtureTree tree;
    HeadlessDriver d;
    // Borrowed: the program owns the wrapper. The pointer is set when Start creates the window and
    // is usable only inside the steps.
    RecordingWindow* window = nullptr;
    // The original factory is copied first and captured by value below. With a reference to
    // createWindow the new factory would call itself without end.
    WindowFactory real = d.Context().createWindow;
    // Has to be in place before Start, which is where the window is created.
    d.Context().createWindow = [&, real](TextScreen& screen,
                                         ScreenEvents& events) -> std::unique_ptr<WindowHost> {
        auto wrapped = std::make_unique<RecordingWindow>(real(screen, events));
        window = wrapped.get();
        return wrapped;
    };
    d.WriteSettings(kSettled +
                    QStringLiteral("SkipTitle=True\r\nAlphaMode=True\r\nAlphaValue=200\r\n"));
    d.Then([&] {
        ASSERT_NE(window, nullptr);
        // Drops whatever start-up recorded, so that what follows belongs to the fade.
        window->opacity.clear();
        window->active = false;
        // Activation changes alone do not fade; the next tick does.
        d.Main().OnActivate(false);
        EXPECT_TRUE(window->opacity.empty());
    });
    // The whole fade runs within one tick: 27 steps of two from 254 down to 202, and then the
    // final 200 from AlphaValue, 28 calls in all.
    d.Advance(1000).Then([&] {
        ASSERT_FALSE(window->opacity.empty());
        EXPECT_EQ(window->opacity.front(), 254);
        EXPECT_EQ(window->opacity.back(), 200);
        EXPECT_EQ(window->opacity.size(), 28u);  // 254, 252, ... 202, then 200
        window->opacity.clear();
    });
    d.Advance(1000).Then([&] {
        EXPECT_TRUE(window->opacity.empty());  // already faded
        window->active = true;
    });
    // Coming back starts just above the faded value and has to end at 255, fully opaque.
    d.Advance(1000).Then([&] {
        ASSERT_FALSE(window->opacity.empty());
        EXPECT_EQ(window->opacity.front(), 201);
        EXPECT_EQ(window->opacity.back(), 255);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(ScreenFrameEndToEnd, NoFadingWithoutAlphaMode) {
    FixtureTree tree;
    HeadlessDriver d;
    RecordingWindow* window = nullptr;
    WindowFactory real = d.Context().createWindow;
    d.Context().createWindow = [&, real](TextScreen& screen,
                                         ScreenEvents& events) -> std::unique_ptr<WindowHost> {
        auto wrapped = std::make_unique<RecordingWindow>(real(screen, events));
        window = wrapped.get();
        return wrapped;
    };
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // The record is not cleared here, so the check after three ticks also covers start-up: without
    // AlphaMode, SetOpacity must not be called at all.
    d.Then([&] { window->active = false; });
    d.Advance(3000).Then([&] { EXPECT_TRUE(window->opacity.empty()); });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

// A resize draws the frame, the panel with its mask and the list again at the new size; the
// directory is not read again, so tags and the cursor stay.
TEST(ScreenFrameEndToEnd, ResizeDrawsFramePanelMaskAndListAtTheNewSize) {
    FixtureTree tree;
    tree.CreateFiles({"sub/", "a.txt", "b.txt"});
    HeadlessDriver d;
    d.WriteSettings(kSettled + QStringLiteral("SkipTitle=True\r\n"));
    // Gives one character for each cell and ignores glyphs, which suits the plain ASCII mask but
    // not box lines or full-width text.
    auto cells = [&d](int column, int row, int count) {
        QString text;
        for (int c = column; c < column + count; ++c) text += QChar(d.Screen().CellAt(c, row).ch);
        return text;
    };
    // The right-hand parts are placed from the right edge: the mask starts at w - 11, which is 69
    // at 80 columns, 61 at 72 and 109 at 120. The last frame line follows h in the same way.
    auto expectLaidOut = [&](int w, int h) {
        SCOPED_TRACE(testing::Message() << w << 'x' << h);
        // A failed ASSERT leaves this lambda, so the cells below are not looked up with
        // coordinates for a size the screen does not have.
        ASSERT_EQ(d.Screen().Columns(), w);
        ASSERT_EQ(d.Screen().Rows(), h);
        EXPECT_EQ(cells(w - 11, 4, 3), "*.*");
        EXPECT_EQ(d.Screen().CellAt(w - 1, 3).glyph, Glyph::TeeLeft);
        EXPECT_EQ(d.Screen().CellAt(w - 1, h - 1).glyph, Glyph::BottomRight);
        EXPECT_EQ(d.Screen().CellAt(0, h - 1).glyph, Glyph::BottomLeft);
        EXPECT_EQ(d.Screen().CellAt(0, 0).ch, U'E');  // the command head
        // The clock panel in the top frame line, and the tagged a.txt under the cursor on b.txt.
        const Surface* clock = d.Screen().Find(QStringLiteral("picClock"));
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->Left(), ScreenFrame::ClockColumn(w));
        EXPECT_EQ(clock->Top(), 1);
        EXPECT_TRUE(d.Main().Table().Entry(d.Main().Table().FindEntry("a.txt")).tag);
        EXPECT_EQ(d.Main().Table().MarkFileCount(), 1);
        EXPECT_EQ(d.Main().List().ActiveFile(), d.Main().Table().FindEntry("b.txt"));
        // The list starts in row 7, under the panel's bottom line: ".." in 7, sub in 8 and a.txt
        // in 9.
        EXPECT_EQ(d.Screen().CellAt(1, 9).glyph, Glyph::TagMark) << d.Screen().Text().toStdString();
        EXPECT_TRUE(d.Row(5).contains(QStringLiteral("1個"))) << d.Row(5).toStdString();
    };
    // The two Downs reach a.txt; Space tags it and moves on to b.txt. This is done once, so the
    // later sizes check that the tag and the cursor survived.
    d.Key(Qt::Key_Down).Key(Qt::Key_Down).Key(Qt::Key_Space);
    d.Then([&] { expectLaidOut(80, 25); });
    // First smaller and then larger than the start size, so that both cutting off and filling in
    // are drawn.
    d.Resize(72, 20).Then([&] { expectLaidOut(72, 20); });
    d.Resize(120, 30).Then([&] { expectLaidOut(120, 30); });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}
