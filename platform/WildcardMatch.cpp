#include "platform/WildcardMatch.h"

#include <QList>
#include <QStringView>
#include <string>

namespace {

// Code points of a text, so "?" takes a whole character even outside the basic plane.
std::u32string CodePoints(QStringView text) {
    std::u32string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (char32_t c : text.toUcs4()) out.push_back(QChar::toCaseFolded(c));
    return out;
}

}  // namespace

bool MatchFoldedPattern(const std::u32string& n, const std::u32string& p) {
    // Greedy scan that falls back to the last "*" seen: linear in practice, never exponential.
    size_t ni = 0, pi = 0;
    size_t starP = std::u32string::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
            ++ni;
            ++pi;
        } else if (pi < p.size() && p[pi] == U'*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::u32string::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*') ++pi;
    return pi == p.size();
}

bool MatchPattern(const QString& name, const QString& pattern) {
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) return true;
    return MatchFoldedPattern(CodePoints(name), CodePoints(pattern));
}

bool PathMatchSpec(const QString& name, const QString& patterns) {
    for (QStringView part : QStringView(patterns).split(QLatin1Char(';'))) {
        part = part.trimmed();
        if (part.isEmpty()) continue;
        if (MatchPattern(name, part.toString())) return true;
    }
    return false;
}
