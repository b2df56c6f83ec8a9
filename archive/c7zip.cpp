/*
 * Drives the 7-zip32 library through ArchiverWrapper. Pack and Extract only set a command line,
 * which RunEntry later runs. The library's Unicode mode is shared state: RunEntry and IsSolid
 * switch it on for their calls and off again before returning. Building a self-extracting file
 * needs no library entry; it joins two files through FileSystem.
 */
#include "archive/c7zip.h"

#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "archive/ArchiveTypes.h"
#include "archive/IndividualInfo.h"
#include "platform/FileSystem.h"

// The libraries are kept by reference for BuildSfxFile's later search, so they must outlive this
// object.
c7zip::c7zip(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::SevenZip32), "SevenZip", notifier),
      libraries_(libraries) {}

int c7zip::SubVersion() const {
    using VersionFn = std::uint16_t (*)();
    auto get = Entry<VersionFn>("GetSubVersion");
    return get ? get() : 0;
}

// The mode is on only around the base class's call; the code is held in a variable so that the
// mode can be reset before returning.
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

// Clearing the command keeps one set by an earlier Pack or Extract from standing in for the move.
void c7zip::Move(const QString&, const QString&, const QString&, int, const QString&) {
    ClearCommand();
}

void c7zip::Extract(const QString& a, const QString& d, const QString& f, int o) {
    const QString dir = ArcCommand::PreparedDirectory(d);
    std::error_code error;  // a directory that cannot be made shows in the library's result
    // The command line takes the directory in its quoted form, while the file system call needs
    // the bare path. With the error argument, a failure does not throw.
    std::filesystem::create_directories(ArcCommand::Unquote(dir).toStdString(), error);
    // Member names keep their "/" separators: on this system "\" belongs to the name.
    SetCommandLine(ArcCommand::SevenZipExtract(o, a, dir, f));
}

QString c7zip::SfxFileName(const QString& archive) {
    // The last "." of the file name; one in a directory name does not count.
    const int dot = archive.lastIndexOf(u'.');
    // "/a.b/data" has its last dot before its last slash, so it becomes "/a.b/data.exe"; "/a/x.7z"
    // becomes "/a/x.exe".
    if (dot < 0 || dot < archive.lastIndexOf(u'/')) return archive + QStringLiteral(".exe");
    return archive.left(dot + 1) + QStringLiteral("exe");
}

// Copies the module and then the archive into one new file; true only once that file has its final
// name.
bool c7zip::BuildSfxFile(FileSystem& files, const QString& module, const QString& archive) {
    const QString modulePath = libraries_.FindProgram(module);
    if (modulePath.isEmpty()) return false;
    // Either may be reached through a link (an installed program's, or the user's own); only a
    // regular file is taken.
    auto open = [&files](const QString& path) {
        const int fd = files.OpenToRead(QFile::encodeName(path).constData());
        struct stat st {};
        // A failed open is passed on as it is; an open descriptor of anything but a regular file
        // is closed and turned into -1.
        if (fd < 0 || (files.Fstat(fd, &st) == 0 && S_ISREG(st.st_mode))) return fd;
        (void)files.Close(fd);
        return -1;
    };
    const int stub = open(modulePath);
    const int data = open(archive);
    // Written under a work name and renamed when whole, so a failure leaves no half file; made
    // with every execute bit the file-creation mask lets through (creation applies the mask).
    const QByteArray target = QFile::encodeName(SfxFileName(archive));
    // The work file lies beside the target, so the rename stays within one directory; the process
    // number keeps two running programs apart.
    const QByteArray work = target + ".~" + QByteArray::number(getpid());
    // Nothing is created unless both inputs opened.
    const int out = stub >= 0 && data >= 0 ? files.CreateExclusive(work.constData(), 0777) : -1;
    bool ok = out >= 0;
    std::vector<char> buffer(1 << 16);
    off_t written = 0;
    for (const int part : {stub, data}) {
        // The read offset restarts for each part while the write offset runs on: after a module of
        // 100 bytes the archive's first byte lands at offset 100. Once ok is false, the remaining
        // part is skipped.
        for (off_t read = 0; ok;) {
            const ssize_t n = files.ReadAt(part, buffer.data(), buffer.size(), read);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Zero bytes read is the normal end of a part; a negative count is an error.
                ok = n == 0;
                break;
            }
            read += n;
            // One block may need several writes, as each can take only some of the bytes.
            for (ssize_t done = 0; ok && done < n;) {
                const ssize_t w =
                    files.WriteAt(out, buffer.data() + done, size_t(n - done), written);
                if (w < 0 && errno == EINTR) continue;
                ok = w > 0;
                if (ok) done += w, written += w;
            }
        }
    }
    for (const int fd : {stub, data})
        if (fd >= 0) (void)files.Close(fd);
    // No work file was made in this case, so there is none to unlink.
    if (out < 0) return false;
    // A failed close may mean lost data, so it prevents the rename.
    if (files.Close(out) != 0) ok = false;
    if (ok && files.Rename(work.constData(), target.constData()) == 0) return true;
    (void)files.Unlink(work.constData());
    return false;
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
    // All four entries are required; a library lacking one reports the archive as not solid.
    if (!open || !close || !first || !size) return false;
    // Set before opening, because the archive's name is passed as UTF-8.
    SetUnicodeMode(true);
    void* handle = open(hwnd, archive.toUtf8().constData(), 0);
    bool solid = false;
    if (handle) {
        IndividualInfo info{};
        first(handle, "*", &info);
        std::int64_t compressed = 0;
        // A solid archive is recognised by a successful size query that answers -1 as the
        // compressed size; a failed query counts as not solid.
        solid = size(handle, &compressed) != 0 && compressed == -1;
        close(handle);
    }
    SetUnicodeMode(false);
    return solid;
}
