// The command lines the program sends, exactly as it builds them, and what each library reads
// from them.
#include <gtest/gtest.h>

#include <algorithm>

#include "ArchiverTestSupport.h"
#include "archivers/core/CommandInterpreter.h"
#include "archivers/core/CommandLine.h"
#include "archivers/core/TextEncoding.h"

namespace {

using arc::LibraryId;
using arc::Operation;

// One row of the table: a command line as sent to a library, and the request it must turn into.
// Rows are filled by position, so the order of the fields counts, and the last field may be left
// out.
struct Case {
    LibraryId library;
    const char* line;
    Operation operation;
    const char* archive;
    const char* directory;
    std::vector<std::string> names;
    // True unless the line asks for bare file names, so just the rows with a path-dropping command
    // or switch spell it out. LHA's "-x0", the 7-Zip command "e" and CAB's "-j" give false.
    bool keepPaths = true;
};

// Holds no state. It ties the test body to Case, so a new row in the table below becomes a test of
// its own without new code.
class ArchiverCommandLine : public ::testing::TestWithParam<Case> {};

// Runs a line through the two stages in order: ParseCommandLine splits it by the syntax of the
// library's profile, then InterpretCommand gives the pieces their meaning under the same profile.
// Both stages must use one profile, since the same letters mean different things to different
// libraries: "-x" extracts for UnZip32, while "-x1" is a switch after the LHA command.
TEST_P(ArchiverCommandLine, ReadsOperationArchiveDirectoryAndNames) {
    const Case& c = GetParam();
    const auto profile = arc::ProfileFor(c.library);
    auto parsed = arc::ParseCommandLine(c.line, profile.syntax);
    // ASSERT rather than EXPECT, because the next step takes parsed.value(), which has a meaning
    // just when the parse succeeded. The same holds for the request below.
    ASSERT_TRUE(parsed.ok()) << c.line;
    auto request = arc::InterpretCommand(profile, parsed.value());
    ASSERT_TRUE(request.ok()) << c.line << ": " << request.status().text;
    // Compared as int so that a mismatch prints two plain numbers beside the command line.
    EXPECT_EQ(static_cast<int>(request.value().operation), static_cast<int>(c.operation)) << c.line;
    EXPECT_EQ(request.value().archive, c.archive) << c.line;
    // The directory is expected without its closing back slash: "/src\" in the line becomes
    // "/src". It is empty where the line gives none.
    EXPECT_EQ(request.value().directory, c.directory) << c.line;
    // Compares order as well as content. An empty list stands for a line that names no members,
    // and CAB's lone "*" must come out as that same empty list.
    EXPECT_EQ(request.value().names, c.names) << c.line;
    EXPECT_EQ(request.value().keepPaths, c.keepPaths) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArchiverCommandLine,
    ::testing::Values(
        // LHA: pack with option 7 and the default extra option, extract, escapes.
        Case{LibraryId::UnLha32,
             "u -a1 -r2 -x1 -o2 -l1 -jp1 \"/w/my arc.lzh\" /src\\ a.txt",
             Operation::Pack,
             "/w/my arc.lzh",
             "/src",
             {"a.txt"}},
        // Self-extracting files: LHA with the default LzhSfxExOption, CAB, ZIP with a module.
        Case{LibraryId::UnLha32,
             "s -gw3 -x1 \"/w/my arc.lzh\"",
             Operation::SelfExtract,
             "/w/my arc.lzh",
             "",
             {}},
        Case{LibraryId::Cab32, "-f /w/a.cab", Operation::SelfExtract, "/w/a.cab", "", {}},
        Case{LibraryId::Zip32J,
             "--sfx=sfx32gui.dat /w/a.zip",
             Operation::SelfExtract,
             "/w/a.zip",
             "",
             {}},
        Case{LibraryId::UnLha32,
             "m -u1 -a1 -r2 -x1 -o2 -l1 -jp1 /w/a.lzh /src\\ a.txt",
             Operation::Move,
             "/w/a.lzh",
             "/src",
             {"a.txt"}},
        Case{LibraryId::UnLha32,
             "e -a1 -x1 -jf0 -m1 -c0 -l1 -jp1 /w/a.lzh /d\\ -gb-minus.txt",
             Operation::Extract,
             "/w/a.lzh",
             "/d",
             {"-minus.txt"}},
        Case{LibraryId::UnLha32,
             "e -a0 -x0 -jf0 -m0 -l1 -jp1 /w/a.lzh /d -gb\"-a b.txt\"",
             Operation::Extract,
             "/w/a.lzh",
             "/d",
             {"-a b.txt"},
             false},
        Case{LibraryId::UnLha32, "t -jp1 -l1 /w/a.lzh", Operation::Test, "/w/a.lzh", "", {}},
        Case{LibraryId::UnLha32, "v -jp1 -l2 /w/a.lzh", Operation::List, "/w/a.lzh", "", {}},
        Case{LibraryId::UnLha32,
             "d /w/a.lzh \"dir/b c.txt\"",
             Operation::Delete,
             "/w/a.lzh",
             "",
             {"dir/b c.txt"}},
        // ZIP compressor and extractor.
        Case{LibraryId::Zip32J,
             "-r -S -6 -v -D /w/a.zip /src\\ \"a b.txt\"",
             Operation::Pack,
             "/w/a.zip",
             "/src",
             {"a b.txt"}},
        Case{LibraryId::Zip32J,
             "-m -r -S -6 -v -D /w/a.zip /src\\ a.txt",
             Operation::Move,
             "/w/a.zip",
             "/src",
             {"a.txt"}},
        Case{LibraryId::Zip32J,
             "-d -v /w/a.zip dir/b.txt",
             Operation::Delete,
             "/w/a.zip",
             "",
             {"dir/b.txt"}},
        Case{LibraryId::UnZip32,
             "-u --j -s -V -i /w/a.zip /d\\",
             Operation::Extract,
             "/w/a.zip",
             "/d",
             {}},
        Case{LibraryId::UnZip32,
             "-x -j -s -V -i /w/a.zip /d\\ dir/b.txt",
             Operation::Extract,
             "/w/a.zip",
             "/d",
             {"dir/b.txt"},
             false},
        Case{LibraryId::UnZip32, "-t /w/a.zip", Operation::Test, "/w/a.zip", "", {}},
        Case{LibraryId::UnZip32, "-v /w/a.zip", Operation::List, "/w/a.zip", "", {}},
        // 7-Zip: two blanks after the command letter, "--", the quoted directory with "*".
        Case{LibraryId::SevenZip32,
             "u -r -mx=9 -t7z -mhc=on -w -- /w/a.7z /src\\ \"my dir\\\"*",
             Operation::Pack,
             "/w/a.7z",
             "/src",
             {"my dir/*"}},
        Case{
            LibraryId::SevenZip32, "x  -o/d\\ -- /w/a.7z", Operation::Extract, "/w/a.7z", "/d", {}},
        Case{LibraryId::SevenZip32,
             "e  -- /w/a.7z /d\\ dir\\b.txt",
             Operation::Extract,
             "/w/a.7z",
             "/d",
             {"dir/b.txt"},
             false},
        Case{LibraryId::SevenZip32,
             "d -ms=off -- /w/a.7z -- \"-x.txt\"",
             Operation::Delete,
             "/w/a.7z",
             "",
             {"-x.txt"}},
        Case{LibraryId::SevenZip32,
             "u -tzip -r0 -- /w/a.zip /src\\ a.txt",
             Operation::Pack,
             "/w/a.zip",
             "/src",
             {"a.txt"}},
        Case{LibraryId::SevenZip32, "t /w/a.7z", Operation::Test, "/w/a.7z", "", {}},
        // TAR, both forms of the file-list separator, and the "./" escape.
        Case{LibraryId::Tar32,
             "-c -v -AH --use-directory=1 -z6 --display-dialog=1 -f /w/a.tar.gz /src\\ -- a.txt",
             Operation::Pack,
             "/w/a.tar.gz",
             "/src",
             {"a.txt"}},
        Case{LibraryId::Tar32,
             "-c -v -AH --use-directory=1  --display-dialog=1 -f /w/a.tar /src\\ \".\\-x.txt\"",
             Operation::Pack,
             "/w/a.tar",
             "/src",
             {"-x.txt"}},
        Case{LibraryId::Tar32,
             "-x -v -I --use-directory=1 -f /w/a.tgz /d",
             Operation::Extract,
             "/w/a.tgz",
             "/d",
             {}},
        Case{LibraryId::Tar32,
             "-x -v --use-directory=0 -f /w/a.tgz /d",
             Operation::Extract,
             "/w/a.tgz",
             "/d",
             {},
             false},
        Case{LibraryId::Tar32,
             "-t -v --display-dialog=1 -f /w/a.tar",
             Operation::List,
             "/w/a.tar",
             "",
             {}},
        // CAB: extracting without a list ends in " *".
        Case{LibraryId::Cab32,
             "-a -r -mz /w/a.cab /src\\ \"dir\\*.*\"",
             Operation::Pack,
             "/w/a.cab",
             "/src",
             {"dir/*.*"}},
        Case{LibraryId::Cab32,
             "-x -j -n -k /w/a.cab /d\\ *",
             Operation::Extract,
             "/w/a.cab",
             "/d",
             {},
             false},
        Case{
            LibraryId::Cab32, "-x -n -k /w/a.cab /d\\ *", Operation::Extract, "/w/a.cab", "/d", {}},
        Case{LibraryId::Cab32, "-l /w/a.cab", Operation::List, "/w/a.cab", "", {}},
        // RAR, ARJ, ACE, ISO.
        Case{LibraryId::UnRar32, "-x -u /w/a.rar /d\\", Operation::Extract, "/w/a.rar", "/d", {}},
        Case{LibraryId::UnRar32,
             "-e /w/a.rar /d\\ b.txt",
             Operation::Extract,
             "/w/a.rar",
             "/d",
             {"b.txt"},
             false},
        Case{LibraryId::UnRar32, "-t /w/a.rar", Operation::Test, "/w/a.rar", "", {}},
        Case{LibraryId::UnArj32J,
             "x -a -u -hp+ -hk -jyc /w/a.arj /d\\",
             Operation::Extract,
             "/w/a.arj",
             "/d",
             {}},
        Case{LibraryId::UnArj32J, "lv -hp+ -hk /w/a.arj", Operation::List, "/w/a.arj", "", {}},
        Case{LibraryId::UnAceV2J,
             "e /w/a.ace /d\\",
             Operation::Extract,
             "/w/a.ace",
             "/d",
             {},
             false},
        Case{LibraryId::UnIso32, "x /w/a.iso -o/d\\", Operation::Extract, "/w/a.iso", "/d", {}},
        Case{LibraryId::UnIso32,
             "x /w/a.iso /d\\ dir/b.txt",
             Operation::Extract,
             "/w/a.iso",
             "/d",
             {"dir/b.txt"}}));

// A refused line must give the exact code, not just fail. The table sets apart a command the
// library does not have, a valid command with no archive after it, and a switch that is turned
// down.
TEST(ArchiverCommandLineErrors, UnknownCommandsAndMissingArchivesAreRefused) {
    struct Bad {
        LibraryId library;
        const char* line;
        int code;
    };
    // "x" alone is a good 7-Zip command, so what is missing is the archive name. "a" is refused
    // for UnIso32 as an unknown command although its archive, directory and name are all there.
    // The "-e" line for Zip32J is complete too, and still ends in kErrorPassword.
    const Bad cases[] = {
        {LibraryId::UnLha32, "q /w/a.lzh", arc::kErrorCommandName},
        {LibraryId::UnLha32, "", arc::kErrorCommandName},
        {LibraryId::UnZip32, "-q /w/a.zip", arc::kErrorCommandName},
        {LibraryId::SevenZip32, "x", arc::kErrorNotArcName},
        {LibraryId::UnIso32, "a /w/a.iso /src\\ x", arc::kErrorCommandName},
        {LibraryId::Zip32J, "-e -r /w/a.zip /src\\ a", arc::kErrorPassword},
    };
    for (const Bad& b : cases) {
        const auto profile = arc::ProfileFor(b.library);
        auto parsed = arc::ParseCommandLine(b.line, profile.syntax);
        // Takes the code from whichever stage refuses first, so the test does not fix which of the
        // two finds the fault. A line both stages accept leaves 0, which no row expects.
        int code = parsed.ok() ? 0 : parsed.status().code;
        if (parsed.ok()) {
            auto request = arc::InterpretCommand(profile, parsed.value());
            code = request.ok() ? 0 : request.status().code;
        }
        EXPECT_EQ(code, b.code) << b.line;
    }
}

// A word starting with "@" names a file whose lines take its place among the operands. The three
// lists differ in encoding and nothing in the command line says which one is used, so the parser
// has to tell from the library's syntax and the bytes.
TEST(ArchiverResponseFile, ReadsEachEncodingOfTheList) {
    archtest::TempDir dir;
    // UTF-16 little-endian without a byte-order mark (LHA), with an escaped and a quoted name.
    std::string utf16;
    // Writes each UTF-16 unit low byte first, whatever the byte order of the machine: U+65E5
    // becomes E5 65. The string leaves out the literal's closing zero, so the list ends with its
    // last line break.
    for (char16_t c : std::u16string(u"日本\\a.txt\r\n-gb-x.txt\r\n\"b c.txt\"\r\n")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    archtest::WriteFile(dir / "~FM1.tmp", utf16);
    // UTF-8 (7-Zip), the quoted directory with "*" outside the quotes.
    archtest::WriteFile(dir / "~FM2.tmp", "\"my dir\\\"*\r\n日本.txt\r\n");
    // The old system code page: CP932, read as such because it is not UTF-8.
    archtest::WriteFile(dir / "~FM3.tmp", "\x93\xfa\x96\x7b.txt\r\n\r\n");

    // Here the quotes enclose the "@" as well as the path.
    auto lha = arc::ParseCommandLine("d -jp1 /w/a.lzh \"@" + (dir / "~FM1.tmp") + "\"",
                                     arc::ProfileFor(LibraryId::UnLha32).syntax);
    ASSERT_TRUE(lha.ok());
    // Operands begin with the archive; the command and its switches are not among them. The lines
    // of the list follow in file order, with "-gb" and the quotes removed.
    EXPECT_EQ(lha.value().operands,
              (std::vector<std::string>{"/w/a.lzh", "日本/a.txt", "-x.txt", "b c.txt"}));

    auto seven = arc::ParseCommandLine("d -ms=off -- /w/a.7z \"@" + (dir / "~FM2.tmp") + "\"",
                                       arc::ProfileFor(LibraryId::SevenZip32).syntax);
    ASSERT_TRUE(seven.ok());
    EXPECT_EQ(seven.value().operands,
              (std::vector<std::string>{"/w/a.7z", "my dir/*", "日本.txt"}));

    // The ZIP compressor quotes only the path after the "@".
    auto zip = arc::ParseCommandLine("-d -v /w/a.zip @\"" + (dir / "~FM3.tmp") + "\"",
                                     arc::ProfileFor(LibraryId::Zip32J).syntax);
    ASSERT_TRUE(zip.ok());
    // The byte 93 cannot start a UTF-8 sequence, so the list falls back to CP932, where 93 FA 96
    // 7B is 日本. The empty second line adds no operand.
    EXPECT_EQ(zip.value().operands, (std::vector<std::string>{"/w/a.zip", "日本.txt"}));

    auto missing = arc::ParseCommandLine("d /w/a.7z @" + (dir / "none"),
                                         arc::ProfileFor(LibraryId::SevenZip32).syntax);
    // A list that cannot be read must fail the parse. Read as empty, it would pass on a delete
    // command with no names at all.
    EXPECT_FALSE(missing.ok());
}

// Tar32's lists name one file per line, blanks and all, as the program writes tagged names.
TEST(ArchiverResponseFile, TarListsNameOneFilePerLineWithItsBlanks) {
    archtest::TempDir dir;
    archtest::WriteFile(dir / "src/sub dir/b c.txt", "beta");
    archtest::WriteFile(dir / "src/a b.txt", "alpha");
    // Three kinds of line: a name with a blank and no quotes, a pattern with a blank in its
    // folder, and a quoted name. Splitting at blanks would turn the first into "a" and "b.txt".
    archtest::WriteFile(dir / "list", "a b.txt\r\nsub dir/*.*\r\n\"a b.txt\"\r\n");
    auto tar = arc::ParseCommandLine("-c -f /w/a.tgz /src -- @" + (dir / "list"),
                                     arc::ProfileFor(LibraryId::Tar32).syntax);
    ASSERT_TRUE(tar.ok());
    EXPECT_EQ(tar.value().operands,
              (std::vector<std::string>{"/w/a.tgz", "/src", "a b.txt", "sub dir/*.*", "a b.txt"}));

    // Written anew without the quoted repeat of "a b.txt", so that two members are expected below.
    archtest::WriteFile(dir / "list", "a b.txt\r\nsub dir/*.*\r\n");
    archtest::Library library("libtar32.so", "Tar");
    std::string output;
    // The same kind of list now goes through the built library, with real files under src. Zero
    // means success; on failure the library's own output is shown.
    ASSERT_EQ(library.Command("-c -v -AA --use-directory=1 --display-dialog=1 -f " +
                                  (dir / "t.tgz") + " " + (dir / "src") + "\\ -- @" + (dir / "list"),
                              &output),
              0)
        << output;
    std::vector<std::string> names;
    for (const auto& m : library.List(dir / "t.tgz")) names.push_back(m.name);
    // Sorted because the order in which members are packed is not what is being tested.
    std::sort(names.begin(), names.end());
    // The pattern was matched against the disk and found "b c.txt". Both names are stored relative
    // to src, without the temporary folder.
    EXPECT_EQ(names, (std::vector<std::string>{"a b.txt", "sub dir/b c.txt"}));
}

TEST(ArchiverTextEncoding, DecodesNamesAsUtf8OrCp932) {
    EXPECT_EQ(arc::DecodeMemberName("plain.txt"), "plain.txt");
    EXPECT_EQ(arc::DecodeMemberName("日本語.txt"), "日本語.txt");
    // A decoder that took 5C for a path separator before decoding would cut this character in
    // half, so bytes must become characters first.
    EXPECT_EQ(arc::DecodeMemberName("\x95\x5c.txt"), "表.txt");  // second byte is a back slash
    // The first character is U+20BB7, beyond the 16-bit range. It needs the surrogate pair D842
    // DFB7 in UTF-16 and four bytes in UTF-8, so handling units one by one would spoil it.
    EXPECT_EQ(arc::Utf16ToUtf8(arc::Utf8ToUtf16("𠮷野家")), "𠮷野家");
    // C0 AF is an overlong form of "/" (2F), which UTF-8 forbids. A check that looks just at lead
    // and continuation bytes would let it through.
    EXPECT_FALSE(arc::IsValidUtf8("\xC0\xAF"));
    // E3 announces three bytes and the text ends after two, so the check must not run past the end
    // or accept the part.
    EXPECT_FALSE(arc::IsValidUtf8("\xE3\x81"));
}

}  // namespace
