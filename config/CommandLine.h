#pragma once
// The program's command line: one option filling the whole trimmed line, or a path.
#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Kind { Empty, Usage, Regist, DelReg, About, Ostrum, NoTitle, Extract, Path, Other };
    Kind kind = Kind::Empty;
    QString text;  // the whole trimmed command line
    QString path;  // for Path: the argument without quotes

    // The arguments as the shell split them, joined back into one line (an argument with a
    // blank is quoted, as it would stand on a Windows command line).
    static QString Join(const QStringList& arguments);
    static CommandLine Parse(const QString& line);
    bool IsOption(Kind k) const { return kind == k; }
};
