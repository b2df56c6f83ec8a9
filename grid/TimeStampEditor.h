#pragma once
// The time-stamp dialog as the command sees it: the three times go in, the dialog is shown
// modally, Result and the three times come out. The window front end implements it
// (frmTimeStamp); tests use a fake.
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class TimeStampEditor {
  public:
    virtual ~TimeStampEditor() = default;

    QDateTime CreateTime;  // local time; invalid when the file system keeps none
    QDateTime WriteTime;
    QDateTime AccessTime;
    // False where the creation time cannot be set: shown, but its pickers are disabled.
    bool CreateTimeSettable = false;
    bool Japanese = true;
    bool Result = false;

    // Shows the dialog modally with this caption; sets Result and, after OK, the times.
    virtual void Show(const QString& caption) = 0;
};

// Makes the dialog: the front end provides the maker, tests may give a fake.
using TimeStampEditorFactory = std::function<std::unique_ptr<TimeStampEditor>()>;
