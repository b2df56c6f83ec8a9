/*
 * Adds a listing setup and an extraction command to the shared wrapper; the constructor picks the
 * library and everything else is inherited.
 */
#pragma once
// UnRAR32 (with UnRAR): extracting RAR archives.
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cRAR : public ArchiverWrapper {
  public:
    cRAR(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    int SetArcFile(const QString& file) override;
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);
};
