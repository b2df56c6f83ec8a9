/*
 * Splits a macro line at its first comma into a label and a command, and expands the $ codes of
 * the command into a CommandText. Inserted values are marked as such, so a directory with blanks
 * stays within one argument. A line without a comma serves as both label and command.
 */
#include "boxes/MacroLine.h"

#include <vector>

namespace {
QString TrimBlanks(const QString& s, bool left, bool right) {
    int b = 0, e = s.size();
    if (left)
        while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
    if (right)
        while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
    return s.mid(b, e - b);
}

struct Replacement {
    int at;
    CommandText::Piece piece;
};
}  // namespace

namespace MacroLine {

QString Label(const QString& line) {
    const int comma = line.indexOf(u',');
    return TrimBlanks(comma < 0 ? line : line.left(comma), false, true);
}

// Later commas belong to the command: Edit, vi a,b gives vi a,b.
QString Command(const QString& line) {
    const int comma = line.indexOf(u',');
    return TrimBlanks(comma < 0 ? line : line.mid(comma + 1), true, true);
}

CommandText Expand(const QString& line, const MacroValues& values) {
    const QString command = Command(line);
    CommandText out;
    if (command.isEmpty()) return out;
    std::vector<Replacement> found;  // from the end towards the start
    // The scan stops before index 0, so a $ that opens the command stays as typed.
    for (int i = command.size() - 1; i >= 1; --i) {
        // A $ right after another is the second half of $$ and starts no code of its own: a$$P
        // gives a$P, not a path.
        if (command[i] != u'$' || command[i - 1] == u'$') continue;
        if (i + 1 >= command.size()) continue;
        const QChar key = command[i + 1];
        CommandText::Piece piece;
        piece.value = true;
        switch (key.unicode()) {
            case 'P':
            case 'p':
                piece.text = values.currentDir;
                break;
            case 'D':
                piece.text = values.driveRoot;
                break;
            case 'C':
            case 'c':
                piece.text = values.cursorName;
                break;
            case 'X':
            case 'x':
                piece.text = values.cursorBase;
                break;
            case 'W':
                piece.text = QString::number(values.windowId);
                break;
            case 'H':
                piece.text = values.now.toString(QStringLiteral("yyyyMMdd"));
                break;
            case 'J':
                piece.text = values.now.toString(QStringLiteral("HHmmss"));
                break;
            case '$':
                piece = {QStringLiteral("$"), false};
                break;
            default:
                // This continues the for loop, so an unknown code stays in the typed text. D, W, H
                // and J count only as capitals.
                continue;
        }
        found.push_back({i, piece});
    }
    int pos = 0;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        out.AddText(command.mid(pos, it->at - pos));
        it->piece.value ? out.AddValue(it->piece.text) : out.AddText(it->piece.text);
        // Skips the $ and its letter. With vi $C x the code is at 3: vi and its blank are added,
        // then the cursor name, and the typed text resumes at 5.
        pos = it->at + 2;
    }
    out.AddText(command.mid(pos));
    return out;
}

}  // namespace MacroLine
