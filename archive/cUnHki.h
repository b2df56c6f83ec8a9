/*
 * Offers listing, packing, moving and extracting over the shared wrapper. Commands return nothing,
 * so callers read the outcome from the wrapper's result afterwards.
 */
#pragma once
// UnHki32: HKI archives.
#include <system_error>

#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cUnHki : public ArchiverWrapper {
  public:
    cUnHki(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    int SetArcFile(const QString& file) override;
    void Pack(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Move(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);

  private:
    // Each Extract overwrites it. It is passed so that a failed directory creation does not throw
    // a filesystem exception.
    std::error_code error_;  // a directory that cannot be made shows in the library's result
};
