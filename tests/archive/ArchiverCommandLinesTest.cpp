// Every command line the archiver libraries receive, exact to the blank.
#include <gtest/gtest.h>

#include "archive/ArchiverCommandLines.h"

using namespace ArcCommand;

namespace {

// One expected command line. The actual text is already computed when the table is built; the
// label identifies the row in a failure message.
struct Row {
    const char* what;
    QString actual;
    const char* expected;
};

// Uses EXPECT, so one wrong line does not hide the others. The texts are compared whole, with no
// trimming, so a doubled or missing blank counts as a failure.
void Check(const std::vector<Row>& rows) {
    for (const Row& row : rows)
        EXPECT_EQ(row.actual.toStdString(), std::string(row.expected)) << row.what;
}

// Already quoted, since it contains a blank: these builders insert the archive text as it stands.
// The JAK row differs, as JackExtract takes a bare path and adds the quotes itself.
const QString A = QStringLiteral("\"/home/u/my arc.lzh\"");
const QString S = QStringLiteral("/home/u/src/");
// Ends in a slash, as the lines expect. The RK and JAK rows pass a directory without one to show
// that it is added, for a quoted directory inside the closing quote.
const QString D = QStringLiteral("/home/u/out/");
// Rows that pass an empty text instead ask for the whole archive. An LHA line then simply ends
// after the directory, a CAB line ends in "*", and 7Z and ISO join the directory to -o.
const QString F = QStringLiteral("a.txt");

}  // namespace

