/*
 * Drives the viewer's state with key codes and no window. KeyDown moves the top row or returns an
 * action such as asking for a search text; the caller then hands the answer back through
 * SearchForward, SearchBackward or Jump. Rows come from a model set beforehand: real text and dump
 * documents where row numbers matter, an in-memory one where the test has to control loading. Rows
 * count from 0 and lines from 1. The last search text lives outside the state, so several states
 * can share it.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <set>

#include "ViewerFixture.h"
#include "grid/Vk.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"
#include "viewer/DumpDocument.h"
#include "viewer/JumpAnswer.h"
#include "viewer/TextDocument.h"
#include "viewer/ViewerState.h"

namespace {
using namespace std::chrono_literals;

namespace K {
enum : int {
    Tab = 9,
    Enter = 13,
    Esc = 27,
    Space = 32,
    PgUp = 33,
    PgDn = 34,
    End = 35,
    Home = 36,
    Up = 38,
    Down = 40,
    Separator = 108,
    F1 = 112,
};
}
// Bits of the shift argument, combined with | for several keys at once.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
constexpr int kScreenRows = 25;  // pages of 23 rows

// Rows held in memory, with a loading switch for the deferred search.
class FakeModel : public ViewerModel {
  public:
    // Row i has the text "row i" and line number i + 1. There is no "[EOF]" row, so 100 rows
    // really are 100.
    explicit FakeModel(int rows) {
        for (int i = 0; i < rows; ++i)
            rows_.push_back({QStringLiteral("row %1").arg(i), i + 1, true});
    }
    int64_t RowCount() const override { return static_cast<int64_t>(rows_.size()); }
    bool Loading() const override { return loading; }
    // A range past the end is cut short and not filled up, so fewer than `count` rows may come
    // back.
    std::vector<ViewRow> Rows(int64_t first, int count) const override {
        std::vector<ViewRow> out;
        for (int64_t i = first; i < first + count && i < RowCount(); ++i) out.push_back(rows_[i]);
        return out;
    }
    // The search includes `from` itself. A start outside the rows ends the loop at once and gives
    // -1, the same as no hit.
    int64_t Find(const QString& text, int64_t from, bool forward,
                 const std::atomic<bool>*) const override {
        for (int64_t i = from; i >= 0 && i < RowCount(); i += forward ? 1 : -1) {
            if (rows_[i].text.contains(text)) return i;
        }
        return -1;
    }
    std::optional<Error> Failure() const override { return std::nullopt; }
    bool loading = false;

  private:
    std::vector<ViewRow> rows_;
};

std::unique_ptr<TextDocument> Lines(viewer_test::Files& files, int count,
                                    const QSet<int>& needles = {}) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        bytes += "line " + QByteArray::number(i) + (needles.contains(i) ? " needle" : "") + "\n";
    }
    auto doc = TextDocument::Open(RealFiles(), files.Write(QStringLiteral("lines.txt"), bytes),
                                  {80, 8, 23});
    EXPECT_TRUE(doc.ok());
    EXPECT_TRUE((*doc)->WaitLoaded(20s));
    return std::move(*doc);
}

TEST(ViewerStateTest, PagingKeysMoveTheTopRowWithinItsLimits) {
    viewer_test::Files files;
    auto doc = Lines(files, 100);  // 101 rows with "[EOF]": the last page starts at 78
    ViewerSearchMemory memory;
    ViewerState state(kScreenRows, ViewerView::Text, 8, "TXT", memory);
    state.SetModel(doc.get());
    struct Step {
        int key;
        int shift;
        int64_t top;
    };
    // 101 rows less a page of 23 put the last top at 78. From there PgUp gives 55, 32 and 9, and
    // then stops at 0 instead of -14. Ctrl with R, C, E and X acts as PgUp, PgDn, Up and Down.
    // Home with Alt or with Shift and Ctrl leaves the top at 78.
    const Step steps[] = {
        {K::Up, 0, 0},
        {K::Down, 0, 1},
        {K::Up, 0, 0},
        {K::PgDn, 0, 23},
        {K::PgDn, 0, 46},
        {K::PgDn, 0, 69},
        {K::PgDn, 0, 78},
        {K::PgDn, 0, 78},
        {K::Down, 0, 78},
        {K::PgUp, 0, 55},
        {K::Home, 0, 0},
        {K::End, 0, 78},
        {K::PgUp, 0, 55},
        {K::PgUp, 0, 32},
        {K::PgUp, 0, 9},
        {K::PgUp, 0, 0},
        {K::Home, kShift, 78},
        {'R', kCtrl, 55},
        {'C', kCtrl, 78},
        {'E', kCtrl, 77},
        {'X', kCtrl, 78},
        {K::Home, kAlt, 78},
        {K::Home, kShift | kCtrl, 78},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key << " shift " << s.shift);
        state.KeyDown(s.key, s.shift);
        EXPECT_EQ(state.TopRow(), s.top);
    }
}

// A new screen height keeps the top row unless the last page would no longer be full; ShowRow
// puts a row at the top within the same limits.
TEST(ViewerStateTest, NewPageHeightKeepsTheTopWithinTheLastPage) {
    FakeModel model(101);
    ViewerSearchMemory memory;
    ViewerState state(kScreenRows, ViewerView::Text, 8, "TXT", memory);
    state.SetModel(&model);
    state.KeyDown(K::PgDn, 0);
    state.SetPageRows(20);
    // The argument is the screen's height; two rows go to the title and the key help, so 20 gives
    // 18. End then stops at 101 - 18 = 83, and a page of 30 rows pulls that back to 71.
    EXPECT_EQ(state.PageRows(), 18);
    EXPECT_EQ(state.TopRow(), 23);
    state.KeyDown(K::End, 0);
    EXPECT_EQ(state.TopRow(), 83);
    state.SetPageRows(32);  // a taller page at the end starts earlier
    EXPECT_EQ(state.TopRow(), 71);
    state.ShowRow(200);
    EXPECT_EQ(state.TopRow(), 71);
    state.ShowRow(40);
    EXPECT_EQ(state.TopRow(), 40);
    // While the rows still come in, the top row stays where it is.
    model.loading = true;
    state.SetPageRows(60);
    EXPECT_EQ(state.TopRow(), 40);
}

TEST(ViewerStateTest, ShortFileStaysAtTheTop) {
    viewer_test::Files files;
    auto doc = Lines(files, 5, {4});
    ViewerSearchMemory memory;
    ViewerState state(kScreenRows, ViewerView::Text, 8, "TXT", memory);
    state.SetModel(doc.get());
    // Six rows fit on one page, so the limit is 0 and not a negative number.
    for (int key : {K::End, K::PgDn, K::Down}) {
        state.KeyDown(key, 0);
        EXPECT_EQ(state.TopRow(), 0);
    }
    EXPECT_EQ(state.KeyDown('F', 0), ViewerAction::AskSearchForward);
    state.SearchForward("needle");
    // The hit is highlighted where it stands, as the page cannot scroll to bring row 3 to the top.
    EXPECT_EQ(state.Highlighted(), 3);
    EXPECT_EQ(state.TopRow(), 0);
}

TEST(ViewerStateTest, SearchBothWaysHighlightsTheHitAndReportsNotFound) {
    viewer_test::Files files;
    auto doc = Lines(files, 100, {10, 40, 90});
    ViewerSearchMemory memory;
    ViewerState state(kScreenRows, ViewerView::Text, 8, "TXT", memory);
    state.SetModel(doc.get());
    EXPECT_EQ(state.KeyDown('B', 0), ViewerAction::None);  // at the top: nothing above
    EXPECT_EQ(state.KeyDown('L', 0), ViewerAction::None);  // no last search yet
    ASSERT_EQ(state.KeyDown('F', 0), ViewerAction::AskSearchForward);
    state.SearchForward("needle");
    EXPECT_EQ(state.Highlighted(), 9);
    EXPECT_EQ(state.TopRow(), 9);
    EXPECT_TRUE(state.Forward());
    state.KeyDown('L', 0);
    EXPECT_EQ(state.Highlighted(), 39);
    state.KeyDown(K::Space, 0);  // again in the last direction
    EXPECT_EQ(state.Highlighted(), 89);
    EXPECT_EQ(state.TopRow(), 78);   // the last page's top
    // The top row is 78 but the hit is row 89. The search goes on from the hit; from the top row
    // it would find 89 once more.
    state.KeyDown(K::Down, kShift);  // as L: nothing further down
    EXPECT_EQ(state.Highlighted(), -1);
    EXPECT_TRUE(state.NotFound());
    state.KeyDown(K::Up, 0);
    EXPECT_FALSE(state.NotFound());  // the message goes with the next drawing
    ASSERT_EQ(state.KeyDown('B', 0), ViewerAction::AskSearchBackward);
    // The highlight is gone, so the search starts from the page's top, now row 77. The hit in row
    // 89 lies below that and is passed over.
    state.SearchBackward("needle");
    EXPECT_EQ(state.Highlighted(), 39);
    EXPECT_FALSE(state.Forward());
    state.KeyDown(K::Up, kShift);  // as H
    EXPECT_EQ(state.Highlighted(), 9);
    state.KeyDown('H', 0);
    EXPECT_EQ(state.Highlighted(), -1);
    EXPECT_TRUE(state.NotFound());
    // The last search text is shared by every viewer of the run.
    ViewerState other(kScreenRows, ViewerView::Text, 8, "TXT", memory);
    other.SetModel(doc.get());
    EXPECT_EQ(other.LastSearch(), "needle");
    other.KeyDown('L', 0);
    EXPECT_EQ(other.Highlighted(), 9);
    // The "[EOF]" row never matches.
    other.SearchForward("EOF");
    EXPECT_EQ(other.Highlighted(), -1);
}

TEST(ViewerStateTest, SearchPressedWhileLoadingWaitsForTheLoad) {
    FakeModel model(50);
    model.loading = true;
    ViewerSearchMemory memory;
    ViewerState state(kScreenRows, ViewerView::Text, 8, "TXT", memory);
    state.SetModel(&model);
    EXPECT_EQ(state.KeyDown(K::Down, 0), ViewerAction::Redraw);  // keys work while loading
    // F needs all the rows, so the question is put off and LoadFinished returns it later. Until
    // then movement keys do nothing, which keeps the row the search starts from; the top stays at
    // 1.
    EXPECT_EQ(state.KeyDown('F', 0), ViewerAction::None);
    EXPECT_TRUE(state.SearchDeferred());
    EXPECT_EQ(state.KeyDown(K::Down, 0), ViewerAction::None);  // blocked until then
    EXPECT_EQ(state.TopRow(), 1);
    EXPECT_EQ(state.KeyDown(K::Esc, 0), ViewerAction::Close);  // never blocked
    model.loading = false;
    EXPECT_EQ(state.LoadFinished(), ViewerAction::AskSearchForward);
    EXPECT_FALSE(state.SearchDeferred());
}

TEST(ViewerStateTest, KeysThatCloseAndKeysIgnored) {
    FakeModel model(10);
    ViewerSearchMemory memory;
    ViewerState state(kScreenRows, ViewerView::Text, 8, "TXT", memory);
    state.SetModel(&model);
    // KeyDown just reports that the viewer should close, so one state can serve all the keys.
    for (auto [key, shift] : std::vector<std::pair<int, int>>{
             {K::Enter, 0}, {K::Esc, 0}, {'Q', 0}, {K::Separator, 0}, {'M', kCtrl}}) {
        EXPECT_EQ(state.KeyDown(key, shift), ViewerAction::Close) << key;
    }
    EXPECT_EQ(state.KeyDown(K::Esc, kAlt), ViewerAction::None);
    EXPECT_EQ(state.KeyDown('D', kCtrl), ViewerAction::None);
    EXPECT_EQ(state.KeyDown(K::F1, 0), ViewerAction::ShowHelp);
    EXPECT_EQ(state.KeyDown(K::Enter, kShift), ViewerAction::Edit);
    EXPECT_EQ(state.KeyDown('J', 0), ViewerAction::AskJump);
}

TEST(ViewerStateTest, JumpAnswersAreKeptWithinTheirLimits) {
    struct Case {
        const char* typed;
        std::optional<int64_t> result;
    };
    // The current line is 10 and the maximum 100: "+5" gives 15, "+500" stops at 100 and "-20" at
    // 0. "*" is 100 - 23 = 77. An answer without a value is one that is not accepted, unlike the
    // empty text, which gives 0.
    const Case cases[] = {
        {"", 0},
        {"+5", 15},
        {"+500", 100},
        {"-20", 0},
        {"-3", 7},
        {"*", 77},
        {"42", 42},
        {"500", 100},
        {" 7 ", 7},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"a", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ParseJumpAnswer(QString::fromLatin1(c.typed), 10, 100, kScreenRows), c.result);
    }
    // 5 - 23 would be negative and is raised to 0.
    EXPECT_EQ(ParseJumpAnswer("*", 0, 5, kScreenRows), 0);
}

TEST(ViewerStateTest, JumpPutsTheLineAtTheTop) {
    viewer_test::Files files;
    auto doc = Lines(files, 100);
    ViewerSearchMemory memory;
    ViewerState state(kScreenRows, ViewerView::Text, 8, "TXT", memory);
    state.SetModel(doc.get());
    for (int i = 0; i < 9; ++i) state.KeyDown(K::Down, 0);
    EXPECT_EQ(state.JumpCurrent(), 10);
    EXPECT_EQ(state.JumpMaximum(), 101);  // the "[EOF]" row's line
    state.Jump(*ParseJumpAnswer("+5", state.JumpCurrent(), state.JumpMaximum(), kScreenRows));
    EXPECT_EQ(state.TopLine(), 15);
    state.Jump(*ParseJumpAnswer("-20", state.JumpCurrent(), state.JumpMaximum(), kScreenRows));
    EXPECT_EQ(state.TopRow(), 0);
    // 101 - 23 = 78 is a line number, so the top row is 77.
    state.Jump(*ParseJumpAnswer("*", state.JumpCurrent(), state.JumpMaximum(), kScreenRows));
    EXPECT_EQ(state.TopRow(), 77);
    EXPECT_EQ(state.Jump(-1), ViewerAction::None);  // cancelled
    EXPECT_EQ(state.TopRow(), 77);
}

TEST(ViewerStateTest, TabGoesToTheDumpAndBack) {
    struct Case {
        const char* ext;
        int first;
    };
    for (const Case& c : {Case{"TXT", ViewerView::Text}, Case{"PNG", ViewerView::QtPicture},
                          Case{"JPG", ViewerView::Picture}, Case{"", ViewerView::Text}}) {
        SCOPED_TRACE(c.ext);
        ASSERT_EQ(ViewerView::ForExtension(c.ext), c.first);
        ViewerSearchMemory memory;
        ViewerState state(kScreenRows, c.first, 8, c.ext, memory);
        // No model is set here: the digit and Tab have to work without any rows.
        state.KeyDown('4', 0);
        EXPECT_EQ(state.KeyDown(K::Tab, 0), ViewerAction::LoadView);
        EXPECT_EQ(state.View(), ViewerView::Dump);
        EXPECT_EQ(state.KeyDown(K::Tab, 0), ViewerAction::LoadView);
        EXPECT_EQ(state.View(), c.first);
        EXPECT_EQ(state.TabWidth(), 4);  // the digit still reads 4
    }
    // The extension is what follows the last dot of the file name, in capitals. A dot in a
    // folder's name does not count.
    EXPECT_EQ(ViewerView::Extension("/a/b.tar.gz"), "GZ");
    EXPECT_EQ(ViewerView::Extension("/a.b/noext"), "");
}

TEST(ViewerStateTest, TabWidthKeysReloadOnlyTheText) {
    ViewerSearchMemory memory;
    ViewerState state(kScreenRows, ViewerView::Text, 8, "TXT", memory);
    EXPECT_EQ(state.KeyDown('8', 0), ViewerAction::None);       // unchanged
    EXPECT_EQ(state.KeyDown(Vk::Numpad(4), 0), ViewerAction::LoadView);  // keypad 4
    EXPECT_EQ(state.TabWidth(), 4);
    state.KeyDown(K::Tab, 0);
    // The dump has no tabs, so the new width changes the status and needs no reload.
    EXPECT_EQ(state.KeyDown('8', 0), ViewerAction::Status);
    EXPECT_EQ(state.TabWidth(), 8);
}

TEST(ViewerStateTest, DumpPagingShowsEveryRowOnce) {
    viewer_test::Files files;
    QByteArray bytes(600000, 'a');  // past the old 512,000-byte cap
    // Six bytes replace six, so the size stays 600,000, which is 37,500 rows of 16. The word
    // starts at byte 6 of the last row and does not cross into another.
    bytes.replace(599990, 6, "needle");
    auto dump = DumpDocument::Open(RealFiles(), files.Write(QStringLiteral("d.bin"), bytes));
    ASSERT_TRUE(dump.ok());
    ViewerSearchMemory memory;
    ViewerState state(kScreenRows, ViewerView::Dump, 8, "BIN", memory);
    state.SetModel(dump->get());
    std::set<int64_t> seen;
    // Pages down until the top row stops moving. The last page may overlap the one before it, so a
    // set is used to count each row once.
    for (int64_t last = -1; state.TopRow() != last;) {
        last = state.TopRow();
        for (int64_t r = state.TopRow(); r < state.TopRow() + state.PageRows(); ++r) {
            if (r < (*dump)->RowCount()) seen.insert(r);
        }
        state.KeyDown(K::PgDn, 0);
    }
    EXPECT_EQ(static_cast<int64_t>(seen.size()), 37500);
    state.KeyDown(K::Home, 0);
    state.SearchForward("needle");
    EXPECT_EQ(state.Highlighted(), 599990 / 16);
    state.KeyDown(K::End, 0);
    EXPECT_EQ(state.TopRow(), 37500 - 23);
    // After End the top row is 37477 and the search starts one row above it, at 37476. 61 is the
    // hex code of 'a', which fills that row.
    state.SearchBackward("61 61-61");
    EXPECT_EQ(state.Highlighted(), 37500 - 24);
    state.Jump(100);
    EXPECT_EQ(state.TopRow(), 99);
}
}  // namespace

namespace {
// A model whose last rows can be shown before it is loaded, as the text view's.
class TailModel : public FakeModel {
  public:
    using FakeModel::FakeModel;
    // Tied to the loading switch, so clearing that switch also ends the tail.
    bool CanShowTail() const override { return loading; }
};

TEST(ViewerStateTest, EndWhileLoadingShowsTheTailAndSettlesOnTheRowsOnceLoaded) {
    TailModel model(100);
    model.loading = true;
    // A last search text is given from the start, so that L is held back by the unknown row and
    // not by having nothing to search for.
    ViewerSearchMemory memory{QStringLiteral("row")};
    ViewerState state(kScreenRows, ViewerView::Text, 8, "TXT", memory);
    state.SetModel(&model);
    EXPECT_EQ(state.KeyDown(K::End, 0), ViewerAction::Redraw);
    EXPECT_TRUE(state.AtTail());
    state.KeyDown(K::Up, 0);
    state.KeyDown(K::PgUp, 0);
    // Counts rows back from the end, as the total is not known yet: 1 for Up and 23 for PgUp.
    EXPECT_EQ(state.TailBack(), 24);
    state.KeyDown(K::PgDn, 0);
    EXPECT_EQ(state.TailBack(), 1);
    // Searching again from an unknown row waits for the rows.
    EXPECT_EQ(state.KeyDown('L', 0), ViewerAction::None);
    EXPECT_EQ(state.KeyDown('B', 0), ViewerAction::None);
    model.loading = false;
    state.LoadFinished();
    EXPECT_FALSE(state.AtTail());
    // The last page's top is 100 - 23 = 77, and the one row still scrolled back makes it 76. The
    // view does not jump when the real row numbers arrive.
    EXPECT_EQ(state.TopRow(), 100 - 23 - 1);
    // Home leaves the tail at once.
    model.loading = true;
    state.KeyDown(K::End, 0);
    state.KeyDown(K::Home, 0);
    EXPECT_FALSE(state.AtTail());
    EXPECT_EQ(state.TopRow(), 0);
}
}  // namespace
