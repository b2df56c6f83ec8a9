/*
 * Makes the real services in one constructor and attaches them to the context as raw pointers,
 * while this object keeps the ownership, so it must outlive their use through the context. The
 * environment comes first, since the work directory, the instance socket and the archiver search
 * take their names or paths from it. Both About calls end in the static one, which needs just an
 * environment and a library probe.
 */
#include "startup/StartServices.h"

#include "config/MessageIds.h"
#include "config/MessageTable.h"
#include "config/Version.h"
#include "platform/NativePath.h"
#include "platform/shell/SystemInfo.h"
#include "startup/basTarvik.h"

StartServices::StartServices(AppContext& context, const QString& executablePath, const QString& baseName)
    : context_(context) {
    context.env = Environment::Detect(executablePath);
    // Must come before the socket is made from exeBaseName: otherwise front ends that share a base
    // name would not find each other running.
    if (!baseName.isEmpty()) context.env.exeBaseName = baseName;
    // When no private directory can be had, the temp root itself becomes the work directory.
    auto temp = PrivateTempDir(context.env.tempRoot);
    context.tempDir = temp ? *temp : context.env.tempRoot;
    instance_ = MakeLocalSocketInstance(context.env.exeBaseName);
    context.volumes = &volumes_;
    context.shares = &shares_;
    context.clock = &clock_;
    context.instance = instance_.get();
    // Archiver libraries are found, and their versions read, as the archive commands load them.
    // Beside the program in the build, in lib/tarvik when installed.
    archivers_ = std::make_unique<ArchiverLibraries>(context.env.libraryDir,
                                                     SearchPath::FromEnvironment(context.env.libraryDir));
    libraries_ = std::make_unique<ArchiverLibraryProbe>(*archivers_);
    context.libraries = libraries_.get();
}

StartServices::~StartServices() = default;

// With first at 1 the program's own name is skipped: argc 3 gives two arguments, argc 1 an empty
// list.
QStringList StartServices::Arguments(int argc, char** argv, int first) {
    QStringList arguments;
    for (int i = first; i < argc; ++i) arguments << DecodePath(QByteArray(argv[i]));
    return arguments;
}

AboutContent StartServices::About(bool japanese) {
    return About(context_.env, *libraries_, japanese);
}

AboutContent StartServices::About(const Environment& env, LibraryProbe& libraries,
                                  bool japanese) {
    LinuxSystemInfo system;
    // No mail address and no home page exist to name: the box points at the installed manual.
    const AboutFacts facts{basTarvik::ProductTitle,
                           ProgramVersion::Major,
                           ProgramVersion::Minor,
                           ProgramVersion::Build,
                           QStringLiteral("Copyright (C) Tarvik Filer developers"),
                           QString(),
                           env.ManualIndex(japanese),
                           MessageTable({japanese}).LoadMessage(Msg::ManualLabel)};
    return AboutContent::Build(facts, system, libraries, japanese);
}
