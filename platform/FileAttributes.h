#pragma once
// The Windows attribute set R H S A D C E on this platform:
//   R  the owner may not write (owner write bit clear)
//   H  the name begins with "." or the stored DOS hidden bit is set
//   S, A  the stored DOS bits
//   D  a directory (a link to a directory counts as one; a broken link is a file)
//   C, E  the file system's compressed and encrypted inode flags
// DOS bits are stored as Samba and Wine store them, in the extended attribute user.DOSATTRIB.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/Result.h"

struct statx;
class FileSystem;

namespace Attr {
enum : uint32_t {
    ReadOnly = 1,
    Hidden = 2,
    System = 4,
    Directory = 16,
    Archive = 32,
    Compressed = 2048,
    Encrypted = 16384
};
}

// Every call below goes through fs.
Result<uint32_t> ReadAttributes(FileSystem& fs, const QString& path);
// For names that are not valid UTF-8: the raw bytes of the path.
Result<uint32_t> ReadAttributes(FileSystem& fs, const QByteArray& nativePath);

// Sets R, H, S and A as given (other bits are ignored). Nothing is changed when the request
// cannot be carried out whole: clearing H on a name beginning with ".", or storing H, S or A
// on a file system without extended attributes.
Result<void> WriteAttributes(FileSystem& fs, const QString& path, uint32_t attrs);
Result<void> WriteAttributes(FileSystem& fs, const QByteArray& nativePath, uint32_t attrs);

// "RHSADCE", with "-" for each attribute not set, e.g. "-H--D--".
QString AttributeLetters(uint32_t attrs);

// For directory listings, which must stay fast with 100,000 entries:
// StatEntry stats one entry relative to the open directory (following links, falling back to
// the link itself when it is broken, never triggering an automount); returns 0 or an errno.
int StatEntry(FileSystem& fs, int dirfd, const char* name, struct statx* st);
// EntryAttributes builds the attributes from that stat and one getxattr on the entry's full
// path. `noXattrs` is per directory: once the file system says it has no extended attributes
// the remaining entries skip the call.
uint32_t EntryAttributes(FileSystem& fs, const struct statx& st, const char* name,
                         const char* fullPath, bool* noXattrs = nullptr);

// Whether entries below an open directory can carry stored DOS bits: false when its file system
// keeps no user extended attributes (one question to the volume, not one per entry).
bool KeepsDosAttributes(FileSystem& fs, int dirfd);

// The attribute word of a user.DOSATTRIB value: the text form "0x20" or Samba's binary form
// (versions 1 to 5). Empty when the value is not understood.
std::optional<uint32_t> ParseDosAttrib(const QByteArray& value);

// The bits of a "RHSADCE" text, the reverse of AttributeLetters ("-" or any other character
// for an absent one).
uint32_t AttributesFromLetters(const QString& letters);
