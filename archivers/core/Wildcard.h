#pragma once
// Member-name patterns as archivers take them: "*" and "?" (a "*" also crosses "/"), ASCII letters
// compared without case, "*.*" matching every name, and a plain name also selecting everything
// below it when it names a directory.
#include <string>
#include <string_view>
#include <vector>

namespace arc {

bool WildcardMatches(std::string_view pattern, std::string_view name);
bool HasWildcard(std::string_view text);
// True when names is empty (everything) or one of the patterns selects member.
bool SelectsMember(const std::vector<std::string>& patterns, std::string_view member);

}  // namespace arc
