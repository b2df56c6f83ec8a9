#include "archive/ArchiverLibraries.h"

std::shared_ptr<ArchiverLibrary> ArchiverLibraries::Load(const QString& libraryName) const {
    const QString file = ArchiverLibrary::FileNameFor(libraryName);
    ArchiverLibrary library = ArchiverLibrary::Open(file);
    if (!library.IsLoaded() && !programDir_.isEmpty())
        library = ArchiverLibrary::Open(programDir_ + u'/' + file);
    if (!library.IsLoaded()) return nullptr;
    return std::make_shared<ArchiverLibrary>(std::move(library));
}

bool ArchiverLibraries::IsProgramFound(const QString& name) const {
    return !FindProgram(name).isEmpty();
}

QString ArchiverLibraries::FindProgram(const QString& name) const {
    // Programs are looked for on the search path only, never in a browsed folder.
    return programs_.FindProgram(name, QStringLiteral("/nonexistent"));
}
