/*
 * Converts a MemberInfo into the fixed-size records and single values handed to callers.
 * FillRecord and FillRecordW share FillNumbers for the numeric fields and differ only in how text
 * is copied, as bytes or as UTF-16. Values too large for their field are limited rather than
 * wrapped, and text too long for it is cut.
 */
#include "archivers/core/MemberRecord.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "archivers/core/TextEncoding.h"

namespace arc {
namespace {

std::tm LocalTm(int64_t mtime) {
    std::tm tm{};
    const time_t t = static_cast<time_t>(mtime);
    localtime_r(&t, &tm);
    return tm;
}

// Copies text into a fixed field, cut at a character boundary, always NUL-terminated.
void CopyField(char* field, size_t size, const std::string& text) {
    // One byte is kept for the NUL, so size must be at least 1. The loop then steps back over
    // UTF-8 continuation bytes: with an 8-byte field, "abcdef" plus a two-byte letter would be cut
    // inside that letter at 7, so n drops to 6 and "abcdef" remains.
    size_t n = std::min(text.size(), size - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Here size counts UTF-16 units, not bytes.
void CopyFieldW(char16_t* field, size_t size, const std::string& text) {
    const std::u16string wide = Utf8ToUtf16(text);
    const size_t n = std::min(wide.size(), size - 1);
    std::copy(wide.begin(), wide.begin() + static_cast<long>(n), field);
    field[n] = u'\0';
}

// A 5 GiB size becomes 0xFFFFFFFF, where a plain cast would show 1 GiB; negative sizes become 0.
uint32_t Clamp32(int64_t value) {
    if (value < 0) return 0;
    return value > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

// A template because the two record types are unrelated but name their numeric fields alike.
template <typename Record>
void FillNumbers(const MemberInfo& m, Record* r) {
    r->dwOriginalSize = Clamp32(m.size);
    r->dwCompressedSize = Clamp32(m.compressedSize);
    r->dwCRC = m.crc < 0 ? 0u : static_cast<uint32_t>(m.crc);
    r->uFlag = 0;
    r->uOSType = 0;
    r->wRatio = static_cast<uint16_t>(RatioPerMille(m));
    // One local-time conversion for both fields.
    DosDateTime(m.mtime, &r->wDate, &r->wTime);
}

}  // namespace

std::string RecordName(const MemberInfo& m) { return m.isDirectory ? m.name + "/" : m.name; }

int AttributeBits(const MemberInfo& m) {
    int bits = m.isDirectory ? 0x10 : 0x20;
    // Read-only means that the owner's write bit is missing; a mode of 0 is taken as unknown and
    // does not count. A file with mode 0100444 gives 0x21.
    if ((m.mode & 0200) == 0 && m.mode != 0) bits |= 0x01;
    const auto slash = m.name.find_last_of('/');
    const std::string leaf = slash == std::string::npos ? m.name : m.name.substr(slash + 1);
    if (!leaf.empty() && leaf[0] == '.') bits |= 0x02;
    return bits;
}

// An ordinary writable file gives "A--W", a hidden read-only directory "D-HR".
std::string AttributeText(const MemberInfo& m) {
    const int bits = AttributeBits(m);
    std::string text;
    text += (bits & 0x10) ? 'D' : ((bits & 0x20) ? 'A' : '-');
    text += (bits & 0x04) ? 'S' : '-';
    text += (bits & 0x02) ? 'H' : '-';
    text += (bits & 0x01) ? 'R' : 'W';
    return text;
}

void DosDateTime(int64_t mtime, uint16_t* date, uint16_t* time) {
    // A time of 0 gives zero in both fields instead of a date in 1970, which the format cannot
    // hold.
    if (mtime == 0) {
        *date = *time = 0;
        return;
    }
    const std::tm tm = LocalTm(mtime);
    // The year has seven bits counted from 1980, hence the limits; month and day are not adjusted.
    // 2024-03-15 13:45:30 gives date 0x586F and time 0x6DAF, with seconds stored in steps of two.
    const int year = std::clamp(tm.tm_year + 1900, 1980, 2107);
    *date = static_cast<uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    *time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

uint16_t DosDate(int64_t mtime) {
    uint16_t date = 0, time = 0;
    DosDateTime(mtime, &date, &time);
    return date;
}

uint16_t DosTime(int64_t mtime) {
    uint16_t date = 0, time = 0;
    DosDateTime(mtime, &date, &time);
    return time;
}

// The offset is the number of seconds from 1601 to 1970, added while the value is still signed so
// that times before 1970 work too.
uint64_t FileTimeOf(const MemberInfo& m) {
    // 100-nanosecond steps since 1601-01-01 UTC.
    return static_cast<uint64_t>(m.mtime + 11644473600LL) * 10000000ULL +
           static_cast<uint64_t>(m.mtimeNsec / 100);
}

// 250 bytes packed from 1000 give 250. Empty members and unknown packed sizes give 0, and the cap
// lets the result fit the record's 16-bit field.
int RatioPerMille(const MemberInfo& m) {
    if (m.compressedSize < 0 || m.size <= 0) return 0;
    return static_cast<int>(std::min<int64_t>(m.compressedSize * 1000 / m.size, 65535));
}

void FillRecord(const MemberInfo& m, ArcIndividualInfo* r) {
    // Must come first: it also clears the bytes behind short strings, which the later copies do
    // not touch.
    std::memset(r, 0, sizeof *r);
    FillNumbers(m, r);
    CopyField(r->szFileName, sizeof r->szFileName, RecordName(m));
    CopyField(r->szAttribute, sizeof r->szAttribute, AttributeText(m));
    CopyField(r->szMode, sizeof r->szMode, m.method);
}

void FillRecordW(const MemberInfo& m, ArcIndividualInfoW* r) {
    std::memset(r, 0, sizeof *r);
    FillNumbers(m, r);
    // The sizes are array lengths in characters and must match the record's declaration; sizeof
    // would give bytes, twice as many, and let the copy run past the field.
    CopyFieldW(r->szFileName, 513, RecordName(m));
    CopyFieldW(r->szAttribute, 8, AttributeText(m));
    CopyFieldW(r->szMode, 8, m.method);
}

}  // namespace arc
