// The C entries of one archiver library. Built once per library with ARC_PREFIX (the entry
// prefix, e.g. Unlha) and ARC_LIBRARY_ID (its LibraryId) defined; only these are exported.
#include <algorithm>
#include <cstring>
#include <string>

#include "archivers/core/ArchiverLibrary.h"
#include "archivers/core/MemberRecord.h"
#include "archivers/core/SevenZipLayout.h"
#include "archivers/core/TextEncoding.h"
#include "archivers/include/ArchiverApi.h"
#ifdef ARC_WITH_LHA_WRITER
#include "archivers/lha/LhaMemberWriter.h"
#endif

#define ARC_CAT2(a, b) a##b
// The extra level lets ARC_PREFIX expand before ## joins the tokens. With the prefix Unlha,
// ENTRY(GetVersion) becomes UnlhaGetVersion; pasting directly would give ARC_PREFIXGetVersion.
#define ARC_CAT(a, b) ARC_CAT2(a, b)
#define ENTRY(name) ARC_CAT(ARC_PREFIX, name)
#define ARC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The library's one state: the entries are plain C functions, so it cannot be passed in.
arc::ArchiverLibrary& Library() {
#ifdef ARC_WITH_LHA_WRITER
    // Declared before library, which keeps a pointer to it: statics are destroyed in reverse
    // order, so writer outlives library.
    static arc::LhaMemberWriter writer;
    static arc::ArchiverLibrary library(arc::ProfileFor(arc::LibraryId::ARC_LIBRARY_ID), &writer);
#else
    static arc::ArchiverLibrary library(arc::ProfileFor(arc::LibraryId::ARC_LIBRARY_ID));
#endif
    return library;
}

void CopyOutput(const std::string& text, char* out, uint32_t size) {
    if (out == nullptr || size == 0) return;
    // Strictly less, because the terminating NUL needs a byte too; text of exactly size bytes
    // takes the path below.
    if (text.size() < size) {
        std::memcpy(out, text.c_str(), text.size() + 1);
        return;
    }
    // Too long: the buffer is filled whole, without a NUL, cut at a character boundary.
    size_t n = size;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // With size 4 and two ASCII letters followed by a three-byte character, n steps back from 4 to
    // 2, so the letters are copied and two spaces fill the rest.
    std::memcpy(out, text.data(), n);
    std::memset(out + n, ' ', size - n);
}

// size counts char16_t units, not bytes. Text that fills or exceeds the buffer is cut without a
// terminator, and unlike CopyOutput there is no padding with spaces.
void CopyOutputW(const std::string& text, char16_t* out, uint32_t size) {
    if (out == nullptr || size == 0) return;
    const std::u16string wide = arc::Utf8ToUtf16(text);
    const size_t n = std::min<size_t>(wide.size(), size);
    std::copy(wide.begin(), wide.begin() + static_cast<long>(n), out);
    if (n < size) out[n] = u'\0';
}

// Gives the UTF-8 that the library works with. Null becomes an empty string, so callers for which
// null means something else test it first.
std::string Narrow(const char16_t* text) {
    if (text == nullptr) return {};
    size_t n = 0;
    while (text[n] != 0) ++n;
    return arc::Utf16ToUtf8(std::u16string_view(text, n));
}

// Gives the session only while it stands on a member. The per-member getters go through here, so
// before a successful find they report failure instead of reading a record that is not there.
arc::ListingSession* Current(ARC_HARC handle) {
    arc::ListingSession* s = Library().Find(handle);
    return s != nullptr && s->HasCurrent() ? s : nullptr;
}

// Copies the whole text or nothing, unlike CopyOutput: a cut name would be a wrong name. The five
// characters of "-lh5-" need a size of at least 6, and on -1 the buffer is untouched.
int CopyText(const std::string& text, char* out, int size) {
    if (out == nullptr || size <= 0) return -1;
    if (static_cast<int>(text.size()) >= size) return -1;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 0;
}

// The length is checked after conversion, since the UTF-16 count differs from the UTF-8 one: a
// three-byte character takes one unit here.
int CopyTextW(const std::string& text, char16_t* out, int size) {
    if (out == nullptr || size <= 0) return -1;
    const std::u16string wide = arc::Utf8ToUtf16(text);
    if (static_cast<int>(wide.size()) >= size) return -1;
    std::copy(wide.begin(), wide.end(), out);
    out[wide.size()] = u'\0';
    return 0;
}

}  // namespace

