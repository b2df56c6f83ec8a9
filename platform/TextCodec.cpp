/*
 * Converts text between UTF-16 and CP932 through ICU, and tells UTF-8 bytes from CP932 bytes. The
 * conversions take a converter from one shared prototype and return an empty result when there is
 * no converter or ICU reports a failure. The UTF-8 check is done by hand and decides which decoder
 * mixed input goes to.
 */
#include "platform/TextCodec.h"

#include <unicode/ucnv.h>

#include <memory>
#include <mutex>

namespace {
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Tries a second ICU name when the first is not known. The result can still be null, so callers
// test it before use.
ConverterPtr OpenCp932() {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open("windows-31j", &status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        conv.reset(ucnv_open("ibm-943_P15A-2003", &status));
    }
    return conv;
}

// ICU converters are not thread-safe; a clone per call keeps this reentrant and cheap.
ConverterPtr Cp932() {
    static ConverterPtr prototype = OpenCp932();
    static std::mutex lock;
    // The lock covers the cloning, because all threads clone from the same prototype.
    std::lock_guard guard(lock);
    UErrorCode status = U_ZERO_ERROR;
    return ConverterPtr(ucnv_clone(prototype.get(), &status));
}
}  // namespace

namespace TextCodec {

QByteArray ToCp932(const QString& text) {
    auto conv = Cp932();
    if (!conv || text.isEmpty()) return {};
    // A UTF-16 unit needs at most two bytes in CP932, and two spare bytes leave room for ICU's
    // terminator: 3 units reserve 8 bytes. The truncate below cuts this to the length ICU returns.
    QByteArray out(text.size() * 2 + 2, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(conv.get(), out.data(), out.size(),
                                reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
    if (U_FAILURE(status)) return {};
    out.truncate(n);
    return out;
}

QString FromCp932(const QByteArray& bytes) {
    auto conv = Cp932();
    if (!conv || bytes.isEmpty()) return {};
    QString out(bytes.size() + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(out.data()), out.size(),
                              bytes.constData(), bytes.size(), &status);
    if (U_FAILURE(status)) return {};
    out.truncate(n);
    return out;
}

bool IsValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        unsigned c = *p;
        int extra;
        char32_t cp;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte counts in end - p, so a sequence with 2 extra bytes needs 3 left. Without
        // this test a cut-off tail would be read past the end.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, values past Unicode's end and surrogates. C0 80 decodes to 0,
        // below the minimum 0x80 for one extra byte, so it fails; E3 81 82 gives 0x3042 and
        // passes.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

QString DecodeUtf8OrCp932(const QByteArray& bytes) {
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : FromCp932(bytes);
}

int Cp932Bytes(char32_t c) {
    if (c < 0x80) return 1;
    if (c >= 0xFF61 && c <= 0xFF9F) return 1;
    static thread_local ConverterPtr conv = Cp932();
    // Code points above 0xFFFF do not fit the single UChar below; the cast would turn them into
    // another character.
    if (!conv || c > 0xFFFF) return 1;
    UChar in = static_cast<UChar>(c);
    char out[8];
    UErrorCode status = U_ZERO_ERROR;
    // With the stop callback an unmappable character makes the conversion fail instead of writing
    // a substitute, and the failure is counted as 1 below.
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(conv.get(), out, sizeof out, &in, 1, &status);
    ucnv_reset(conv.get());
    if (U_FAILURE(status) || n <= 0) return 1;
    return n;
}

}  // namespace TextCodec
