/*
 * Adapts the shared archiver wrapper to LHA archives, replacing the command call and the archive
 * check and adding pack, move and extract. These three take short arguments for archive,
 * directory, files, option and extra text, and reorder them for the command builders.
 */
#pragma once
// UnLHA32: commands in UTF-16 through UnlhaW, listing by per-entry queries.
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cLHA : public ArchiverWrapper {
  public:
    cLHA(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    bool CheckArchive(const QString& file) override;
    int SetArcFile(const QString& file) override { return ListByQueries(file, true); }
    void Pack(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Move(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);

  protected:
    int RunEntry(const QString& line, QString& output) override;
};
