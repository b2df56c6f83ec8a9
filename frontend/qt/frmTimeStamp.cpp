/*
 * Runs the time-stamp dialog on six pickers, a date and a time picker for each of three stamps.
 * The caller sets the times and CreateTimeSettable and calls Show, which loads the pickers, waits
 * in a ModalLoop and leaves the outcome in Result and the three times. The two copy buttons move
 * values between pickers without touching the times. OK combines each pair of pickers into a time;
 * a cancel in whatever form leaves the three times invalid.
 */
#include "frontend/qt/frmTimeStamp.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "config/MessageIds.h"
#include "config/MessageTable.h"
#include "frontend/qt/DTPicker.h"
#include "platform/ModalLoop.h"

namespace {

// The dialog's design is in twips; at 96 dots per inch 15 twips make a pixel.
int Px(int twips) { return (twips + 7) / 15; }

}  // namespace

frmTimeStamp::frmTimeStamp(ModalLoops& loops, QWidget* owner) : QDialog(owner), loops_(loops) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The caller reads Result and the times after the dialog has closed, so closing must not
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(QApplication::font("QMessageBox"));

    // Picker height follows the font and not the twip design, so the text fits whatever font the
    // desktop uses.
    const int pickerHeight = QFontMetrics(font()).height() + 8;
    // Takes the position and width in twips: x 120 becomes (120 + 7) / 15 = 8 pixels, width 2895
    // becomes 193.
    auto makePicker = [&](int format, int x, int y, int w) {
        auto* p = new DTPicker(this);
        p->SetFormat(format);
        if (format == DTPicker::Time) p->SetUpDown(true);
        p->setGeometry(Px(x), Px(y), Px(w), pickerHeight);
        return p;
    };
    // The label rows lie 240 twips, 16 pixels, above their pickers at 360, 1200 and 2040.
    const int rows[3] = {120, 960, 1800};
    for (int i = 0; i < 3; ++i) {
        lblTimeStamp[i] = new QLabel(this);
        lblTimeStamp[i]->move(Px(120), Px(rows[i]));
    }
    dtpCreateDate = makePicker(DTPicker::ShortDate, 120, 360, 2895);
    dtpCreateTime = makePicker(DTPicker::Time, 3240, 360, 1575);
    dtpWriteDate = makePicker(DTPicker::ShortDate, 120, 1200, 2895);
    dtpWriteTime = makePicker(DTPicker::Time, 3240, 1200, 1575);
    dtpAccessDate = makePicker(DTPicker::ShortDate, 120, 2040, 2895);
    dtpAccessTime = makePicker(DTPicker::Time, 3240, 2040, 1575);
    lblTimeStamp[0]->setBuddy(dtpCreateDate);
    lblTimeStamp[1]->setBuddy(dtpWriteDate);
    lblTimeStamp[2]->setBuddy(dtpAccessDate);

    auto makeButton = [&](int y) {
        auto* b = new QPushButton(this);
        b->setGeometry(Px(5040), Px(y), Px(1935), Px(375));
        return b;
    };
    cmdTimeStamp[0] = makeButton(120);
    cmdTimeStamp[1] = makeButton(600);
    cmdSetCreate = makeButton(1200);
    cmdSetUpdate = makeButton(1680);
    cmdTimeStamp[0]->setDefault(true);
    cmdTimeStamp[0]->setAutoDefault(true);

    // The note has room for two lines under the last pickers. The dialog's height is taken from
    // it, so that room stays even while the note is hidden.
    lblCreateNote = new QLabel(this);
    lblCreateNote->setWordWrap(true);
    lblCreateNote->setGeometry(Px(120), Px(2040) + pickerHeight + 6, Px(7170 - 240),
                               2 * QFontMetrics(font()).height());
    setFixedSize(Px(7170), lblCreateNote->geometry().bottom() + 8);

    connect(cmdTimeStamp[0], &QPushButton::clicked, this, &frmTimeStamp::OkClicked);
    connect(cmdTimeStamp[1], &QPushButton::clicked, this, &frmTimeStamp::CancelClicked);
    connect(cmdSetCreate, &QPushButton::clicked, this, &frmTimeStamp::SetCreateClicked);
    connect(cmdSetUpdate, &QPushButton::clicked, this, &frmTimeStamp::SetUpdateClicked);
}

