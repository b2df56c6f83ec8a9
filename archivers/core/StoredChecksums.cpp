/*
 * Parses ZIP, LHA and ARJ headers directly from an open descriptor and returns one record per
 * member with its checksum and sizes. ReadStoredMembers picks the parser by family and hands 7z to
 * ReadSevenZipMembers, while ARJ has its own entry point. All reads go through ReadAt at explicit
 * offsets, and lengths taken from the headers are compared with the file or buffer size at the
 * points where they could run past it. ZIP and ARJ give an empty list on a broken structure they
 * detect early, whereas LHA keeps the members read before the break.
 */
#include "archivers/core/StoredChecksums.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "archivers/core/ArchiveReader.h"
#include "archivers/core/FileDescriptor.h"
#include "archivers/core/SevenZipLayout.h"

namespace arc {
namespace {

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) {
    // Each byte is widened before its shift, since p[3] << 24 on a promoted int could reach the
    // sign bit. Bytes 78 56 34 12 give 0x12345678.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const unsigned char* p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }

// ZIP: the central directory, found from its end record, in local-header order (libarchive's).
std::vector<StoredMember> ZipMembers(int fd, int64_t base, int64_t fileSize) {
    // The end record has 22 fixed bytes and a comment of at most 65535, so it must start within
    // the last 65557 bytes.
    const int64_t tail = std::min<int64_t>(fileSize - base, 65557);
    if (tail < 22) return {};
    std::vector<unsigned char> end(static_cast<size_t>(tail));
    if (!ReadAt(fd, end.data(), end.size(), fileSize - tail)) return {};
    int64_t at = -1;
    // Searching backwards takes the signature nearest the end of the file.
    for (int64_t i = tail - 22; i >= 0; --i) {
        if (std::memcmp(&end[static_cast<size_t>(i)], "PK\5\6", 4) == 0) {
            at = i;
            break;
        }
    }
    if (at < 0) return {};
    const unsigned char* e = &end[static_cast<size_t>(at)];
    const int64_t endPos = fileSize - tail + at;
    uint64_t count = U16(e + 10);
    uint64_t size = U32(e + 12);
    int64_t directoryEnd = endPos;
    // These all-ones values mean that the real number did not fit and stands in the ZIP64 record.
    if (count == 0xFFFF || size == 0xFFFFFFFFu) {
        // ZIP64: its end record stands just before the locator that precedes this one.
        unsigned char z[56];
        if (endPos - 20 - 56 < base || !ReadAt(fd, z, sizeof z, endPos - 20 - 56) ||
            std::memcmp(z, "PK\6\6", 4) != 0) {
            return {};
        }
        count = U64(z + 32);
        size = U64(z + 40);
        directoryEnd = endPos - 20 - 56;
    }
    // The directory must fit between base and its end, and the 512 MiB cap bounds the allocation
    // below. Its start is derived from its end and size, so the stored offset, which data placed
    // before the archive would shift, is not needed.
    if (size > static_cast<uint64_t>(directoryEnd - base) || size > (512u << 20)) return {};
    std::vector<unsigned char> dir(static_cast<size_t>(size));
    if (!ReadAt(fd, dir.data(), dir.size(), directoryEnd - static_cast<int64_t>(size))) return {};
    struct Entry {
        uint64_t offset;
        StoredMember member;
    };
    std::vector<Entry> entries;
    // The count is only a hint for reserving, capped at 1048576; the loop below stops by signature
    // and buffer size instead.
    entries.reserve(static_cast<size_t>(std::min<uint64_t>(count, 1u << 20)));
    for (size_t p = 0; p + 46 <= dir.size() && std::memcmp(&dir[p], "PK\1\2", 4) == 0;) {
        const unsigned char* h = &dir[p];
        const size_t nameLength = U16(h + 28);
        const size_t extraLength = U16(h + 30);
        const size_t next = p + 46 + nameLength + extraLength + U16(h + 32);
        if (next > dir.size()) break;
        Entry entry{U32(h + 42), {U32(h + 16), U32(h + 20), U32(h + 24)}};
        // ZIP64 sizes and offset, in this order, for the fields that overflowed.
        for (size_t x = p + 46 + nameLength; x + 4 <= p + 46 + nameLength + extraLength;) {
            const unsigned id = U16(&dir[x]);
            const size_t length = U16(&dir[x + 2]);
            size_t v = x + 4;
            const size_t vEnd = std::min(v + length, dir.size());
            if (id == 1) {
                // The extra field holds only the values that overflowed, so v advances only past
                // those present. If just the packed size is all ones, it is the first 8 bytes
                // here; if the original size is too, it is the second 8.
                if (U32(h + 24) == 0xFFFFFFFFu && v + 8 <= vEnd) {
                    entry.member.original = static_cast<int64_t>(U64(&dir[v]));
                    v += 8;
                }
                if (U32(h + 20) == 0xFFFFFFFFu && v + 8 <= vEnd) {
                    entry.member.packed = static_cast<int64_t>(U64(&dir[v]));
                    v += 8;
                }
                if (U32(h + 42) == 0xFFFFFFFFu && v + 8 <= vEnd) entry.offset = U64(&dir[v]);
            }
            x += 4 + length;
        }
        entries.push_back(entry);
        p = next;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
    std::vector<StoredMember> out;
    out.reserve(entries.size());
    for (const Entry& entry : entries) out.push_back(entry.member);
    return out;
}

// LHA: one header after another, from the start.
std::vector<StoredMember> LhaMembers(int fd, int64_t base, int64_t fileSize) {
    std::vector<StoredMember> out;
    int64_t pos = base;
    unsigned char h[26];
    while (pos + 24 <= fileSize && ReadAt(fd, h, 24, pos) && h[0] != 0) {
        if (h[2] != '-' || h[6] != '-') break;
        StoredMember m;
        m.packed = U32(h + 7);
        m.original = U32(h + 11);
        const int level = h[20];
        int64_t next = 0;
        if (level == 0 || level == 1) {
            const int headerSize = h[0];
            const int nameLength = h[21];
            unsigned char crc[2];
            // h[0] leaves out the first two header bytes, hence the + 2. A 5-byte name puts the
            // CRC at offset 27, so the header must be at least 29 bytes long.
            if (22 + nameLength + 2 > headerSize + 2 ||
                !ReadAt(fd, crc, 2, pos + 22 + nameLength)) {
                break;
            }
            m.crc = U16(crc);
            // Must be computed before level 1 reduces m.packed, because the full value spans the
            // extended headers as well. With h[0] = 30 and a packed size of 1000, the next header
            // is at pos + 1032; one extended header of 19 bytes then leaves 981 bytes of data.
            next = pos + headerSize + 2 + m.packed;
            if (level == 1) {
                // Its packed size counts the extended headers that follow the base header.
                int64_t at = pos + headerSize;  // the first "next size" field
                unsigned char size[2];
                while (ReadAt(fd, size, 2, at) && U16(size) != 0) {
                    const int64_t extended = U16(size);
                    m.packed -= extended;
                    // An extended header's size includes the next size field at its end, so adding
                    // it moves from one size field straight to the following one.
                    at += extended;
                    if (m.packed < 0 || at >= fileSize) break;
                }
                if (m.packed < 0) break;
            }
        } else if (level == 2) {
            m.crc = U16(h + 21);
            next = pos + U16(h) + m.packed;
        } else {
            break;  // level 3: rare, left to libarchive alone
        }
        out.push_back(m);
        // Each round must move forward, or the loop would read the same header again.
        if (next <= pos) break;
        pos = next;
    }
    return out;
}

}  // namespace

std::vector<StoredMember> ReadArjMembers(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return {};
    const int64_t fileSize = st.st_size;
    std::vector<StoredMember> out;
    int64_t pos = 0;
    // The first header describes the archive itself: it has no data to skip and yields no member.
    bool mainHeader = true;
    unsigned char head[4];
    // Header id 0x60 0xEA, the basic header's size (0 ends the archive, at most 2600), the basic
    // header, its CRC-32, extended headers (size, data, CRC-32) up to a size of 0, then the data.
    while (pos + 4 <= fileSize && ReadAt(fd, head, 4, pos)) {
        if (head[0] != 0x60 || head[1] != 0xEA) return {};
        const int64_t basic = U16(head + 2);
        if (basic == 0) return out;
        // The upper limit keeps the read within h, and the lower one ensures that the fields up to
        // offset 23 were really read. The extra 6 bytes are the header's CRC-32 and the first
        // extended size.
        if (basic < 34 || basic > 2600 || basic + 4 + 2 > fileSize - pos - 4) return {};
        unsigned char h[2600 + 4 + 2];
        if (!ReadAt(fd, h, size_t(basic + 4 + 2), pos + 4)) return {};
        // at stands on a size field throughout the loop, and the += 2 after it steps over the
        // final zero. A 40-byte basic header without extensions puts the data at pos + 50.
        int64_t at = pos + 4 + basic + 4;
        for (int64_t extended = U16(h + basic + 4); extended != 0;) {
            unsigned char size[2];
            if (extended > fileSize - at - 2 - 4 ||
                !ReadAt(fd, size, 2, at + 2 + extended + 4))
                return {};
            at += 2 + extended + 4;
            extended = U16(size);
        }
        at += 2;
        const int64_t packed = U32(h + 12);
        if (!mainHeader) {
            // One member that runs past the end of the file discards the whole list, not just that
            // member.
            if (packed > fileSize - at) return {};
            out.push_back(StoredMember{U32(h + 20), packed, static_cast<int64_t>(U32(h + 16))});
            at += packed;
        }
        mainHeader = false;
        pos = at;
    }
    return out;
}

std::vector<StoredMember> ReadStoredMembers(int fd, int64_t base, unsigned family) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return {};
    if (family == kFormatZip) return ZipMembers(fd, base, st.st_size);
    if (family == kFormatLha) return LhaMembers(fd, base, st.st_size);
    if (family == kFormat7z) return ReadSevenZipMembers(fd, base);
    return {};
}

}  // namespace arc