// The number is a set of bits, and rows with one bit set show its effect: LHA pack turns from "a"
// to "u" between 0 and 4, and ZIP pack gains -S between 0 and 2. Blanks follow each builder's own
// habit. LhaPack trims " -o2 " and leaves no gap for an empty option, whereas TarPack keeps a
// double blank for an empty one, and ZipPackThrough7Zip keeps the leading blank of " -mx=5".
// TarPack puts "--" before the names for version 229 but not for 228.
TEST(ArchiveCommandLines, PackMoveAndExtractPerWrapper) {
    Check({
        {"LHA pack 7", LhaPack(7, " -o2 ", A, S, F),
         "u -a1 -r2 -x1 -o2 -l1 -jp1 \"/home/u/my arc.lzh\" /home/u/src/ a.txt"},
        {"LHA pack 0 no X", LhaPack(0, "", A, S, F),
         "a -a0 -r2 -x0 -l1 -jp1 \"/home/u/my arc.lzh\" /home/u/src/ a.txt"},
        {"LHA pack 4", LhaPack(4, "", A, S, F),
         "u -a0 -r2 -x0 -l1 -jp1 \"/home/u/my arc.lzh\" /home/u/src/ a.txt"},
        {"LHA move 7", LhaMove(7, "-o2", A, S, F),
         "m -u1 -a1 -r2 -x1 -o2 -l1 -jp1 \"/home/u/my arc.lzh\" /home/u/src/ a.txt"},
        {"LHA move 0", LhaMove(0, "", A, S, F),
         "m -u0 -a0 -r2 -x0 -l1 -jp1 \"/home/u/my arc.lzh\" /home/u/src/ a.txt"},
        {"LHA extract 7", LhaExtract(7, A, D, F),
         "e -a1 -x1 -jf0 -m1 -c0 -l1 -jp1 \"/home/u/my arc.lzh\" /home/u/out/ a.txt"},
        {"LHA extract 0 all", LhaExtract(0, A, D, ""),
         "e -a0 -x0 -jf0 -m0 -l1 -jp1 \"/home/u/my arc.lzh\" /home/u/out/"},
        {"ZIP pack 7", ZipPack(7, "-6", "a.zip", S, F), "-r -S -6 -v -D a.zip /home/u/src/ a.txt"},
        {"ZIP pack 0", ZipPack(0, "", "a.zip", S, F), "-v -D a.zip /home/u/src/ a.txt"},
        {"ZIP pack 2", ZipPack(2, "", "a.zip", S, F), "-S -v -D a.zip /home/u/src/ a.txt"},
        {"ZIP move 7", ZipMove(7, "-6", "a.zip", S, F),
         "-m -r -S -6 -v -D a.zip /home/u/src/ a.txt"},
        {"ZIP extract 7", ZipExtract(7, "a.zip", D, F), "-u --j -s -V -i a.zip /home/u/out/ a.txt"},
        {"ZIP extract 0", ZipExtract(0, "a.zip", D, ""), "-x -j -s -V -i a.zip /home/u/out/"},
        {"ZIP via 7z pack", ZipPackThrough7Zip(" -mx=5", "a.zip", S, F),
         "u -tzip -r0  -mx=5 -- a.zip /home/u/src/ a.txt"},
        {"ZIP via 7z pack no X", ZipPackThrough7Zip("", "a.zip", S, F),
         "u -tzip -r0 -- a.zip /home/u/src/ a.txt"},
        {"7Z pack 7", SevenZipPack(7, "-mx=9", "a.7z", S, F),
         "u -r -mx=9 -t7z -mhc=on -w -- a.7z /home/u/src/ a.txt"},
        {"7Z pack 0", SevenZipPack(0, "", "a.7z", S, F),
         "a -r- -t7z -mhc=on -w -- a.7z /home/u/src/ a.txt"},
        {"7Z extract all", SevenZipExtract(7, "a.7z", D, ""), "x  -o/home/u/out/ -- a.7z"},
        {"7Z extract files", SevenZipExtract(6, "a.7z", D, F), "e  -- a.7z /home/u/out/ a.txt"},
        {"TAR pack 228", TarPack(7, "-z6", "a.tgz", S, F, 228),
         "-c -v -AH --use-directory=1 -z6 --display-dialog=1 -f a.tgz /home/u/src/ a.txt"},
        {"TAR pack 229", TarPack(7, "-z6", "a.tgz", S, F, 229),
         "-c -v -AH --use-directory=1 -z6 --display-dialog=1 -f a.tgz /home/u/src/ -- a.txt"},
        {"TAR pack 4 empty X", TarPack(4, "", "a.tgz", S, F, 229),
         "-c -v -AA --use-directory=0  --display-dialog=1 -f a.tgz /home/u/src/ -- a.txt"},
        {"TAR extract 7", TarExtract(7, "a.tgz", D, ""),
         "-x -v --use-directory=1 -f a.tgz /home/u/out/"},
        {"TAR extract 4", TarExtract(4, "a.tgz", D, F),
         "-x -v -I --use-directory=0 -f a.tgz /home/u/out/ a.txt"},
        {"CAB pack 7", CabPack(7, "-mz", "a.cab", S, F), "-a -r -mz a.cab /home/u/src/ a.txt"},
        {"CAB pack 0", CabPack(0, "", "a.cab", S, F), "-a a.cab /home/u/src/ a.txt"},
        {"CAB extract all", CabExtract(7, "a.cab", D, ""), "-x -n -k a.cab /home/u/out/ *"},
        {"CAB extract 0", CabExtract(0, "a.cab", D, F), "-x -j -k a.cab /home/u/out/ a.txt"},
        {"RAR extract 7", RarExtract(7, "a.rar", D, F), "-x -u a.rar /home/u/out/ a.txt"},
        {"RAR extract 0", RarExtract(0, "a.rar", D, ""), "-e a.rar /home/u/out/"},
        {"ARJ extract 7", ArjExtract(7, "a.arj", D, ""),
         "x -a -u -hp+ -hk -jyc a.arj /home/u/out/"},
        {"ARJ extract 0", ArjExtract(0, "a.arj", D, F),
         "x -hj -hp+ -hk -jyc a.arj /home/u/out/ a.txt"},
        {"ACE extract", AceExtract(7, "a.ace", D, F), "x a.ace /home/u/out/ a.txt"},
        {"ACE extract 0", AceExtract(0, "a.ace", D, ""), "e a.ace /home/u/out/"},
        {"GCA 9 all", GcaExtract(7, "a.gca", D, "", 9), "e -sx1 a.gca /home/u/out/"},
        {"GCA 9 files", GcaExtract(7, "a.gca", D, F, 9), "ex -xx1 -sx1 a.gca /home/u/out/ a.txt"},
        {"GCA 8 all", GcaExtract(7, "a.gca", D, "", 8), "e a.gca /home/u/out/"},
        {"GCA 8 files", GcaExtract(0, "a.gca", D, F, 8), "ex a.gca -xx0 -sx1 /home/u/out/ a.txt"},
        {"GCA pack", GcaPack("s", "a.gca", F), "s a.gca a.txt"},
        {"GCA pack response", GcaPack("a -psecret", "a.gca", "@/tmp/~FM1.tmp"),
         "a -psecret -o/tmp/~FM1.tmp a.gca"},
        {"HKI pack", HkiPack(7, "-ml3 -mm9", "a.hki", S, F),
         "a -a1 -ml3 -mm9 a.hki /home/u/src/ a.txt"},
        {"HKI move", HkiMove(0, "", "a.hki", S, F), "m -a0 a.hki /home/u/src/ a.txt"},
        {"HKI extract", HkiExtract(7, "a.hki", D, ""), "x  a.hki /home/u/out/"},
        {"YZ1 pack 7", Yz1Pack(7, "", "a.yz1", S, F), "c -r2 a.yz1 /home/u/src/ a.txt"},
        {"YZ1 pack 0 X", Yz1Pack(0, "-m1", "a.yz1", S, F),
         "c -r0 -x0 -m1 a.yz1 /home/u/src/ a.txt"},
        {"YZ1 extract pw", Yz1Extract(7, "pw", "a.yz1", D, F),
         "x -c0 -x1 -ea1 -ppw a.yz1 /home/u/out/ a.txt"},
        {"YZ1 extract 0", Yz1Extract(0, "", "a.yz1", D, ""), "x -c1 -x0 -ea1 a.yz1 /home/u/out/"},
        {"BGA pack 7", BgaPack(7, "-m1 -l9", "a.gza", S, F),
         "a -n -a -r -m1 -l9 a.gza /home/u/src/ a.txt"},
        {"BGA pack 0", BgaPack(0, "", "a.gza", S, F), "a a.gza /home/u/src/ a.txt"},
        {"BGA move 7", BgaMove(7, "", "a.gza", S, F), "m -n -a a.gza /home/u/src/ a.txt"},
        {"BGA move 4", BgaMove(4, "", "a.gza", S, F), "m -n a.gza /home/u/src/ a.txt"},
        {"BGA extract 7", BgaExtract(7, "a.gza", D, F), "x -a -r -n a.gza /home/u/out/ a.txt"},
        {"BGA extract 0", BgaExtract(0, "a.gza", D, ""), "x  -j a.gza /home/u/out/"},
        {"RK pack", RkPack(7, "-mx1", "a.rk", F), "-a -r -mx1 -y -I2 a.rk a.txt"},
        {"RK pack 0", RkPack(0, "", "a.rk", F), "-c -y -I2 a.rk a.txt"},
        {"RK extract", RkExtract(7, "a.rk", "\"/home/u/my out\"", F),
         "-x a.rk \"/home/u/my out/\" a.txt"},
        {"ISO extract all", IsoExtract(7, "a.iso", D, ""), "x a.iso -o/home/u/out/"},
        {"ISO extract files", IsoExtract(0, "a.iso", D, F), "e a.iso /home/u/out/ a.txt"},
        {"JAK", JackExtract("/home/u/a b.jak", "/home/u/out"),
         "-c \"/home/u/a b.jak\" /home/u/out/"},
    });
}

