#pragma once
// Tar32: the TAR family and single-file compressed forms.
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cTar : public ArchiverWrapper {
  public:
    cTar(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    // Valid when the library names any positive archive kind; its errors count as not valid.
    bool CheckArchive(const QString& file) override;
    int SetArcFile(const QString& file) override;
    int BZ2LibVersion() const;
    void Pack(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);

  private:
    const ArchiverLibraries& libraries_;
};
