/*
 * Lists one directory through a single descriptor. ForEachDirectoryItem fills an item per entry
 * and hands it to the caller's function; ReadDirectoryItems is the same loop with a function that
 * collects the items. Entries are filtered by name and reported type where these suffice, so the
 * costlier stat and attribute lookup are spent on what remains.
 */
#include "platform/DirectoryReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileAttributes.h"
#include "platform/FileTransfer.h"
#include "platform/NativePath.h"

namespace {

bool IsAscii(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

// Links and unknown types are left out, since either may turn out to be a directory; those are
// looked up before keepFile is asked.
bool KnownNotDirectory(unsigned char type) {
    return type == DT_REG || type == DT_FIFO || type == DT_SOCK || type == DT_CHR ||
           type == DT_BLK;
}

}  // namespace

Result<void> ForEachDirectoryItem(const QString& path, const DirectoryReadOptions& options,
                                  const std::function<void(DirectoryItem&)>& take) {
    const QByteArray dirPath = EncodePath(path);
    int fd = open(dirPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        return Error{QString::fromLocal8Bit(std::strerror(err)), err};
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        int err = errno;
        // Until fdopendir succeeds the descriptor is still ours to close; afterwards closedir
        // closes it too.
        close(fd);
        return Error{QString::fromLocal8Bit(std::strerror(err)), err};
    }
    bool noXattrs = false;
    QByteArray fullPath = dirPath;
    if (!fullPath.endsWith('/')) fullPath += '/';
    const qsizetype dirLength = fullPath.size();
    errno = 0;
    while (struct dirent* e = readdir(dir)) {
        const char* name = e->d_name;
        const size_t length = std::strlen(name);
        const bool dot = name[0] == '.' && length == 1;
        const bool parent = name[0] == '.' && name[1] == '.' && length == 2;
        if (dot && !options.includeDot) continue;
        if (parent && !options.includeParent) continue;
        // A file still being written (or left by a killed copy) is not one of the user's.
        if (name[0] == '.' && IsPartialName(name)) continue;

        DirectoryItem item;
        const QByteArray raw(name, static_cast<qsizetype>(length));
        item.name = QString::fromUtf8(raw);
        // Invalid bytes become U+FFFD in the name and do not survive the way back, so the round
        // trip exposes them and the original bytes are kept. Pure ASCII skips that test.
        if (!IsAscii(name, length) && item.name.toUtf8() != raw) item.rawName = raw;
        if (options.keepFile && KnownNotDirectory(e->d_type) && !options.keepFile(item.name))
            continue;

        struct statx st;
        const bool stated = StatEntry(fd, name, &st) == 0;
        if (!stated) {
            // Not even the entry itself answers (no search right on the directory): show what
            // the listing told.
            std::memset(&st, 0, sizeof st);
            st.stx_mode = e->d_type == DT_DIR ? (S_IFDIR | 0700) : (S_IFREG | 0600);
        }
        const bool isDir = S_ISDIR(st.stx_mode);
        // Now that the stat has settled what links and unknown types are, the mask is applied to
        // them. The type test avoids asking twice about entries already passed above.
        if (!isDir && options.keepFile && !KnownNotDirectory(e->d_type) &&
            !options.keepFile(item.name))
            continue;
        // One buffer serves all entries: it is cut back to the directory and its slash before each
        // name is added.
        fullPath.truncate(dirLength);
        fullPath.append(name, static_cast<qsizetype>(length));
        // These entries get a flag of their own, already set, so the one shared by the rest of the
        // listing stays untouched.
        bool skipXattrs = !stated || dot || parent;
        item.attributes =
            EntryAttributes(st, name, fullPath.constData(), skipXattrs ? &skipXattrs : &noXattrs);
        item.size = isDir ? 0 : st.stx_size;
        // Whole seconds plus the nanoseconds cut to milliseconds: 2 s and 345678901 ns give 2345.
        item.mtimeMs = static_cast<int64_t>(st.stx_mtime.tv_sec) * 1000 +
                       st.stx_mtime.tv_nsec / 1000000;
        take(item);
        errno = 0;
    }
    // Saved before closedir, which may change errno. Items already handed to `take` stay with the
    // caller even if an error is returned.
    const int err = errno;
    closedir(dir);
    if (err != 0) return Error{QString::fromLocal8Bit(std::strerror(err)), err};
    return {};
}

Result<std::vector<DirectoryItem>> ReadDirectoryItems(const QString& path,
                                                      const DirectoryReadOptions& options) {
    std::vector<DirectoryItem> items;
    auto read = ForEachDirectoryItem(
        path, options, [&items](DirectoryItem& item) { items.push_back(std::move(item)); });
    if (!read) return read.error();
    return items;
}
