/*
 * Maps each character set to its display name, its converter, its unit size and whether it keeps
 * state. The switches have no default, so a compiler can point out a set added to the enum but not
 * handled here.
 */
#include "viewer/Charset.h"

QString CharsetName(Charset charset) {
    switch (charset) {
        case Charset::ShiftJis:
            return QStringLiteral("Shift_JIS");
        case Charset::EucJp:
            return QStringLiteral("EUC-JP");
        case Charset::Iso2022Jp:
            return QStringLiteral("ISO-2022-JP");
        case Charset::Utf8:
            return QStringLiteral("UTF-8");
        case Charset::Utf7:
            return QStringLiteral("UTF-7");
        case Charset::Utf16Le:
        case Charset::Utf16Be:
            return QStringLiteral("UTF-16");
    }
    return {};
}

const char* ConverterName(Charset charset) {
    switch (charset) {
        case Charset::ShiftJis:
            return "windows-31j";
        case Charset::EucJp:
            return "EUC-JP";
        case Charset::Iso2022Jp:
            return "ISO-2022-JP";
        case Charset::Utf8:
            return "UTF-8";
        case Charset::Utf7:
            return "UTF-7";
        case Charset::Utf16Le:
            return "UTF-16LE";
        case Charset::Utf16Be:
            return "UTF-16BE";
    }
    return "UTF-8";
}

int UnitBytes(Charset charset) {
    return charset == Charset::Utf16Le || charset == Charset::Utf16Be ? 2 : 1;
}

// The two excluded sets switch modes with escape or shift bytes, so the same byte can be a letter
// or part of a longer character, depending on what precedes it.
bool IsStateless(Charset charset) {
    return charset != Charset::Iso2022Jp && charset != Charset::Utf7;
}
