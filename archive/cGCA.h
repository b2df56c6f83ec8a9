#pragma once
// UnGCA32: listing and extracting GCA archives; creating runs the external gcac program.
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cGCA : public ArchiverWrapper {
  public:
    cGCA(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    int SetArcFile(const QString& file) override;
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);
    // The gcac arguments for a pack run: letter "s" when the extra option begins with "s",
    // else "a"; with a password " -p" + password follows the letter.
    static QString PackArguments(const QString& extraOption, const QString& password,
                                 const QString& a, const QString& f);
    // Whether the gcac program is on the search path.
    bool CompressorFound() const;

  private:
    const ArchiverLibraries& libraries_;
};
