#pragma once
// The character sets the text view reads, and how each is named and converted.
#include <QString>

enum class Charset { ShiftJis, EucJp, Iso2022Jp, Utf8, Utf7, Utf16Le, Utf16Be };

// The name the detection reports ("UTF-16" for both byte orders).
QString CharsetName(Charset charset);
// The ICU converter that reads it (Shift_JIS as Windows writes it: code page 932).
const char* ConverterName(Charset charset);
// Bytes of one code unit: 2 for UTF-16, else 1.
int UnitBytes(Charset charset);
// True when each line can be decoded on its own and the text's bytes can be searched directly.
bool IsStateless(Charset charset);
