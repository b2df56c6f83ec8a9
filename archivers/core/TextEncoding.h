#pragma once
// Conversions between the encodings archives and command lines use: UTF-8 (this system's code
// page), UTF-16 little-endian (the wide entries and LHA response files) and CP932 (names written
// by Japanese Windows archivers).
#include <locale.h>

#include <optional>
#include <string>
#include <string_view>

namespace arc {

bool IsValidUtf8(std::string_view bytes);
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
// CP932 bytes to UTF-8; undecodable bytes become U+FFFD rather than failing the whole name.
std::string Cp932ToUtf8(std::string_view bytes);
// The CP932 bytes of UTF-8 text when every character has them (and they read back as the same
// text); nothing otherwise.
std::optional<std::string> Utf8ToCp932(std::string_view text);
// A stored member name: UTF-8 when it is valid UTF-8, else CP932.
std::string DecodeMemberName(std::string_view raw);
// Response-file text in the given encoding (a byte-order mark overrides it); invalid UTF-8 is
// read as CP932.
enum class TextForm { Utf8, Utf16Le };
std::string DecodeText(std::string_view bytes, TextForm form);

// Makes the calling thread use a UTF-8 locale for the object's lifetime, so libarchive converts
// names to and from UTF-8 whatever locale the host program runs in. Restores the old one after.
class ThreadUtf8Locale {
  public:
    ThreadUtf8Locale();
    ~ThreadUtf8Locale();
    ThreadUtf8Locale(const ThreadUtf8Locale&) = delete;
    ThreadUtf8Locale& operator=(const ThreadUtf8Locale&) = delete;

  private:
    locale_t utf8_ = nullptr;
    locale_t previous_ = nullptr;
};

}  // namespace arc