// The prefix alone is this entry's name. A null command line runs as an empty one, and the output
// is copied whatever the returned code.
ARC_EXPORT int ARC_PREFIX(ARC_HWND, const char* cmdLine, char* output, uint32_t size) {
    std::string text;
    const int code = Library().Command(cmdLine != nullptr ? cmdLine : "", text);
    CopyOutput(text, output, size);
    return code;
}

// The wide twin, named prefix plus W. The command runs in UTF-8, and only its text is converted on
// the way in and out.
ARC_EXPORT int ENTRY(W)(ARC_HWND, const char16_t* cmdLine, char16_t* output, uint32_t size) {
    std::string text;
    const int code = Library().Command(Narrow(cmdLine), text);
    CopyOutputW(text, output, size);
    return code;
}

ARC_EXPORT uint16_t ENTRY(GetVersion)() {
    // Version 0 tells the host that the library cannot work at present, while GetSubVersion
    // answers regardless.
    return Library().Available() ? static_cast<uint16_t>(Library().profile().version) : 0;
}
ARC_EXPORT uint16_t ENTRY(GetSubVersion)() {
    return static_cast<uint16_t>(Library().profile().subVersion);
}
ARC_EXPORT int ENTRY(GetRunning)() { return Library().Running() ? 1 : 0; }

ARC_EXPORT int ENTRY(CheckArchive)(const char* file, int mode) {
    return file != nullptr && Library().CheckArchive(file, mode) ? 1 : 0;
}
ARC_EXPORT int ENTRY(CheckArchiveW)(const char16_t* file, int mode) {
    return file != nullptr && Library().CheckArchive(Narrow(file), mode) ? 1 : 0;
}
ARC_EXPORT int ENTRY(GetArchiveType)(const char* file) {
    // -1 sets a missing file name apart from a real answer, which the yes-or-no checks above do
    // not do.
    return file != nullptr ? Library().ArchiveType(file) : -1;
}
ARC_EXPORT int ENTRY(GetFileCount)(const char* file) {
    return file != nullptr ? Library().FileCount(file) : -1;
}

ARC_EXPORT int ENTRY(GetBackGroundMode)() { return Library().backgroundMode ? 1 : 0; }
ARC_EXPORT int ENTRY(SetBackGroundMode)(int mode) {
    // Any nonzero mode is stored as true, so the getter returns 1 even after a call with 2. The
    // same holds for the cursor mode.
    Library().backgroundMode = mode != 0;
    return 1;
}
ARC_EXPORT int ENTRY(GetCursorMode)() { return Library().cursorMode ? 1 : 0; }
ARC_EXPORT int ENTRY(SetCursorMode)(int mode) {
    Library().cursorMode = mode != 0;
    return 1;
}
ARC_EXPORT int ENTRY(SetOwnerWindowEx64)(ARC_HWND owner, ARC_OWNER_PROC proc, uint32_t structSize) {
    // A structSize of 0 skips the check. Otherwise the caller's structure must be at least as
    // large as the first version; larger ones are accepted.
    if (structSize != 0 && structSize < ARC_PROGRESS_INFO_SIZE_V1) return 0;
    return Library().SetOwner(owner, proc) ? 1 : 0;
}
ARC_EXPORT int ENTRY(KillOwnerWindowEx64)(ARC_HWND owner) {
    return Library().KillOwner(owner) ? 1 : 0;
}
ARC_EXPORT int ENTRY(SetUnicodeMode)(int mode) {
    Library().unicodeMode = mode != 0;
    return 1;
}

ARC_EXPORT ARC_HARC ENTRY(OpenArchive)(ARC_HWND, const char* file, uint32_t) {
    // Failure is a null handle. The window and the last argument are ignored.
    return file != nullptr ? Library().OpenListing(file) : nullptr;
}
ARC_EXPORT ARC_HARC ENTRY(OpenArchiveW)(ARC_HWND, const char16_t* file, uint32_t) {
    return file != nullptr ? Library().OpenListing(Narrow(file)) : nullptr;
}
ARC_EXPORT int ENTRY(CloseArchive)(ARC_HARC handle) {
    // Here 0 means success and -1 failure, the reverse sense of the entries that return 1 when
    // they succeed.
    return Library().CloseListing(static_cast<arc::ListingSession*>(handle)) ? 0 : -1;
}

