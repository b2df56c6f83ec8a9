/*
 * Checks how a start line is sorted into an option or a path, how arguments are joined back into
 * such a line, and how version numbers are put into text.
 */
#include <gtest/gtest.h>

#include "config/CommandLine.h"
#include "config/Version.h"
#include "support/QtPrinters.h"

TEST(CommandLine, OptionsFillTheWholeTrimmedLine) {
    using K = CommandLine::Kind;
    struct Row {
        const char* line;
        K kind;
        const char* path;
    } rows[] = {
        {"", K::Empty, ""},
        {"  /?  ", K::Usage, ""},
        {"/NOTITLE", K::NoTitle, ""},
        {"/notitle", K::NoTitle, ""},
        {"/Regist", K::Regist, ""},
        {"/delreg", K::DelReg, ""},
        {"/About", K::About, ""},
        {"/Ostrum", K::Ostrum, ""},
        {"/Extract /tmp/a.zip", K::Extract, ""},
        {"/NoTitle /home", K::Path, "/NoTitle /home"},  // not an option, and no directory either
        {"\"/home/my dir\"", K::Path, "/home/my dir"},
        {"/home/user", K::Path, "/home/user"},
    };
    // An option has to make up the whole line, apart from outer blanks and in either case;
    // /Extract alone may have text after it, which is not handed on as a path.
    for (const auto& row : rows) {
        CommandLine cmd = CommandLine::Parse(QString::fromUtf8(row.line));
        EXPECT_EQ(cmd.kind, row.kind) << row.line;
        EXPECT_EQ(cmd.path, QString::fromUtf8(row.path)) << row.line;
    }
}

TEST(CommandLine, JoinQuotesArgumentsWithBlanks) {
    EXPECT_EQ(CommandLine::Join({QStringLiteral("/home/my dir")}),
              QStringLiteral("\"/home/my dir\""));
    // The quotes added by Join have to come off again in Parse.
    EXPECT_EQ(CommandLine::Parse(CommandLine::Join({QStringLiteral("/home/my dir")})).path,
              QStringLiteral("/home/my dir"));
}

TEST(Version, SettingsStampAndDisplay) {
    EXPECT_EQ(ProgramVersion::SettingsStamp(), QStringLiteral("069.402"));
    EXPECT_EQ(ProgramVersion::SettingsStamp(), QStringLiteral(TARVIK_SETTINGS_STAMP));
    EXPECT_EQ(ProgramVersion::Stamp(1, 2, 3), QStringLiteral("012.003"));
    // The last group has three digits: 3 is padded to 003, while 12345 keeps its last three, 345.
    EXPECT_EQ(ProgramVersion::Stamp(0, 69, 12345), QStringLiteral("069.345"));
    EXPECT_EQ(ProgramVersion::DisplayWithBuild(), QStringLiteral("0.69 [Build:402]"));
}
