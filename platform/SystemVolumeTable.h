#pragma once
// The volume table of this machine, read from the kernel's mount table, statvfs and sysfs.
#include <QByteArray>
#include <QHash>
#include <chrono>
#include <memory>

#include "platform/VolumeTable.h"

class SystemVolumeTable : public VolumeTable {
  public:
    // The paths can be pointed at fixtures; the timeout bounds every call that touches a volume.
    explicit SystemVolumeTable(
        QString mountInfoPath = QStringLiteral("/proc/self/mountinfo"),
        QString sysfsRoot = QStringLiteral("/sys"),
        QString byLabelDir = QStringLiteral("/dev/disk/by-label"),
        std::chrono::milliseconds answerTimeout = std::chrono::milliseconds(2000));
    ~SystemVolumeTable() override;
    SystemVolumeTable(const SystemVolumeTable&) = delete;
    SystemVolumeTable& operator=(const SystemVolumeTable&) = delete;

    QList<Volume> Volumes() override;
    Result<DiskSpace> Space(const QString& path) override;
    Result<VolumeDetails> Details(const QString& path) override;
    bool IsReady(const QString& path) override;

    struct Watchdog;  // calls that did not come back in time, shared with their worker threads

  private:
    struct Listed {
        Volume volume;
        QString options;  // per-mount and file-system options, comma-separated
        unsigned major = 0, minor = 0;
    };

    void Refresh();
    bool MountTableChanged();
    void Rebuild(const QByteArray& text);
    const Listed* ListedOf(const QString& path);

    QString mountInfoPath_, sysfsRoot_, byLabelDir_;
    std::chrono::milliseconds timeout_;
    int fd_ = -1;
    bool pollable_ = false;  // a /proc mount table signals changes through poll()
    bool loaded_ = false;
    QByteArray raw_;
    QList<Listed> listed_;
    QHash<QString, uint32_t> serials_;  // mount id + point + source -> serial, to spare statvfs
    std::shared_ptr<Watchdog> watchdog_;
};
