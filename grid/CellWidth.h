#pragma once
// Display widths in cells, decided as a Shift-JIS text screen shows them, so they never
// depend on whatever font happens to be installed.
#include <QString>

// 1 for ASCII and half-width katakana, 2 for what is double-byte in CP932, else by
// East Asian Width (wide and full-width characters take two cells).
int CharCells(char32_t c);

// Calls f(codePoint) for every code point of the text (surrogate pairs joined). A lone
// surrogate (a byte of a file name that is not UTF-8) comes as U+FFFD: it is never shown.
template <typename F>
void ForEachCodePoint(const QString& text, F&& f) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = QChar::ReplacementCharacter;
        }
        f(c);
    }
}
