#pragma once
// Wildcard matching of file names as the Windows shell does it: "*" any run of characters, "?"
// exactly one, letters compared without regard to case, several patterns separated by ";".
#include <QString>
#include <string>

// True when the name matches one of the patterns (separated by ";"). A pattern "*.*" matches every
// name, also one without a dot; blanks around patterns are ignored; an empty pattern list matches
// nothing.
bool PathMatchSpec(const QString& name, const QString& patterns);

// One pattern, no ";" handling.
bool MatchPattern(const QString& name, const QString& pattern);

// One pattern over code points already case-folded (QChar::toCaseFolded), for callers that match
// many names against the same patterns and fold each only once.
bool MatchFoldedPattern(const std::u32string& name, const std::u32string& pattern);
