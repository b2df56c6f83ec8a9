// A stand-in archiver library for the loader and listing tests. Built twice: as UnLHA32 (per-entry
// queries, UTF-16 command entry) and as Tar32 (558-byte records). It holds three fixed members.
#include <cstdint>
#include <cstring>
#include <string>

#ifndef FAKE_PREFIX
#error FAKE_PREFIX must name the entry prefix
#endif
#define CAT2(a, b) a##b
// Operands of ## are pasted unexpanded, so this extra level lets FAKE_PREFIX expand first; without
// it the names would start with the literal text FAKE_PREFIX.
#define CAT(a, b) CAT2(a, b)
// An empty name is allowed: ENTRY() yields the bare prefix, which names the plain command entry.
#define ENTRY(name) CAT(FAKE_PREFIX, name)

namespace {

#pragma pack(push, 1)
// The fields add up to 20 + 6 + 513 + 3 + 8 + 8 = 558 bytes. Without the packing, the 4-byte
// alignment would round the size up to 560 and callers' records would no longer match.
struct IndividualInfo {
    std::uint32_t originalSize, compressedSize, crc, flag, osType;
    std::uint16_t ratio, date, time;
    char fileName[513];
    char pad[3];
    char attribute[8];
    char method[8];
};
#pragma pack(pop)

struct Member {
    const char* name;
    std::int64_t original;
    std::int64_t compressed;
    // 400 means 40.0 %: 400 bytes left of 1000.
    int ratio;  // per mille, -1 unknown
    std::uint32_t crc;
    int attribute;  // -1 unknown
    const char* method;
    // MS-DOS packing: years since 1980, month and day in the date; hours, minutes and two-second
    // steps in the time. (44 << 9) | (3 << 5) | 9 is 2024-03-09, and 13, 45, 15 is 13:45:30.
    std::uint16_t date, time;
};

// The last member has sizes for 64-bit queries, a non-ASCII name and unknown ratio and attribute.
// GetFileNameW and GetWriteTimeEx single it out, so adding or reordering members means changing
// them too.
const Member kMembers[] = {
    {"top.txt", 1000, 400, 400, 0x1234ABCDu, 0x21, "-lh5-", (44 << 9) | (3 << 5) | 9,
     (13 << 11) | (45 << 5) | 15},
    {"dir/", 0, 0, 0, 0, 0x10, "-lhd-", (44 << 9) | (3 << 5) | 9, 0},
    {"dir/sub/日本.txt", 5000000000LL, 4000000000LL, -1, 0xFFFFFFFFu, -1, "-lh7-",
     (45 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
};
// Must equal the number of entries in kMembers, since FindNext relies on it to stop.
constexpr int kCount = 3;

int unicodeMode = 0;
std::string workingDirectory;
struct Handle {
    int index = -1;
};
// The one handle that every open returns. Opening again rewinds it, so two listings cannot run
// side by side.
Handle handle;

void Fill(IndividualInfo* info, const Member& m) {
    // A null record is accepted, which lets FindNextW advance without having one filled.
    if (!info) return;
    std::memset(info, 0, sizeof *info);
    // The record holds only 32 bits: 5000000000 is stored as 705032704. GetOriginalSizeEx returns
    // the full value.
    info->originalSize = std::uint32_t(m.original);
    info->compressedSize = std::uint32_t(m.compressed);
    info->crc = m.crc;
    info->ratio = std::uint16_t(m.ratio < 0 ? 0 : m.ratio);
    info->date = m.date;
    info->time = m.time;
    // The memset above supplies the terminator, as at most 512 bytes are copied.
    std::strncpy(info->fileName, m.name, sizeof info->fileName - 1);
    std::memcpy(info->attribute, m.attribute & 0x10 ? "--D-W" : "A---W", 6);
    std::memcpy(info->method, m.method, std::strlen(m.method) + 1);
}

// Each UTF-16 unit from 0x80 up becomes one '?', which is enough to search for the ASCII marker
// words.
std::string Narrow(const char16_t* text) {
    std::string out;
    for (; *text; ++text) out += char(*text < 0x80 ? *text : '?');
    return out;
}

}  // namespace

extern "C" {

// extern "C" and default visibility keep the unmangled name in the dynamic symbol table, even when
// the library is built with hidden visibility.
__attribute__((visibility("default"))) std::uint16_t ENTRY(GetVersion)() { return 300; }
__attribute__((visibility("default"))) int ENTRY(GetRunning)() { return 0; }
__attribute__((visibility("default"))) int ENTRY(SetUnicodeMode)(int on) {
    // Kept until the next call; the W command entry accepts exactly 1.
    unicodeMode = on;
    return 1;
}

// Where the archiver program of the next commands runs; null: where the caller is.
__attribute__((visibility("default"))) int ENTRY(SetWorkingDirectory)(const char* directory) {
    workingDirectory = directory ? directory : "";
    return 1;
}

// Echoes the command line (and a working directory given); "FAIL" in it gives a broken-header
// error.
__attribute__((visibility("default"))) int ENTRY()(void*, const char* line, char* out,
                                                   std::uint32_t size) {
    std::string text = std::string("cmd:") + line + "\n";
    if (!workingDirectory.empty()) text += "in:" + workingDirectory + "\n";
    // "LONG" makes the text longer than the caller's buffer, so strncpy fills all size bytes and
    // writes no terminator.
    if (text.find("LONG") != std::string::npos) text.append(size, 'x');
    std::strncpy(out, text.c_str(), size);
    return std::strstr(line, "FAIL") ? 0x8017 : 0;
}

__attribute__((visibility("default"))) int ENTRY(W)(void*, const char16_t* line, char16_t* out,
                                                    std::uint32_t size) {
    if (unicodeMode != 1) return 0x801C;  // must be called in Unicode mode
    std::u16string text = u"cmdW:";
    text += line;
    std::uint32_t i = 0;
    // Stops one unit early to leave room for the terminator, so long text is cut.
    for (; i < text.size() && i + 1 < size; ++i) out[i] = text[i];
    out[i] = 0;
    return Narrow(line).find("FAIL") != std::string::npos ? 0x8017 : 0;
}

__attribute__((visibility("default"))) int ENTRY(CheckArchive)(const char* file, int mode) {
    // The path text alone decides; no file is opened. A negative mode gives 0 even for a "good"
    // path.
    return std::strstr(file, "good") && mode >= 0 ? 1 : 0;
}
__attribute__((visibility("default"))) int ENTRY(CheckArchiveW)(const char16_t* file, int) {
    return Narrow(file).find("good") != std::string::npos ? 1 : 0;
}
__attribute__((visibility("default"))) int ENTRY(GetArchiveType)(const char* file) {
    // "good" is tested first, so a path holding both words gives 4, not -1.
    return std::strstr(file, "good") ? 4 : std::strstr(file, "broken") ? -1 : 0;
}

__attribute__((visibility("default"))) void* ENTRY(OpenArchive)(void*, const char* file,
                                                                std::uint32_t) {
    if (std::strstr(file, "missing")) return nullptr;
    // One before the first member, because FindNext increments before it reads.
    handle.index = -1;
    return &handle;
}
__attribute__((visibility("default"))) void* ENTRY(OpenArchiveW)(void*, const char16_t* file,
                                                                 std::uint32_t) {
    if (Narrow(file).find("missing") != std::string::npos) return nullptr;
    handle.index = -1;
    return &handle;
}
// Nothing to release: the handle is a static object.
__attribute__((visibility("default"))) int ENTRY(CloseArchive)(void*) { return 0; }

__attribute__((visibility("default"))) int ENTRY(FindNext)(void* h, IndividualInfo* info) {
    Handle* state = static_cast<Handle*>(h);
    // Past the last member the index is no longer valid for kMembers, so the per-entry queries may
    // be called only after a find that returned 0.
    if (++state->index >= kCount) return -1;
    Fill(info, kMembers[state->index]);
    return 0;
}
__attribute__((visibility("default"))) int ENTRY(FindFirst)(void* h, const char*,
                                                            IndividualInfo* info) {
    // Rewinds, then takes the common path. The name filter is ignored, so all members are listed.
    static_cast<Handle*>(h)->index = -1;
    return ENTRY(FindNext)(h, info);
}
// The W record is only checked for presence: names come through GetFileNameW.
__attribute__((visibility("default"))) int ENTRY(FindNextW)(void* h, void* info) {
    // Returns before the index moves, so a call without a record skips no member.
    if (!info) return 0x8001;
    return ENTRY(FindNext)(h, nullptr);
}
__attribute__((visibility("default"))) int ENTRY(FindFirstW)(void* h, const char16_t*, void* info) {
    static_cast<Handle*>(h)->index = -1;
    return ENTRY(FindNextW)(h, info);
}

__attribute__((visibility("default"))) int ENTRY(GetFileNameW)(void* h, char16_t* out, int size) {
    // Reads the member the last find stopped on, as do the other per-entry queries.
    const std::string name = kMembers[static_cast<Handle*>(h)->index].name;
    // The one non-ASCII name, spelled out in UTF-16.
    std::u16string text = name.find("sub/") != std::string::npos
                              ? u"dir/sub/日本.txt"
                              : std::u16string(name.begin(), name.end());
    int i = 0;
    for (; i < int(text.size()) && i + 1 < size; ++i) out[i] = text[i];
    out[i] = 0;
    return 0;
}
__attribute__((visibility("default"))) int ENTRY(GetMethodW)(void* h, char16_t* out, int size) {
    const char* method = kMembers[static_cast<Handle*>(h)->index].method;
    int i = 0;
    for (; method[i] && i + 1 < size; ++i) out[i] = char16_t(method[i]);
    out[i] = 0;
    return 0;
}
__attribute__((visibility("default"))) int ENTRY(GetAttribute)(void* h) {
    // Passes -1 through for the member whose attribute is unknown.
    return kMembers[static_cast<Handle*>(h)->index].attribute;
}
__attribute__((visibility("default"))) int ENTRY(GetOriginalSizeEx)(void* h, std::int64_t* size) {
    *size = kMembers[static_cast<Handle*>(h)->index].original;
    return 1;
}
__attribute__((visibility("default"))) int ENTRY(GetCompressedSizeEx)(void* h, std::int64_t* size) {
    *size = kMembers[static_cast<Handle*>(h)->index].compressed;
    return 1;
}
__attribute__((visibility("default"))) int ENTRY(GetRatio)(void* h) {
    return kMembers[static_cast<Handle*>(h)->index].ratio;
}
__attribute__((visibility("default"))) std::uint32_t ENTRY(GetCRC)(void* h) {
    return kMembers[static_cast<Handle*>(h)->index].crc;
}
// Counts 100 ns steps since 1601, as a Windows FILETIME does; 11644473600 is the number of seconds
// from 1601 to 1970. When the result is 0, the output is left untouched.
__attribute__((visibility("default"))) int ENTRY(GetWriteTimeEx)(void* h, std::uint64_t* fileTime) {
    if (static_cast<Handle*>(h)->index == 2) return 0;  // this member's time is unknown
    // 2024-03-09 12:00:00 UTC
    *fileTime = (1709985600ULL + 11644473600ULL) * 10000000ULL;
    return 1;
}

}  // extern "C"
