#include "archive/ArchiverLibrary.h"

ArchiverLibrary ArchiverLibrary::Open(const QString& path) {
    ArchiverLibrary library;
    // A library that does not load is "not found"; why is not shown anywhere.
    if (auto opened = SharedLibrary::Open(path)) {
        library.library_ = std::move(opened.value());
        library.path_ = path;
    }
    return library;
}

QString ArchiverLibrary::FileNameFor(const QString& libraryName) {
    QString base = libraryName;
    const int dot = base.lastIndexOf(u'.');
    // With no dot, or only a leading one, nothing is cut: "Foo" becomes libfoo.so.
    if (dot > 0) base.truncate(dot);
    return QStringLiteral("lib") + base.toLower() + QStringLiteral(".so");
}
