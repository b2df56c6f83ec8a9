#include "platform/DirectoryReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/DirectoryWalk.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"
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

namespace {

// What the directory itself told of one entry, before it is looked at.
struct Listed {
    uint32_t nameStart = 0;
    uint32_t nameLength = 0;
    unsigned char type = DT_UNKNOWN;
};

// One entry after its stat; `keep` false when it was dropped without being handed over.
struct Looked {
    DirectoryItem item;
    bool keep = false;
    bool askMask = false;  // a file the listing could not tell from a directory: mask it now
};

// Entries are looked at in batches: the names of one batch are read, then their stats are
// shared between the threads, then they are handed over in order. A batch bounds what the
// read holds beside the caller's list.
constexpr size_t kBatch = 4096;
// Below this many entries a second thread costs more than it saves.
constexpr size_t kShareFrom = 512;
constexpr unsigned kMostThreads = 4;

void LookAt(FileSystem& fs, int fd, const QByteArray& dirPath, const char* names,
            const Listed& listed, const DirectoryReadOptions& options, bool* noXattrs,
            Looked& out) {
    const char* name = names + listed.nameStart;
    const size_t length = listed.nameLength;
    const bool dot = name[0] == '.' && length == 1;
    const bool parent = name[0] == '.' && name[1] == '.' && length == 2;
    DirectoryItem& item = out.item;
    const QByteArray raw(name, static_cast<qsizetype>(length));
    item.name = QString::fromUtf8(raw);
    if (!IsAscii(name, length) && item.name.toUtf8() != raw) item.rawName = raw;

    struct statx st;
    const bool stated = StatEntry(fs, fd, name, &st) == 0;
    if (!stated) {
        // Not even the entry itself answers (no search right on the directory): show what
        // the listing told.
        std::memset(&st, 0, sizeof st);
        st.stx_mode = listed.type == DT_DIR ? (S_IFDIR | 0700) : (S_IFREG | 0600);
    }
    const bool isDir = S_ISDIR(st.stx_mode);
    out.askMask = !isDir && options.keepFile && !KnownNotDirectory(listed.type);
    QByteArray fullPath;
    bool skipXattrs = !stated || dot || parent || *noXattrs;
    if (!skipXattrs) {
        fullPath.reserve(dirPath.size() + 1 + static_cast<qsizetype>(length));
        fullPath = dirPath;
        if (!fullPath.endsWith('/')) fullPath += '/';
        fullPath.append(name, static_cast<qsizetype>(length));
    }
    item.attributes =
        EntryAttributes(fs, st, name, fullPath.constData(), skipXattrs ? &skipXattrs : noXattrs);
    item.size = isDir ? 0 : st.stx_size;
    item.mtimeMs = static_cast<int64_t>(st.stx_mtime.tv_sec) * 1000 +
                   st.stx_mtime.tv_nsec / 1000000;
    out.keep = true;
}

}  // namespace

int DirectoryStatThreads() {
    // The cores this process may run on (a container or taskset may allow fewer than exist).
    cpu_set_t allowed;
    unsigned cores = 0;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    if (cores == 0) cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, kMostThreads));
}

Result<void> ForEachDirectoryItem(FileSystem& fs, const QString& path,
                                  const DirectoryReadOptions& options,
                                  const std::function<void(DirectoryItem&)>& take) {
    const QByteArray dirPath = EncodePath(path);
    const DirectoryWalk::Fd dir(fs, fs.OpenDirectory(AT_FDCWD, dirPath.constData(), true));
    const int fd = dir.Get();
    if (fd < 0) {
        int err = errno;
        return Error{QString::fromLocal8Bit(std::strerror(err)), err};
    }
    // One question to the volume decides whether its entries can carry stored DOS bits at all.
    bool noXattrs = !KeepsDosAttributes(fs, fd);
    const int threads =
        options.statThreads > 0 ? options.statThreads : DirectoryStatThreads();

    std::vector<char> names;
    std::vector<Listed> listed;
    std::vector<Looked> looked;
    names.reserve(kBatch * 32);
    listed.reserve(kBatch);
    alignas(8) char buffer[32768];
    DirectoryWalk::EntryRecords records(buffer, 0);
    bool atEnd = false;
    int err = 0;
    while (!atEnd) {
        names.clear();
        listed.clear();
        while (listed.size() < kBatch) {
            const char* name;
            unsigned char type;
            if (!records.Next(&name, &type)) {
                const ssize_t got = fs.ReadEntries(fd, buffer, sizeof buffer);
                if (got <= 0) {
                    err = got < 0 ? errno : 0;
                    atEnd = true;
                    break;
                }
                records = DirectoryWalk::EntryRecords(buffer, got);
                continue;
            }
            const size_t length = std::strlen(name);
            const bool dot = name[0] == '.' && length == 1;
            const bool parent = name[0] == '.' && name[1] == '.' && length == 2;
            if (dot && !options.includeDot) continue;
            if (parent && !options.includeParent) continue;
            // A file still being written (or left by a killed copy) is not one of the user's.
            if (name[0] == '.' && IsPartialName(name)) continue;
            if (options.keepFile && KnownNotDirectory(type) &&
                !options.keepFile(QString::fromUtf8(name, static_cast<qsizetype>(length))))
                continue;
            listed.push_back(
                Listed{static_cast<uint32_t>(names.size()), static_cast<uint32_t>(length), type});
            names.insert(names.end(), name, name + length + 1);
        }
        const size_t n = listed.size();
        looked.clear();
        looked.resize(n);
        auto lookAtRange = [&](size_t from, size_t to, bool* ownNoXattrs) {
            for (size_t i = from; i < to; ++i)
                LookAt(fs, fd, dirPath, names.data(), listed[i], options, ownNoXattrs, looked[i]);
        };
        // Each thread takes one stretch and learns on its own whether the file system keeps
        // extended attributes; this thread takes the first.
        const size_t shares = n >= kShareFrom ? static_cast<size_t>(threads) : 1;
        std::vector<std::thread> helpers;
        std::vector<char> helperNoXattrs(shares, noXattrs);
        for (size_t k = 1; k < shares; ++k) {
            try {
                helpers.emplace_back([&, k] {
                    bool own = helperNoXattrs[k];
                    lookAtRange(n * k / shares, n * (k + 1) / shares, &own);
                    helperNoXattrs[k] = own;
                });
            } catch (const std::system_error&) {
                break;  // no more threads to be had: this one does the rest
            }
        }
        const size_t started = helpers.size() + 1;
        lookAtRange(0, n / shares, &noXattrs);
        if (started < shares) lookAtRange(n * started / shares, n, &noXattrs);
        for (std::thread& helper : helpers) helper.join();
        for (size_t k = 1; k < started; ++k) noXattrs = noXattrs || helperNoXattrs[k];
        for (Looked& l : looked) {
            if (!l.keep) continue;
            if (l.askMask && !options.keepFile(l.item.name)) continue;
            take(l.item);
        }
    }
    if (err != 0) return Error{QString::fromLocal8Bit(std::strerror(err)), err};
    return {};
}

Result<std::vector<DirectoryItem>> ReadDirectoryItems(FileSystem& fs, const QString& path,
                                                      const DirectoryReadOptions& options) {
    std::vector<DirectoryItem> items;
    auto read = ForEachDirectoryItem(
        fs, path, options, [&items](DirectoryItem& item) { items.push_back(std::move(item)); });
    if (!read) return read.error();
    return items;
}