// Covers test, list and delete lines by type. A builder returns no value where the type has no
// such command, so callers must check before running the line.
TEST(ArchiveCommandLines, MaintenanceCommandsPerType) {
    const QString a = QStringLiteral("x.arc");
    const QString e = QStringLiteral("dir/m.txt");
    // A response file argument with its "@" already in place; DeleteListLine inserts it unchanged.
    const QString r = QStringLiteral("@/tmp/~FM1.tmp");
    auto text = [](const std::optional<QString>& line) {
        return line ? line->toStdString() : std::string("<none>");
    };
    struct Type {
        const char* type;
        // Matters for ZIP, the one type with a row for both values: the same request becomes "t
        // x.arc" through 7-Zip and "-t x.arc" otherwise.
        bool via7z;
        const char* test;
        const char* list;
        // Removes one named member. In the 7-Zip forms a second "--" stands before the name, so a
        // name that starts with a minus is not read as a switch.
        const char* deleteOne;
        // Removes the members named in a response file. The 7-Zip forms have no second "--" before
        // the "@" argument.
        const char* deleteList;
    };
    // A type has either both delete lines or neither: LHA, ZIP, BGA, 7Z and HKI have them. The
    // blank at the start of the RK test line is part of the expected text.
    const Type rows[] = {
        {"LHA", false, "t -jp1 -l1 x.arc", "v -jp1 -l2 x.arc", "d x.arc dir/m.txt",
         "d -jp1 x.arc @/tmp/~FM1.tmp"},
        {"ZIP", true, "t x.arc", "l x.arc", "d -- x.arc -- dir/m.txt", "d -- x.arc @/tmp/~FM1.tmp"},
        {"ZIP", false, "-t x.arc", "-v x.arc", "-d -v x.arc dir/m.txt",
         "-d -v x.arc @/tmp/~FM1.tmp"},
        {"CAB", false, "-t x.arc", "-l x.arc", "<none>", "<none>"},
        {"ARJ", false, "t -hp+ -hk x.arc", "lv -hp+ -hk x.arc", "<none>", "<none>"},
        {"RAR", false, "-t x.arc", "-v x.arc", "<none>", "<none>"},
        {"TAR", false, "<none>", "-t -v --display-dialog=1 -f x.arc", "<none>", "<none>"},
        {"BGA", false, "t x.arc", "<none>", "d -i x.arc dir/m.txt", "d -i x.arc @/tmp/~FM1.tmp"},
        {"YZ1", false, "<none>", "<none>", "<none>", "<none>"},
        {"GCA", false, "<none>", "l x.arc", "<none>", "<none>"},
        {"7Z", false, "t x.arc", "l x.arc", "d -ms=off -- x.arc -- dir/m.txt",
         "d -ms=off -- x.arc @/tmp/~FM1.tmp"},
        {"ACE", false, "t x.arc", "v x.arc", "<none>", "<none>"},
        {"RK", false, " -i -I2 -y x.arc", "<none>", "<none>", "<none>"},
        {"ISO", false, "t x.arc", "l x.arc", "<none>", "<none>"},
        {"HKI", false, "t x.arc", "v x.arc", "d x.arc dir/m.txt", "d x.arc @/tmp/~FM1.tmp"},
        {"JAK", false, "<none>", "<none>", "<none>", "<none>"},
    };
    for (const Type& row : rows) {
        // The type is looked up by name, so the loop also checks that ArcTypeOfName tells these
        // names apart.
        const ArcType type = ArcTypeOfName(QString::fromLatin1(row.type));
        SCOPED_TRACE(std::string(row.type) + (row.via7z ? " via 7-zip32" : ""));
        EXPECT_EQ(text(TestLine(type, row.via7z, a)), row.test);
        EXPECT_EQ(text(ListLine(type, row.via7z, a)), row.list);
        EXPECT_EQ(text(DeleteOneLine(type, row.via7z, a, e)), row.deleteOne);
        EXPECT_EQ(text(DeleteListLine(type, row.via7z, a, r)), row.deleteList);
    }
    // The third argument holds extra switches, which go before the archive. The CAB line below
    // shows that an empty one leaves no gap.
    EXPECT_EQ(text(SfxLine(ArcType::Lha, a, "-gw3 -x1", "")), "s -gw3 -x1 x.arc");
    EXPECT_EQ(text(SfxLine(ArcType::Cab, a, "", "")), "-f x.arc");
    EXPECT_EQ(text(SfxLine(ArcType::Bga, a, "", "")), "s x.arc");
    EXPECT_EQ(text(SfxLine(ArcType::Yz1, a, "", "")), "s x.arc");
    // For ZIP the fourth argument, the name of the module, goes into the --sfx switch.
    EXPECT_EQ(text(SfxLine(ArcType::Zip, a, "", "sfx32gui.dat")), "--sfx=sfx32gui.dat x.arc");
    // A type without a self-extracting form gives no line, as with the maintenance commands.
    EXPECT_EQ(text(SfxLine(ArcType::Tar, a, "", "")), "<none>");
}

