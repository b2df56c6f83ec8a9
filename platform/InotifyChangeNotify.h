#pragma once
// Change notification through inotify on the watched directory. Events arrive on the thread
// that owns the object (through its event loop).
#include <QSocketNotifier>
#include <memory>

#include "platform/ChangeNotify.h"

class InotifyChangeNotify : public ChangeNotify {
  public:
    InotifyChangeNotify() = default;
    ~InotifyChangeNotify() override;

    void SetDirectory(const QString& directory) override;
    void EnableChangeNotify() override;
    void DisableChangeNotify() override;
    void Rearm() override;

  private:
    void Watch();
    // Reads every queued event; reports the first when `report`.
    void Drain(bool report);

    int fd_ = -1;
    int watch_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};
