#pragma once
// The date and time picker: a date-time value edited as a long or short date, a time or a
// custom format, with a drop-down calendar or an up-down control, and optionally a check box
// that leaves the value empty.
#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

class DTPicker : public QWidget {
    Q_OBJECT
  public:
    enum Format : int { LongDate = 0, ShortDate = 1, Time = 2, Custom = 3 };
    // The calendar colours, by the indices of the system control.
    enum CalendarColor : int {
        CalendarForeColor = 1,
        CalendarTitleBackColor = 2,
        CalendarTitleForeColor = 3,
        CalendarBackColor = 4,
        CalendarTrailingForeColor = 5
    };

    explicit DTPicker(QWidget* parent = nullptr);

    // Empty (invalid) when the check box is shown and cleared.
    QDateTime Value() const;
    void SetValue(const QDateTime& value);

    int Year() const { return value_.date().year(); }
    int Month() const { return value_.date().month(); }
    int Day() const { return value_.date().day(); }
    int Hour() const { return value_.time().hour(); }
    int Minute() const { return value_.time().minute(); }
    int Second() const { return value_.time().second(); }
    // 1 Sunday to 7 Saturday.
    int DayOfWeek() const { return value_.date().dayOfWeek() % 7 + 1; }
    void SetYear(int year);
    void SetMonth(int month);
    void SetDay(int day);
    void SetHour(int hour);
    void SetMinute(int minute);
    void SetSecond(int second);

    int Format() const { return format_; }
    void SetFormat(int format);
    QString CustomFormat() const { return customFormat_; }
    void SetCustomFormat(const QString& format);
    bool UpDown() const { return upDown_; }
    void SetUpDown(bool upDown);
    bool CheckBox() const { return checkBox_; }
    void SetCheckBox(bool checkBox);
    QDate MinDate() const;
    QDate MaxDate() const;
    void SetMinDate(const QDate& date);
    void SetMaxDate(const QDate& date);
    QColor CalendarColorOf(int index) const;
    void SetCalendarColor(int index, const QColor& color);
    void Refresh() { update(); }

    // The display format in force (for tests and for sizing).
    QString DisplayFormat() const;
    // Whether the value is edited with up-down buttons rather than a drop-down calendar.
    bool ShowsUpDown() const;
    QDateTimeEdit* Editor() const { return edit_; }

  signals:
    void Change();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Configure();
    void SetParts(int year, int month, int day, int hour, int minute, int second);

    QDateTimeEdit* edit_;
    QCheckBox* check_;
    QDateTime value_;
    int format_ = ShortDate;
    QString customFormat_;
    bool upDown_ = false;
    bool checkBox_ = false;
    QColor colors_[6];
};
