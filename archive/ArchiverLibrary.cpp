/*
 * Owns one dlopen handle per object: a move leaves the source with a null handle, so each handle
 * is closed exactly once, and lookups on an empty object give null.
 */
#include "archive/ArchiverLibrary.h"

#include <dlfcn.h>

#include <utility>

ArchiverLibrary::ArchiverLibrary(ArchiverLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

ArchiverLibrary& ArchiverLibrary::operator=(ArchiverLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_) ::dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

ArchiverLibrary::~ArchiverLibrary() {
    if (handle_) ::dlclose(handle_);
}

ArchiverLibrary ArchiverLibrary::Open(const QString& path) {
    ArchiverLibrary library;
    library.handle_ = ::dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    // A failed open leaves the path empty as well as the handle null.
    if (library.handle_) library.path_ = path;
    return library;
}

void* ArchiverLibrary::Symbol(const QByteArray& name) const {
    return handle_ ? ::dlsym(handle_, name.constData()) : nullptr;
}

QString ArchiverLibrary::FileNameFor(const QString& libraryName) {
    QString base = libraryName;
    const int dot = base.lastIndexOf(u'.');
    // With no dot, or only a leading one, nothing is cut: "Foo" becomes libfoo.so.
    if (dot > 0) base.truncate(dot);
    return QStringLiteral("lib") + base.toLower() + QStringLiteral(".so");
}
