/*
 * Tries the parts of a pattern list in turn until one matches; names and patterns become
 * case-folded code points before MatchFoldedPattern scans them.
 */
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

bool MatchPattern(const QString& name, const QString& pattern) {
    // In the scan "*.*" would demand a dot and refuse "README", so it is answered here.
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
