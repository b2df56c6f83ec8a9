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

const QString kFakeDir = QStringLiteral(TARVIK_FAKE_ARCHIVER_DIR);

// Keeps the warnings in place of showing them, so that a test can count them.
struct RecordingNotifier : ArchiveNotifier {
    QStringList warnings;
    void Warning(const QString& text) override { warnings << text; }
};

// The directory with the fake libraries serves both as the program directory and in the search
// path.
ArchiverLibraries FakeLibraries() { return ArchiverLibraries(kFakeDir, SearchPath({}, kFakeDir)); }

}  // namespace

// The .DLL ending goes in either case, the rest becomes lower case, and lib and .so are put around
// it. A hyphen stays: 7-zip32.dll gives lib7-zip32.so.
TEST(ArchiveLibraries, FileNameFollowsTheLibraryName) {
    EXPECT_EQ(ArchiverLibrary::FileNameFor("UnLHA32.DLL"), "libunlha32.so");
    EXPECT_EQ(ArchiverLibrary::FileNameFor("7-zip32.dll"), "lib7-zip32.so");
    EXPECT_EQ(ArchiverLibrary::FileNameFor("Tar32.DLL"), "libtar32.so");
}

TEST(ArchiveLibraries, FoundInTheProgramDirectoryAndNotFoundWhenTheFileIsMissing) {
    ArchiverLibraries libraries = FakeLibraries();
    auto lha = libraries.Load(ArchiverLib::UnLha32);
    ASSERT_NE(lha, nullptr);
    EXPECT_TRUE(lha->IsLoaded());
    EXPECT_EQ(lha->Path(), kFakeDir + "/libunlha32.so");
    EXPECT_NE(lha->Symbol("UnlhaGetVersion"), nullptr);
    // An unknown entry gives null, so the caller can test for a function before using it.
    EXPECT_EQ(lha->Symbol("UnlhaNoSuchEntry"), nullptr);
    EXPECT_TRUE(libraries.IsFound(ArchiverLib::Tar32));
    EXPECT_FALSE(libraries.IsFound(ArchiverLib::Cab32));
    EXPECT_FALSE(libraries.IsFound(ArchiverLib::SevenZip32));

    // Without the program directory the same names are not found on the system.
    ArchiverLibraries elsewhere{QString(), SearchPath()};
    // lha is still in scope here: a library loaded through one object does not make its name found
    // through another.
    EXPECT_FALSE(elsewhere.IsFound(ArchiverLib::UnLha32));

    // A copy in another directory stops being found once its file is gone.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(kFakeDir + "/libunlha32.so", dir.path() + "/libunlha32.so"));
    // Only the program directory can supply the library here, because the search path is left at
    // its default.
    ArchiverLibraries copied(dir.path(), SearchPath());
    EXPECT_TRUE(copied.IsFound(ArchiverLib::UnLha32));
    ASSERT_TRUE(QFile::remove(dir.path() + "/libunlha32.so"));
    // The same object is asked again and its answer changes, so an earlier success must not be
    // remembered.
    EXPECT_FALSE(copied.IsFound(ArchiverLib::UnLha32));

    // A file that is not a library is not found either.
    QFile junk(dir.path() + "/libcab32.so");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an ELF file");
    // Closed before the question, so that the bytes are on disk and the file is refused for its
    // contents.
    junk.close();
    EXPECT_FALSE(copied.IsFound(ArchiverLib::Cab32));
}

// A wrapper without its library stays usable: calls return failure or 0 and do not crash. Several
// calls follow, yet exactly one warning is expected in all.
TEST(ArchiveLibraries, MissingLibraryCommandFailsAndChangesNothing) {
    ArchiverLibraries none{QString(), SearchPath()};
    RecordingNotifier notifier;
    cLHA lha(none, &notifier);
    EXPECT_FALSE(lha.IsLoaded());
    lha.Extract("a.lzh", "/tmp/out/", "", 7);
    EXPECT_NE(lha.ReturnCode(), 0);
    // The command line is built even though nothing can run it. The empty third argument adds
    // nothing, not even a blank at the end.
    EXPECT_EQ(lha.CommandLine(), "e -a1 -x1 -jf0 -m1 -c0 -l1 -jp1 a.lzh /tmp/out/");
    EXPECT_EQ(lha.Version(), 0);
    EXPECT_FALSE(lha.Running());
    EXPECT_EQ(lha.SetArcFile("good.lzh"), 0);
    EXPECT_EQ(notifier.warnings.size(), 1);
}

