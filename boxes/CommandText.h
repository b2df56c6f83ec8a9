#pragma once
// A command line as the user wrote it, with the values put into it kept apart: the text the
// user typed is split into arguments by the usual rules (blanks separate, double quotes group,
// backslashes before a quote escape it), while a value such as a file name taken from the list
// is one unbreakable piece of an argument whatever characters it holds. So a file name can
// never add arguments, and since nothing goes through a shell, never commands either.
#include <QString>
#include <QStringList>
#include <vector>

class CommandText {
  public:
    struct Piece {
        QString text;
        bool value = false;  // true: inserted value, taken literally
    };

    CommandText() = default;
    explicit CommandText(const QString& typed) { AddText(typed); }

    CommandText& AddText(const QString& typed);
    CommandText& AddValue(const QString& value);
    CommandText& Add(const CommandText& other);

    const std::vector<Piece>& Pieces() const { return pieces_; }

    // The line as shown to the user: each value in double quotes when it contains a blank or a
    // comma, as such values appear on command lines.
    QString Text() const;
    bool IsBlank() const;
    // Blanks at both ends of the typed text removed.
    CommandText Trimmed() const;

    // The arguments: typed text split by the argument rules, values never split. An empty value
    // adds nothing by itself.
    QStringList Arguments() const;

    // The places where the line may divide into a program and its parameters: at each blank of
    // the typed text except a leading one, from the left. `name` is the text before the blank
    // as a file name (typed double quotes dropped), `rest` what follows the blank.
    struct Division;
    std::vector<Division> Divisions() const;
    // The whole line as a file name (typed double quotes dropped).
    QString AsName() const;

    // Text quoted when it contains a blank or a comma.
    static QString QuoteIfNeeded(const QString& text);
    // The text written so that the argument rules read it back as exactly one argument: as it
    // is when it needs nothing, else in double quotes (always when it has a blank or a comma)
    // with quotes and the backslashes before them escaped.
    static QString QuoteArgument(const QString& text);
    // Splits typed text alone by the argument rules.
    static QStringList SplitArguments(const QString& typed);

  private:
    std::vector<Piece> pieces_;
};

struct CommandText::Division {
    QString name;
    CommandText rest;
};
