// The wrapper classes' operations as they reach a library: what is sent, and where it runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "ArchiveFixtures.h"
#include "archive/ArchiveNotifier.h"
#include "archive/ArchiverLibraries.h"
#include "archive/c7zip.h"
#include "archive/cCab.h"
#include "archive/cLHA.h"
#include "archive/cRK.h"
#include "archive/cTar.h"
#include "archive/cZip.h"

namespace {

// Used where a test needs the fake library's echo of its command; the tests that handle real
// archives load the built libraries instead.
const QString kFakeDir = QStringLiteral(TARVIK_FAKE_ARCHIVER_DIR);

// One wrapper class through its operations, as the program drives it.
struct WrapperCase {
    // Goes through ArcTypeOfName to choose the maintenance lines, and names the failing case in
    // the trace.
    const char* type;
    const char* archive;
    // Gives a new wrapper on each call, owned by the caller, so a test can list an archive with an
    // object that has no earlier state.
    std::function<std::unique_ptr<ArchiverWrapper>(const ArchiverLibraries&)> make;
    // The archive and source directory must arrive already quoted. The files are one string with
    // blanks between the names.
    std::function<void(ArchiverWrapper&, const QString& a, const QString& s, const QString& f)>
        pack;
    std::function<void(ArchiverWrapper&, const QString& a, const QString& d)> extract;
    // Runs a maintenance command line (the ZIP compressor's for ZIP).
    std::function<void(ArchiverWrapper&, const QString& line)> command;
    // False for TAR and CAB, the two types here for which DeleteOneLine gives no line.
    bool deletes;
};

// Returns a factory, not a wrapper, so Cases() can be built before any library is loaded. The
// wrappers get no notifier and are owned through their base class.
template <typename W>
std::function<std::unique_ptr<ArchiverWrapper>(const ArchiverLibraries&)> Make() {
    return [](const ArchiverLibraries& l) { return std::make_unique<W>(l, nullptr); };
}

// An unchecked downcast, needed because Pack and Extract are called on the concrete class. It
// holds as long as a row uses the same class in Make and in As; a mixed row would be undefined
// behaviour.
template <typename W>
W& As(ArchiverWrapper& w) {
    return static_cast<W&>(w);
}

// Pack and Extract run with option 7 in all rows, and extraction passes an empty file list, which
// asks for the whole archive.
std::vector<WrapperCase> Cases() {
    // Sends maintenance lines to the wrapper's ordinary command entry. ZIP cannot share it for
    // deleting, because its compressor has an entry of its own, SetZipCommandLine.
    auto run = [](ArchiverWrapper& w, const QString& line) { w.SetCommandLine(line); };
    return {
        {"LHA", "t.lzh", Make<cLHA>(),
         [](ArchiverWrapper& w, auto& a, auto& s, auto& f) { As<cLHA>(w).Pack(a, s, f, 7, "-o5"); },
         [](ArchiverWrapper& w, auto& a, auto& d) { As<cLHA>(w).Extract(a, d, {}, 7); }, run, true},
        {"ZIP", "t.zip", Make<cZip>(),
         [](ArchiverWrapper& w, auto& a, auto& s, auto& f) { As<cZip>(w).Pack(a, s, f, 7, "-6"); },
         [](ArchiverWrapper& w, auto& a, auto& d) { As<cZip>(w).Extract(a, d, {}, 7); },
         [](ArchiverWrapper& w, const QString& line) { As<cZip>(w).SetZipCommandLine(line); },
         true},
        {"7Z", "t.7z", Make<c7zip>(),
         [](ArchiverWrapper& w, auto& a, auto& s, auto& f) {
             As<c7zip>(w).Pack(a, s, f, 7, "-mx5");
         },
         [](ArchiverWrapper& w, auto& a, auto& d) { As<c7zip>(w).Extract(a, d, {}, 7); }, run,
         true},
        {"TAR", "t.tgz", Make<cTar>(),
         [](ArchiverWrapper& w, auto& a, auto& s, auto& f) { As<cTar>(w).Pack(a, s, f, 7, ""); },
         [](ArchiverWrapper& w, auto& a, auto& d) { As<cTar>(w).Extract(a, d, {}, 7); }, run,
         false},
        {"CAB", "t.cab", Make<cCab>(),
         [](ArchiverWrapper& w, auto& a, auto& s, auto& f) { As<cCab>(w).Pack(a, s, f, 7, ""); },
         [](ArchiverWrapper& w, auto& a, auto& d) { As<cCab>(w).Extract(a, d, {}, 7); }, run,
         false},
    };
}

}  // namespace

