// Loading archiver libraries by name, and the answers that depend on which are present.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "archive/ArchiveClassifier.h"
#include "archive/ArchiveNotifier.h"
#include "archive/ArchiveTypes.h"
#include "archive/ArchiverLibraries.h"
#include "archive/cLHA.h"
#include "archive/cTar.h"

namespace {

// The build must define this macro as a string literal. The tests below count on the directory
// holding libunlha32.so and libtar32.so but nothing for Cab32 or 7-zip32, so adding a library
// there changes what they expect.
const QString kFakeDir = QStringLiteral(TARVIK_FAKE_ARCHIVER_DIR);

// Keeps the warnings in order so that a test can count them. The tools get it by plain pointer, so
// tests declare it before them and it outlives them.
struct RecordingNotifier : ArchiveNotifier {
    QStringList warnings;
    void Warning(const QString& text) override { warnings << text; }
};

// The same directory is given both as the library directory and to the search path, as
// FakeArchiveHost does with its own.
ArchiverLibraries FakeLibraries() { return ArchiverLibraries(kFakeDir, SearchPath({}, kFakeDir)); }

}  // namespace

// The name is put in lower case, its .dll ending is dropped in either case, and "lib" and ".so" go
// around the rest: "UnLHA32.DLL" becomes "unlha32", then "libunlha32.so".
TEST(ArchiveLibraries, FileNameFollowsTheLibraryName) {
    EXPECT_EQ(ArchiverLibrary::FileNameFor("UnLHA32.DLL"), "libunlha32.so");
    EXPECT_EQ(ArchiverLibrary::FileNameFor("7-zip32.dll"), "lib7-zip32.so");
    EXPECT_EQ(ArchiverLibrary::FileNameFor("Tar32.DLL"), "libtar32.so");
}

TEST(ArchiveLibraries, FoundInTheProgramDirectoryAndNotFoundWhenTheFileIsMissing) {
    ArchiverLibraries libraries = FakeLibraries();
    auto lha = libraries.Load(ArchiverLib::UnLha32);
    // Has to be an ASSERT, since the lines after it go through the pointer.
    ASSERT_NE(lha, nullptr);
    EXPECT_TRUE(lha->IsLoaded());
    EXPECT_EQ(lha->Path(), kFakeDir + "/libunlha32.so");
    EXPECT_NE(lha->Symbol("UnlhaGetVersion"), nullptr);
    // An entry the library lacks gives null, so a caller can test for it before calling.
    EXPECT_EQ(lha->Symbol("UnlhaNoSuchEntry"), nullptr);
    EXPECT_TRUE(libraries.IsFound(ArchiverLib::Tar32));
    EXPECT_FALSE(libraries.IsFound(ArchiverLib::Cab32));
    EXPECT_FALSE(libraries.IsFound(ArchiverLib::SevenZip32));

    // Without the program directory the same names are not found on the system.
    ArchiverLibraries elsewhere{QString(), SearchPath()};
    EXPECT_FALSE(elsewhere.IsFound(ArchiverLib::UnLha32));

    // A copy in another directory stops being found once its file is gone.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(kFakeDir + "/libunlha32.so", dir.path() + "/libunlha32.so"));
    // The default search path found nothing for the object above, so a hit here can only come from
    // the directory.
    ArchiverLibraries copied(dir.path(), SearchPath());
    EXPECT_TRUE(copied.IsFound(ArchiverLib::UnLha32));
    ASSERT_TRUE(QFile::remove(dir.path() + "/libunlha32.so"));
    // This asks the same object that has just answered true, so a positive answer must not be
    // remembered after the file goes away.
    EXPECT_FALSE(copied.IsFound(ArchiverLib::UnLha32));

    // A file that is not a library is not found either.
    QFile junk(dir.path() + "/libcab32.so");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an ELF file");
    // Closing writes out the buffered bytes, so the lookup meets a file with content. The name is
    // the right one for Cab32, which means IsFound has to do more than check that the file exists.
    junk.close();
    EXPECT_FALSE(copied.IsFound(ArchiverLib::Cab32));
}

