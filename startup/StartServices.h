#pragma once
// The real platform services a front end's main() starts the program with, made once and
// attached to the services object: environment, private work directory, clock, volumes,
// network shares, the single-instance socket and the archiver libraries.
#include <QStringList>
#include <memory>

#include "platform/Clock.h"
#include "platform/NetworkShare.h"
#include "platform/SystemVolumeTable.h"
#include "platform/shell/AboutContent.h"
#include "startup/AppContext.h"
#include "startup/ArchiverLibraryProbe.h"

class StartServices {
  public:
    // `baseName`, when given, names the program's files and its running instance in place of
    // the executable's name (both front ends share Tarvik.Ini).
    StartServices(AppContext& context, const QString& executablePath, const QString& baseName = {});
    ~StartServices();

    // The program's arguments from their bytes: a path that is not UTF-8 keeps every byte.
    static QStringList Arguments(int argc, char** argv, int first = 1);
    // The About box's texts.
    AboutContent About(bool japanese);
    // The same for a front end that makes its services itself.
    static AboutContent About(const Environment& env, LibraryProbe& libraries, bool japanese);
    ArchiverLibraryProbe& Libraries() { return *libraries_; }

  private:
    AppContext& context_;
    SystemClock clock_;
    SystemVolumeTable volumes_;
    GioNetworkShare shares_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<ArchiverLibraries> archivers_;
    std::unique_ptr<ArchiverLibraryProbe> libraries_;
};