// Most extensions decide the type alone, in either case. For .tgz and .ish the answer comes from
// Tar32, so good.tgz is TAR while other.tgz has no type.
TEST(ArchiveClassifier, TypeByExtensionThenByContent) {
    ArchiverLibraries libraries = FakeLibraries();
    struct Row {
        const char* file;
        const char* type;
    };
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
        // A new classifier for each row, because one object keeps its first answer and would
        // return LHA for them all.
        ArchiveClassifier classifier(libraries, {});
        EXPECT_EQ(classifier.GetArchiveType(row.file), row.type) << row.file;
    }
    // The first answer is kept for the run, also for an empty name.
    ArchiveClassifier classifier(libraries, {});
    EXPECT_EQ(classifier.GetArchiveType("/a/x.lzh"), "LHA");
    EXPECT_EQ(classifier.GetArchiveType("/a/x.zip"), "LHA");
    EXPECT_EQ(classifier.GetArchiveType(""), "LHA");

    // Without Tar32 a .tgz has no type.
    ArchiverLibraries none{QString(), SearchPath()};
    ArchiveClassifier bare(none, {});
    EXPECT_EQ(bare.GetArchiveType("/a/good.tgz"), "");
}

// Having a type is not the same as being supported: the test above gets ZIP for .jar and ISO for
// .iso from these same libraries, yet both are false here because the library to open them is
// absent.
TEST(ArchiveClassifier, SupportFollowsTheLibrariesPresent) {
    ArchiverLibraries libraries = FakeLibraries();  // UnLHA32 and Tar32 only
    ArchiveClassifier classifier(libraries, {});
    struct Row {
        const char* ext;
        bool supported;
    };
    const Row rows[] = {
        {"lzh", true},  {"LZH", true},  {"tar", true},  {"tgz", true},  {"gz", true},
        {"txz", true},  {"bz2", true},  // Tar32 version 300 reads bzip2
        {"zip", false}, {"jar", false}, {"cab", false}, {"rar", false}, {"7z", false},
        {"rk", false},  {"iso", false}, {"txt", false}, {"ish", false}};
    for (const Row& row : rows)
        EXPECT_EQ(classifier.IsSupportedArchive(row.ext), row.supported) << row.ext;

    // With no libraries even LZH and BZ2 are refused, so support is not read from a fixed list of
    // extensions.
    ArchiverLibraries none{QString(), SearchPath()};
    ArchiveClassifier bare(none, {});
    EXPECT_FALSE(bare.IsSupportedArchive("LZH"));
    EXPECT_FALSE(bare.IsSupportedArchive("BZ2"));
}

// FindArchiveType returns a pointer that is null for an unknown type, so callers must check it;
// the rows used here are expected to exist. crcDigits is the width of the checksum in hex digits:
// 4 for the 16 bits of LHA, 8 for the 32 bits of ZIP, 0 for JAK.
TEST(ArchiveTypes, TableRules) {
    EXPECT_EQ(FindArchiveType("LHA")->crcDigits, 4);
    EXPECT_EQ(FindArchiveType("ZIP")->crcDigits, 8);
    EXPECT_EQ(FindArchiveType("JAK")->crcDigits, 0);
    EXPECT_EQ(FindArchiveType("7Z")->label, "7Z");
    EXPECT_EQ(FindArchiveType("LHA")->label, "Lzh");
    EXPECT_TRUE(FindArchiveType("HKI")->move);
    EXPECT_FALSE(FindArchiveType("CAB")->move);
    EXPECT_FALSE(FindArchiveType("BGA")->listText);
    EXPECT_EQ(FindArchiveType("NOPE"), nullptr);
    // Only the part after the last dot counts, so tar.gz gives GZ. A dot in a directory name is
    // not an extension: /a.b/file gives nothing.
    EXPECT_EQ(UpperExtension("/a.b/file.tar.gz"), "GZ");
    EXPECT_EQ(UpperExtension("/a.b/file"), "");
    // The extension table has no answer for tgz; its type depends on what Tar32 says about the
    // file.
    EXPECT_EQ(ArchiveTypeOfExtension("tgz"), "");
}
