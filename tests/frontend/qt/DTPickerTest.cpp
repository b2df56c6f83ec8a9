/*
 * Checks a date and time picker through its setters and getters and through its inner editor
 * widget. Each test builds its own picker, so formats, ranges and values don't leak between tests.
 * The cases cover what a fresh picker shows, how single parts alter the whole value, and when a
 * change is signalled.
 */
#include <gtest/gtest.h>

#include <QDateTimeEdit>

#include "frontend/qt/DTPicker.h"
#include "support/QtPrinters.h"

namespace {

TEST(DTPickerTest, DefaultsToNowAsShortDateWithCalendar) {
    // The second of slack lets a value cut to whole seconds still count as now.
    QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    DTPicker p;
    EXPECT_EQ(p.Format(), DTPicker::ShortDate);
    EXPECT_GE(p.Value(), before);
    EXPECT_FALSE(p.ShowsUpDown());
    EXPECT_TRUE(p.DisplayFormat().contains("yyyy"));
    EXPECT_FALSE(p.UpDown());
    EXPECT_FALSE(p.CheckBox());
}

TEST(DTPickerTest, TimeFormatShowsOnlyTheTimeWithUpDown) {
    DTPicker p;
    p.SetFormat(DTPicker::Time);
    EXPECT_EQ(p.DisplayFormat(), "HH:mm:ss");
    EXPECT_TRUE(p.ShowsUpDown());
}

TEST(DTPickerTest, PartsChangeTheValue) {
    DTPicker p;
    p.SetValue(QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30)));
    p.SetMonth(2);  // the day is kept within the month
    EXPECT_EQ(p.Value(), QDateTime(QDate(2024, 2, 29), QTime(10, 20, 30)));
    p.SetHour(23);
    p.SetSecond(5);
    // Shortens the day again: 29 February 2024 becomes 28 February 2023, while the hour and second
    // set before stay.
    p.SetYear(2023);
    EXPECT_EQ(p.Value(), QDateTime(QDate(2023, 2, 28), QTime(23, 20, 5)));
    EXPECT_EQ(p.DayOfWeek(), 3);  // a Tuesday: Sunday is 1
    p.SetHour(24);                // not a time: ignored
    EXPECT_EQ(p.Hour(), 23);
}

TEST(DTPickerTest, RangeClampsTheValue) {
    DTPicker p;
    p.SetMinDate(QDate(2000, 1, 1));
    p.SetMaxDate(QDate(2010, 12, 31));
    p.SetValue(QDateTime(QDate(2020, 5, 5), QTime(1, 2, 3)));
    // Only the date is compared, so the time of a clamped value is left open.
    EXPECT_EQ(p.Value().date(), QDate(2010, 12, 31));
}

TEST(DTPickerTest, CheckBoxLeavesTheValueEmpty) {
    DTPicker p;
    p.SetCheckBox(true);
    p.SetValue(QDateTime());
    EXPECT_FALSE(p.Value().isValid());
    p.SetValue(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(p.Value(), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
}

TEST(DTPickerTest, EditingRaisesChange) {
    DTPicker p;
    p.SetValue(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    int changes = 0;
    QObject::connect(&p, &DTPicker::Change, [&] { ++changes; });
    // Goes through the inner editor as a user would. SetValue ran before the connection, so the
    // count covers this edit alone.
    p.Editor()->setDateTime(QDateTime(QDate(2002, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.Year(), 2002);
}

TEST(DTPickerTest, CustomFormatAndDisabling) {
    DTPicker p;
    p.SetCustomFormat("yyyy-MM-dd HH:mm");
    p.SetFormat(DTPicker::Custom);
    EXPECT_EQ(p.DisplayFormat(), "yyyy-MM-dd HH:mm");
    p.setEnabled(false);
    EXPECT_FALSE(p.Editor()->isEnabled());
    p.SetCalendarColor(DTPicker::CalendarBackColor, Qt::yellow);
    EXPECT_EQ(p.CalendarColorOf(DTPicker::CalendarBackColor), QColor(Qt::yellow));
}

}  // namespace
