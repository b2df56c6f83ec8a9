#pragma once
// Rk32 with the RK program: RK archives, listed by per-entry queries.
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cRK : public ArchiverWrapper {
  public:
    cRK(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    int SubVersion() const;
    // Hands the RK program's path to the library.
    void SetRKPath(const QString& path);
    const QString& RKPath() const { return rkPath_; }
    int SetArcFile(const QString& file) override { return ListByQueries(file, false); }
    // Runs with the current directory switched to S; a failed switch is ignored.
    void Pack(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);
    QString Listing(const QString& archive);

  private:
    QString rkPath_;
};
