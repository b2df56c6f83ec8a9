/*
 * Draws real documents onto an off-screen surface and reads the cells back. A document supplies
 * the rows, the state decides which of them are on the page and what is highlighted, and the
 * renderer puts both into cells. After a key or a search DrawPage has to be called again, since
 * the state itself draws nothing. The links and key-help clicks are answered from what was last
 * drawn.
 */
#include <gtest/gtest.h>

#include "ViewerFixture.h"
#include "grid/TextScreen.h"
#include "grid/Vk.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"
#include "viewer/TextDocument.h"
#include "viewer/ViewerRenderer.h"

namespace {
using namespace std::chrono_literals;
constexpr Color kBack = Colors::DarkBlue;

class ViewerRendererTest : public ::testing::Test {
  protected:
    // The document is loaded to its end before the first drawing, so the totals in the status are
    // final. State and renderer work on the document and the surface held by the fixture, which is
    // why those are members and not locals.
    void Open(const QByteArray& bytes, int width = 80) {
        screen_ = std::make_unique<TextScreen>(width, 25);
        surface_ = &screen_->AddSurface(QStringLiteral("picFileView"), width, 25);
        surface_->SetVisible(true);
        auto doc = TextDocument::Open(RealFiles(), files_.Write(QStringLiteral("r.txt"), bytes),
                                      {width, 8, 23});
        ASSERT_TRUE(doc.ok());
        ASSERT_TRUE((*doc)->WaitLoaded(10s));
        doc_ = std::move(*doc);
        state_ = std::make_unique<ViewerState>(25, ViewerView::Text, 8, "TXT", memory_);
        state_->SetModel(doc_.get());
        renderer_ = std::make_unique<ViewerRenderer>(*surface_, texts_, kBack);
        renderer_->DrawFrame(QStringLiteral("r.txt"));
        renderer_->DrawTabWidth(state_->TabWidth());
        renderer_->DrawPage(*state_, doc_.get());
    }
    QString Row(int r) const { return surface_->RowText(r); }

    viewer_test::Files files_;
    MessageTable messages_;
    ViewerTexts texts_{messages_};
    ViewerSearchMemory memory_;
    std::unique_ptr<TextScreen> screen_;
    Surface* surface_ = nullptr;
    std::unique_ptr<TextDocument> doc_;
    std::unique_ptr<ViewerState> state_;
    std::unique_ptr<ViewerRenderer> renderer_;
};

TEST_F(ViewerRendererTest, FrameStatusAndPage) {
    QByteArray bytes;
    for (int i = 1; i <= 30; ++i) bytes += "line " + QByteArray::number(i) + "\n";
    Open(bytes);
    EXPECT_TRUE(Row(0).startsWith(QString::fromUtf8("── r.txt ─")));
    EXPECT_EQ(Row(0).mid(64), QString::fromUtf8("8     1/   31 ──"));
    EXPECT_EQ(Row(24).mid(0, 7), QString::fromUtf8("────── "));
    EXPECT_TRUE(Row(24).mid(7).startsWith(
        QString::fromUtf8("Esc:終了   PgUp:前頁   PgDn:次頁   Home:先頭   Shift+Home:最後")));
    EXPECT_EQ(surface_->At(7, 24).back, Colors::Yellow);  // key names highlighted
    EXPECT_EQ(surface_->At(10, 24).fore, Colors::White);  // texts in white
    EXPECT_TRUE(Row(1).startsWith("line 1"));
    EXPECT_EQ(surface_->At(6, 1).glyph, Glyph::Arrow);  // end-of-line mark after the text
    EXPECT_TRUE(Row(23).startsWith("line 23"));
    // With 31 rows the last page starts at 31 - 23 = 8 counted from 0, shown as 9.
    state_->KeyDown(Vk::End, 0);
    renderer_->DrawPage(*state_, doc_.get());
    EXPECT_TRUE(Row(23).startsWith("[EOF]"));
    EXPECT_EQ(surface_->At(0, 23).back, Colors::Yellow);
    EXPECT_EQ(surface_->At(0, 23).fore, kBack);
    EXPECT_EQ(surface_->At(5, 23).back, kBack);  // only as wide as its text
    EXPECT_EQ(Row(0).mid(64), QString::fromUtf8("8     9/   31 ──"));
}

// A count of six digits widens the status to the left: the tab width moves with it.
TEST_F(ViewerRendererTest, HundredThousandRowsKeepTheTabWidthBesideTheStatus) {
    // 100,000 newlines and "[EOF]" make 100001 rows. The number needs more room than its usual
    // field, so the tab width stands in column 62 instead of 64.
    Open(QByteArray(100000, '\n'));
    EXPECT_EQ(Row(0).mid(60), QString::fromUtf8("─ 8      1/100001 ──"));
}

TEST_F(ViewerRendererTest, HighlightAndNotFoundMessage) {
    Open("alpha\nbeta\ngamma\n");
    state_->SearchForward("beta");
    renderer_->DrawPage(*state_, doc_.get());
    // The highlight covers the whole row up to the last column, not just the word found.
    for (int c : {0, 3, 79}) EXPECT_EQ(surface_->At(c, 2).back, Colors::Yellow) << c;
    EXPECT_EQ(surface_->At(0, 2).fore, kBack);
    EXPECT_EQ(surface_->At(4, 2).glyph, Glyph::ArrowHighlighted);
    state_->SearchForward("delta");
    renderer_->DrawPage(*state_, doc_.get());
    EXPECT_EQ(surface_->At(0, 2).back, kBack);
    EXPECT_TRUE(
        Row(23).startsWith(QString::fromUtf8("指定された検索文字列は見つかりませんでした.")));
    EXPECT_EQ(surface_->At(0, 23).fore, Colors::Red);
    // The top row cannot move, yet the key takes the message away. The file has four rows, so row
    // 23 is blank again.
    state_->KeyDown(Vk::Up, 0);
    renderer_->DrawPage(*state_, doc_.get());
    EXPECT_EQ(Row(23).trimmed(), QString());
}

TEST_F(ViewerRendererTest, WebAddressesOnThePageAreLinks) {
    Open("see http://example.com/a?b=1 and 日本 https://x.org/ but not ftp://y.org\n");
    const auto& links = renderer_->Links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].url, "http://example.com/a?b=1");
    EXPECT_EQ(links[0].startColumn, 4);
    // The address has 24 characters, and endColumn is its last cell, 27, not the one after it.
    EXPECT_EQ(links[0].endColumn, 4 + 24 - 1);
    EXPECT_EQ(links[0].row, 1);
    EXPECT_EQ(links[1].url, "https://x.org/");
    EXPECT_EQ(links[1].startColumn, 38);  // 日本 takes four cells
    EXPECT_EQ(renderer_->LinkAt(10, 1), "http://example.com/a?b=1");
    EXPECT_FALSE(renderer_->LinkAt(60, 1).has_value());
}

TEST_F(ViewerRendererTest, ClicksOnTheKeyHelpLineActAsKeys) {
    Open("x\n");
    int shift = 0;
    // Columns 7 to 14 belong to Esc, 18 to 26 to PgUp and 54 to 68 to Shift+Home. The last gives
    // the code of Home and sets the shift value to 1; column 3 is on the rule and gives 0.
    EXPECT_EQ(renderer_->KeyForClick(8, &shift), 27);
    EXPECT_EQ(renderer_->KeyForClick(20, &shift), 33);
    EXPECT_EQ(renderer_->KeyForClick(60, &shift), 36);
    EXPECT_EQ(shift, 1);
    EXPECT_EQ(renderer_->KeyForClick(3, &shift), 0);
}
}  // namespace
