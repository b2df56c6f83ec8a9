/*
 * Sorts the typed answer into blank, "*", signed or plain number and works out the target from it.
 */
#include "viewer/JumpAnswer.h"

#include <algorithm>

std::optional<int64_t> ParseJumpAnswer(const QString& text, int64_t current, int64_t maximum,
                                       int screenRows) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // A maximum of 100 with 25 screen rows gives 77; a maximum of 10 gives 0.
    if (t == QLatin1String("*")) return std::max<int64_t>(0, maximum - screenRows + 2);
    QString digits = t;
    QChar sign;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        sign = t[0];
        digits = t.mid(1);
    }
    if (digits.isEmpty()) return std::nullopt;
    // Checked here because toLongLong would accept a second sign, as in "+-5".
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    bool ok = false;
    const int64_t n = digits.toLongLong(&ok);
    if (!ok) return std::nullopt;
    if (sign == QLatin1Char('+')) return std::min(current + n, maximum);
    if (sign == QLatin1Char('-')) return std::max<int64_t>(current - n, 0);
    return std::min(n, maximum);
}
