#pragma once
// One loaded archiver library: a dlopen handle closed with the object, and its entries by name.
#include <QByteArray>
#include <QString>

class ArchiverLibrary {
  public:
    ArchiverLibrary() = default;
    ArchiverLibrary(const ArchiverLibrary&) = delete;
    ArchiverLibrary& operator=(const ArchiverLibrary&) = delete;
    ArchiverLibrary(ArchiverLibrary&& other) noexcept;
    ArchiverLibrary& operator=(ArchiverLibrary&& other) noexcept;
    ~ArchiverLibrary();

    // Opens `path` (a bare file name goes through the system's library search).
    static ArchiverLibrary Open(const QString& path);

    bool IsLoaded() const { return handle_ != nullptr; }
    const QString& Path() const { return path_; }
    // The entry's address, or nullptr when the library does not export it.
    void* Symbol(const QByteArray& name) const;
    template <typename F>
    F Entry(const QByteArray& name) const {
        return reinterpret_cast<F>(Symbol(name));
    }

    // The file that holds a library: "UnLHA32.DLL" is libunlha32.so.
    static QString FileNameFor(const QString& libraryName);

  private:
    void* handle_ = nullptr;
    QString path_;
};
