#pragma once
// A volume table whose volumes, space and readiness are set by a test.
#include <QHash>

#include "platform/VolumeTable.h"

class FakeVolumeTable : public VolumeTable {
  public:
    // Volumes without a letter get the next free one from C: on, in the order given.
    void SetVolumes(QList<Volume> volumes);
    void SetSpace(QChar letter, DiskSpace space);
    void SetDetails(QChar letter, VolumeDetails details);
    void SetReady(QChar letter, bool ready);  // volumes are ready unless set otherwise

    QList<Volume> Volumes() override;
    Result<DiskSpace> Space(const QString& path) override;
    Result<VolumeDetails> Details(const QString& path) override;
    bool IsReady(const QString& path) override;

  private:
    std::optional<Volume> ReadyVolumeOf(const QString& path, Error* error);

    QList<Volume> volumes_;
    QHash<QChar, DiskSpace> space_;
    QHash<QChar, VolumeDetails> details_;
    QHash<QChar, bool> ready_;
};
