#include "archivers/core/SevenZipLayout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <lzma.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archivers/core/FileDescriptor.h"

namespace arc {
namespace {

// Property ids of the 7z header.
enum : uint8_t {
    kEnd = 0x00,
    kHeader = 0x01,
    kArchiveProperties = 0x02,
    kAdditionalStreamsInfo = 0x03,
    kMainStreamsInfo = 0x04,
    kPackInfo = 0x06,
    kUnpackInfo = 0x07,
    kSubStreamsInfo = 0x08,
    kSize = 0x09,
    kCrc = 0x0A,
    kFolder = 0x0B,
    kCodersUnpackSize = 0x0C,
    kNumUnpackStream = 0x0D,
    kEmptyStream = 0x0E,
    kFilesInfo = 0x05,
    kEncodedHeader = 0x17,
};

constexpr uint64_t kMaxHeader = 64u << 20;  // a header larger than this is not believed
constexpr uint64_t kMaxMembers = uint64_t(1) << 21;  // nor more members than this
constexpr uint64_t kMaxHeaderRatio = 2048;  // nor a packed header that unpacks more than this

// Reads forward through a buffer it does not own, so the buffer must outlive it and must not be
// reallocated meanwhile. Once ok_ is false nothing sets it back, which lets callers make several
// reads and test once.
class ByteReader {
  public:
    ByteReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool ok() const { return ok_; }
    void Fail() { ok_ = false; }
    uint8_t Byte() {
        if (p_ >= end_) {
            ok_ = false;
            // Zero is also kEnd, so a loop over property ids ends on truncated data. That makes a
            // test of ok() after such a loop necessary to tell a real end from a cut one.
            return 0;
        }
        return *p_++;
    }
    // The header's variable-length number: the leading one bits of the first byte count the
    // bytes that follow, low byte first; the rest of the first byte is the top.
    uint64_t Number() {
        // For the bytes 0x81 0x02 the top bit says one byte follows, giving 2; the next bit is
        // clear, so the low six bits of 0x81 (1) are added at bit 8: 0x102, or 258. With 0xFF as
        // first byte the loop runs out and all 64 bits come from the eight bytes that follow.
        const uint8_t first = Byte();
        uint8_t mask = 0x80;
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i) {
            if ((first & mask) == 0) return value | (uint64_t(first & (mask - 1)) << (8 * i));
            value |= uint64_t(Byte()) << (8 * i);
            mask >>= 1;
        }
        return value;
    }
    // A count of things that each take at least one byte: more than are left is a broken header.
    uint64_t Count() {
        const uint64_t n = Number();
        if (n > uint64_t(end_ - p_)) ok_ = false;
        // Zero after an earlier failure too, so loops and allocations sized by the result do
        // nothing.
        return ok_ ? n : 0;
    }
    std::vector<uint8_t> Bytes(uint64_t n) {
        // Compares with what is left instead of forming p_ + n first: n can be any 64-bit value
        // and the pointer sum could overflow.
        if (n > uint64_t(end_ - p_)) {
            ok_ = false;
            return {};
        }
        std::vector<uint8_t> out(p_, p_ + n);
        p_ += n;
        return out;
    }
    void Skip(uint64_t n) {
        if (n > uint64_t(end_ - p_)) {
            ok_ = false;
            // Moving to the end makes later reads give zero. Bytes leaves the position alone when
            // it fails.
            p_ = end_;
        } else {
            p_ += n;
        }
    }

  private:
    const uint8_t* p_;
    const uint8_t* end_;
    bool ok_ = true;
};

// One coding step: its method id as raw bytes, and the settings its decoder needs.
struct Coder {
    std::vector<uint8_t> id;
    std::vector<uint8_t> properties;
};

// A group of coders unpacked together. It takes packedStreams entries from the archive's pack
// sizes and finally gives one run of bytes, which holds the data of `files` files one after
// another.
struct Folder {
    std::vector<Coder> coders;
    uint64_t outStreams = 0;
    uint64_t packedStreams = 1;
    std::vector<uint64_t> boundOutputs;  // outputs that feed another coder
    std::vector<uint64_t> unpackSizes;
    std::optional<uint32_t> crc;
    // Stays 1 unless the substreams block gives a count.
    uint64_t files = 1;

