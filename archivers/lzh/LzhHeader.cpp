/*
 * Converts between member headers and their raw little-endian bytes. The builder writes a 26-byte
 * base and chains extensions to it, each one filling in the size field that the one before left at
 * its end; total size and CRC come last, as they depend on everything else. The parser branches on
 * the level byte, follows the same kind of chain and joins folder and name when all extensions are
 * read. It works on what the caller has loaded and uses `needed` to ask for a longer piece.
 */
#include "archivers/lzh/LzhHeader.h"

#include "archivers/lzh/Crc16.h"

namespace lzh {
namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

void Put64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

unsigned Get16(const std::uint8_t* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }

std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint64_t Get64(const std::uint8_t* p) {
    return std::uint64_t(Get32(p)) | std::uint64_t(Get32(p + 4)) << 32;
}

// One extended header: type, data and the size field of the next one (patched later).
void AddExtension(std::vector<std::uint8_t>& out, std::size_t sizeField, std::uint8_t type,
                  const std::vector<std::uint8_t>& data) {
    // The size covers the type byte, the data and the size field that follows: 5 bytes of data
    // give 8. The zero field added at the end closes the chain unless another extension overwrites
    // it.
    const unsigned size = unsigned(1 + data.size() + 2);
    out[sizeField] = std::uint8_t(size);
    out[sizeField + 1] = std::uint8_t(size >> 8);
    out.push_back(type);
    out.insert(out.end(), data.begin(), data.end());
    Put16(out, 0);
}

// Directory names inside level-2/3 headers separate components with 0xFF.
std::string FromFfSeparated(const std::string& raw) {
    std::string path = raw;
    for (char& c : path)
        if (std::uint8_t(c) == 0xFF) c = '/';
    return path;
}

}  // namespace

std::vector<std::uint8_t> BuildLevel2Header(const HeaderFields& f) {
    std::string dir;
    std::string name = f.path;
    // A directory goes whole into the folder extension and has no name. A file "a/b/c.dat" is
    // split into folder "a/b" and name "c.dat".
    if (f.isDirectory) {
        dir = f.path;
        name.clear();
    } else if (auto slash = f.path.rfind('/'); slash != std::string::npos) {
        dir = f.path.substr(0, slash);
        name = f.path.substr(slash + 1);
    }

    std::vector<std::uint8_t> out;
    Put16(out, 0);  // total size, set below
    for (std::size_t i = 0; i < 5; ++i)
        out.push_back(i < f.method.size() ? std::uint8_t(f.method[i]) : '-');
    // These fields hold the low 32 bits; with largeSizes set, the full values follow in extension
    // 0x42.
    Put32(out, std::uint32_t(f.compressedSize));
    Put32(out, std::uint32_t(f.originalSize));
    Put32(out, f.unixTime);
    out.push_back(0x20);  // readers insist on this value in level-1+ headers, directories too
    out.push_back(2);     // header level
    Put16(out, f.dataCrc);
    out.push_back('U');
    Put16(out, 0);  // size of the first extension

    // Kept as an offset, not a pointer, because `out` may reallocate as it grows. It denotes the
    // last two bytes written.
    std::size_t sizeField = out.size() - 2;
    AddExtension(out, sizeField, 0x00, {0, 0});  // header CRC, filled in last
    // The extension ends with two CRC bytes and the two-byte size field, so the CRC starts four
    // bytes from the end.
    const std::size_t crcOffset = out.size() - 4;
    sizeField = out.size() - 2;
    if (!name.empty()) {
        AddExtension(out, sizeField, 0x01, std::vector<std::uint8_t>(name.begin(), name.end()));
        sizeField = out.size() - 2;
    }
    if (!dir.empty()) {
        std::vector<std::uint8_t> data;
        // The separator becomes 0xFF and one more closes the path: "a/b" is stored as a, FF, b,
        // FF.
        for (char c : dir) data.push_back(c == '/' ? 0xFF : std::uint8_t(c));
        data.push_back(0xFF);
        AddExtension(out, sizeField, 0x02, data);
        sizeField = out.size() - 2;
    }
    if (f.largeSizes) {
        std::vector<std::uint8_t> data;
        Put64(data, f.compressedSize);
        Put64(data, f.originalSize);
        AddExtension(out, sizeField, 0x42, data);
        sizeField = out.size() - 2;
    }
    {
        // Code page of the names: 65001 (UTF-8) or 932 (CP932).
        std::vector<std::uint8_t> data;
        Put32(data, f.codePage);
        AddExtension(out, sizeField, 0x46, data);
        sizeField = out.size() - 2;
    }
    {
        std::vector<std::uint8_t> data;
        Put16(data, f.unixMode);
        AddExtension(out, sizeField, 0x50, data);
        sizeField = out.size() - 2;
    }
    // A header whose size has a zero low byte would read as the end-of-archive mark.
    if ((out.size() & 0xFF) == 0) out.push_back(0);
    // 256 bytes would be stored as 00 01, so a padding byte makes it 257, stored as 01 01. The
    // padding lies behind the closing size field, where a reader following the chain does not
    // look, but it counts in the total.
    out[0] = std::uint8_t(out.size());
    out[1] = std::uint8_t(out.size() >> 8);
    // Taken when the size is in place and the CRC bytes are still zero, over the whole header with
    // its padding. Any later change to a header byte makes it wrong.
    const std::uint16_t crc = Crc16::Of(out.data(), out.size());
    out[crcOffset] = std::uint8_t(crc);
    out[crcOffset + 1] = std::uint8_t(crc >> 8);
    return out;
}

