/*
 * Converts text between UTF-8, UTF-16 and CP932, and switches the calling thread to a UTF-8 locale
 * on request. UTF-8 and UTF-16 are handled by hand through NextCodePoint, which both validates and
 * decodes; CP932 goes through iconv in Convert. DecodeText deals with byte-order marks and UTF-16
 * and passes the rest to DecodeMemberName, which chooses UTF-8 or CP932 by validity. Decoding to
 * UTF-8 replaces what it cannot read, while Utf8ToCp932 returns nothing if the text would not
 * survive the round trip.
 */
#include "archivers/core/TextEncoding.h"

#include "platform/Utf8Append.h"

#include <iconv.h>

#include <cerrno>

namespace arc {
namespace {

// Decodes one UTF-8 sequence at i; returns false on a malformed one.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& c) {
    // i must be below s.size(). It moves only on success, so a caller can decide how far to skip
    // after a failure. Bytes E3 81 82 give 0x3042 and advance i by 3.
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    if (b < 0x80) {
        c = b;
    } else if ((b & 0xE0) == 0xC0 && b >= 0xC2) {
        c = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0 && b <= 0xF4) {
        c = b & 0x07;
        extra = 3;
    } else {
        return false;
    }
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return false;
        c = (c << 6) | (t & 0x3F);
    }
    // Rejects overlong three- and four-byte forms, surrogates and values above U+10FFFF.
    if ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
        (extra == 3 && (c < 0x10000 || c > 0x10FFFF))) {
        return false;
    }
    i += extra + 1;
    return true;
}

// iconv descriptor, closed on scope exit.
class IconvHandle {
  public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid()) iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    // iconv_open reports failure as (iconv_t)-1, not as null.
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    char32_t c = 0;
    while (i < bytes.size()) {
        if (!NextCodePoint(bytes, i, c)) return false;
    }
    return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form and becomes U+FFFD.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        if (!NextCodePoint(text, i, c)) {
            c = 0xFFFD;
            // Skipping a single byte resumes decoding at the next possible lead byte, so a broken
            // sequence may give several U+FFFD.
            ++i;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

namespace {

// Converts all of bytes with cd. A sequence without a conversion becomes `bad` (U+FFFD) and
// is skipped a byte at a time; without `bad` the conversion fails there.
bool Convert(const IconvHandle& cd, std::string_view bytes, std::string& out, const char* bad) {
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t r = iconv(cd.get(), &in, &inLeft, &o, &oLeft);
        out.append(buffer, o - buffer);
        // E2BIG only means that buffer is full: iconv has advanced in and inLeft, and the next
        // round goes on from there. Other errors, including a sequence cut off at the end, count
        // as unconvertible.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            if (bad == nullptr) return false;
            out += bad;
            ++in;
            --inLeft;
        }
    }
    return true;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
    IconvHandle cd("UTF-8", "CP932");
    // Without a converter the bytes are returned unchanged.
    if (!cd.valid()) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 3 / 2 + 4);
    Convert(cd, bytes, out, "\xEF\xBF\xBD");
    return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view text) {
    if (!IsValidUtf8(text)) return std::nullopt;
    IconvHandle cd("CP932", "UTF-8");
    std::string out;
    if (!cd.valid() || !Convert(cd, text, out, nullptr)) return std::nullopt;
    // iconv may substitute a similar character and still report success, so only reading the bytes
    // back shows the loss.
    if (Cp932ToUtf8(out) != text) return std::nullopt;  // a character CP932 only approximates
    return out;
}

std::string DecodeMemberName(std::string_view raw) {
    // Bytes valid in both encodings are taken as UTF-8.
    return IsValidUtf8(raw) ? std::string(raw) : Cp932ToUtf8(raw);
}

std::string DecodeText(std::string_view bytes, TextForm form) {
    // A UTF-8 mark wins even when the caller asked for UTF-16.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        return DecodeMemberName(bytes.substr(3));
    }
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
        form = TextForm::Utf16Le;
        bytes.remove_prefix(2);
    }
    if (form == TextForm::Utf16Le) {
        std::u16string wide;
        wide.reserve(bytes.size() / 2);
        // An odd last byte is dropped. The unsigned casts prevent sign extension: bytes 42 30 give
        // 0x3042.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        return Utf16ToUtf8(wide);
    }
    return DecodeMemberName(bytes);
}

namespace {

// One UTF-8 locale object per thread, made on first use: making one per call would cost more
// than listing a member.
class CachedUtf8Locale {
  public:
    // Only character handling is UTF-8; the other categories are those of the C locale. The result
    // is null when the system has no C.UTF-8.
    CachedUtf8Locale() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {}
    ~CachedUtf8Locale() {
        if (locale_ != nullptr) freelocale(locale_);
    }
    CachedUtf8Locale(const CachedUtf8Locale&) = delete;
    CachedUtf8Locale& operator=(const CachedUtf8Locale&) = delete;
    locale_t get() const { return locale_; }

  private:
    locale_t locale_;
};

}  // namespace

ThreadUtf8Locale::ThreadUtf8Locale() {
    thread_local CachedUtf8Locale cached;
    utf8_ = cached.get();
    // uselocale affects this thread alone and returns the locale it replaces. The object must
    // therefore be destroyed on the thread that created it, and nested ones in reverse order.
    if (utf8_ != nullptr) previous_ = uselocale(utf8_);
}

ThreadUtf8Locale::~ThreadUtf8Locale() {
    if (utf8_ != nullptr) uselocale(previous_);
}

}  // namespace arc