    // The size of what the folder finally gives: the output no other coder reads.
    uint64_t UnpackSize() const {
        // With sizes {500, 300} and output 0 bound to another coder, the answer is 300.
        for (uint64_t i = 0; i < unpackSizes.size(); ++i)
            if (std::find(boundOutputs.begin(), boundOutputs.end(), i) == boundOutputs.end())
                return unpackSizes[i];
        return 0;
    }
};

// One file's data as the folders hold it, in file order.
struct Stream {
    uint64_t size = 0;
    std::optional<uint32_t> crc;
    // The packed size, known only for a file alone in a folder with one packed stream; -1
    // otherwise, since a shared stream cannot be divided among its files.
    int64_t packed = -1;
};

// packSizes is one flat list for all folders: each folder owns the next packedStreams entries, so
// whoever walks the folders must keep a running index. packPosition counts from the end of the
// 32-byte start block.
struct StreamsInfo {
    uint64_t packPosition = 0;
    std::vector<uint64_t> packSizes;
    std::vector<Folder> folders;
    std::vector<Stream> streams;
};

// "All defined" or a bit vector, most significant bit first.
std::vector<bool> ReadDefined(ByteReader& r, uint64_t count) {
    // Allocates by count before reading anything, so callers must pass a count that has already
    // been bounded.
    std::vector<bool> defined(count, true);
    if (r.Byte() == 0) {
        // Ten entries need (10 + 7) / 8 = 2 bytes, and entry 9 is bit 0x40 of the second. If the
        // bytes are not there the vector is empty, and the ok() test in the loop keeps it from
        // being indexed.
        const std::vector<uint8_t> bits = r.Bytes((count + 7) / 8);
        for (uint64_t i = 0; i < count && r.ok(); ++i)
            defined[i] = (bits[i / 8] & (0x80 >> (i % 8))) != 0;
    }
    return defined;
}

// Low byte first, whatever the byte order of the machine.
uint32_t UInt32(ByteReader& r) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(r.Byte()) << (8 * i);
    return v;
}

// Only entries marked as defined have four bytes in the header; the others stay empty and consume
// nothing.
std::vector<std::optional<uint32_t>> ReadDigests(ByteReader& r, uint64_t count) {
    std::vector<std::optional<uint32_t>> digests(count);
    const std::vector<bool> defined = ReadDefined(r, count);
    for (uint64_t i = 0; i < count && r.ok(); ++i)
        if (defined[i]) digests[i] = UInt32(r);
    return digests;
}

void ReadPackInfo(ByteReader& r, StreamsInfo& info) {
    info.packPosition = r.Number();
    const uint64_t streams = r.Count();
    for (uint8_t id = r.Byte(); r.ok() && id != kEnd; id = r.Byte()) {
        if (id == kSize) {
            for (uint64_t i = 0; i < streams; ++i) info.packSizes.push_back(r.Number());
        } else if (id == kCrc) {
            // The CRCs of packed streams are not used, but they must be read to reach the next id.
            ReadDigests(r, streams);
        } else {
            // Blocks here carry no length, so an unknown id cannot be skipped.
            r.Fail();
        }
    }
}

Folder ReadFolder(ByteReader& r) {
    Folder folder;
    const uint64_t coders = r.Count();
    uint64_t inStreams = 0;
    for (uint64_t i = 0; i < coders && r.ok(); ++i) {
        // The low four bits are the length of the method id, 0x10 says that stream counts follow,
        // and 0x20 that properties follow. Without 0x10 the coder has one input and one output.
        const uint8_t flags = r.Byte();
        if (flags & 0x80) r.Fail();  // alternative methods were never written by anyone
        Coder coder;
        coder.id = r.Bytes(flags & 0x0F);
        uint64_t in = 1;
        uint64_t out = 1;
        if (flags & 0x10) {
            in = r.Count();
            out = r.Count();
        }
        if (flags & 0x20) coder.properties = r.Bytes(r.Number());
        inStreams += in;
        folder.outStreams += out;
        folder.coders.push_back(std::move(coder));
    }
    if (!r.ok() || folder.outStreams == 0) {
        r.Fail();
        return folder;
    }
    // All outputs but the final one feed another coder. Two simple coders in a row have 2 inputs
    // and 2 outputs: one pair binds them, and 2 - 1 = 1 input is left to read from the archive.
    const uint64_t bindPairs = folder.outStreams - 1;
    for (uint64_t i = 0; i < bindPairs && r.ok(); ++i) {
        r.Number();  // the input it feeds
        folder.boundOutputs.push_back(r.Number());
    }
    // The difference below is unsigned and would wrap; the failure set here also keeps the loop
    // after it from running.
    if (inStreams < bindPairs) r.Fail();
    folder.packedStreams = inStreams - bindPairs;
    // The header lists which inputs are packed streams only when there are several. These indexes
    // are read just to get past them.
    if (folder.packedStreams > 1)
        for (uint64_t i = 0; i < folder.packedStreams && r.ok(); ++i) r.Number();
    return folder;
}