// One round trip per type, in which later steps rely on earlier ones: pack, list, extract, test,
// then delete one member and list again. Steps that the rest cannot do without are assertions. An
// assertion that fails returns from the whole test, so the remaining types are not tried.
TEST(ArchiveWrappers, PackListExtractTestAndDeleteThroughTheRealLibraries) {
    using namespace ArchiveFixtures;
    if (!LibrariesBuilt()) GTEST_SKIP() << "the archiver libraries are not built";
    const ArchiverLibraries libraries(BuiltLibraries(), SearchPath({}, BuiltLibraries()));
    for (const WrapperCase& c : Cases()) {
        SCOPED_TRACE(c.type);
        // Created anew for each type, so no case finds the archive or the extracted files of
        // another.
        QTemporaryDir dir;
        const QString src = dir.path() + QStringLiteral("/my src");  // a blank: names are quoted
        // The three files stand for a plain name, a name outside ASCII and a member in a folder.
        WriteFiles(src, {{"a.txt", "alpha\n"}, {"日本語.txt", "nihongo\n"}, {"sub/c.txt", "c\n"}});
        // Quoted because it goes into command lines as text. SetArcFile and CheckArchive below
        // take the bare path.
        const QString archive = ArcCommand::Quote(dir.path() + u'/' + c.archive);
        auto wrapper = c.make(libraries);
        ASSERT_TRUE(wrapper->IsLoaded());
        // "sub" is a folder, so its file enters the archive only if packing descends into it. That
        // file is the third member counted below.
        c.pack(*wrapper, archive, ArcCommand::Quote(src + u'/'),
               QStringLiteral("a.txt 日本語.txt sub"));
        ASSERT_EQ(wrapper->ReturnCode(), 0) << wrapper->CommandLine() << wrapper->OutPut();

        // A fresh wrapper, so the count must come from the archive on disk and not from anything
        // left over from packing.
        auto lister = c.make(libraries);
        EXPECT_EQ(lister->SetArcFile(dir.path() + u'/' + c.archive), 3);
        EXPECT_TRUE(lister->CheckArchive(dir.path() + u'/' + c.archive));

        // This directory does not exist yet, so extraction has to create it, and the blank in its
        // name has to survive the command line.
        const QString out = dir.path() + QStringLiteral("/out put");
        c.extract(*wrapper, archive, ArcCommand::Quote(out + u'/'));
        ASSERT_EQ(wrapper->ReturnCode(), 0) << wrapper->CommandLine() << wrapper->OutPut();
        EXPECT_EQ(ReadFile(out + QStringLiteral("/a.txt")), QByteArray("alpha\n"));
        EXPECT_EQ(ReadFile(out + QStringLiteral("/日本語.txt")), QByteArray("nihongo\n"));
        EXPECT_EQ(ReadFile(out + QStringLiteral("/sub/c.txt")), QByteArray("c\n"));

        // A type without a test command, such as TAR, gives no line and skips this step. For ZIP
        // the test line goes to the wrapper's ordinary entry, while the delete line further down
        // goes to the compressor's.
        if (auto test = ArcCommand::TestLine(ArcTypeOfName(c.type), false, archive)) {
            wrapper->SetCommandLine(*test);
            EXPECT_EQ(wrapper->ReturnCode(), 0) << *test << wrapper->OutPut();
        }
        if (!c.deletes) continue;
        const auto line =
            ArcCommand::DeleteOneLine(ArcTypeOfName(c.type), false, archive,
                                      ArcCommand::EscapeArcName("a.txt", ArcTypeOfName(c.type)));
        // Fails if a row claims that its type can delete while no command line exists for it;
        // without this check the next line would read an empty optional.
        ASSERT_TRUE(line.has_value());
        c.command(*wrapper, *line);
        EXPECT_EQ(wrapper->ReturnCode(), 0) << *line << wrapper->OutPut();
        // Again a new wrapper: three members less the deleted "a.txt" leave two.
        auto after = c.make(libraries);
        EXPECT_EQ(after->SetArcFile(dir.path() + u'/' + c.archive), 2);
    }
}

