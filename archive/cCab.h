/*
 * Declares the Cab32 wrapper, which offers listing, packing and extracting but declares no move of
 * its own.
 */
#pragma once
// Cab32: creating and extracting CAB archives.
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cCab : public ArchiverWrapper {
  public:
    // Also puts CheckMode to 0 for the new object.
    cCab(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    int SetArcFile(const QString& file) override;
    void Pack(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);
};