// Reads all the folder descriptions first and then the unpack sizes of all their outputs, because
// the header stores them as two separate runs.
void ReadUnpackInfo(ByteReader& r, StreamsInfo& info) {
    if (r.Byte() != kFolder) return r.Fail();
    const uint64_t folders = r.Count();
    if (r.Byte() != 0) return r.Fail();  // folders kept elsewhere: not written in practice
    for (uint64_t i = 0; i < folders && r.ok(); ++i) info.folders.push_back(ReadFolder(r));
    if (r.Byte() != kCodersUnpackSize) return r.Fail();
    for (Folder& folder : info.folders)
        for (uint64_t i = 0; i < folder.outStreams && r.ok(); ++i)
            folder.unpackSizes.push_back(r.Number());
    for (uint8_t id = r.Byte(); r.ok() && id != kEnd; id = r.Byte()) {
        if (id != kCrc) return r.Fail();
        const auto digests = ReadDigests(r, folders);
        // If the reader is still ok, every folder announced was pushed above, so the index is in
        // range.
        for (uint64_t i = 0; i < folders && r.ok(); ++i) info.folders[i].crc = digests[i];
    }
}

// The files of each folder: their sizes and CRCs.
void ReadSubStreamsInfo(ByteReader& r, StreamsInfo& info) {
    uint8_t id = r.Byte();
    if (id == kNumUnpackStream) {
        for (Folder& folder : info.folders) folder.files = r.Number();
        id = r.Byte();
    }
    // A damaged or hostile header must not make us hold millions of records.
    uint64_t files = 0;
    for (const Folder& folder : info.folders) files += std::min(folder.files, kMaxMembers + 1);
    if (files > kMaxMembers) return r.Fail();
    // Every file but a folder's last has its size written: no sizes, no more than one file.
    if (id != kSize)
        for (const Folder& folder : info.folders)
            if (folder.files > 1) return r.Fail();
    uint64_t packIndex = 0;
    for (const Folder& folder : info.folders) {
        uint64_t left = folder.UnpackSize();
        for (uint64_t i = 0; i < folder.files && r.ok(); ++i) {
            Stream stream;
            stream.size = i + 1 < folder.files && id == kSize ? r.Number() : left;
            left -= std::min(left, stream.size);
            if (folder.files == 1) {
                stream.crc = folder.crc;
                if (folder.packedStreams == 1 && packIndex < info.packSizes.size())
                    stream.packed = int64_t(info.packSizes[packIndex]);
            }
            info.streams.push_back(stream);
        }
        packIndex += folder.packedStreams;
    }
    if (id == kSize) id = r.Byte();
    // Digests follow for every file whose folder did not already give its CRC.
    std::vector<Stream*> unknown;
    for (Stream& stream : info.streams)
        if (!stream.crc) unknown.push_back(&stream);
    while (r.ok() && id != kEnd) {
        if (id != kCrc) return r.Fail();
        const auto digests = ReadDigests(r, unknown.size());
        for (size_t i = 0; i < unknown.size() && r.ok(); ++i) unknown[i]->crc = digests[i];
        id = r.Byte();
    }
}

// The three blocks are optional but come in this order. Each reader consumes its block's own end
// mark, so the next id is fetched after it; what remains at last must be the end mark of the whole
// structure.
StreamsInfo ReadStreamsInfo(ByteReader& r) {
    StreamsInfo info;
    uint8_t id = r.Byte();
    if (id == kPackInfo) {
        ReadPackInfo(r, info);
        id = r.Byte();
    }
    if (id == kUnpackInfo) {
        ReadUnpackInfo(r, info);
        id = r.Byte();
    }
    if (id == kSubStreamsInfo) {
        ReadSubStreamsInfo(r, info);
        id = r.Byte();
    } else {
        // Without it every folder holds one file.
        uint64_t packIndex = 0;
        for (const Folder& folder : info.folders) {
            Stream stream{folder.UnpackSize(), folder.crc, -1};
            if (folder.packedStreams == 1 && packIndex < info.packSizes.size())
                stream.packed = int64_t(info.packSizes[packIndex]);
            info.streams.push_back(stream);
            packIndex += folder.packedStreams;
        }
    }
    if (id != kEnd) r.Fail();
    return info;
}