TEST(ArchiveLibraries, MissingLibraryCommandFailsAndChangesNothing) {
    ArchiverLibraries none{QString(), SearchPath()};
    RecordingNotifier notifier;
    cLHA lha(none, &notifier);
    EXPECT_FALSE(lha.IsLoaded());
    // The command line is built even though there is no library to run it, which is why
    // CommandLine() can be checked below. The empty third argument adds nothing after the output
    // directory.
    lha.Extract("a.lzh", "/tmp/out/", "", 7);
    EXPECT_NE(lha.ReturnCode(), 0);
    EXPECT_EQ(lha.CommandLine(), "e -a1 -x1 -jf0 -m1 -c0 -l1 -jp1 a.lzh /tmp/out/");
    EXPECT_EQ(lha.Version(), 0);
    EXPECT_FALSE(lha.Running());
    EXPECT_EQ(lha.SetArcFile("good.lzh"), 0);
    // One warning in total for everything done with this object: if Version, Running or SetArcFile
    // warned as well as the failed command, the count would go up.
    EXPECT_EQ(notifier.warnings.size(), 1);
}

TEST(ArchiveClassifier, TypeByExtensionThenByContent) {
    ArchiverLibraries libraries = FakeLibraries();
    struct Row {
        const char* file;
        const char* type;
    };
    // The test creates none of these paths. Most rows are settled by the extension in any case of
    // letters, while the .tgz and .ish rows depend on what the fake Tar32 answers.
    const Row rows[] = {
        {"/a/x.lzh", "LHA"},    {"/a/x.LZH", "LHA"}, {"/a/x.jar", "ZIP"}, {"/a/x.war", "ZIP"},
        {"/a/x.zip", "ZIP"},    {"/a/x.cab", "CAB"}, {"/a/x.7z", "7Z"},   {"/a/x.gza", "BGA"},
        {"/a/x.bza", "BGA"},    {"/a/x.jak", "JAK"}, {"/a/x.rk", "RK"},   {"/a/x.iso", "ISO"},
        {"/a/good.tgz", "TAR"},  // Tar32 (the fake) accepts it
        {"/a/other.tgz", ""},    // Tar32 refuses it
        {"/a/broken.tgz", ""},   // an error in Tar32 is "not TAR"
        {"/a/good.ish", "TAR"},  // with Tar32 present nothing is asked about ish
        {"/a/noext", ""},
    };
    for (const Row& row : rows) {
        // A new classifier for each row, because one object keeps its first answer; a shared one
        // would report LHA for every row after the first.
        ArchiveClassifier classifier(libraries, {});
        EXPECT_EQ(ArcTypeName(classifier.GetArchiveType(row.file)), row.type) << row.file;
    }
    // The first answer is kept for the run, also for an empty name.
    ArchiveClassifier classifier(libraries, {});
    EXPECT_EQ(ArcTypeName(classifier.GetArchiveType("/a/x.lzh")), "LHA");
    EXPECT_EQ(ArcTypeName(classifier.GetArchiveType("/a/x.zip")), "LHA");
    EXPECT_EQ(ArcTypeName(classifier.GetArchiveType("")), "LHA");

    // Without Tar32 a .tgz has no type.
    ArchiverLibraries none{QString(), SearchPath()};
    // The classifier above already holds LHA, so this check needs its own.
    ArchiveClassifier bare(none, {});
    EXPECT_EQ(ArcTypeName(bare.GetArchiveType("/a/good.tgz")), "");
}

