#include "archive/ArchiverLibraries.h"

std::shared_ptr<ArchiverLibrary> ArchiverLibraries::Load(const QString& libraryName) const {
    // Our libraries live beside the program and are opened there by their full path: a bare
    // name would also match a library of that name loaded earlier, even one since removed.
    if (programDir_.isEmpty()) return nullptr;
    ArchiverLibrary library =
        ArchiverLibrary::Open(programDir_ + u'/' + ArchiverLibrary::FileNameFor(libraryName));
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
