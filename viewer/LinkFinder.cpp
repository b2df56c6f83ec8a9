/*
 * Matches a regular expression against a row and turns each match's text indexes into display
 * cells, since wide characters take more than one. The pattern is compiled once in the
 * constructor; if that fails, Find adds nothing.
 */
#include "viewer/LinkFinder.h"

#include "grid/CellWidth.h"

namespace {
int Cells(const QString& text) {
    int cells = 0;
    ForEachCodePoint(text, [&](char32_t c) { cells += CharCells(c); });
    return cells;
}
}  // namespace

LinkFinder::LinkFinder() {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse;
    pattern_.reset(icu::RegexPattern::compile(
        icu::UnicodeString(u"s?https?://[-_.!~*'a-zA-Z0-9;/?:@&=+$,%#]+"), 0, parse, status));
    if (U_FAILURE(status)) pattern_.reset();
}

void LinkFinder::Find(const QString& text, int screenRow, std::vector<ViewerLink>* links) const {
    if (!pattern_ || text.isEmpty()) return;
    // Aliases the QString's buffer without copying it, so the text must stay unchanged while the
    // matcher runs.
    const icu::UnicodeString input(false, reinterpret_cast<const UChar*>(text.utf16()),
                                   static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(input, status));
    if (U_FAILURE(status)) return;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_FAILURE(status)) return;
        ViewerLink link;
        link.url = text.mid(start, end - start);
        link.startColumn = Cells(text.left(start));
        // The end is inclusive: 20 cells from column 5 end at 24.
        link.endColumn = link.startColumn + Cells(link.url) - 1;
        link.row = screenRow;
        links->push_back(link);
    }
}
