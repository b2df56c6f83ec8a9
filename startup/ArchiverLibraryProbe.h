#pragma once
// The About box's and the version report's view of the archiver libraries: found as the
// archive commands find them, and the version each one reports of itself.
#include "archive/ArchiverLibraries.h"
#include "platform/shell/LibraryProbe.h"

class ArchiverLibraryProbe : public LibraryProbe {
  public:
    explicit ArchiverLibraryProbe(const ArchiverLibraries& libraries) : libraries_(libraries) {}

    bool Found(const QString& name) override;
    std::optional<int> Version(const QString& name) override;

    // The version entry of a library ("UnLHA32.DLL" -> "UnlhaGetVersion"); empty for a name
    // that is no archiver library.
    static QByteArray VersionEntry(const QString& name);

  private:
    const ArchiverLibraries& libraries_;
};
