/*
 * Declares the Bga32 wrapper, which adds its own pack, move and extract commands to the base
 * class.
 */
#pragma once
// Bga32: GZA and BZA archives.
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cBga : public ArchiverWrapper {
  public:
    cBga(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    int SetArcFile(const QString& file) override;
    // Overridden because the check must run in mode 0; CheckMode has its former value again when
    // this returns.
    bool CheckArchive(const QString& file) override;
    void Pack(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Move(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);
};