TEST(ArchiveClassifier, SupportFollowsTheLibrariesPresent) {
    ArchiverLibraries libraries = FakeLibraries();  // UnLHA32 and Tar32 only
    ArchiveClassifier classifier(libraries, {});
    struct Row {
        const char* ext;
        bool supported;
    };
    // Support is a different question from type: "ish" is refused here although good.ish was
    // classed as TAR above, and "zip" is refused because its library is absent although its type
    // is known.
    const Row rows[] = {
        {"lzh", true},  {"LZH", true},  {"tar", true},  {"tgz", true},  {"gz", true},
        {"txz", true},  {"bz2", true},  // Tar32 version 300 reads bzip2
        {"zip", false}, {"jar", false}, {"cab", false}, {"rar", false}, {"7z", false},
        {"rk", false},  {"iso", false}, {"txt", false}, {"ish", false}};
    for (const Row& row : rows)
        EXPECT_EQ(classifier.IsSupportedArchive(row.ext), row.supported) << row.ext;

    ArchiverLibraries none{QString(), SearchPath()};
    ArchiveClassifier bare(none, {});
    // The fakes make "LZH" supported in this same spelling, so the refusal comes from the missing
    // library and not from the capitals.
    EXPECT_FALSE(bare.IsSupportedArchive("LZH"));
    EXPECT_FALSE(bare.IsSupportedArchive("BZ2"));
}

TEST(ArchiveTypes, TableRules) {
    // The digits are hexadecimal: four hold the 16-bit CRC of LHA, eight the CRC-32 of ZIP.
    EXPECT_EQ(FindArchiveType(ArcTypeOfName("LHA"))->crcDigits, 4);
    EXPECT_EQ(FindArchiveType(ArcTypeOfName("ZIP"))->crcDigits, 8);
    EXPECT_EQ(FindArchiveType(ArcTypeOfName("JAK"))->crcDigits, 0);
    EXPECT_EQ(FindArchiveType(ArcTypeOfName("7Z"))->label, "7Z");
    EXPECT_EQ(FindArchiveType(ArcTypeOfName("LHA"))->label, "Lzh");
    EXPECT_TRUE(FindArchiveType(ArcTypeOfName("HKI"))->move);
    EXPECT_FALSE(FindArchiveType(ArcTypeOfName("CAB"))->move);
    EXPECT_FALSE(FindArchiveType(ArcTypeOfName("BGA"))->listText);
    // An unknown name turns into ArcType::None, which has no table entry, so the lookup gives
    // null.
    EXPECT_EQ(FindArchiveType(ArcTypeOfName("NOPE")), nullptr);
    // Only the last suffix of the file name counts. The dot in the directory "a.b" must not be
    // taken for one, as the next line checks with a file that has none.
    EXPECT_EQ(UpperExtension("/a.b/file.tar.gz"), "GZ");
    EXPECT_EQ(UpperExtension("/a.b/file"), "");
    EXPECT_EQ(ArchiveTypeOfExtension("tgz"), ArcType::None);
}

TEST(ArchiveTypes, EveryTypeOfTheTableConvertsToItsNameAndBack) {
    QList<ArcType> seen;
    for (const ArchiveTypeInfo& info : ArchiveTypeTable()) {
        SCOPED_TRACE(info.name.toStdString());
        // Types must be unique in the table, or the lookup by type could reach only one of the
        // entries sharing it.
        EXPECT_FALSE(seen.contains(info.type));
        seen << info.type;
        EXPECT_EQ(ArcTypeOfName(info.name), info.type);
        EXPECT_EQ(ArcTypeName(info.type), info.name);
        // Compares addresses: the lookup must return the table's own entry, and ArchiveTypeTable()
        // must give the same storage on each call, not a fresh copy.
        EXPECT_EQ(FindArchiveType(info.type), &info);
    }
    EXPECT_EQ(ArcTypeName(ArcType::SevenZip), "7Z");
    EXPECT_EQ(ArcTypeName(ArcType::None), "");
    EXPECT_EQ(FindArchiveType(ArcType::None), nullptr);
    // Type names match exactly, so lower-case "lha" is refused, unlike extensions, where "Jak" and
    // "JAR" are accepted below.
    for (const char* text : {"", "lha", "7-Z", "TGZ"})
        EXPECT_EQ(ArcTypeOfName(QString::fromLatin1(text)), ArcType::None) << text;
    // Extensions that name their type by themselves; the TAR family's are told by content.
    const std::pair<const char*, ArcType> extensions[] = {
        {"lzh", ArcType::Lha},  {"JAR", ArcType::Zip},     {"war", ArcType::Zip},
        {"bza", ArcType::Bga},  {"7z", ArcType::SevenZip}, {"Jak", ArcType::Jak},
        {"iso", ArcType::Iso},  {"HKI", ArcType::Hki},     {"gz", ArcType::None},
        {"tar", ArcType::None}, {"bz2", ArcType::None},    {"", ArcType::None},
        {"ish", ArcType::None}};
    for (const auto& [ext, type] : extensions)
        EXPECT_EQ(ArchiveTypeOfExtension(QString::fromLatin1(ext)), type) << ext;
}

