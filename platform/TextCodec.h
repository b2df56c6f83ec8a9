#pragma once
// Conversions between Unicode text and the byte forms files carried over from Windows use.
#include <QByteArray>
#include <QString>

namespace TextCodec {
// Shift-JIS as Windows writes it (code page 932).
QByteArray ToCp932(const QString& text);
QString FromCp932(const QByteArray& bytes);
bool IsValidUtf8(const QByteArray& bytes);
// UTF-8 when the bytes are valid UTF-8, else CP932.
QString DecodeUtf8OrCp932(const QByteArray& bytes);
// Number of bytes one code point takes in CP932 (1 or 2; unmappable characters count 1, as "?").
int Cp932Bytes(char32_t c);
}  // namespace TextCodec
