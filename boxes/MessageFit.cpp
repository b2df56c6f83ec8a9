/*
 * Cuts a message to a given number of columns and lines. FitMessageText splits it at line feeds,
 * passes each line through FitLine and joins the results again.
 */
#include "boxes/MessageFit.h"

#include <QStringList>

#include "grid/TextCells.h"

namespace {

const QString kEllipsis = QStringLiteral("…");

QString FitLine(const QString& line, int columns) {
    if (TextCells(line) <= columns) return line;
    // A path is shortened the way the screen shortens paths, keeping its last component.
    const qsizetype slash = line.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const QString head = line.left(slash);
        const int room = columns - TextCells(head);
        // With less room than this, or when ShortenPath still returns too much, the whole line is
        // cut at its right end instead.
        if (room >= 12) {
            const QString shortened = ShortenPath(line.mid(slash), room);
            if (TextCells(shortened) <= room) return head + shortened;
        }
    }
    return LeftCells(line, columns - TextCells(kEllipsis)) + kEllipsis;
}

}  // namespace

QString FitMessageText(const QString& text, int columns, int lines) {
    QStringList in = text.split(QLatin1Char('\n'));
    QStringList out;
    for (const QString& line : in) {
        // With lines = 3 and five input lines, two are kept and the third becomes "…"; exactly
        // three pass without a mark.
        if (out.size() == lines - 1 && in.size() > lines) {
            out << kEllipsis;
            break;
        }
        out << FitLine(line, columns);
    }
    return out.join(QLatin1Char('\n'));
}