TEST(ArchiveWrappers, RkPackRunsInTheSourceDirectoryWithoutMovingTheProcess) {
    ArchiverLibraries libraries(kFakeDir, SearchPath({}, kFakeDir));
    // A real directory, because the command is to run inside it; "/w/a.rk" and "a.txt" are just
    // text that the fake library echoes.
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    // The current directory belongs to the whole process, so changing it would affect other
    // threads as well. The value is compared again after packing.
    const QString before = QDir::currentPath();
    cRK rk(libraries, nullptr);
    ASSERT_TRUE(rk.IsLoaded());
    rk.Pack("/w/a.rk", source.path() + "/", "a.txt", 7, "-mx1");
    // The source directory is absent from the line, so "a.txt" has a meaning only relative to the
    // directory the command runs in.
    EXPECT_EQ(rk.CommandLine(), "-a -r -mx1 -y -I2 /w/a.rk a.txt");
    // The library was told where the program runs, and the process stayed where it was.
    EXPECT_EQ(rk.OutPut(), "cmd:-a -r -mx1 -y -I2 /w/a.rk a.txt\r\nin:" + source.path() + "/\r\n");
    EXPECT_EQ(QDir::currentPath(), before);
    // The next command is not bound to that directory any more.
    rk.Extract("/w/a.rk", "/w/out", "", 7);
    EXPECT_FALSE(rk.OutPut().contains("in:"));
}

// A member of 4 GiB or more: the 32-bit record is full, the listing shows the 64-bit size.
TEST(ArchiveWrappers, MembersOfFourGibAndMoreListTheirWholeSize) {
    using namespace ArchiveFixtures;
    if (!LibrariesBuilt()) GTEST_SKIP() << "the archiver libraries are not built";
    QTemporaryDir dir;
    // 5368709127 bytes. The shift is done in qint64 because 5 << 30 does not fit in an int. The
    // odd 7 makes a value rounded to whole blocks stand out.
    const qint64 big = (qint64{5} << 30) + 7;
    {
        // The inner block closes the file before tar reads it.
        QFile sparse(dir.path() + QStringLiteral("/big.bin"));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(big));  // a hole: no disk space, and tar keeps it sparse
    }
    // -S stores the hole as a hole, so the archive stays small although the member is over 5 GiB.
    ASSERT_TRUE(RunIn(dir.path(), QStringLiteral("tar"),
                      {QStringLiteral("-cSzf"), QStringLiteral("big.tgz"), QStringLiteral("big.bin")}));
    const ArchiverLibraries libraries(BuiltLibraries(), SearchPath({}, BuiltLibraries()));
    cTar tar(libraries, nullptr);
    ASSERT_EQ(tar.SetArcFile(dir.path() + QStringLiteral("/big.tgz")), 1);
    // Kept to its low 32 bits the size would be 1073741831.
    EXPECT_EQ(tar.GetArcFiles().Item(1).OriginalSize, big);
}

