/*
 * Combines a date and time edit with an optional check box that can mark the value as not set.
 * value_ mirrors the edit: the user's changes arrive through dateTimeChanged, while the setters
 * write both. Options that affect the look are stored first and then applied together by
 * Configure, which must run again after each change to them.
 */
#include "frontend/qt/DTPicker.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>

namespace {

// The short date always with a four-digit year, as the file times are shown elsewhere.
QString ShortDateFormat() {
    QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
    // The test keeps a pattern that already has "yyyy" from growing to eight letters; "dd/MM/yy"
    // becomes "dd/MM/yyyy".
    if (!f.contains(QLatin1String("yyyy"))) f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

}  // namespace

DTPicker::DTPicker(QWidget* parent)
    : QWidget(parent),
      edit_(new QDateTimeEdit(this)),
      check_(new QCheckBox(this)),
      value_(QDateTime::currentDateTime()) {
    // Drops the milliseconds, so value_ starts at a whole second.
    value_.setTime(QTime(value_.time().hour(), value_.time().minute(), value_.time().second()));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(check_);
    layout->addWidget(edit_, 1);
    // Ticked even while hidden, and before the signals are connected, so construction emits no
    // Change.
    check_->setChecked(true);
    check_->hide();
    edit_->setDateTimeRange(QDateTime(QDate(1601, 1, 1), QTime(0, 0)),
                            QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    setFocusProxy(edit_);
    connect(edit_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& v) {
        // Setters store value_ before they touch the edit, so the signal they cause normally finds
        // it equal and stops here instead of emitting Change.
        if (v == value_) return;
        value_ = v;
        emit Change();
    });
    connect(check_, &QCheckBox::toggled, this, [this](bool on) {
        // Ticking the box must not enable the edit inside a disabled picker; changeEvent applies
        // the same two conditions from the other side.
        edit_->setEnabled(on && isEnabled());
        emit Change();
    });
    Configure();
}

QDateTime DTPicker::Value() const {
    // Unset is reported as an invalid QDateTime, but value_ is kept, so ticking the box again
    // brings the old date back.
    if (checkBox_ && !check_->isChecked()) return QDateTime();
    return value_;
}

void DTPicker::SetValue(const QDateTime& value) {
    if (checkBox_) check_->setChecked(value.isValid());
    // An invalid value only clears the check box; without a check box it changes nothing.
    if (!value.isValid()) return;
    value_ = value;
    edit_->setDateTime(value_);
    value_ = edit_->dateTime();  // clamped to the range
}

void DTPicker::SetParts(int year, int month, int day, int hour, int minute, int second) {
    // Year and month are tested with day 1, so that a day too large for the month can be reduced
    // rather than refused: going from 31 January to month 2 gives 28 or 29 February. Other
    // impossible parts leave the value as it was.
    QDate date(year, month, 1);
    if (!date.isValid()) return;
    date = QDate(year, month, qMin(day, date.daysInMonth()));
    QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) return;
    SetValue(QDateTime(date, time));
}

void DTPicker::SetYear(int y) { SetParts(y, Month(), Day(), Hour(), Minute(), Second()); }
void DTPicker::SetMonth(int m) { SetParts(Year(), m, Day(), Hour(), Minute(), Second()); }
void DTPicker::SetDay(int d) { SetParts(Year(), Month(), d, Hour(), Minute(), Second()); }
void DTPicker::SetHour(int h) { SetParts(Year(), Month(), Day(), h, Minute(), Second()); }
void DTPicker::SetMinute(int m) { SetParts(Year(), Month(), Day(), Hour(), m, Second()); }
void DTPicker::SetSecond(int s) { SetParts(Year(), Month(), Day(), Hour(), Minute(), s); }

void DTPicker::SetFormat(int format) {
    // Relies on LongDate being the lowest and Custom the highest of the format numbers.
    if (format < LongDate || format > Custom) return;
    format_ = format;
    Configure();
}

void DTPicker::SetCustomFormat(const QString& format) {
    customFormat_ = format;
    Configure();
}

void DTPicker::SetUpDown(bool upDown) {
    upDown_ = upDown;
    Configure();
}

void DTPicker::SetCheckBox(bool checkBox) {
    checkBox_ = checkBox;
    check_->setVisible(checkBox);
    // A box hidden while unticked would leave the edit disabled with nothing for the user to
    // click.
    if (!checkBox) check_->setChecked(true);
    Configure();
}

QDate DTPicker::MinDate() const { return edit_->minimumDate(); }
QDate DTPicker::MaxDate() const { return edit_->maximumDate(); }
void DTPicker::SetMinDate(const QDate& date) {
    edit_->setMinimumDate(date);
    // A new limit can move the edit's date, so value_ is read back to match.
    value_ = edit_->dateTime();
}
void DTPicker::SetMaxDate(const QDate& date) {
    edit_->setMaximumDate(date);
    value_ = edit_->dateTime();
}

QColor DTPicker::CalendarColorOf(int index) const {
    // Indexes start at 1; an invalid colour stands for "not set", and Configure then leaves that
    // palette role alone.
    return index >= 1 && index <= 5 ? colors_[index] : QColor();
}

void DTPicker::SetCalendarColor(int index, const QColor& color) {
    if (index < 1 || index > 5) return;
    colors_[index] = color;
    Configure();
}

QString DTPicker::DisplayFormat() const { return edit_->displayFormat(); }

bool DTPicker::ShowsUpDown() const { return !edit_->calendarPopup(); }

void DTPicker::Configure() {
    QString format;
    switch (format_) {
        case LongDate:
            format = QLocale::system().dateFormat(QLocale::LongFormat);
            break;
        case ShortDate:
            format = ShortDateFormat();
            break;
        case Time:
            format = QStringLiteral("HH:mm:ss");
            break;
        default:
            format = customFormat_.isEmpty() ? ShortDateFormat() : customFormat_;
            break;
    }
    edit_->setDisplayFormat(format);
    // A time alone has nothing to pick from a calendar.
    edit_->setCalendarPopup(!upDown_ && format_ != Time);
    // Set again after the format, so the edit agrees with value_; in the constructor this is what
    // gives the edit its first value.
    edit_->setDateTime(value_);
    // There is no calendar while the popup is off; the colours wait in colors_ until a Configure
    // call turns it on.
    if (QCalendarWidget* calendar = edit_->calendarWidget()) {
        QPalette palette = calendar->palette();
        if (colors_[CalendarBackColor].isValid())
            palette.setColor(QPalette::Base, colors_[CalendarBackColor]);
        if (colors_[CalendarForeColor].isValid())
            palette.setColor(QPalette::Text, colors_[CalendarForeColor]);
        if (colors_[CalendarTitleBackColor].isValid())
            palette.setColor(QPalette::Highlight, colors_[CalendarTitleBackColor]);
        if (colors_[CalendarTitleForeColor].isValid())
            palette.setColor(QPalette::HighlightedText, colors_[CalendarTitleForeColor]);
        calendar->setPalette(palette);
    }
}

void DTPicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        edit_->setEnabled(isEnabled() && (!checkBox_ || check_->isChecked()));
    if (event->type() == QEvent::FontChange) {
        edit_->setFont(font());
        // The calendar opens in a popup window, so it is given the font explicitly.
        if (QCalendarWidget* calendar = edit_->calendarWidget()) calendar->setFont(font());
    }
    QWidget::changeEvent(event);
}