#include "archive/ArcTool.h"
#include "config/Settings.h"

// Each family's tool runs what its library offers and refuses the rest without running it.
TEST(ArcToolFamilies, EachTypeOffersItsOwnOperations) {
    // With no library present, a true result below means that the tool offers the operation, not
    // that an archive was read or written.
    const ArchiverLibraries none{QString(), SearchPath()};
    RecordingNotifier notifier;
    const Settings settings;
    struct Row {
        ArcType type;
        bool packs, moves, listsItself, zip, sevenZip;
    };
    // In this table a type that moves also packs, but not the reverse: CAB packs and cannot move.
    const Row rows[] = {
        {ArcType::Lha, true, true, false, false, false},
        {ArcType::Zip, true, true, false, true, false},
        {ArcType::Cab, true, false, false, false, false},
        {ArcType::Arj, false, false, false, false, false},
        {ArcType::Rar, false, false, false, false, false},
        {ArcType::Tar, true, false, false, false, false},
        {ArcType::Bga, true, true, false, false, false},
        {ArcType::Yz1, true, false, true, false, false},
        {ArcType::Gca, false, false, false, false, false},
        {ArcType::SevenZip, true, false, false, false, true},
        {ArcType::Rk, true, false, true, false, false},
        {ArcType::Ace, false, false, false, false, false},
        {ArcType::Jak, false, false, false, false, false},
        {ArcType::Hki, true, true, false, false, false},
        {ArcType::Iso, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(ArcTypeName(row.type).toStdString());
        auto tool = ArcTool::Make(row.type, none, &notifier, settings);
        // A null tool ends the whole test here, leaving the later rows unchecked; the trace above
        // names the type that failed.
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->Type(), row.type);
        EXPECT_EQ(tool->Zip() != nullptr, row.zip);
        EXPECT_EQ(tool->SevenZip() != nullptr, row.sevenZip);
        // The path does not exist, yet YZ1 and RK still return a value: having one says that the
        // tool does its own listing, even if it could read nothing. The others return an empty
        // optional.
        EXPECT_EQ(tool->OwnListing(QStringLiteral("/nonexistent/a.arc"), {}).has_value(),
                  row.listsItself);
        EXPECT_FALSE(tool->Busy());
        // Extraction is offered by every type in the table, including those that refuse both Pack
        // and Move.
        EXPECT_TRUE(tool->Extract(QStringLiteral("a.arc"), QStringLiteral("/out/"), {}, 1));
        EXPECT_EQ(tool->Pack(QStringLiteral("a.arc"), QStringLiteral("/in/"),
                             QStringLiteral("m.txt"), 1, {}),
                  row.packs);
        EXPECT_EQ(tool->Move(QStringLiteral("a.arc"), QStringLiteral("/in/"),
                             QStringLiteral("m.txt"), 1, {}),
                  row.moves);
    }
    // Ish is a type of its own but has no tool, so callers of Make must be ready for null here
    // just as for None.
    EXPECT_EQ(ArcTool::Make(ArcType::Ish, none, &notifier, settings), nullptr);
    EXPECT_EQ(ArcTool::Make(ArcType::None, none, &notifier, settings), nullptr);
}