// On false, a non-zero `needed` means that the call should be repeated with at least that many
// bytes from the same start; zero means that this is no header. After false, `h` may be partly
// filled.
bool ParseHeader(const std::uint8_t* p, std::size_t available, ParsedHeader& h,
                 std::size_t& needed) {
    needed = 0;
    // 22 bytes reach up to p[21], the name length in levels 0 and 1, and include the level at
    // p[20].
    if (available < 22) {
        needed = 22;
        return false;
    }
    h = ParsedHeader{};
    h.level = p[20];
    h.method.assign(reinterpret_cast<const char*>(p + 2), 5);
    if (h.method[0] != '-' || h.method[4] != '-') return false;
    h.compressedSize = Get32(p + 7);
    h.originalSize = Get32(p + 11);
    std::string dir;
    std::string name;

    auto readExtensions = [&](std::size_t at, std::size_t end, std::size_t size, int sizeBytes) {
        while (size != 0) {
            // The minimum keeps `length` from wrapping below zero and makes each round move
            // forward, so the loop ends; the second test keeps the data and the next size field
            // inside the header.
            if (size < std::size_t(1 + sizeBytes) || at + size > end) return false;
            const std::uint8_t type = p[at];
            const std::uint8_t* data = p + at + 1;
            const std::size_t length = size - 1 - sizeBytes;
            if (type == 0x01) name.assign(reinterpret_cast<const char*>(data), length);
            if (type == 0x02)
                dir = FromFfSeparated(std::string(reinterpret_cast<const char*>(data), length));
            // The 64-bit sizes replace the 32-bit ones read from the base header.
            if (type == 0x42 && length >= 16) {
                h.compressedSize = Get64(data);
                h.originalSize = Get64(data + 8);
            }
            const std::uint8_t* next = p + at + size - sizeBytes;
            at += size;
            size = sizeBytes == 2 ? Get16(next) : Get32(next);
        }
        return true;
    };

    switch (h.level) {
        case 0:
        case 1: {
            // The first byte does not count itself or the checksum after it: a stored 33 means a
            // 35-byte header.
            const std::size_t base = std::size_t(p[0]) + 2;
            if (available < base) {
                needed = base;
                return false;
            }
            const std::size_t nameLength = p[21];
            // Also refuses a base header shorter than the 22 fixed bytes.
            if (22 + nameLength > base) return false;
            std::string raw(reinterpret_cast<const char*>(p + 22), nameLength);
            for (char& c : raw)
                if (c == '\\' || std::uint8_t(c) == 0xFF) c = '/';
            name = raw;
            h.headerSize = base;
            if (h.level == 1) {
                // Extensions follow the base header and are counted in the compressed size.
                std::size_t at = base;
                std::size_t size = Get16(p + base - 2);
                std::uint64_t extensions = 0;
                while (size != 0) {
                    if (available < at + size) {
                        // The chain has no overall length in level 1, so a caller may be asked for
                        // more bytes once per extension.
                        needed = at + size;
                        return false;
                    }
                    if (size < 3) return false;
                    if (p[at] == 0x02)
                        dir = FromFfSeparated(
                            std::string(reinterpret_cast<const char*>(p + at + 1), size - 3));
                    if (p[at] == 0x01)
                        name.assign(reinterpret_cast<const char*>(p + at + 1), size - 3);
                    extensions += size;
                    at += size;
                    size = Get16(p + at - 2);
                }
                // A stored size of 1030 with 30 bytes of extensions leaves 1000 bytes of data. The
                // check comes first because the subtraction is unsigned and would wrap.
                if (extensions > h.compressedSize) return false;
                h.compressedSize -= extensions;
                h.headerSize = at;
            }
            break;
        }
        case 2: {
            const std::size_t total = Get16(p);
            if (total < 26) return false;
            if (available < total) {
                needed = total;
                return false;
            }
            // The first extension's size is in the last two of the 26 base bytes, so the chain
            // starts right behind them.
            if (!readExtensions(26, total, Get16(p + 24), 2)) return false;
            h.headerSize = total;
            break;
        }
        case 3: {
            if (available < 32) {
                needed = 32;
                return false;
            }
            const std::size_t total = Get32(p + 24);
            // The upper limit keeps `needed` at 16 MiB or less, whatever the 32-bit field says.
            if (total < 32 || total > (1u << 24)) return false;
            if (available < total) {
                needed = total;
                return false;
            }
            if (!readExtensions(32, total, Get32(p + 28), 4)) return false;
            h.headerSize = total;
            break;
        }
        default:
            return false;
    }
    h.isDirectory = h.method == "-lhd-";
    // A folder without its closing separator gets one, so that it does not run into the name.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    h.path = dir + name;
    // Covers directories whose path came from the name field, as in level 0.
    if (h.isDirectory && !h.path.empty() && h.path.back() != '/') h.path += '/';
    return true;
}

}  // namespace lzh
