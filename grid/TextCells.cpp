/*
 * Measures, cuts, pads and shortens text by display cells instead of string length, so columns
 * line up when narrow and wide characters mix. Where a cut would split a wide character, a space
 * takes the place of the half that remains. PadCells and ShortenPath build on these cuts.
 */
#include "grid/TextCells.h"

#include <vector>

#include "grid/CellWidth.h"

int TextCells(const QString& text) {
    int cells = 0;
    ForEachCodePoint(text, [&](char32_t c) { cells += CharCells(c); });
    return cells;
}

QString LeftCells(const QString& text, int n) {
    QString out;
    int used = 0;
    bool done = false;
    ForEachCodePoint(text, [&](char32_t c) {
        if (done) return;
        int w = CharCells(c);
        // With n = 2, a narrow character followed by a wide one gives the narrow one and a space.
        // The done flag keeps later narrow characters from slipping into the gap.
        if (used + w > n) {
            if (used < n) out += QLatin1Char(' ');
            done = true;
            return;
        }
        out += QString::fromUcs4(&c, 1);
        used += w;
    });
    return out;
}

QString MidCells(const QString& text, int start) {
    QString out;
    int cell = 1;  // cell where the next character begins
    ForEachCodePoint(text, [&](char32_t c) {
        int w = CharCells(c);
        if (cell >= start)
            out += QString::fromUcs4(&c, 1);
        else if (cell + w - 1 >= start)
            out += QLatin1Char(' ');
        cell += w;
    });
    return out;
}

// Walks back from the end over whole code points, so surrogate pairs stay joined.
QString RightBytes(const QString& text, int n) {
    std::vector<char32_t> chars;
    ForEachCodePoint(text, [&](char32_t c) { chars.push_back(c); });
    QString out;
    int used = 0;
    qsizetype i = static_cast<qsizetype>(chars.size());
    while (i > 0 && used < n) {
        int w = CharCells(chars[i - 1]);
        if (used + w > n) {
            out.prepend(QLatin1Char(' '));
            break;
        }
        out.prepend(QString::fromUcs4(&chars[i - 1], 1));
        used += w;
        --i;
    }
    return out;
}

QString PadCells(const QString& text, int n, PadSide side) {
    if (n <= 0) return {};
    // The side names where the text stays: Left cuts or fills at the right end, Right at the left
    // end.
    if (side == PadSide::Left) return LeftCells(text + QString(n, QLatin1Char(' ')), n);
    return RightBytes(QString(n, QLatin1Char(' ')) + text, n);
}

namespace {
QString ShortenUncPath(const QString& path, int width) {
    // Positions are 1-based, as the rule is stated for UNC paths.
    const int length = static_cast<int>(path.size());
    const int p = static_cast<int>(path.lastIndexOf(QLatin1Char('\\'))) + 1;
    if (p <= 2) return path;
    const QString tail = path.mid(p - 1);
    // Drops directories from the right until the rest fits: \\srv\share\dir\file.txt at width 20
    // first gives 24 cells, then \\srv\...\file.txt with 18.
    for (int q = static_cast<int>(path.lastIndexOf(QLatin1Char('\\'), p - 2)) + 1; q > 2;
         q = static_cast<int>(path.lastIndexOf(QLatin1Char('\\'), q - 2)) + 1) {
        QString candidate = path.left(q) + QStringLiteral("...") + tail;
        if (TextCells(candidate) <= width) return candidate;
    }
    for (int i = 0; i <= length - width - 5; ++i) {
        // The 5 is the length of the prefix \\... put before the kept end. That end shrinks by one
        // each round, since wide characters take more cells than their count.
        int keep = width - i - 5;
        if (keep < 0) break;
        QString candidate = QStringLiteral("\\\\...") + path.right(keep);
        if (TextCells(candidate) <= width) return candidate;
    }
    return path;
}
}  // namespace

QString ShortenPath(const QString& path, int width) {
    if (TextCells(path) <= width) return path;
    if (path.startsWith(QStringLiteral("\\\\"))) return ShortenUncPath(path, width);
    const QString ellipsis = QStringLiteral("...");
    qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString tail = slash >= 0 ? path.mid(slash) : path;
    QString head = slash >= 0 ? path.left(slash) : QString();
    // For /home/user/docs/file.txt at width 20 the tail takes 9 cells, leaving 20 - 3 - 9 = 8 and
    // giving /home/us.../file.txt.
    int room = width - 3 - TextCells(tail);
    if (room >= 0) {
        QString front = LeftCells(head, room);
        // Removes the space LeftCells adds for a split wide character, but keeps a space that
        // belongs to the path.
        if (front.endsWith(QLatin1Char(' ')) && !head.startsWith(front)) front.chop(1);
        return front + ellipsis + tail;
    }
    return LeftCells(ellipsis + tail, width);
}