// A single .bz2 file keeps no size: the listing has none rather than 0; gzip keeps one.
TEST(ArchiveWrappers, ASizeTheFormatDoesNotKeepIsNone) {
    using namespace ArchiveFixtures;
    if (!LibrariesBuilt()) GTEST_SKIP() << "the archiver libraries are not built";
    QTemporaryDir dir;
    WriteFiles(dir.path(), {{"data.txt", QByteArray(12345, 'd')}});
    // -k keeps the source file, which the bzip2 call after it still needs.
    ASSERT_TRUE(RunIn(dir.path(), QStringLiteral("gzip"), {QStringLiteral("-k"), QStringLiteral("data.txt")}));
    ASSERT_TRUE(RunIn(dir.path(), QStringLiteral("bzip2"), {QStringLiteral("-k"), QStringLiteral("data.txt")}));
    const ArchiverLibraries libraries(BuiltLibraries(), SearchPath({}, BuiltLibraries()));
    // -1 stands for "no size", so an unknown size cannot be taken for an empty file.
    for (const auto& [file, size] : {std::pair{"data.txt.gz", qint64{12345}}, std::pair{"data.txt.bz2", qint64{-1}}}) {
        SCOPED_TRACE(file);
        cTar tar(libraries, nullptr);
        // A single compressed file lists as one member, though it is no tar archive.
        ASSERT_EQ(tar.SetArcFile(dir.path() + u'/' + QString::fromLatin1(file)), 1);
        EXPECT_EQ(tar.GetArcFiles().Item(1).OriginalSize, size);
    }
}

// Folders, methods and attributes repeat from member to member and are shared while they do:
// each member still lists its own, when the folder changes back and forth too.
TEST(ArchiveWrappers, MembersKeepTheirOwnFolderMethodAndAttributesInAnyOrder) {
    using namespace ArchiveFixtures;
    if (!LibrariesBuilt()) GTEST_SKIP() << "the archiver libraries are not built";
    QTemporaryDir dir;
    // Folder "a" comes, gives way to "b" and comes back, then follow a member without a folder and
    // one a level deeper. A text carried over from the previous member would show in one of these
    // steps.
    WriteFiles(dir.path() + QStringLiteral("/src"), {{"a/x.txt", QByteArray(4000, 'x')},
                                                     {"b/y.txt", "y"},
                                                     {"a/z.txt", QByteArray(4000, 'z')},
                                                     {"top.txt", "t"},
                                                     {"a/sub/w.txt", "w"}});
    // Without write permission the member lists as "a--r". It is neither first nor last, so a
    // change of attribute is tested in both directions.
    ASSERT_TRUE(QFile::setPermissions(dir.path() + QStringLiteral("/src/top.txt"),
                                      QFileDevice::ReadOwner | QFileDevice::ReadUser));
    // The names are given one by one, which fixes the member order the lists below rely on; -D
    // leaves out folder entries, so the count is five.
    ASSERT_TRUE(
        RunIn(dir.path() + QStringLiteral("/src"), QStringLiteral("zip"),
              {"-q", "-D", "../m.zip", "a/x.txt", "b/y.txt", "a/z.txt", "top.txt", "a/sub/w.txt"}));
    const ArchiverLibraries libraries(BuiltLibraries(), SearchPath({}, BuiltLibraries()));
    cZip zip(libraries, nullptr);
    ASSERT_EQ(zip.SetArcFile(dir.path() + QStringLiteral("/m.zip")), 5);
    const ArcFiles& files = zip.GetArcFiles();
    QStringList listed, methods, attributes;
    for (int i = 1; i <= files.Count(); ++i) {
        // The "/" that stands for "no folder" appears here as the leading slash of "/top.txt".
        listed << (files.Item(i).Path + files.Item(i).filename);
        methods << files.Item(i).Method;
        attributes << files.Item(i).Attr;
    }
    EXPECT_EQ(listed, (QStringList{"a/x.txt", "b/y.txt", "a/z.txt", "/top.txt", "a/sub/w.txt"}));
    // Long runs of one letter deflate, a single byte is stored; the record keeps five letters.
    EXPECT_EQ(methods, (QStringList{"Defla", "Store", "Defla", "Store", "Store"}));
    EXPECT_EQ(attributes, (QStringList{"a--w", "a--w", "a--w", "a--r", "a--w"}));
}
