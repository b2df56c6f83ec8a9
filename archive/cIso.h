/*
 * Adapts the shared archiver wrapper to ISO images by overriding how a listing is made and how a
 * command line is run; it adds extraction but no packing.
 */
#pragma once
// UnIso32: extracting ISO images; names in UTF-8.
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cIso : public ArchiverWrapper {
  public:
    cIso(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    int SetArcFile(const QString& file) override;
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);

  protected:
    int RunEntry(const QString& line, QString& output) override;
};
