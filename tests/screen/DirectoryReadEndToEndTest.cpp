// A directory read waits for its listing in the running program: the window stays live, keys
// start nothing and a close meanwhile ends cleanly.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "config/MessageIds.h"
#include "config/Version.h"
#include "platform/BackgroundTask.h"
#include "platform/ModalLoop.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

const QString kSettled =
    QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                   "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\nChangeTime=1\r\n");

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

// Holds listings on the reading thread once armed, until released.
struct ListingGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;
    bool released = false;
    int held = 0;      // listings that reached the gate while armed
    int listings = 0;  // every listing

    void Pass() {
        std::unique_lock lock(mutex);
        ++listings;
        if (!armed) return;
        ++held;
        changed.notify_all();
        // Never past the time limit: a test that forgets to release fails instead of hanging.
        changed.wait_for(lock, std::chrono::seconds(30), [this] { return released; });
    }
    void Arm() {
        std::lock_guard lock(mutex);
        armed = true;
        released = false;
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            armed = false;
            released = true;
        }
        changed.notify_all();
    }
    void WaitHeld() {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, std::chrono::seconds(30), [this] { return held > 0; }))
            ADD_FAILURE() << "no listing reached the gate in time";
    }
    int Listings() {
        std::lock_guard lock(mutex);
        return listings;
    }
};

class DirectoryReadEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { tree_.CreateFiles({"a.txt", "sub/", "sub/one.txt", "sub/two.txt"}); }
    // Every listing of the driver's program passes the gate.
    void HoldListings(HeadlessDriver& d) {
        d.Context().beforeListing = [gate = gate_] { gate->Pass(); };
    }
    void TearDown() override { gate_->Release(); }

    // Cursor on "sub" (after ".."), then Enter with the listing held.
    void EnterSubWhileHeld(HeadlessDriver& d) {
        d.Key(Qt::Key_Down);
        d.Then([this] { gate_->Arm(); });
        d.Key(Qt::Key_Return);
        d.Then([this] { gate_->WaitHeld(); });
    }

    FixtureTree tree_;
    std::shared_ptr<ListingGate> gate_ = std::make_shared<ListingGate>();
};

}  // namespace

TEST_F(DirectoryReadEndToEnd, TheWindowStaysLiveAndKeysStartNothingUntilTheListArrives) {
    HeadlessDriver d;
    HoldListings(d);
    d.WriteSettings(kSettled);
    d.StepsDuringReads(true);
    EnterSubWhileHeld(d);
    d.Then([&] {
        EXPECT_TRUE(d.Main().Directory().Reading());
        EXPECT_EQ(d.Context().loops.Depth(), 1);
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree_.PathOf("sub"));
        EXPECT_TRUE(d.Row(11).contains(d.Main().LoadMessage(Msg::PleaseWait)))
            << d.Row(11).toStdString();
        EXPECT_TRUE(d.Row(24).contains(d.Main().LoadMessage(Msg::NowSearchingDirectory)))
            << d.Row(24).toStdString();
        // A change notice is not acted on while the read waits.
        d.Main().Frame().MarkChangePending();
    });
    // The clock goes on.
    d.Advance(1000).Then(
        [&] { EXPECT_EQ(d.Row(1).mid(36, 21), QStringLiteral(" 2026-12-14  09:30:01")); });
    d.Advance(1000);
    // "H" would open the change-directory box.
    d.Key(Qt::Key_H, Qt::NoModifier, QStringLiteral("h")).Then([&] {
        EXPECT_EQ(d.Context().loops.Depth(), 1);
        EXPECT_TRUE(d.Row(11).contains(d.Main().LoadMessage(Msg::PleaseWait)))
            << d.Row(11).toStdString();
        EXPECT_EQ(gate_->Listings(), 2);  // the start and the held one
        // Nor does a second change of directory start.
        EXPECT_FALSE(d.Main().Directory().ChangeDirectory(tree_.Path(), 1));
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree_.PathOf("sub"));
    });
    d.Then([&] {
        gate_->Release();
        d.StepsDuringReads(false);  // the next step waits for the list
    });
    d.Then([&] {
        EXPECT_FALSE(d.Main().Directory().Reading());
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
        EXPECT_EQ(d.Context().loops.Depth(), 0);
        ASSERT_EQ(d.Main().Table().FileCount(), 3);
        EXPECT_EQ(d.Main().Table().Entry(2).fileName, QStringLiteral("one.txt"));
        EXPECT_EQ(d.Main().Table().Entry(3).fileName, QStringLiteral("two.txt"));
        EXPECT_EQ(d.Main().List().ActiveFile(), 1);
        EXPECT_TRUE(d.Row(8).contains(QStringLiteral("one"))) << d.Row(8).toStdString();
        EXPECT_FALSE(d.Row(11).contains(d.Main().LoadMessage(Msg::PleaseWait)))
            << d.Row(11).toStdString();
        EXPECT_TRUE(d.Main().Frame().ChangePending());
    });
    ASSERT_TRUE(d.Start(Quoted(tree_.Path())));
}

