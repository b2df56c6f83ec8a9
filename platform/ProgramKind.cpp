/*
 * Classifies a file by its permissions and first four bytes and, for an ELF image, by the names of
 * the libraries it needs. DetectProgramKind drops what isn't an executable regular file, opens the
 * rest once and takes both the head and the memory mapping from that one descriptor. ElfReader
 * walks the mapping and compares library names with a table of prefixes. An ELF image that can't
 * be mapped or parsed counts as Console. HasProgramImage stops after the head.
 */
#include "platform/ProgramKind.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QtEndian>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/NativePath.h"

namespace {
// A file opened through the file system on the path's bytes, which may hold some that are not
// UTF-8 (see DecodePath); closed through it when it goes.
class OpenedFile {
  public:
    OpenedFile(FileSystem& fs, const QString& path)
        : fs_(fs), fd_(fs.OpenToRead(EncodePath(path).constData())) {}
    ~OpenedFile() {
        if (fd_ >= 0) (void)fs_.Close(fd_);  // read only: nothing is lost on close
    }
    // A copy would hold the same descriptor and close it a second time.
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int Fd() const { return fd_; }
    // The first four bytes: enough to tell an ELF image or a "#!" line.
    QByteArray Head() const {
        char head[4];
        // A failed open ends as an empty array, like a failed read or an empty file. A file of
        // three bytes gives three, which IsElfHead rejects by size.
        const ssize_t n = fd_ < 0 ? -1 : fs_.ReadAt(fd_, head, sizeof head, 0);
        return n > 0 ? QByteArray(head, n) : QByteArray();
    }

  private:
    FileSystem& fs_;
    int fd_;
};

bool IsElfHead(const QByteArray& head) {
    // The literal is split because E is a hex digit and would be read as part of the escape before
    // it.
    return head.size() == 4 && std::memcmp(head.constData(),
                                           "\x7f"
                                           "ELF",
                                           4) == 0;
}

// Libraries whose presence means the program opens windows of its own.
constexpr const char* kGuiLibraries[] = {
    "libX11.so",        "libxcb.so",    "libwayland-client.so",
    "libQt5Gui.so",     "libQt6Gui.so", "libQtGui.so",
    "libgtk-",          "libgdk-",      "libSDL2",
    "libSDL-",          "libglfw.so",   "libfltk",
    "libwx_gtk",        "libEGL.so",    "libGL.so",
    "libgtk4.so",       "libadwaita-",  "libQt5Widgets.so",
    "libQt6Widgets.so",
};

// Matches by prefix, so versions don't matter: libgtk-3.so.0 begins with libgtk-, while
// libX11-xcb.so.1 doesn't begin with libX11.so.
bool IsGuiLibrary(const char* name) {
    for (const char* lib : kGuiLibraries)
        if (std::strncmp(name, lib, std::strlen(lib)) == 0) return true;
    return false;
}

// Reads the DT_NEEDED entries of an ELF image through its section headers.
class ElfReader {
  public:
    ElfReader(const uchar* data, qint64 size) : data_(data), size_(size) {}

    // Must hold before NeedsGui runs, which reads bytes 4 (32 or 64 bit) and 5 (byte order)
    // unchecked. A 32-bit header is 52 bytes long; fields past the end of a cut-off 64-bit one
    // read as 0.
    bool Valid() const {
        return size_ >= 52 &&
               std::memcmp(data_,
                           "\x7f"
                           "ELF",
                           4) == 0 &&
               (data_[4] == 1 || data_[4] == 2) && (data_[5] == 1 || data_[5] == 2);
    }

