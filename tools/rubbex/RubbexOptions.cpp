/*
 * Turns one command line into options in two passes: Tokens cuts the line, then Read interprets
 * the tokens from left to right. Reading stops at the first token that is unknown or out of range
 * and sets usage, keeping what earlier tokens set. A switch whose value is no number at all is
 * passed over and leaves its option unchanged.
 */
#include "tools/rubbex/RubbexOptions.h"

#include <limits>
#include <optional>

namespace {
// A whole number, optionally signed and surrounded by blanks; none for anything else.
enum class Numeric { No, Fits, TooLarge };
// Sets out only on Fits. TooLarge covers both ends of the range: for low 0 and high 3, "-1" and
// "4" both give it, while "", "+" and "1x" give No.
Numeric ParseNumber(const QString& text, qint64 low, qint64 high, qint64& out) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    if (i == t.size()) return Numeric::No;
    // isDigit also accepts digits of other scripts; the comparison with '9' limits the number to
    // ASCII digits.
    for (int j = i; j < t.size(); ++j)
        if (!t[j].isDigit() || t[j].unicode() > '9') return Numeric::No;
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    if (!ok || value < low || value > high) return Numeric::TooLarge;
    out = value;
    return Numeric::Fits;
}
}  // namespace

QStringList RubbexOptions::Tokens(const QString& line) {
    QStringList tokens;
    const QString text = line.trimmed();
    bool quoted = false;
    QString current;
    for (const QChar c : text) {
        // A closing quote ends the token even when it is empty, but an opening quote does not
        // start a new one: /W="12" becomes /W=12. Blanks inside quotes are kept.
        if (c == u'"') {
            if (quoted) {
                tokens << current;
                current.clear();
            }
            quoted = !quoted;
        } else if (c == u' ') {
            if (quoted) {
                current += c;
            } else if (!current.isEmpty()) {
                tokens << current;
                current.clear();
            }
        } else {
            current += c;
        }
    }
    // The last token has no blank after it; the text of an unclosed quote also ends up here.
    if (!current.isEmpty()) tokens << current;
    return tokens;
}

RubbexOptions RubbexOptions::Read(const QStringList& tokens,
                                  const std::function<bool(qint64)>& isWindow) {
    RubbexOptions options;
    for (const QString& token : tokens) {
        const QString name = token.left(2).toUpper();
        // For "/S=2" the name is "/S" and the value "2"; the character between them is skipped
        // unread.
        const QString value = token.mid(3);
        qint64 number = 0;
        if (name == QStringLiteral("/W")) {
            const Numeric n = ParseNumber(value, std::numeric_limits<qint32>::min(),
                                          std::numeric_limits<qint32>::max(), number);
            if (n == Numeric::TooLarge) {
                options.usage = true;
                return options;
            }
            if (n == Numeric::Fits) {
                options.owner = number;
                // The owner is reset so that the usage box is not given a handle that names no
                // window.
                if (!isWindow(number)) {
                    options.owner = 0;
                    options.usage = true;
                    return options;
                }
            }
        } else if (name == QStringLiteral("/S")) {
            const Numeric n = ParseNumber(value, std::numeric_limits<qint16>::min(),
                                          std::numeric_limits<qint16>::max(), number);
            if (n == Numeric::TooLarge || (n == Numeric::Fits && (number < 0 || number > 3))) {
                options.usage = true;
                return options;
            }
            if (n == Numeric::Fits) options.level = static_cast<int>(number);
        } else {
            options.usage = true;
            return options;
        }
    }
    return options;
}
