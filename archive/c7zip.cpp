#include "archive/c7zip.h"

#include <QFile>
#include <filesystem>

#include "archive/ArchiveTypes.h"
#include "archive/IndividualInfo.h"

c7zip::c7zip(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::SevenZip32), "SevenZip", notifier),
      libraries_(libraries) {}

int c7zip::SubVersion() const {
    using VersionFn = std::uint16_t (*)();
    auto get = Entry<VersionFn>("GetSubVersion");
    return get ? get() : 0;
}

int c7zip::RunEntry(const QString& line, QString& output) {
    SetUnicodeMode(true);
    const int code = ArchiverWrapper::RunEntry(line, output);
    SetUnicodeMode(false);
    return code;
}

int c7zip::SetArcFile(const QString& file) {
    RecordListing how;
    how.pattern = "*";
    how.unicodeMode = true;
    how.nameAndMethodByQuery = true;
    return ListByRecords(file, how);
}

void c7zip::Pack(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    SetCommandLine(ArcCommand::SevenZipPack(o, x, a, s, f));
}

void c7zip::Move(const QString&, const QString&, const QString&, int, const QString&) {
    ClearCommand();
}

void c7zip::Extract(const QString& a, const QString& d, const QString& f, int o) {
    const QString dir = ArcCommand::PreparedDirectory(d);
    std::error_code error;  // a directory that cannot be made shows in the library's result
    std::filesystem::create_directories(ArcCommand::Unquote(dir).toStdString(), error);
    // Member names keep their "/" separators: on this system "\" belongs to the name.
    SetCommandLine(ArcCommand::SevenZipExtract(o, a, dir, f));
}

bool c7zip::BuildSfxFile(const QString& module, const QString& archive) {
    const QString modulePath = libraries_.FindProgram(module);
    if (modulePath.isEmpty()) return false;
    const int dot = archive.lastIndexOf(u'.');
    const QString target =
        (dot >= 0 ? archive.left(dot + 1) : archive + u'.') + QStringLiteral("exe");
    QFile stub(modulePath);
    QFile data(archive);
    if (!stub.open(QIODevice::ReadOnly) || !data.open(QIODevice::ReadOnly)) return false;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    for (QFile* part : {&stub, &data}) {
        while (!part->atEnd()) {
            const QByteArray chunk = part->read(1 << 16);
            if (chunk.isEmpty() && part->error() != QFileDevice::NoError) return false;
            if (out.write(chunk) != chunk.size()) return false;
        }
    }
    if (!out.flush()) return false;
    out.setPermissions(out.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

bool c7zip::IsSolid(const QString& archive) {
    using OpenFn = void* (*)(void*, const char*, std::uint32_t);
    using CloseFn = int (*)(void*);
    using FindFirstFn = int (*)(void*, const char*, IndividualInfo*);
    using SizeFn = int (*)(void*, std::int64_t*);
    auto open = Entry<OpenFn>("OpenArchive");
    auto close = Entry<CloseFn>("CloseArchive");
    auto first = Entry<FindFirstFn>("FindFirst");
    auto size = Entry<SizeFn>("GetArcCompressedSizeEx");
    if (!open || !close || !first || !size) return false;
    SetUnicodeMode(true);
    void* handle = open(hwnd, archive.toUtf8().constData(), 0);
    bool solid = false;
    if (handle) {
        IndividualInfo info{};
        first(handle, "*", &info);
        std::int64_t compressed = 0;
        solid = size(handle, &compressed) != 0 && compressed == -1;
        close(handle);
    }
    SetUnicodeMode(false);
    return solid;
}