// Runs at each Show, because the language and the times are set from outside after construction.
void frmTimeStamp::Load() {
    const MessageTable messages({.Japanese = Japanese});
    lblTimeStamp[0]->setText(messages.LoadMessage(Msg::CreateTime));
    lblTimeStamp[1]->setText(messages.LoadMessage(Msg::WriteTime));
    lblTimeStamp[2]->setText(messages.LoadMessage(Msg::AccessTime));
    // No layout manages these labels, and they were created empty, so they must be sized once they
    // have text.
    for (QLabel* l : lblTimeStamp) l->adjustSize();
    cmdTimeStamp[0]->setText(QStringLiteral("OK"));
    cmdTimeStamp[1]->setText(messages.LoadMessage(Msg::CancelButton));
    cmdSetCreate->setText(messages.LoadMessage(Msg::FitCreateTime));
    cmdSetUpdate->setText(messages.LoadMessage(Msg::FitWriteTime));

    const bool known = CreateTime.isValid();
    if (known) {
        dtpCreateDate->SetValue(CreateTime);
        dtpCreateTime->SetValue(CreateTime);
    } else {
        // Not recorded by this file system: shown empty.
        dtpCreateDate->SetCheckBox(true);
        dtpCreateTime->SetCheckBox(true);
        dtpCreateDate->SetValue(QDateTime());
        dtpCreateTime->SetValue(QDateTime());
    }
    dtpWriteDate->SetValue(WriteTime);
    dtpWriteTime->SetValue(WriteTime);
    dtpAccessDate->SetValue(AccessTime);
    dtpAccessTime->SetValue(AccessTime);

    dtpCreateDate->setEnabled(CreateTimeSettable);
    dtpCreateTime->setEnabled(CreateTimeSettable);
    // Copying the creation time needs a known one; otherwise the button would empty the other
    // pickers.
    cmdSetCreate->setEnabled(CreateTimeSettable && known);
    // Both reasons can hold at once; the two sentences are then joined with a space.
    QString note;
    if (!CreateTimeSettable) note = messages.LoadMessage(Msg::CreationTimeUnchangeable);
    if (!known)
        note += (note.isEmpty() ? QString() : QStringLiteral(" ")) +
                messages.LoadMessage(Msg::NotRecordedHere);
    lblCreateNote->setText(note);
    lblCreateNote->setVisible(!note.isEmpty());
}

void frmTimeStamp::Show(const QString& caption) {
    setWindowTitle(caption);
    Load();
    // Cleared before the wait, so that Esc after an earlier OK does not count as OK.
    Result = false;
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    // open returns at once; the wait is in loop.Exec, which the finished signal ends through Quit.
    ModalLoop loop(loops_);
    connect(this, &QDialog::finished, this, [&loop] { loop.Quit(); });
    open();
    if (!loop.Exec()) {
        // The program is closing: the dialog counts as cancelled.
        Result = false;
        hide();
    }
    // Esc and the close button cancel as the Cancel button does.
    if (!Result) CreateTime = WriteTime = AccessTime = QDateTime();
}

QDateTime frmTimeStamp::Combine(const DTPicker* date, const DTPicker* time) {
    QDateTime d = date->Value(), t = time->Value();
    if (!d.isValid() || !t.isValid()) return QDateTime();
    const QTime clock = t.time();
    return QDateTime(d.date(), QTime(clock.hour(), clock.minute(), clock.second()));
}

void frmTimeStamp::SetCreateClicked() {
    for (DTPicker* p : {dtpWriteDate, dtpAccessDate}) p->SetValue(dtpCreateDate->Value());
    for (DTPicker* p : {dtpWriteTime, dtpAccessTime}) p->SetValue(dtpCreateTime->Value());
}

void frmTimeStamp::SetUpdateClicked() {
    // The creation pickers follow only where the creation time can be set.
    if (CreateTimeSettable) {
        dtpCreateDate->SetValue(dtpWriteDate->Value());
        dtpCreateTime->SetValue(dtpWriteTime->Value());
    }
    dtpAccessDate->SetValue(dtpWriteDate->Value());
    dtpAccessTime->SetValue(dtpWriteTime->Value());
}

void frmTimeStamp::OkClicked() {
    // Result and the times are set before accept, since accept emits finished and so releases the
    // wait in Show.
    Result = true;
    CreateTime = Combine(dtpCreateDate, dtpCreateTime);
    WriteTime = Combine(dtpWriteDate, dtpWriteTime);
    AccessTime = Combine(dtpAccessDate, dtpAccessTime);
    accept();
}

void frmTimeStamp::CancelClicked() {
    Result = false;
    CreateTime = WriteTime = AccessTime = QDateTime();
    reject();
}
