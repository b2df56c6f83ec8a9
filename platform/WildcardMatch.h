#pragma once
// Wildcard matching of file names as the Windows shell does it: "*" any run of characters, "?"
// exactly one, letters compared without regard to case, several patterns separated by ";".
#include <QString>
#include <string>
#include <string_view>

// True when the name matches one of the patterns (separated by ";"). A pattern "*.*" matches every
// name, also one without a dot; blanks around patterns are ignored; an empty pattern list matches
// nothing.
bool PathMatchSpec(const QString& name, const QString& patterns);

// One pattern, no ";" handling.
bool MatchPattern(const QString& name, const QString& pattern);

// One pattern over characters already case-folded (QChar::toCaseFolded; for ASCII, lower case),
// for callers that match many names against the same patterns and fold each only once: code
// points, or the bytes of names and patterns that are all ASCII.
template <typename Char>
bool MatchFoldedPattern(std::basic_string_view<Char> n, std::basic_string_view<Char> p) {
    // Greedy scan that falls back to the last "*" seen: linear in practice, never exponential.
    size_t ni = 0, pi = 0;
    size_t starP = std::basic_string_view<Char>::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == Char('?') || p[pi] == n[ni])) {
            ++ni;
            ++pi;
        } else if (pi < p.size() && p[pi] == Char('*')) {
            starP = pi++;
            starN = ni;
        } else if (starP != std::basic_string_view<Char>::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == Char('*')) ++pi;
    return pi == p.size();
}
inline bool MatchFoldedPattern(const std::u32string& name, const std::u32string& pattern) {
    return MatchFoldedPattern<char32_t>(name, pattern);
}