TEST(ArchiveCommandLines, QuotingEscapingAndResponseFileArguments) {
    // Quotes are added only where needed: a plain name stays as it is, while a blank or a comma
    // brings them on.
    EXPECT_EQ(Quote("plain.txt"), "plain.txt");
    EXPECT_EQ(Quote("a b.txt"), "\"a b.txt\"");
    EXPECT_EQ(Quote("a,b.txt"), "\"a,b.txt\"");
    // A leading minus would make the name look like a switch. LHA gets "-gb" in front of the name.
    EXPECT_EQ(EscapeArcName("-minus.txt", ArcType::Lha), "-gb-minus.txt");
    // For LHA the quotes enclose the name alone and "-gb" stays outside them; for TAR and ZIP
    // below, the "./" goes inside the quotes.
    EXPECT_EQ(EscapeArcName("-minus x.txt", ArcType::Lha), "-gb\"-minus x.txt\"");
    // Here "./" does the same job: the path still means the same file but no longer starts with a
    // minus.
    EXPECT_EQ(EscapeArcName("-minus.txt", ArcType::Tar), "./-minus.txt");
    EXPECT_EQ(EscapeArcName("-minus x.txt", ArcType::Tar), "\"./-minus x.txt\"");
    EXPECT_EQ(EscapeArcName("-minus x.txt", ArcType::Zip), "\"./-minus x.txt\"");
    EXPECT_EQ(EscapeArcName("-minus.txt", ArcType::Cab), "./-minus.txt");
    // Without a leading minus the escape adds nothing, and the result is that of quoting alone.
    EXPECT_EQ(EscapeArcName("a b.txt", ArcType::Lha), "\"a b.txt\"");
    EXPECT_EQ(EscapeArcName("ab.txt", ArcType::Lha), "ab.txt");
    // A temporary directory with a blank: "@" outside the quotes only for the ZIP compressor.
    const QString r = QStringLiteral("/tmp/my dir/~FM1.tmp");
    EXPECT_EQ(ResponseFileArgument(ArcType::Zip, false, r), "@\"/tmp/my dir/~FM1.tmp\"");
    // For these types the "@" belongs inside the quotes, as part of one quoted argument.
    for (const char* type : {"LHA", "7Z", "TAR", "CAB", "BGA", "YZ1", "RK", "HKI"})
        EXPECT_EQ(ResponseFileArgument(ArcTypeOfName(type), false, r), "\"@/tmp/my dir/~FM1.tmp\"")
            << type;
    // ZIP through 7-Zip follows the other types, so the form depends on the library used and not
    // on the archive type alone.
    EXPECT_EQ(ResponseFileArgument(ArcType::Zip, true, r), "\"@/tmp/my dir/~FM1.tmp\"");
    EXPECT_EQ(ResponseFileArgument(ArcType::Lha, false, "/tmp/~FM1.tmp"), "@/tmp/~FM1.tmp");
    // The slash is already there inside the quotes, so the directory comes back unchanged and no
    // second slash is added.
    EXPECT_EQ(PreparedDirectory("\"/home/u/my out/\""), "\"/home/u/my out/\"");
    EXPECT_EQ(PreparedDirectory("/home/u/out"), "/home/u/out/");
}

