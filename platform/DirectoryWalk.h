#pragma once
// The pieces of a walk through one volume's directories, shared by the directory tree and the
// file search: directories are opened relative to their parent and never through a symbolic
// link, entries come with the type the file system reports, and another volume's mount point is
// recognised without entering it (nor waking an automount). Every call goes through the
// FileSystem given.
#include <sys/types.h>

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

class FileSystem;

namespace DirectoryWalk {

// An open directory descriptor, closed through its file system when it goes.
class Fd {
  public:
    Fd() = default;
    Fd(FileSystem& fs, int fd) : fs_(&fs), fd_(fd) {}
    ~Fd();
    Fd(Fd&& other) noexcept : fs_(other.fs_), fd_(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    FileSystem* fs_ = nullptr;
    int fd_ = -1;
};

enum class Kind : uint8_t { File, Directory, LinkToDirectory, OtherVolume };

struct Name {
    // NUL-terminated; it points into the NameArena it was read into, so it lives no longer
    // than that (a QByteArray(bytes.constData(), bytes.size()) copy keeps it beyond).
    QByteArray bytes;
    unsigned char type;  // DT_* as the file system reported it (DT_UNKNOWN when it does not)
};

// Where ReadNames keeps the bytes of the names it reads: blocks that never move, so a directory
// of many files costs a few allocations, not one for each name.
class NameArena {
  public:
    // A NUL-terminated copy of the n bytes at s that stays where it is as long as the arena.
    QByteArray Keep(const char* s, size_t n);

  private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t left_ = 0;
    char* next_ = nullptr;
};

// Opens a directory by path (following links, as the start of a walk may be one).
Fd OpenDirectory(FileSystem& fs, const QByteArray& path, int* error = nullptr);
// Opens a child directory of an open one; never through a symbolic link.
Fd OpenChild(FileSystem& fs, int dirFd, const char* name, int* error = nullptr);
// The device of an open directory, to tell when a walk would leave its volume.
bool DeviceOf(FileSystem& fs, int fd, dev_t* device);
// Every name of the directory but "." and "..", in the order the file system returns them,
// their bytes kept in `arena`. Returns 0 or the errno of a failed read (names read before it
// are kept).
int ReadNames(FileSystem& fs, int fd, std::vector<Name>& names, NameArena& arena);
// What an entry is, asking the file system only when the reported type does not tell: a
// directory on another device or a mount root is OtherVolume.
Kind Classify(FileSystem& fs, int dirFd, const Name& name, dev_t device);
// The DOS attribute word stored on an open file (0 when none is stored).
uint32_t DosAttributes(FileSystem& fs, int fd);

// One linux_dirent64 record after another from a buffer ReadEntries filled.
class EntryRecords {
  public:
    EntryRecords(const char* buffer, long size) : at_(buffer), end_(buffer + size) {}
    // The next name with its DT_* type; false at the end of the buffer.
    bool Next(const char** name, unsigned char* type);

  private:
    const char* at_;
    const char* end_;
};

}  // namespace DirectoryWalk
