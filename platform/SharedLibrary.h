#pragma once
// A shared library opened by path for as long as the object lives (dlopen/dlclose).
#include <QString>

#include "platform/Result.h"

class SharedLibrary {
  public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library at the path (a bare file name goes through the system's library search,
    // as dlopen does); the error holds dlerror's text.
    // A library that stays loaded is never unmapped, even when this object goes: toolkits may
    // keep pointers into a library that made windows.
    static Result<SharedLibrary> Open(const QString& path, bool staysLoaded = false);

    bool IsOpen() const { return handle_ != nullptr; }
    // The address of an exported symbol, or nullptr.
    void* Symbol(const char* name) const;
    template <typename F>
    F Function(const char* name) const {
        return reinterpret_cast<F>(Symbol(name));
    }

  private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

// The path of the loaded file that holds the address (a function of a library), empty if none.
QString LoadedFileOf(const void* address);
