/*
 * Joins the arguments into one line and sorts that line into an option or a path.
 */
#include "config/CommandLine.h"

QString CommandLine::Join(const QStringList& arguments) {
    QStringList parts;
    // An argument that already starts with a quote is not quoted again.
    for (const QString& a : arguments)
        parts << (a.contains(QLatin1Char(' ')) && !a.startsWith(QLatin1Char('"')) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    return parts.join(QLatin1Char(' '));
}

CommandLine CommandLine::Parse(const QString& line) {
    CommandLine cmd;
    cmd.text = line.trimmed();
    const QString& t = cmd.text;
    // Compares the whole line, ignoring case: "/ABOUT" is an option, "/About x" becomes a path.
    // /Extract alone is matched as a prefix.
    auto is = [&](const char* option) { return t.compare(QLatin1String(option), Qt::CaseInsensitive) == 0; };
    if (t.isEmpty()) cmd.kind = Kind::Empty;
    else if (is("/?")) cmd.kind = Kind::Usage;
    else if (is("/Regist")) cmd.kind = Kind::Regist;
    else if (is("/DelReg")) cmd.kind = Kind::DelReg;
    else if (is("/About")) cmd.kind = Kind::About;
    else if (is("/Ostrum")) cmd.kind = Kind::Ostrum;
    else if (is("/NoTitle")) cmd.kind = Kind::NoTitle;
    else if (t.startsWith(QStringLiteral("/Extract"), Qt::CaseInsensitive)) cmd.kind = Kind::Extract;
    else {
        QString p = t;
        // Strips a surrounding pair of quotes, or a single leading one; a lone quote gives an
        // empty path.
        if (p.size() >= 2 && p.startsWith(QLatin1Char('"')) && p.endsWith(QLatin1Char('"'))) p = p.mid(1, p.size() - 2);
        else if (p.startsWith(QLatin1Char('"'))) p = p.mid(1);
        cmd.path = p;
        cmd.kind = Kind::Path;
    }
    return cmd;
}
