/*
 * Checks how a command line is built from typed text and inserted values and then split into
 * arguments. Typed text goes through the quote, backslash and blank rules, while a value goes in
 * literally, whatever characters it holds. The builder therefore has to remember which piece is
 * which until the arguments are made. The later tests cover the views taken from the same pieces:
 * the quoted text, the trimmed line, the possible program names and the quoting of a single
 * argument.
 */
#include <gtest/gtest.h>

#include "boxes/CommandText.h"
#include "support/QtPrinters.h"

namespace {

struct SplitCase {
    const char* typed;
    QStringList args;
};

// An opening quote starts an argument even when nothing follows, so a typed pair of quotes gives
// one empty argument while empty text gives none. Before a quote, backslashes count in pairs:
// three and a quote become one backslash and a literal quote.
TEST(CommandTextTest, TypedTextFollowsTheArgumentRules) {
    const SplitCase cases[] = {
        {"notepad readme.txt", {"notepad", "readme.txt"}},
        {"  a   b  ", {"a", "b"}},
        {"\"C:\\Program Files\\x.exe\" -x", {"C:\\Program Files\\x.exe", "-x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a\\\\b", {"a\\\\b"}},        // backslashes not before a quote stay
        {"a\\\"b", {"a\"b"}},          // \" is a quote
        {"a\\\\\"b c\"", {"a\\b c"}},  // \\" is a backslash and opens quotes
        {"a\\\\\\\"b", {"a\\\"b"}},    // \\\" is a backslash and a quote
        {"\"a\"\"b\"", {"a\"b"}},      // "" inside quotes is one quote
        {"tab\tsep", {"tab", "sep"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandText::SplitArguments(QString::fromUtf8(c.typed)), c.args) << c.typed;
}

// The names hold quotes, blanks, shell characters and a line break, all of which would split or
// change the argument if the value were pasted in as typed text.
TEST(CommandTextTest, AValueIsAlwaysExactlyOneArgumentWhateverItHolds) {
    const QString hostile[] = {
        "My File.txt",
        "a,b.txt",
        "\"quoted\".txt",
        "x\" y \"z",
        "; rm -rf ~",
        "$(reboot)",
        "`id`",
        "a\\\"b",
        "line\nbreak",
        "\\\\server\\s",
        " lead and trail ",
        "-rf",
        "日本語 ファイル.txt",
        "'single'",
        "a&b|c>d",
    };
    for (const QString& name : hostile) {
        CommandText line;
        line.AddText("viewer --mode=x ").AddValue(name).AddText(" tail");
        EXPECT_EQ(line.Arguments(), QStringList({"viewer", "--mode=x", name, "tail"}))
            << name.toStdString();
        // Inside typed quotes too.
        CommandText quoted;
        // A quote inside the value must not close the typed one, or the rest of the name would
        // break into further arguments.
        quoted.AddText("viewer \"").AddValue(name).AddText("\"");
        EXPECT_EQ(quoted.Arguments(), QStringList({"viewer", name})) << name.toStdString();
    }
}

// Only a typed blank ends an argument. The two values at the end have none between them, so they
// run together as one argument, blanks included.
TEST(CommandTextTest, ValuesJoinTheTypedTextAroundThem) {
    CommandText line;
    line.AddText("tool /W=").AddValue("123").AddText(" ").AddValue("/a b/").AddValue("c d.txt");
    EXPECT_EQ(line.Arguments(), QStringList({"tool", "/W=123", "/a b/c d.txt"}));
}

// Unlike a typed pair of quotes, an empty value does not start an argument.
TEST(CommandTextTest, AnEmptyValueAddsNothing) {
    CommandText line;
    line.AddText("cmd ").AddValue("");
    EXPECT_EQ(line.Arguments(), QStringList({"cmd"}));
}

TEST(CommandTextTest, TextQuotesValuesWithBlanksOrCommas) {
    CommandText line;
    line.AddText("notepad ")
        .AddValue("My File.txt")
        .AddText(" ")
        .AddValue("a,b")
        .AddText(" ")
        .AddValue("plain.txt");
    EXPECT_EQ(line.Text(), QString("notepad \"My File.txt\" \"a,b\" plain.txt"));
}

// The first typed piece is all blanks and disappears, which leaves two pieces. The value keeps its
// own blanks, and the last piece loses only those at its end.
TEST(CommandTextTest, TrimmedRemovesTypedBlanksOnly) {
    CommandText line;
    line.AddText("  ").AddValue(" v ").AddText(" x  ");
    const CommandText t = line.Trimmed();
    ASSERT_EQ(t.Pieces().size(), 2u);
    EXPECT_EQ(t.Pieces()[0].text, QString(" v "));
    EXPECT_EQ(t.Pieces()[1].text, QString(" x"));
    EXPECT_TRUE(CommandText("   ").IsBlank());
    EXPECT_FALSE(CommandText().AddValue("x").IsBlank());
}

// A path typed without quotes may contain blanks, so each typed blank is a possible end of the
// program name. Here they follow My, run and -x, and the rest of each division still carries the
// value as a value.
TEST(CommandTextTest, DivisionsAreTheBlanksOfTypedTextFromTheLeft) {
    CommandText line;
    line.AddText(" /opt/My Tool/run -x ").AddValue("a b.txt");
    const auto divisions = line.Divisions();
    ASSERT_EQ(divisions.size(), 3u);  // the leading blank is not a place to divide
    EXPECT_EQ(divisions[0].name, QString(" /opt/My"));
    EXPECT_EQ(divisions[1].name, QString(" /opt/My Tool/run"));
    EXPECT_EQ(divisions[1].rest.Arguments(), QStringList({"-x", "a b.txt"}));
    EXPECT_EQ(divisions[2].name, QString(" /opt/My Tool/run -x"));
    // Blanks inside a value never divide.
    CommandText value;
    value.AddValue("my prog.sh").AddText(" --x");
    ASSERT_EQ(value.Divisions().size(), 1u);
    EXPECT_EQ(value.Divisions()[0].name, QString("my prog.sh"));
}

// A quote that came in with a value is part of the name and stays.
TEST(CommandTextTest, AsNameDropsTypedQuotes) {
    EXPECT_EQ(CommandText("\"/a b/c\"").AsName(), QString("/a b/c"));
    CommandText v;
    v.AddValue("a\"b");
    EXPECT_EQ(v.AsName(), QString("a\"b"));
}

}  // namespace

namespace {

// Text ending in a backslash is the delicate case: once quoted, that backslash would turn the
// closing quote into a literal one unless it is doubled. Empty text must still produce quotes, or
// the argument would vanish.
TEST(CommandTextTest, QuoteArgumentReadsBackAsOneArgument) {
    const QString texts[] = {"plain",       "a b",    "a,b",
                             "a\"b",        "end\\",  "a b\\",
                             "\\\"x\\\\\"", "",       "C:\\Program Files\\x",
                             "tab\there",   "日本 語"};
    for (const QString& t : texts)
        EXPECT_EQ(CommandText::SplitArguments("cmd " + CommandText::QuoteArgument(t)),
                  QStringList({"cmd", t}))
            << t.toStdString();
    EXPECT_EQ(CommandText::QuoteArgument("plain"), QString("plain"));
    EXPECT_EQ(CommandText::QuoteArgument("My File.txt"), QString("\"My File.txt\""));
}

}  // namespace
