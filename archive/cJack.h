#pragma once
// Jack32: joining JAK split files. It is never listed.
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cJack : public ArchiverWrapper {
  public:
    cJack(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    bool CheckArchive(const QString& file) override;
    int SetArcFile(const QString&) override { return 0; }
    void Extract(const QString& archive, const QString& directory);
};