// The header packed with LZMA or LZMA2, as 7-Zip writes it by default. fileSize bounds what the
// header may claim: the packed bytes must lie in the file.
std::optional<std::vector<uint8_t>> DecodeHeader(int fd, uint64_t base, uint64_t fileSize,
                                                 const StreamsInfo& info) {
    if (info.folders.size() != 1 || info.packSizes.size() != 1) return std::nullopt;
    const Folder& folder = info.folders[0];
    if (folder.coders.size() != 1 || folder.unpackSizes.size() != 1) return std::nullopt;
    const uint64_t packed = info.packSizes[0];
    const uint64_t size = folder.unpackSizes[0];
    if (packed > kMaxHeader || size > kMaxHeader || size == 0) return std::nullopt;
    // Real headers pack at most a few dozen to one; a claim far beyond is a damaged header.
    if (size > std::max<uint64_t>(kMaxHeaderRatio * packed, 1u << 20)) return std::nullopt;
    if (base + 32 > fileSize || info.packPosition > fileSize - base - 32 ||
        packed > fileSize - base - 32 - info.packPosition)
        return std::nullopt;
    const Coder& coder = folder.coders[0];
    lzma_filter filters[2] = {{LZMA_VLI_UNKNOWN, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (coder.id == std::vector<uint8_t>{0x03, 0x01, 0x01})
        filters[0].id = LZMA_FILTER_LZMA1;
    else if (coder.id == std::vector<uint8_t>{0x21})
        filters[0].id = LZMA_FILTER_LZMA2;
    else
        return std::nullopt;
    if (lzma_properties_decode(&filters[0], nullptr, coder.properties.data(),
                               coder.properties.size()) != LZMA_OK)
        return std::nullopt;
    // Matches never reach further back than the output's start, so a dictionary larger than
    // the header is never needed; the declared one (up to 4 GiB) is not believed.
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    if (options->dict_size > size)
        options->dict_size = std::max<uint32_t>(uint32_t(size), LZMA_DICT_SIZE_MIN);
    std::vector<uint8_t> in(packed);
    std::vector<uint8_t> out;
    bool good = ReadAt(fd, in.data(), in.size(), int64_t(base + 32 + info.packPosition));
    if (good) {
        lzma_stream stream = LZMA_STREAM_INIT;
        good = lzma_raw_decoder(&stream, filters) == LZMA_OK;
        if (good) {
            stream.next_in = in.data();
            stream.avail_in = in.size();
            // The output grows with what really decodes, not with the size the header claims.
            lzma_ret ret = LZMA_OK;
            while (ret == LZMA_OK && out.size() < size) {
                const size_t done = out.size();
                out.resize(std::min<uint64_t>(size, std::max<uint64_t>(2 * done, 1 << 16)));
                stream.next_out = out.data() + done;
                stream.avail_out = out.size() - done;
                ret = lzma_code(&stream, LZMA_FINISH);
                out.resize(out.size() - stream.avail_out);
                if (stream.avail_out > 0) break;  // the input ran out before the header did
            }
            good = out.size() == size && (ret == LZMA_OK || ret == LZMA_STREAM_END);
        }
        lzma_end(&stream);
    }
    free(filters[0].options);
    if (!good) return std::nullopt;
    return out;
}

// What the plain header says: the streams of the files and which files have none.
struct Contents {
    StreamsInfo main;
    std::vector<bool> emptyStream;  // one per file; empty when every file has data
    uint64_t files = 0;
};

std::optional<Contents> ReadHeader(ByteReader& r) {
    Contents contents;
    bool seenFiles = false;
    for (uint8_t id = r.Byte(); r.ok() && id != kEnd; id = r.Byte()) {
        if (id == kArchiveProperties) {
            for (uint8_t type = r.Byte(); r.ok() && type != kEnd; type = r.Byte())
                r.Skip(r.Number());
        } else if (id == kAdditionalStreamsInfo) {
            ReadStreamsInfo(r);
        } else if (id == kMainStreamsInfo) {
            contents.main = ReadStreamsInfo(r);
        } else if (id == kFilesInfo) {
            if (seenFiles) return std::nullopt;  // said twice: the counts would disagree
            seenFiles = true;
            contents.files = r.Count();
            if (contents.files > kMaxMembers) return std::nullopt;
            for (uint64_t type = r.Number(); r.ok() && type != kEnd; type = r.Number()) {
                const uint64_t size = r.Number();
                if (type == kEmptyStream) {
                    const std::vector<uint8_t> bits = r.Bytes(size);
                    if (bits.size() * 8 < contents.files) return std::nullopt;
                    contents.emptyStream.resize(contents.files);
                    for (uint64_t i = 0; i < contents.files; ++i)
                        contents.emptyStream[i] = (bits[i / 8] & (0x80 >> (i % 8))) != 0;
                } else {
                    r.Skip(size);
                }
            }
        } else {
            return std::nullopt;
        }
    }
    if (!r.ok()) return std::nullopt;
    return contents;
}

uint64_t LittleEndian64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The packed streams lie in the file and no size is beyond what a signed 64-bit count holds.
bool FitsInFile(const StreamsInfo& info, uint64_t room) {
    if (info.packPosition > room) return false;
    uint64_t left = room - info.packPosition;
    for (uint64_t size : info.packSizes) {
        if (size > left) return false;
        left -= size;
    }
    for (const Stream& stream : info.streams)
        if (stream.size > uint64_t(INT64_MAX)) return false;
    return true;
}

std::optional<Contents> ReadContents(int fd, int64_t base) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || base < 0 || st.st_size < base + 32) return std::nullopt;
    const uint64_t room = uint64_t(st.st_size - base - 32);  // bytes after the start header
    uint8_t start[32];
    static const uint8_t kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
    if (!ReadAt(fd, start, sizeof start, base) ||
        std::memcmp(start, kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    const uint64_t offset = LittleEndian64(start + 12);
    const uint64_t size = LittleEndian64(start + 20);
    if (size == 0) return Contents{};  // an empty archive
    if (size > kMaxHeader || offset > room || size > room - offset) return std::nullopt;
    std::vector<uint8_t> header(size);
    if (!ReadAt(fd, header.data(), header.size(), base + 32 + int64_t(offset))) return std::nullopt;
    // An encoded header describes how the real one is packed; it is not nested further.
    for (int level = 0; level < 2; ++level) {
        ByteReader r(header.data(), header.size());
        const uint8_t id = r.Byte();
        if (id == kHeader) {
            auto contents = ReadHeader(r);
            if (contents && !FitsInFile(contents->main, room)) return std::nullopt;
            return contents;
        }
        if (id != kEncodedHeader || level > 0) return std::nullopt;
        const StreamsInfo info = ReadStreamsInfo(r);
        if (!r.ok()) return std::nullopt;
        auto decoded = DecodeHeader(fd, uint64_t(base), uint64_t(st.st_size), info);
        if (!decoded) return std::nullopt;
        header = std::move(*decoded);
    }
    return std::nullopt;
}

}  // namespace

std::optional<SevenZipLayout> ReadSevenZipLayout(const std::string& path) {
    const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    const auto contents = ReadContents(fd.get(), 0);
    if (!contents) return std::nullopt;
    SevenZipLayout layout;
    for (uint64_t size : contents->main.packSizes) layout.packedSize += int64_t(size);
    // One folder with several files is enough to call the archive solid.
    for (const Folder& folder : contents->main.folders)
        if (folder.files > 1) layout.solid = true;
    return layout;
}

std::vector<StoredMember> ReadSevenZipMembers(int fd, int64_t base) {
    const auto contents = ReadContents(fd, base);
    if (!contents) return {};
    std::vector<StoredMember> members;
    size_t next = 0;
    const std::vector<Stream>& streams = contents->main.streams;
    for (uint64_t i = 0; i < contents->files; ++i) {
        StoredMember m;
        if (i < contents->emptyStream.size() && contents->emptyStream[i]) {
            m.original = 0;  // a directory or an empty file
        } else {
            if (next >= streams.size()) return {};  // the header does not add up
            const Stream& stream = streams[next++];
            m.original = int64_t(stream.size);
            m.crc = stream.crc.value_or(0);
            m.packed = stream.packed;
        }
        members.push_back(m);
    }
    return members;
}

}  // namespace arc
