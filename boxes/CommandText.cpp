/*
 * Builds a command line from typed stretches and inserted values, and turns it into arguments,
 * display text or a file name. Each piece carries a flag that tells typed text from a value, and
 * Flatten hands that flag on with each character to Split, where only typed blanks, quotes and
 * backslashes have a meaning. AddText and AddValue drop empty strings, so a value piece has at
 * least one character.
 */
#include "boxes/CommandText.h"

namespace {
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// One character of the line and where it came from.
struct Char {
    QChar c;
    bool value;
};

std::vector<Char> Flatten(const std::vector<CommandText::Piece>& pieces) {
    std::vector<Char> out;
    for (const auto& p : pieces)
        for (QChar c : p.text) out.push_back({c, p.value});
    return out;
}

// The argument rules on a flattened line. A value character is always literal and always
// belongs to an argument.
QStringList Split(const std::vector<Char>& line) {
    QStringList args;
    QString current;
    // Kept apart from current so that a typed "" yields an empty argument while a run of blanks
    // yields none.
    bool inArg = false;
    bool quoted = false;
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        const Char ch = line[i];
        if (ch.value) {
            current += ch.c;
            inArg = true;
            continue;
        }
        if (ch.c == u'\\') {
            size_t j = i;
            while (j < n && !line[j].value && line[j].c == u'\\') ++j;
            // Before a typed quote, an even run gives half as many backslashes and leaves the
            // quote to open or close a group. An odd run gives half, rounded down, and a literal
            // quote: three backslashes and a quote become one backslash and a quote. Before
            // anything else, a value's quote included, the run stays as it is.
            const size_t count = j - i;
            if (j < n && !line[j].value && line[j].c == u'"') {
                current += QString(int(count / 2), u'\\');
                if (count % 2 == 1) {
                    current += u'"';
                    i = j;
                } else {
                    i = j - 1;  // the quote is handled next round
                }
            } else {
                current += QString(int(count), u'\\');
                i = j - 1;
            }
            inArg = true;
            continue;
        }
        if (ch.c == u'"') {
            inArg = true;
            // The group stays open after the pair, so "a""b" is the single argument a"b.
            if (quoted && i + 1 < n && !line[i + 1].value && line[i + 1].c == u'"') {
                current += u'"';  // "" inside quotes is one quote
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        if (IsBlank(ch.c) && !quoted) {
            if (inArg) args << current;
            current.clear();
            inArg = false;
            continue;
        }
        current += ch.c;
        inArg = true;
    }
    // A quote left open runs to the end of the line, and what it gathered is still the last
    // argument.
    if (inArg) args << current;
    return args;
}
}  // namespace

CommandText& CommandText::AddText(const QString& typed) {
    if (typed.isEmpty()) return *this;
    // Neighbouring typed texts merge into one piece. Values stay separate pieces, yet two of them
    // with no typed blank between end up in the same argument.
    if (!pieces_.empty() && !pieces_.back().value)
        pieces_.back().text += typed;
    else
        pieces_.push_back({typed, false});
    return *this;
}

CommandText& CommandText::AddValue(const QString& value) {
    if (!value.isEmpty()) pieces_.push_back({value, true});
    return *this;
}

CommandText& CommandText::Add(const CommandText& other) {
    for (const auto& p : other.pieces_) p.value ? AddValue(p.text) : AddText(p.text);
    return *this;
}

// Quotes inside the text are not escaped, so the result is for display and names; QuoteArgument
// writes the form that splits back.
QString CommandText::QuoteIfNeeded(const QString& text) {
    if (text.contains(u' ') || text.contains(u',')) return u'"' + text + u'"';
    return text;
}

QString CommandText::QuoteArgument(const QString& text) {
    bool needs = text.isEmpty();
    for (QChar c : text)
        if (c == u' ' || c == u'\t' || c == u',' || c == u'"') needs = true;
    if (!needs) return text;
    QString out = QStringLiteral("\"");
    int backslashes = 0;
    for (QChar c : text) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') {
            // The backslashes held back are doubled and one more escapes the quote: \" is written
            // as \\\".
            out += QString(backslashes * 2 + 1, u'\\');
            out += u'"';
        } else {
            out += QString(backslashes, u'\\');
            out += c;
        }
        backslashes = 0;
    }
    out += QString(backslashes * 2, u'\\');
    out += u'"';
    return out;
}

QString CommandText::Text() const {
    QString out;
    for (const auto& p : pieces_) out += p.value ? QuoteIfNeeded(p.text) : p.text;
    return out;
}

bool CommandText::IsBlank() const {
    for (const auto& p : pieces_) {
        // A value counts as content even when it consists of blanks.
        if (p.value) return false;
        for (QChar c : p.text)
            if (!::IsBlank(c)) return false;
    }
    return true;
}

CommandText CommandText::Trimmed() const {
    CommandText out;
    out.pieces_ = pieces_;
    auto& ps = out.pieces_;
    // A typed piece that becomes empty is removed and the next one is looked at. The first value
    // ends the loop, so blanks that belong to a file name survive.
    while (!ps.empty() && !ps.front().value) {
        QString& t = ps.front().text;
        int k = 0;
        while (k < t.size() && ::IsBlank(t[k])) ++k;
        t.remove(0, k);
        if (!t.isEmpty()) break;
        ps.erase(ps.begin());
    }
    while (!ps.empty() && !ps.back().value) {
        QString& t = ps.back().text;
        int k = t.size();
        while (k > 0 && ::IsBlank(t[k - 1])) --k;
        t.truncate(k);
        if (!t.isEmpty()) break;
        ps.pop_back();
    }
    return out;
}

QStringList CommandText::Arguments() const { return Split(Flatten(pieces_)); }

QStringList CommandText::SplitArguments(const QString& typed) {
    return CommandText(typed).Arguments();
}

QString CommandText::AsName() const {
    QString name;
    for (const auto& p : pieces_) {
        if (p.value) {
            name += p.text;
        } else {
            QString t = p.text;
            name += t.remove(u'"');
        }
    }
    return name;
}

// For the typed line a b c this gives a with the rest b c, then a b with the rest c. The caller
// can try the names in that order. Blanks inside a value offer no division.
std::vector<CommandText::Division> CommandText::Divisions() const {
    std::vector<Division> out;
    CommandText before;
    bool first = true;
    for (size_t k = 0; k < pieces_.size(); ++k) {
        const Piece& p = pieces_[k];
        if (p.value) {
            before.AddValue(p.text);
            first = false;
            continue;
        }
        for (int i = 0; i < p.text.size(); ++i) {
            const QChar c = p.text[i];
            // Only the very first character of the line is exempt, and tabs do not divide.
            if (c == u' ' && !first) {
                Division d;
                d.name = before.AsName();
                d.rest.AddText(p.text.mid(i + 1));
                // The pieces after this one go over with their flags, so a value in the rest is
                // still never split.
                for (size_t m = k + 1; m < pieces_.size(); ++m)
                    pieces_[m].value ? d.rest.AddValue(pieces_[m].text)
                                     : d.rest.AddText(pieces_[m].text);
                out.push_back(std::move(d));
            }
            before.AddText(QString(c));
            first = false;
        }
    }
    return out;
}
