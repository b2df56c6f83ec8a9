#pragma once
// Wildcard matching of file names as the Windows shell does it: "*" any run of characters, "?"
// exactly one, letters compared without regard to case, several patterns separated by ";".
#include <QString>

// True when the name matches one of the patterns (separated by ";"). A pattern "*.*" matches every
// name, also one without a dot; blanks around patterns are ignored; an empty pattern list matches
// nothing.
bool PathMatchSpec(const QString& name, const QString& patterns);

// One pattern, no ";" handling.
bool MatchPattern(const QString& name, const QString& pattern);