// A resize while the listing waits draws the frame, the mask and the wait notice at the new size
// at once; the list follows at that size when it arrives.
TEST_F(DirectoryReadEndToEnd, AResizeDuringTheReadDrawsTheNoticeAndThenTheListAtTheNewSize) {
    HeadlessDriver d;
    HoldListings(d);
    d.WriteSettings(kSettled);
    d.StepsDuringReads(true);
    EnterSubWhileHeld(d);
    d.Resize(100, 30).Then([&] {
        EXPECT_TRUE(d.Main().Directory().Reading());
        EXPECT_EQ(d.Screen().CellAt(99, 29).glyph, Glyph::BottomRight);
        EXPECT_EQ(d.Screen().CellAt(100 - 11, 4).ch, U'*');
        EXPECT_TRUE(d.Row(11).contains(d.Main().LoadMessage(Msg::PleaseWait)))
            << d.Row(11).toStdString();
        EXPECT_TRUE(d.Row(2).contains(QStringLiteral("/sub"))) << d.Row(2).toStdString();
    });
    d.Then([&] {
        gate_->Release();
        d.StepsDuringReads(false);
    });
    d.Then([&] {
        EXPECT_FALSE(d.Main().Directory().Reading());
        EXPECT_EQ(d.Main().List().ActiveFile(), 1);
        EXPECT_TRUE(d.Row(8).contains(QStringLiteral("one"))) << d.Row(8).toStdString();
        EXPECT_FALSE(d.Row(11).contains(d.Main().LoadMessage(Msg::PleaseWait)))
            << d.Row(11).toStdString();
        EXPECT_EQ(d.Screen().CellAt(99, 29).glyph, Glyph::BottomRight);
        EXPECT_EQ(d.Screen().CellAt(100 - 11, 4).ch, U'*');
    });
    ASSERT_TRUE(d.Start(Quoted(tree_.Path())));
}

TEST_F(DirectoryReadEndToEnd, ClosingWhileTheListingIsHeldEndsCleanly) {
    HeadlessDriver d;
    HoldListings(d);
    d.WriteSettings(kSettled);
    d.StepsDuringReads(true);
    EnterSubWhileHeld(d);
    d.Then([&] {
        EXPECT_TRUE(d.Main().RequestClose());
        // A read leaves nothing behind: no question as with a box open.
        EXPECT_TRUE(d.Dialogs().shown.empty());
    });
    ASSERT_TRUE(d.Start(Quoted(tree_.Path())));

    EXPECT_TRUE(d.Main().Closed());
    EXPECT_FALSE(d.Main().Directory().Reading());
    EXPECT_EQ(d.Context().loops.Depth(), 0);
    EXPECT_EQ(d.Main().Table().FileCount(), 0);
    // The listing ends after the close; its result goes nowhere.
    gate_->Release();
    ASSERT_TRUE(d.Context().background.WaitIdle());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(d.Main().Table().FileCount(), 0);
    // Nothing reads after the close.
    d.Main().Directory().Refresh(1);
    EXPECT_EQ(gate_->Listings(), 2);
}

TEST_F(DirectoryReadEndToEnd, ABoxOpenUnderTheReadStillAsksAtClose) {
    HeadlessDriver d;
    HoldListings(d);
    d.WriteSettings(kSettled);
    d.StepsDuringReads(true);
    d.Then([this] { gate_->Arm(); });
    d.Then([&] {
        d.Main().SetInputMode(13);  // as if a box had started the read
        d.Main().Directory().Refresh(1);
    });
    d.Then([&] {
        gate_->WaitHeld();
        EXPECT_EQ(d.Main().Directory().ModeBeforeRead(), 13);
        d.Dialogs().Answer(MsgAnswer::No);
        EXPECT_FALSE(d.Main().RequestClose());
        EXPECT_EQ(d.Dialogs().shown.size(), 1u);
        gate_->Release();
        d.StepsDuringReads(false);
    });
    d.Then([&] { EXPECT_EQ(d.Main().Table().FileCount(), 3); });
    ASSERT_TRUE(d.Start(Quoted(tree_.Path())));
}
