/*
 * Matches member names against archiver patterns without recursion or allocation. SelectsMember
 * tries the patterns in turn until one fits, first on the whole name and then, for a pattern
 * without wildcards, on the name's leading directory part. Both go through WildcardMatches, so
 * case is treated alike.
 */
#include "archivers/core/Wildcard.h"

namespace arc {
namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string::npos; }

bool WildcardMatches(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*") return true;
    // Iterative matcher with one back-tracking point for the last "*".
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // For "*.c" on "a.b.c" the first dot fails at "b", and the star grows until it covers
            // "a.b".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // "name.*" also matches "name" without an extension, as on the archivers' home system.
    if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') return true;
    return p == pattern.size();
}

bool SelectsMember(const std::vector<std::string>& patterns, std::string_view member) {
    if (patterns.empty()) return true;
    for (const auto& pattern : patterns) {
        std::string_view pat = pattern;
        while (!pat.empty() && pat.back() == '/') pat.remove_suffix(1);
        if (WildcardMatches(pat, member)) return true;
        // The slash must follow directly: "doc" selects "doc/a.txt" but not "docs/a.txt".
        if (!HasWildcard(pat) && member.size() > pat.size() && member[pat.size()] == '/' &&
            WildcardMatches(pat, member.substr(0, pat.size()))) {
            return true;
        }
    }
    return false;
}

}  // namespace arc
