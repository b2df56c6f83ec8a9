#pragma once
// What kind of archive a file is, and whether the libraries to open it are present.
#include <QString>
#include <optional>

#include "archive/ArchiveTypes.h"
#include "archive/ArchiverLibraries.h"

class ArchiveClassifier {
  public:
    struct Options {
        bool use7Zip = false;  // ZIP goes through 7-zip32
        QString rkPath;        // the RK program; empty means "RK.EXE"
    };

    ArchiveClassifier(const ArchiverLibraries& libraries, Options options)
        : libraries_(libraries), options_(std::move(options)) {}

    // The archive type of a file, or None. The first answer is kept and given again
    // for the rest of this object's life (one run of the archive view), even for an empty name.
    ArcType GetArchiveType(const QString& file);
    // Whether a file with this extension can be opened in the archive view with the libraries
    // present.
    bool IsSupportedArchive(const QString& extension) const;

  private:
    ArcType TypeByContent(const QString& file) const;

    const ArchiverLibraries& libraries_;
    Options options_;
    std::optional<ArcType> remembered_;
};