ARC_EXPORT int ENTRY(FindFirst)(ARC_HARC handle, const char* pattern, ArcIndividualInfo* info) {
    arc::ListingSession* s = Library().Find(handle);
    if (s == nullptr) return -1;
    // Must be alive during both the search and the filling of the record, since names may be
    // converted in either.
    arc::ThreadUtf8Locale locale;
    const int r = s->FindFirst(pattern != nullptr ? pattern : "*");
    // info may be null when the caller only wants to move and then use the getters. On any result
    // but 0 it is left as it was.
    if (r == 0 && info != nullptr) arc::FillRecord(s->current(), info);
    return r;
}
ARC_EXPORT int ENTRY(FindNext)(ARC_HARC handle, ArcIndividualInfo* info) {
    arc::ListingSession* s = Library().Find(handle);
    if (s == nullptr) return -1;
    arc::ThreadUtf8Locale locale;
    // Continues the search held in the session, so a FindFirst must come before it. The narrow and
    // wide entries work on the same session and differ only in the record they fill.
    const int r = s->FindNext();
    if (r == 0 && info != nullptr) arc::FillRecord(s->current(), info);
    return r;
}
ARC_EXPORT int ENTRY(FindFirstW)(ARC_HARC handle, const char16_t* pattern,
                                 ArcIndividualInfoW* info) {
    arc::ListingSession* s = Library().Find(handle);
    if (s == nullptr) return -1;
    arc::ThreadUtf8Locale locale;
    // Null is tested before Narrow, which would turn it into an empty pattern instead of "*".
    const int r = s->FindFirst(pattern != nullptr ? Narrow(pattern) : "*");
    if (r == 0 && info != nullptr) arc::FillRecordW(s->current(), info);
    return r;
}
ARC_EXPORT int ENTRY(FindNextW)(ARC_HARC handle, ArcIndividualInfoW* info) {
    arc::ListingSession* s = Library().Find(handle);
    if (s == nullptr) return -1;
    arc::ThreadUtf8Locale locale;
    const int r = s->FindNext();
    if (r == 0 && info != nullptr) arc::FillRecordW(s->current(), info);
    return r;
}

