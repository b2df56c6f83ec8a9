/*
 * Holds one dlopen handle and closes it when the object goes; a move leaves null behind, so each
 * handle is closed by its last owner.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <QFile>
#include <utility>

SharedLibrary::~SharedLibrary() {
    if (handle_) dlclose(handle_);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_) dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Result<SharedLibrary> SharedLibrary::Open(const QString& path, bool staysLoaded) {
    // RTLD_NOW resolves undefined functions at once, so a missing one fails here and not at its
    // first call; RTLD_LOCAL keeps the symbols from libraries loaded later.
    const int flags = RTLD_NOW | RTLD_LOCAL | (staysLoaded ? RTLD_NODELETE : 0);
    void* handle = dlopen(QFile::encodeName(path).constData(), flags);
    if (!handle) {
        const char* why = dlerror();
        return Error{QString::fromLocal8Bit(why ? why : "dlopen failed"), 0};
    }
    return SharedLibrary(handle);
}

void* SharedLibrary::Symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

QString LoadedFileOf(const void* address) {
    Dl_info info{};
    // dladdr returns 0 for failure, unlike most C calls.
    if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
    return QFile::decodeName(info.dli_fname);
}