#include "archive/ArchiveOptions.h"
#include "config/Settings.h"

// Starts from untouched settings, so the first part pins the defaults. Use7Zip is switched on only
// after those checks, because it changes the ZIP answers.
TEST(ArchiveCommandLines, ExtraOptionsAndLibrariesComeFromSettings) {
    Settings s;
    EXPECT_EQ(PackExOption(s, ArcType::Lha), "-o2");
    EXPECT_EQ(PackExOption(s, ArcType::Zip), "-6");
    EXPECT_EQ(PackExOption(s, ArcType::Cab), "-mz");
    EXPECT_EQ(PackExOption(s, ArcType::Tar), "-z6");
    // Two switches travel as one string and go into the command line together.
    EXPECT_EQ(PackExOption(s, ArcType::Bga), "-m1 -l9");
    // An empty option is a valid answer: the YZ1, 7Z and ARJ defaults add no switch.
    EXPECT_EQ(PackExOption(s, ArcType::Yz1), "");
    EXPECT_EQ(PackExOption(s, ArcType::SevenZip), "");
    // Not a switch but the command letter itself: GcaPack puts this text at the start of its line,
    // as in "s a.gca a.txt".
    EXPECT_EQ(PackExOption(s, ArcType::Gca), "s");
    EXPECT_EQ(PackExOption(s, ArcType::Rk), "-mx1");
    EXPECT_EQ(PackExOption(s, ArcType::Hki), "-ml3 -mm9");
    EXPECT_EQ(PackExOption(s, ArcType::Arj), "");
    // The documented default lines: option 7 with the default extra options.
    EXPECT_EQ(LhaPack(7, PackExOption(s, ArcType::Lha), "A", "S", "F"),
              "u -a1 -r2 -x1 -o2 -l1 -jp1 A S F");
    EXPECT_EQ(ZipPack(7, PackExOption(s, ArcType::Zip), "A", "S", "F"), "-r -S -6 -v -D A S F");
    // LibraryForType gives the name of the library to load and a separate label, so the two can
    // change independently.
    EXPECT_EQ(LibraryForType(s, ArcType::Lha).library, "UnLHA32.DLL");
    EXPECT_EQ(LibraryForType(s, ArcType::Lha).label, "Lzh");
    EXPECT_EQ(LibraryForType(s, ArcType::Zip).library, "UnZip32.DLL");
    EXPECT_EQ(LibraryForType(s, ArcType::Rk).library, "RK.EXE");
    s.Use7Zip = true;
    // The option changes together with the library, because the two take different switches: "-6"
    // suits the ZIP compressor's line and "-mx=5" the 7-Zip one. Changing one without the other
    // would send a library the wrong switch.
    EXPECT_EQ(PackExOption(s, ArcType::Zip), "-mx=5");
    EXPECT_EQ(LibraryForType(s, ArcType::Zip).library, "7-Zip32.DLL");
    // The label still names the archive type, although another library now does the work.
    EXPECT_EQ(LibraryForType(s, ArcType::Zip).label, "Zip");
}
