#pragma once
// Finds archiver libraries the way the program always has: the system's library search first,
// then the program's own directory. "Not found" is real: a missing file is never stood in for.
#include <QString>
#include <memory>

#include "archive/ArchiverLibrary.h"
#include "platform/SearchPath.h"

class ArchiverLibraries {
  public:
    // `programDir` holds the libraries we ship; `programs` finds external archiver programs.
    ArchiverLibraries(QString programDir, SearchPath programs)
        : programDir_(std::move(programDir)), programs_(std::move(programs)) {}

    // The loaded library, or nullptr when it is not found.
    std::shared_ptr<ArchiverLibrary> Load(const QString& libraryName) const;
    bool IsFound(const QString& libraryName) const { return Load(libraryName) != nullptr; }
    // An external program ("RK.EXE", "yzdec.exe") on the search path.
    bool IsProgramFound(const QString& name) const;
    QString FindProgram(const QString& name) const;

  private:
    QString programDir_;
    SearchPath programs_;
};
