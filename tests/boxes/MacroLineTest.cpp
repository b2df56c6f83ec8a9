/*
 * Checks how a macro line of the form "label, command" is split and how its $ placeholders are
 * filled from a fixed set of values. Expand returns a command with two views, Text for display and
 * Arguments for the separate words, and inserted names must stay whole in both. Label and Command
 * are tested on their own at the end.
 */
#include <gtest/gtest.h>

#include "boxes/MacroLine.h"
#include "support/QtPrinters.h"

namespace {

MacroValues Values() {
    MacroValues v;
    v.currentDir = "/work/";
    v.driveRoot = "/";
    v.cursorName = "readme.txt";
    v.cursorBase = "readme";
    v.windowId = 4242;
    // One-digit parts show the zero padding: $H$J gives 20240305 followed by 070809.
    v.now = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9));
    return v;
}

struct ExpandCase {
    const char* line;
    const char* text;  // the expanded line as shown
};

TEST(MacroLineTest, ExpandsPlaceholders) {
    // The label and its comma are dropped first. A $P at the very start of a line stays literal,
    // as do an unknown $Q and a final lone $. "$$P" loses one dollar and is not expanded, and
    // "ab$$$P" also loses just one. Placeholder letters work in either case.
    const ExpandCase cases[] = {
        {"Edit , notepad $C", "notepad readme.txt"},
        {"copy $C $P", "copy readme.txt /work/"},
        {"echo $$P", "echo $P"},
        {"echo $Q", "echo $Q"},
        {"$P tail $P", "$P tail /work/"},
        {"x $H$J", "x 20240305070809"},
        {"a $p $c $x $X $D $W", "a /work/ readme.txt readme readme / 4242"},
        {"end $", "end $"},
        {"ab$$$P", "ab$$P"},
        {" , ", ""},
        {"", ""},
        {"label only,   ", ""},
        {"no comma $C", "no comma readme.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MacroLine::Expand(QString::fromUtf8(c.line), Values()).Text(),
                  QString::fromUtf8(c.text))
            << c.line;
}

TEST(MacroLineTest, NameWithBlankIsQuotedWhenShownAndOneArgument) {
    MacroValues v = Values();
    v.cursorName = "My File.txt";
    const CommandText c = MacroLine::Expand("notepad $C", v);
    EXPECT_EQ(c.Text(), QString("notepad \"My File.txt\""));
    EXPECT_EQ(c.Arguments(), QStringList({"notepad", "My File.txt"}));
}

TEST(MacroLineTest, HostileNamesNeverAddArguments) {
    const QString hostile[] = {"a b",  "a,b", "\"x\" y", "; reboot", "$(id)", "`id`",
                               "x\ny", "$P",  "$$",      "a\\\" b",  "--help"};
    // Each name goes in both as the file name and inside the directory, so blanks, quotes,
    // newlines or dollars in it would show up as extra or altered arguments. Four arguments are
    // expected for each.
    for (const QString& name : hostile) {
        MacroValues v = Values();
        v.cursorName = name;
        v.currentDir = "/tmp/" + name + "/";
        const CommandText c = MacroLine::Expand("Run, tool -o $P $C", v);
        EXPECT_EQ(c.Arguments(), QStringList({"tool", "-o", v.currentDir, name}))
            << name.toStdString();
    }
}

TEST(MacroLineTest, InsertedTextIsNotScannedAgain) {
    MacroValues v = Values();
    // Written in the line itself, "$$" would shrink to "$"; coming from a value it must stay as it
    // is.
    v.cursorName = "$P$$";
    EXPECT_EQ(MacroLine::Expand("x $C", v).Arguments(), QStringList({"x", "$P$$"}));
}

TEST(MacroLineTest, LabelAndCommand) {
    EXPECT_EQ(MacroLine::Label("ﾊﾟｽ貼 , Snibbet $P"), QString("ﾊﾟｽ貼"));
    EXPECT_EQ(MacroLine::Command("ﾊﾟｽ貼 , Snibbet $P"), QString("Snibbet $P"));
    EXPECT_EQ(MacroLine::Label("no comma  "), QString("no comma"));
    EXPECT_EQ(MacroLine::Command("  no comma  "), QString("no comma"));
    // Only the first comma separates, so a command may contain commas of its own.
    EXPECT_EQ(MacroLine::Command("a, b,c"), QString("b,c"));
}

}  // namespace
