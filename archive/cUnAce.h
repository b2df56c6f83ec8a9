/*
 * Supplies only the listing setup and the extraction command; loading the library and running
 * commands are left to the shared wrapper.
 */
#pragma once
// UnAceV2J: extracting ACE archives.
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cUnAce : public ArchiverWrapper {
  public:
    cUnAce(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    int SetArcFile(const QString& file) override;
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);
};
