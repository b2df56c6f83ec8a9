#pragma once
// Rk32 with the RK program: RK archives, listed by per-entry queries.
#include <QDateTime>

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
    // The RK program runs in S (the library's working directory for the command); the process's
    // own directory is left alone. A library without that entry runs it where it is.
    void Pack(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);
    QString Listing(const QString& archive, const QDateTime& archiveTime);

  private:
    void SetWorkingDirectory(const QString& directory);

    QString rkPath_;
};
