#pragma once
// What the line-jump box's answer means: a target counted like `current` and `maximum`.
#include <QString>
#include <cstdint>
#include <optional>

// Empty gives 0; "+n" current + n (at most maximum); "-n" current - n (at least 0); "*" the
// last page (maximum - screenRows + 2); "n" n (at most maximum). Anything else is invalid.
std::optional<int64_t> ParseJumpAnswer(const QString& text, int64_t current, int64_t maximum,
                                       int screenRows);
