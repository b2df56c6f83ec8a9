/*
 * Works a modal dialog that edits the creation, write and access times of a file. Its public
 * fields are the input before Show and the result after it, and Result tells whether OK was
 * pressed. ShowAndDo queues a step that runs while Show waits, so every step ends by closing the
 * dialog. Each time is split over a date picker and a time picker, and OK joins the two halves
 * again.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "frontend/qt/DTPicker.h"
#include "frontend/qt/frmTimeStamp.h"
#include "platform/ModalLoops.h"
#include "support/QtPrinters.h"

namespace {

const QDateTime kCreate(QDate(2020, 1, 2), QTime(3, 4, 5));
const QDateTime kWrite(QDate(2021, 6, 7), QTime(8, 9, 10));
const QDateTime kAccess(QDate(2022, 11, 12), QTime(13, 14, 15));

class TimeStampDialogTest : public ::testing::Test {
  protected:
    // Declared before the dialog, which takes a reference to it on construction; members are
    // destroyed in reverse order, so it also outlives the dialog.
    ModalLoops loops;
    frmTimeStamp dialog{loops};
    void SetUp() override {
        dialog.CreateTime = kCreate;
        dialog.WriteTime = kWrite;
        dialog.AccessTime = kAccess;
        dialog.Japanese = false;
    }
    // Shows the dialog and lets `act` work it from inside its modal wait.
    void ShowAndDo(std::function<void()> act) {
        // Queued before Show, since Show returns only after the dialog has closed.
        QTimer::singleShot(0, &dialog, [act] { act(); });
        dialog.Show("Change time stamp  [a.txt]");
    }
};

TEST_F(TimeStampDialogTest, ShowsTimesAndCreationIsReadOnlyWithANote) {
    ShowAndDo([&] {
        EXPECT_EQ(dialog.windowTitle(), "Change time stamp  [a.txt]");
        // Only the half that a picker stands for is compared: the date here, the time on the next
        // line.
        EXPECT_EQ(dialog.dtpWriteDate->Value().date(), kWrite.date());
        EXPECT_EQ(dialog.dtpWriteTime->Value().time(), kWrite.time());
        EXPECT_EQ(dialog.dtpCreateDate->Value().date(), kCreate.date());
        EXPECT_FALSE(dialog.dtpCreateDate->isEnabled());
        EXPECT_FALSE(dialog.dtpCreateTime->isEnabled());
        EXPECT_FALSE(dialog.cmdSetCreate->isEnabled());
        EXPECT_TRUE(dialog.cmdSetUpdate->isEnabled());
        EXPECT_TRUE(dialog.lblCreateNote->text().contains("cannot be changed"));
        EXPECT_EQ(dialog.lblTimeStamp[1]->text(), "&Write Time");
        EXPECT_EQ(dialog.cmdTimeStamp[1]->text(), "Cancel");
        EXPECT_TRUE(dialog.cmdTimeStamp[0]->isDefault());
        EXPECT_TRUE(dialog.dtpWriteTime->ShowsUpDown());
        dialog.cmdTimeStamp[1]->click();
    });
    EXPECT_FALSE(dialog.Result);
    // Cancel leaves the write time invalid instead of restoring the input, so a caller has to look
    // at Result first.
    EXPECT_FALSE(dialog.WriteTime.isValid());
}

TEST_F(TimeStampDialogTest, OkRebuildsTimesFromThePickers) {
    ShowAndDo([&] {
        // The midnight given here and the date 2000-01-01 given to the time picker are both
        // dropped: the result is 1999-12-31 23:59:58.
        dialog.dtpWriteDate->SetValue(QDateTime(QDate(1999, 12, 31), QTime(0, 0)));
        dialog.dtpWriteTime->SetValue(QDateTime(QDate(2000, 1, 1), QTime(23, 59, 58)));
        dialog.cmdTimeStamp[0]->click();
    });
    EXPECT_TRUE(dialog.Result);
    EXPECT_EQ(dialog.WriteTime, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(dialog.AccessTime, kAccess);
}

TEST_F(TimeStampDialogTest, FitWriteTimeCopiesIntoAccessOnly) {
    ShowAndDo([&] {
        dialog.cmdSetUpdate->click();
        dialog.cmdTimeStamp[0]->click();
    });
    EXPECT_EQ(dialog.AccessTime, kWrite);
    EXPECT_EQ(dialog.CreateTime, kCreate);
}

TEST_F(TimeStampDialogTest, WhereCreationCanBeSetBothFitButtonsWork) {
    // Off unless set, as the read-only creation controls in the first test show.
    dialog.CreateTimeSettable = true;
    ShowAndDo([&] {
        EXPECT_TRUE(dialog.cmdSetCreate->isEnabled());
        EXPECT_TRUE(dialog.lblCreateNote->isHidden());
        // This button copies the creation time into both other times, while cmdSetUpdate copies
        // the write time into the access time alone.
        dialog.cmdSetCreate->click();
        dialog.cmdTimeStamp[0]->click();
    });
    EXPECT_EQ(dialog.WriteTime, kCreate);
    EXPECT_EQ(dialog.AccessTime, kCreate);
}

TEST_F(TimeStampDialogTest, UnrecordedCreationShowsEmptyAndJapaneseCaptions) {
    // An invalid QDateTime stands for a creation time that was not recorded; the picker stays
    // empty instead of showing some default date.
    dialog.CreateTime = QDateTime();
    dialog.Japanese = true;
    ShowAndDo([&] {
        EXPECT_FALSE(dialog.dtpCreateDate->Value().isValid());
        EXPECT_EQ(dialog.cmdSetUpdate->text(), "更新日時に合わせる");
        EXPECT_EQ(dialog.lblTimeStamp[0]->text(), "作成日時(&C)");
        dialog.reject();  // Esc
    });
    EXPECT_FALSE(dialog.Result);
}

}  // namespace