ARC_EXPORT int ENTRY(GetArcFileName)(ARC_HARC handle, char* out, int size) {
    arc::ListingSession* s = Library().Find(handle);
    // The path belongs to the session and not to a member, so it can be read before any find.
    return s != nullptr ? CopyText(s->path(), out, size) : -1;
}
ARC_EXPORT int ENTRY(GetFileName)(ARC_HARC handle, char* out, int size) {
    arc::ListingSession* s = Current(handle);
    return s != nullptr ? CopyText(arc::RecordName(s->current()), out, size) : -1;
}
ARC_EXPORT int ENTRY(GetFileNameW)(ARC_HARC handle, char16_t* out, int size) {
    arc::ListingSession* s = Current(handle);
    return s != nullptr ? CopyTextW(arc::RecordName(s->current()), out, size) : -1;
}
ARC_EXPORT int ENTRY(GetMethod)(ARC_HARC handle, char* out, int size) {
    arc::ListingSession* s = Current(handle);
    return s != nullptr ? CopyText(s->current().method, out, size) : -1;
}
ARC_EXPORT int ENTRY(GetMethodW)(ARC_HARC handle, char16_t* out, int size) {
    arc::ListingSession* s = Current(handle);
    return s != nullptr ? CopyTextW(s->current().method, out, size) : -1;
}
ARC_EXPORT int ENTRY(GetAttribute)(ARC_HARC handle) {
    arc::ListingSession* s = Current(handle);
    return s != nullptr ? arc::AttributeBits(s->current()) : -1;
}
ARC_EXPORT int32_t ENTRY(GetOriginalSize)(ARC_HARC handle) {
    arc::ListingSession* s = Current(handle);
    // Larger sizes do not fit the return type: 2147483648 would come out negative.
    // GetOriginalSizeEx returns them in full.
    if (s == nullptr || s->current().size > 0x7FFFFFFF) return -1;
    return static_cast<int32_t>(s->current().size);
}
ARC_EXPORT int ENTRY(GetOriginalSizeEx)(ARC_HARC handle, int64_t* size) {
    arc::ListingSession* s = Current(handle);
    // -1 means no current member or no place for the result, which differs from the 0 below for a
    // size that is not known.
    if (s == nullptr || size == nullptr) return -1;
    // FALSE: the format keeps no size for this member (the record's 0 is no size).
    if (!s->current().sizeKnown) return 0;
    *size = s->current().size;
    return 1;
}
ARC_EXPORT int32_t ENTRY(GetCompressedSize)(ARC_HARC handle) {
    arc::ListingSession* s = Current(handle);
    // A negative compressedSize marks a member without a packed size of its own, so it must not be
    // passed on as a number.
    if (s == nullptr || s->current().compressedSize < 0 ||
        s->current().compressedSize > 0x7FFFFFFF) {
        return -1;
    }
    return static_cast<int32_t>(s->current().compressedSize);
}
ARC_EXPORT int ENTRY(GetCompressedSizeEx)(ARC_HARC handle, int64_t* size) {
    arc::ListingSession* s = Current(handle);
    // A member without a packed size gives -1 here, not the 0 that GetOriginalSizeEx uses for an
    // unknown size.
    if (s == nullptr || size == nullptr || s->current().compressedSize < 0) return -1;
    *size = s->current().compressedSize;
    return 1;
}
// The whole archive's packed size; -1 for a solid 7z archive, whose members have none of their own.
// Fails (0) where the library cannot tell.
ARC_EXPORT int ENTRY(GetArcCompressedSizeEx)(ARC_HARC handle, int64_t* size) {
    // Uses Find because the answer concerns the archive, so no current member is needed. The
    // layout is read from the path again on each call.
    arc::ListingSession* s = Library().Find(handle);
    if (s == nullptr || size == nullptr) return 0;
    const auto layout = arc::ReadSevenZipLayout(s->path());
    if (!layout) return 0;
    *size = layout->solid ? -1 : layout->packedSize;
    return 1;
}
ARC_EXPORT int ENTRY(GetRatio)(ARC_HARC handle) {
    arc::ListingSession* s = Current(handle);
    // Without a packed size there is no ratio to compute.
    if (s == nullptr || s->current().compressedSize < 0) return -1;
    return arc::RatioPerMille(s->current());
}
ARC_EXPORT int32_t ENTRY(GetCRC)(ARC_HARC handle) {
    arc::ListingSession* s = Current(handle);  // -1 where the format's headers hold none
    // The CRC's bits are returned as a signed number, so 0x80000000 appears as -2147483648. A real
    // CRC of 0xFFFFFFFF cannot be told from the -1 for failure.
    return s != nullptr ? static_cast<int32_t>(s->current().crc) : -1;
}
ARC_EXPORT int ENTRY(GetWriteTimeEx)(ARC_HARC handle, ArcFileTime* time) {
    arc::ListingSession* s = Current(handle);
    // An mtime of 0 counts as no time, so a member stamped exactly at the epoch fails too. *time
    // is then left unchanged.
    if (s == nullptr || time == nullptr || s->current().mtime == 0) return 0;
    const uint64_t t = arc::FileTimeOf(s->current());
    // The 64-bit value is split into halves: 0x0123456789ABCDEF gives low 0x89ABCDEF and high
    // 0x01234567.
    time->dwLowDateTime = static_cast<uint32_t>(t);
    time->dwHighDateTime = static_cast<uint32_t>(t >> 32);
    return 1;
}
ARC_EXPORT uint16_t ENTRY(GetDate)(ARC_HARC handle) {
    arc::ListingSession* s = Current(handle);
    // 0 stands for no current member; as a DOS date it has month 0 and day 0, which no real date
    // has.
    return s != nullptr ? arc::DosDate(s->current().mtime) : 0;
}
ARC_EXPORT uint16_t ENTRY(GetTime)(ARC_HARC handle) {
    arc::ListingSession* s = Current(handle);
    // Here 0 is ambiguous, since it is also the DOS time of midnight; GetDate or GetWriteTimeEx
    // can tell the cases apart.
    return s != nullptr ? arc::DosTime(s->current().mtime) : 0;
}
