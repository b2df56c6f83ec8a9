#pragma once
// UnARJ32J: extracting ARJ archives.
#include <system_error>

#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cARJ : public ArchiverWrapper {
  public:
    cARJ(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    int SetArcFile(const QString& file) override;
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);

  private:
    std::error_code error_;  // a directory that cannot be made shows in the library's result
};