    bool NeedsGui() const {
        const bool is64 = data_[4] == 2;
        const quint64 shoff = is64 ? U64(0x28) : U32(0x20);
        const quint32 shentsize = U16(is64 ? 0x3A : 0x2E);
        const quint32 shnum = U16(is64 ? 0x3C : 0x30);
        if (shoff == 0 || shentsize == 0) return false;
        for (quint32 i = 0; i < shnum; ++i) {
            const quint64 sh = shoff + quint64(i) * shentsize;
            if (!In(sh, shentsize)) return false;
            if (U32(sh + 4) != 6) continue;  // SHT_DYNAMIC
            const quint64 off = is64 ? U64(sh + 0x18) : U32(sh + 0x10);
            const quint64 size = is64 ? U64(sh + 0x20) : U32(sh + 0x14);
            // The link field is the index of the section that holds the library names.
            const quint32 link = U32(sh + (is64 ? 0x28 : 0x18));
            const quint64 strSh = shoff + quint64(link) * shentsize;
            if (link >= shnum || !In(strSh, shentsize)) return false;
            const quint64 strOff = is64 ? U64(strSh + 0x18) : U32(strSh + 0x10);
            const quint64 strSize = is64 ? U64(strSh + 0x20) : U32(strSh + 0x14);
            if (!In(strOff, strSize) || !In(off, size)) return false;
            const quint64 entry = is64 ? 16 : 8;
            // In() has shown that off + size lies within the image, so the sum can't wrap. A
            // partial last entry is left out: 40 bytes of 16-byte entries give two.
            for (quint64 d = off; d + entry <= off + size; d += entry) {
                const quint64 tag = is64 ? U64(d) : U32(d);
                if (tag == 0) break;     // DT_NULL
                if (tag != 1) continue;  // DT_NEEDED
                const quint64 val = is64 ? U64(d + 8) : U32(d + 4);
                if (val >= strSize) continue;
                const char* name = reinterpret_cast<const char*>(data_ + strOff + val);
                const quint64 room = strSize - val;
                // The name must end inside the string table, or the comparison could run past the
                // mapping.
                if (std::memchr(name, 0, room) && IsGuiLibrary(name)) return true;
            }
        }
        return false;
    }

  private:
    bool Little() const { return data_[5] == 1; }
    // Subtracts because off + len could wrap. With 100 bytes, off 90 and len 20, the second test
    // is 20 <= 10 and fails; the first keeps the difference from wrapping.
    bool In(quint64 off, quint64 len) const {
        return off <= quint64(size_) && len <= quint64(size_) - off;
    }
    quint16 U16(quint64 off) const {
        if (!In(off, 2)) return 0;
        return Little() ? qFromLittleEndian<quint16>(data_ + off)
                        : qFromBigEndian<quint16>(data_ + off);
    }
    quint32 U32(quint64 off) const {
        if (!In(off, 4)) return 0;
        return Little() ? qFromLittleEndian<quint32>(data_ + off)
                        : qFromBigEndian<quint32>(data_ + off);
    }
    quint64 U64(quint64 off) const {
        if (!In(off, 8)) return 0;
        return Little() ? qFromLittleEndian<quint64>(data_ + off)
                        : qFromBigEndian<quint64>(data_ + off);
    }

    const uchar* data_;
    qint64 size_;
};
}  // namespace

bool HasProgramImage(FileSystem& fs, const QString& path) {
    const QByteArray head = OpenedFile(fs, path).Head();
    return IsElfHead(head) || head.startsWith("#!");
}

ProgramKind DetectProgramKind(FileSystem& fs, const QString& path) {
    const QByteArray native = EncodePath(path);
    struct stat st;
    if (fs.Stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        fs.Access(native.constData(), X_OK) != 0)
        return ProgramKind::NotProgram;
    const OpenedFile opened(fs, path);
    const QByteArray head = opened.Head();
    if (head.startsWith("#!")) return ProgramKind::Console;
    if (!IsElfHead(head)) return ProgramKind::NotProgram;
    // The image's library list is read from a mapping of the descriptor opened above.
    QFile file;
    // The descriptor belongs to opened, which closes it; without the flag QFile would close it
    // too.
    if (!file.open(opened.Fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return ProgramKind::Console;
    const qint64 size = file.size();
    uchar* data = file.map(0, size);
    if (!data) return ProgramKind::Console;
    ElfReader elf(data, size);
    // Worked out before the unmap, since ElfReader holds just a pointer into the mapping.
    const bool gui = elf.Valid() && elf.NeedsGui();
    file.unmap(data);
    return gui ? ProgramKind::Windowed : ProgramKind::Console;
}
