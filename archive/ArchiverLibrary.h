#pragma once
// One loaded archiver library: the platform's shared library, closed with the object, and its
// entries by name.
#include <QByteArray>
#include <QString>

#include "platform/SharedLibrary.h"

class ArchiverLibrary {
  public:
    ArchiverLibrary() = default;
    ArchiverLibrary(const ArchiverLibrary&) = delete;
    ArchiverLibrary& operator=(const ArchiverLibrary&) = delete;
    ArchiverLibrary(ArchiverLibrary&& other) noexcept = default;
    ArchiverLibrary& operator=(ArchiverLibrary&& other) noexcept = default;
    ~ArchiverLibrary() = default;

    // Opens `path` (a bare file name goes through the system's library search).
    static ArchiverLibrary Open(const QString& path);

    bool IsLoaded() const { return library_.IsOpen(); }
    const QString& Path() const { return path_; }
    // The entry's address, or nullptr when the library does not export it.
    void* Symbol(const QByteArray& name) const { return library_.Symbol(name.constData()); }
    template <typename F>
    F Entry(const QByteArray& name) const {
        return reinterpret_cast<F>(Symbol(name));
    }

    // The file that holds a library: "UnLHA32.DLL" is libunlha32.so.
    static QString FileNameFor(const QString& libraryName);

  private:
    SharedLibrary library_;
    QString path_;
};
