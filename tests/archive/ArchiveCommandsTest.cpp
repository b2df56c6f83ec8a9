// The file list's archive commands on real files: compress (and move) into each type our
// libraries create, extract, the archiver and ish boxes, and Esc during a long extraction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QWidget>

#include "ArchiveFixtures.h"
#include "archive/ArcFiles.h"
#include "archive/ArcTool.h"
#include "archive/ArchiveCommands.h"
#include "archive/cCab.h"
#include "config/MessageIds.h"
#include "config/Settings.h"
#include "grid/Vk.h"
#include "platform/FakeFailingFileSystem.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

using namespace ArchiveFixtures;

namespace {

// Steps given to the driver are queued and play only inside Start(). A test therefore prepares its
// files at once, queues lambdas and keys, and has a lambda copy what it wants to check into a
// local while that screen is still up. The assertions on these locals and on the files come after
// Start().
struct ArchiveCommandsTest : ::testing::Test {
    void SetUp() override {
        // The skip leaves SetUp early and the test body does not run, so nothing below has to cope
        // with missing libraries.
        if (!LibrariesBuilt()) GTEST_SKIP() << "the archiver libraries are not built";
        // With waiting on, the next queued step holds until a running compression or extraction
        // has ended. The Esc tests turn it off so that their key arrives in the middle of the
        // work.
        d.WaitOutBusyWork(true);
        libs = d.ProgramDir() + QStringLiteral("/libs");
        // The program gets its own copy of the libraries, so a test can delete that copy and still
        // load the built ones.
        CopyLibraries(libs);
        src = d.Context().env.homeDir + QStringLiteral("/src");
        out = d.Context().env.homeDir + QStringLiteral("/out");
        QDir().mkpath(src);
        QDir().mkpath(out);
        // The set covers a plain name, a member below a directory, and a name with a leading "-"
        // and a blank. Tests that add files to `src` must keep clear of these names.
        WriteFiles(src, {{"one.txt", "first file\n"},
                         {"two.txt", "second file\n"},
                         {"dir/three.txt", "third file\n"},
                         {"-x y.txt", "a name that reads like a switch\n"}});
    }

    // The host is made on first use, after SetUp has filled `libs` and `src`. The same object then
    // serves the whole test, so `warnings`, `history` and `passwordAsks` add up over all the
    // commands a test runs. After `host.reset()` another call would build a new one with empty
    // records.
    FakeArchiveHost& Host() {
        if (!host) {
            host = std::make_unique<FakeArchiveHost>(d.Main(), d.Context(), libs);
            host->currentDir = src;
        }
        return *host;
    }

    // The stored names of an archive as our libraries list them.
    QStringList Members(const QString& type, const QString& archive) {
        // A type whose tool cannot be made gives an empty list, so the caller's comparison fails
        // with a readable difference instead of a crash on a null pointer.
        auto tool =
            ArcTool::Make(ArcTypeOfName(type), Host().Libraries(), &Host(), d.Main().settings());
        QStringList names;
        if (!tool) return names;
        // SetArcFile's result is used as the member count, and Item counts from 1, hence the loop
        // from 1 up to and including n.
        const int n = tool->Wrapper().SetArcFile(archive);
        for (int i = 1; i <= n; ++i) {
            const ArcFile& f = tool->Wrapper().GetArcFiles().Item(i);
            // A path of "/" stands for no directory and is dropped. Other paths are joined as they
            // are, so "dir/" and "three.txt" give "dir/three.txt".
            names << (f.Path == QStringLiteral("/") ? QString() : f.Path) + f.filename;
        }
        // The types may list members in different orders. Sorting lets one expected list serve
        // them all, which means expected lists must be written in sorted order.
        names.sort();
        return names;
    }

    HeadlessDriver d;
    QString libs, src, out;
    std::unique_ptr<FakeArchiveHost> host;
};

}  // namespace

// ArchiveName works on the typed name, the type and the settings alone, so this test needs neither
// the driver nor the libraries.
TEST(ArchiveName, TheTypesExtensionReplacesAnotherOne) {
    Settings s;
    struct Case {
        const char* typed;
        const char* type;
        const char* tarOption;
        const char* bgaOption;
        const char* expected;
    };
    // The rows fix three rules. An extension that already fits stays in the case it was typed in
    // ("notes.lzh"), while another one is replaced ("notes.txt" to "notes.LZH"). For TAR the pack
    // option picks the ending, and a double ending such as ".tar.bz2" counts as one. BGA without
    // an option leaves the name alone.
    const Case cases[] = {
        {"notes.txt", "LHA", "", "", "notes.LZH"},
        {"notes.lzh", "LHA", "", "", "notes.lzh"},
        {"notes", "ZIP", "", "", "notes.ZIP"},
        {"notes.txt", "TAR", "-z6", "", "notes.tar.gz"},
        {"notes.txt", "TAR", "", "", "notes.tar"},
        {"notes.txt", "TAR", "--xz=6", "", "notes.tar.xz"},
        {"notes.tar.bz2", "TAR", "--bzip2=9", "", "notes.tar.bz2"},
        {"notes.txt", "BGA", "", "", "notes.txt"},
        {"notes.txt", "BGA", "", "-m1", "notes.GZA"},
        {"notes.txt", "7Z", "", "", "notes.7Z"},
    };
    for (const Case& c : cases) {
        // One Settings object serves all rows, so both options are written each time, empty ones
        // too. Otherwise the "-z6" of one row would still be set in the next, which expects plain
        // "notes.tar".
        s.TarPackExOption = QString::fromLatin1(c.tarOption);
        s.BgaPackExOption = QString::fromLatin1(c.bgaOption);
        EXPECT_EQ(ArchiveCommands::ArchiveName(QString::fromLatin1(c.typed),
                                               ArcTypeOfName(QString::fromLatin1(c.type)), s),
                  QString::fromLatin1(c.expected))
            << c.typed << " " << c.type;
    }
}

TEST_F(ArchiveCommandsTest, TaggedFilesAndADirectoryGoIntoEachCreatableType) {
    struct Case {
        int arcMode;
        const char* type;
        const char* name;
        const char* file;
    };
    // The number is the ArcMode setting and the text beside it the name ArcTypeOfName understands;
    // the two must name the same type. The last column is only the beginning of the expected file
    // name.
    const Case cases[] = {{0, "LHA", "pack", "pack.LZH"},
                          {1, "ZIP", "pack", "pack.ZIP"},
                          {2, "CAB", "pack", "pack.CAB"},
                          {3, "TAR", "pack", "pack.tar"},
                          {6, "7Z", "pack", "pack.7Z"}};
    QStringList results;
    for (const Case& c : cases) {
        // `c` is copied because the lambda runs in Start(), after this loop has ended.
        d.Then([&, c] {
            Host().tagged = {{"one.txt", false}, {"dir", true}};
            // The cursor stands on a file that is not tagged. Since "two.txt" is missing from the
            // expected members, this also shows that tagged entries take precedence over the
            // cursor.
            Host().cursor = FakeArchiveHost::ListEntry{"two.txt", false};
            d.Main().settings().ArcMode = c.arcMode;
            ArchiveCommands(Host(), Host().Roles()).Compress(false);
        });
        d.Type(QString::fromLatin1(c.name)).Vk(Vk::Return);
        // Each type gets a directory of its own that does not exist yet, which is why a question
        // about making it has to be answered next.
        d.Type(out + u'/' + QString::fromLatin1(c.type)).Vk(Vk::Return);
        d.Vk('Y');  // make the directory
        // The text is taken before the following key closes the result box; one step later it
        // would be gone from the screen.
        d.Then([&] { results << d.Screen().Text(); });
        d.Vk(Vk::Space);  // result box
    }
    ASSERT_TRUE(d.Start());
    // A run that ended early would leave fewer texts than cases, and the loop below indexes
    // `results` by case.
    ASSERT_EQ(results.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.type);
        EXPECT_TRUE(results[i].contains(QStringLiteral("ファイルを圧縮します..."))) << results[i];
        // The name is worked out from the settings in force, because the TAR option may lengthen
        // the ending: "pack.tar.gz" also passes the prefix check against "pack.tar".
        const QString file = ArchiveCommands::ArchiveName(
            QStringLiteral("pack"), ArcTypeOfName(QString::fromLatin1(c.type)),
            d.Main().settings());
        EXPECT_TRUE(file.startsWith(QString::fromLatin1(c.file)));
        const QString archive = out + u'/' + QString::fromLatin1(c.type) + u'/' + file;
        ASSERT_TRUE(QFile::exists(archive))
            << QDir(QFileInfo(archive).absolutePath()).entryList(QDir::Files).join(u',')
            << results[i];
        // The tagged directory shows up as the file inside it, with its path relative to the
        // list's directory and not to the root of the disk.
        EXPECT_EQ(Members(QString::fromLatin1(c.type), archive),
                  (QStringList{"dir/three.txt", "one.txt"}));
    }
    // Nothing half-made stays beside the archives.
    for (const Case& c : cases)
        EXPECT_TRUE(QDir(out + u'/' + QString::fromLatin1(c.type))
                        .entryList({"~tarvik-*"}, QDir::Files)
                        .isEmpty());
    EXPECT_TRUE(Host().warnings.isEmpty()) << Host().warnings.join(u'\n').toStdString();
}

// The cursor file goes on the command line itself: a name that begins with "-" and has a blank
// stays a name there, not a switch.
TEST_F(ArchiveCommandsTest, ACursorFileNamedLikeASwitchIsPackedAsAFile) {
    const std::pair<int, const char*> cases[] = {
        {0, "LHA"}, {1, "ZIP"}, {2, "CAB"}, {3, "TAR"}, {6, "7Z"}};
    for (const auto& [arcMode, type] : cases) {
        // The init-capture gives the lambda its own copy of the structured binding, which is gone
        // by the time the step runs.
        d.Then([&, arcMode = arcMode] {
            // With nothing tagged the command falls back to the file under the cursor.
            Host().tagged = {};
            Host().cursor = FakeArchiveHost::ListEntry{"-x y.txt", false};
            d.Main().settings().ArcMode = arcMode;
            ArchiveCommands(Host(), Host().Roles()).Compress(false);
        });
        d.Vk(Vk::Return);  // the name offered: the cursor file's
        d.Type(out + u'/' + QString::fromLatin1(type)).Vk(Vk::Return);
        d.Vk('Y');        // make the directory
        d.Vk(Vk::Space);  // result box
    }
    ASSERT_TRUE(d.Start());
    for (const auto& [arcMode, type] : cases) {
        SCOPED_TRACE(type);
        const QString dir = out + u'/' + QString::fromLatin1(type);
        // The archive's name was accepted and not typed, so the test finds it by listing the
        // directory. Expecting exactly one file also catches a work copy left beside it.
        const QStringList made = QDir(dir).entryList(QDir::Files);
        ASSERT_EQ(made.size(), 1) << made.join(u',').toStdString();
        EXPECT_EQ(Members(QString::fromLatin1(type), dir + u'/' + made.first()),
                  QStringList{"-x y.txt"});
    }
}

TEST_F(ArchiveCommandsTest, CompressAndMoveRemovesTheOriginalsOnlyAfterAGoodArchive) {
    d.Then([&] {
        Host().tagged = {{"one.txt", false}, {"dir", true}};
        Host().cursor = FakeArchiveHost::ListEntry{"two.txt", false};
        d.Main().settings().ArcMode = 0;
        // The argument true asks for compress and move; the other tests pass false and keep their
        // originals.
        ArchiveCommands(Host(), Host().Roles()).Compress(true);
    });
    // `out` was made in SetUp, so no question about creating a directory comes up and no key for
    // it is queued.
    d.Type(QStringLiteral("moved")).Vk(Vk::Return).Type(out).Vk(Vk::Return);
    d.Vk(Vk::Space);
    // A type that cannot compress and move refuses before anything happens.
    d.Then([&] {
        // No keys follow this step, because the refusal comes as a warning before any box asks for
        // a name. "two.txt" must survive although it is tagged here.
        d.Main().settings().ArcMode = 3;
        Host().tagged = {{"two.txt", false}};
        ArchiveCommands(Host(), Host().Roles()).Compress(true);
    });
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(Members("LHA", out + QStringLiteral("/moved.LZH")),
              (QStringList{"dir/three.txt", "one.txt"}));
    EXPECT_FALSE(QFile::exists(src + QStringLiteral("/one.txt")));
    EXPECT_FALSE(QFile::exists(src + QStringLiteral("/dir")));
    EXPECT_TRUE(QFile::exists(src + QStringLiteral("/two.txt")));
    // The host has recorded both runs, so a count of one also says that the successful move gave
    // no warning.
    ASSERT_EQ(Host().warnings.size(), 1);
    EXPECT_EQ(Host().warnings[0],
              QStringLiteral("この形式での圧縮・移動は現バージョンでは出来ません。"));
}

// The finished archive cannot take the old one's name: the old archive stays as it was, the
// work copy goes, and the result says the compression stopped.
TEST_F(ArchiveCommandsTest, AnArchiveThatCannotTakeItsNameLeavesTheOldOneAndNoWorkFile) {
    // The failing file system wraps the real one and is a local of this test, while the program
    // outlives the test body. The context may point to it only between the two steps that install
    // and remove it.
    FakeFailingFileSystem files(*d.Context().files);
    // Both calls use the name "keep" in the same directory, so the second compression meets the
    // archive made by the first. `name` is copied for the queued lambda.
    auto compress = [&](const char* name) {
        d.Then([&, name] {
            Host().tagged = {{QString::fromLatin1(name), false}};
            d.Main().settings().ArcMode = 0;
            ArchiveCommands(Host(), Host().Roles()).Compress(false);
        });
        d.Type(QStringLiteral("keep")).Vk(Vk::Return).Type(out).Vk(Vk::Return);
    };
    compress("one.txt");
    d.Vk(Vk::Space);
    FileSystem* real = nullptr;
    d.Then([&] {
        real = d.Context().files;
        // Only renaming in the output directory fails, and only from here on. The first archive
        // has already been finished by then, and the second gets as far as taking its final name.
        files.Fail(FakeFailingFileSystem::Renaming, QFile::encodeName(out), EIO);
        d.Context().files = &files;
    });
    compress("two.txt");
    QString result;
    d.Then([&] {
        result = d.Screen().Text();
        d.Context().files = real;
    });
    d.Vk(Vk::Space);
    ASSERT_TRUE(d.Start());
    // Without this check the test could pass for the wrong reason, if the compression had stopped
    // before it ever tried the rename.
    EXPECT_GE(files.Failures(), 1);
    EXPECT_TRUE(result.contains(d.Main().LoadMessage(Msg::CompressStopped))) << result;
    EXPECT_EQ(Members("LHA", out + QStringLiteral("/keep.LZH")), QStringList{"one.txt"});
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"keep.LZH"});
}

// A cabinet made by the program's libraries, and then another through the built libraries once
// the program's copies are gone: libgcab, unloaded with the first, hung in its type registry when
// loaded again.
TEST_F(ArchiveCommandsTest, ACabinetIsMadeAgainAfterTheLibraryThatMadeOneWasUnloaded) {
    d.Then([&] {
        Host().tagged = {{"one.txt", false}};
        d.Main().settings().ArcMode = 2;
        ArchiveCommands(Host(), Host().Roles()).Compress(false);
    });
    d.Type(QStringLiteral("first")).Vk(Vk::Return).Type(out).Vk(Vk::Return);
    d.Vk(Vk::Space);
    ASSERT_TRUE(d.Start());
    ASSERT_TRUE(QFile::exists(out + QStringLiteral("/first.CAB")));
    // The order matters: dropping the host lets go of the libraries loaded from `libs`, and only
    // then is the directory deleted. The second cabinet below is made directly, outside the
    // driver, since Start() has already returned.
    host.reset();
    QDir(libs).removeRecursively();
    const ArchiverLibraries libraries(BuiltLibraries(), SearchPath({}, BuiltLibraries()));
    cCab cab(libraries, nullptr);
    // Pack takes pieces of a command line, so both paths are quoted. The second is the base
    // directory, ending in "/", against which the file name is looked up.
    cab.Pack(ArcCommand::Quote(out + QStringLiteral("/second.cab")), ArcCommand::Quote(src + u'/'),
             QStringLiteral("two.txt"), 7, {});
    EXPECT_EQ(cab.ReturnCode(), 0) << cab.OutPut();
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/second.cab")));
}

TEST_F(ArchiveCommandsTest, ExtractAnArchiveOfTheListIntoATypedDirectory) {
    // An outside tool makes the archive, so the extraction is checked against a file that the
    // program's own packing had no part in.
    ASSERT_TRUE(RunIn(src, QStringLiteral("bsdtar"), {"-czf", "bundle.tar.gz", "one.txt", "dir"}));
    d.Then([&] {
        Host().cursor = FakeArchiveHost::ListEntry{"bundle.tar.gz", false};
        ArchiveCommands(Host(), Host().Roles()).Extract();
    });
    d.Type(out + QStringLiteral("/tgz")).Vk(Vk::Return).Vk('Y');
    QString result;
    // The start value -1 is different from zero windows, so a step that never ran cannot pass as a
    // closed progress window.
    int progressWindows = -1;
    d.Then([&] {
        result = d.Screen().Text();
        // The progress window is gone while the result box is shown.
        progressWindows = 0;
        // The progress window is recognised by the target directory in its title. Hidden windows
        // are not counted.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().contains(out + QStringLiteral("/tgz")))
                ++progressWindows;
    });
    d.Vk(Vk::Space);
    ASSERT_TRUE(d.Start());
    EXPECT_TRUE(result.contains(QStringLiteral("ファイルを解凍します..."))) << result;
    EXPECT_EQ(progressWindows, 0);
    EXPECT_EQ(ReadFile(out + QStringLiteral("/tgz/one.txt")), QByteArray("first file\n"));
    EXPECT_EQ(ReadFile(out + QStringLiteral("/tgz/dir/three.txt")), QByteArray("third file\n"));
    // The directory extracted into is entered in the history, and just once.
    EXPECT_EQ(Host().history, QStringList{out + QStringLiteral("/tgz")});
}

TEST_F(ArchiveCommandsTest, EscStopsALongExtractionBetweenMembers) {
    // Incompressible members, the first one large: Esc is seen while it is written, and the
    // library stops before the next one.
    std::vector<std::pair<QString, QByteArray>> files;
    QStringList names;
    for (int i = 0; i < 96; ++i) {
        // The first member has 48 MiB and the other 95 have 64 KiB each, so most of the time goes
        // into the first one and the key has a wide span to arrive in.
        QByteArray data(i == 0 ? 48 << 20 : 1 << 16, '\0');
        // The seed depends only on the index, so each run produces the same bytes.
        QRandomGenerator generator(i + 1);
        // fillRange counts 32-bit values, not bytes. Both sizes divide by 4, so the buffer is
        // filled to its end.
        generator.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
        const QString name = QStringLiteral("big%1.bin").arg(i, 2, 10, QLatin1Char('0'));
        files.push_back({name, data});
        names << name;
    }
    WriteFiles(src + QStringLiteral("/big"), files);
    d.WaitOutBusyWork(false);  // Esc is played while the extraction runs
    // "-0" stores the members without compressing them, and `names` keeps the large one first in
    // the archive, which the timing relies on.
    ASSERT_TRUE(RunIn(src + QStringLiteral("/big"), QStringLiteral("zip"),
                      QStringList{"-q", "-0", "../big.zip"} + names));
    d.Then([&] {
        Host().cursor = FakeArchiveHost::ListEntry{"big.zip", false};
        ArchiveCommands(Host(), Host().Roles()).Extract();
    });
    d.Type(out).Vk(Vk::Return);
    d.Vk(Vk::Escape);  // arrives while the first batch runs
    // Waiting comes back on as a queued step, after the Esc. The next step then holds until the
    // extraction has really ended, and reads the result box instead of a half-finished screen.
    d.Then([&] { d.WaitOutBusyWork(true); });
    QString result;
    d.Then([&] { result = d.Screen().Text(); });
    d.Vk(Vk::Space);
    ASSERT_TRUE(d.Start());
    EXPECT_TRUE(result.contains(QStringLiteral("解凍を中断しました。"))) << result;
    // Stopped before its next member: what is there is whole, and no work file is left.
    const QStringList extracted = QDir(out).entryList({"big*.bin"}, QDir::Files);
    // At least one member must be missing, or the stop had no effect. The sizes checked next show
    // that the stop cut none of the extracted members short.
    EXPECT_LT(extracted.size(), 96);
    for (const QString& name : extracted)
        EXPECT_EQ(QFileInfo(out + u'/' + name).size(), name == u"big00.bin" ? 48 << 20 : 1 << 16)
            << name.toStdString();
    // Hidden files are listed too, because a leftover part file with a leading dot would otherwise
    // escape the filter.
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")).isEmpty());
    EXPECT_EQ(d.Main().CurrentInputMode(), 0);
}

TEST_F(ArchiveCommandsTest, EscDuringALargeTarGzMemberSaysWhatReallyHappened) {
    // One 128 MiB member that packs small: Esc arrives while it is written. The library asks
    // within the member's data, so it stops part-way and leaves no part of it; if the machine
    // was quicker than the key, the file is whole and no stop is claimed.
    QDir().mkpath(src + QStringLiteral("/large"));
    {
        // The inner block closes the file before the archiver reads it; data still in QFile's
        // buffer would be missing from the archive otherwise.
        QFile big(src + QStringLiteral("/large/big.bin"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One block of 1 MiB written 128 times gives 134,217,728 bytes, without holding them all
        // in memory.
        const QByteArray block(1 << 20, 'x');
        for (int i = 0; i < 128; ++i) ASSERT_EQ(big.write(block), block.size());
    }
    ASSERT_TRUE(RunIn(src + QStringLiteral("/large"), QStringLiteral("bsdtar"),
                      {"-czf", "../large.tar.gz", "big.bin"}));
    d.WaitOutBusyWork(false);  // Esc is played while the extraction runs
    d.Then([&] {
        Host().cursor = FakeArchiveHost::ListEntry{"large.tar.gz", false};
        ArchiveCommands(Host(), Host().Roles()).Extract();
    });
    d.Type(out).Vk(Vk::Return);
    d.Vk(Vk::Escape);
    d.Then([&] { d.WaitOutBusyWork(true); });
    QString result;
    d.Then([&] { result = d.Screen().Text(); });
    d.Vk(Vk::Space);
    ASSERT_TRUE(d.Start());
    // The message on the screen decides which outcome is checked, so the test does not depend on
    // the machine's speed. What it rules out is a mismatch: a claimed stop with a file left, or no
    // claim and a short file.
    const bool stopped = result.contains(QStringLiteral("解凍を中断しました。"));
    const QFileInfo big(out + QStringLiteral("/big.bin"));
    if (stopped)
        EXPECT_FALSE(big.exists()) << result;
    else
        EXPECT_EQ(big.size(), qint64(128) << 20) << result;
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")).isEmpty());
}

TEST_F(ArchiveCommandsTest, ExtractionMakesEmptyFoldersAndOddNamesAndNamesWhatFailed) {
    // A tar.gz with an empty folder and a name holding a line feed, and a ZIP whose second
    // member fails its CRC (changed in both headers).
    QDir().mkpath(src + QStringLiteral("/pack/empty_dir"));
    WriteFiles(src + QStringLiteral("/pack"), {{"new\nline.txt", "nl"}});
    // The arguments are passed as a list, not through a shell line, so the line feed stays part of
    // the name.
    ASSERT_TRUE(RunIn(src + QStringLiteral("/pack"), QStringLiteral("bsdtar"),
                      {"-czf", "../odd.tar.gz", "empty_dir", "new\nline.txt"}));
    WriteFiles(src + QStringLiteral("/crc"), {{"good.txt", "good\n"}, {"bad.txt", "bad data\n"}});
    ASSERT_TRUE(RunIn(src + QStringLiteral("/crc"), QStringLiteral("zip"),
                      {"-q", "-0", "../crc.zip", "good.txt", "bad.txt"}));
    {
        QFile zip(src + QStringLiteral("/crc.zip"));
        ASSERT_TRUE(zip.open(QIODevice::ReadWrite));
        QByteArray bytes = zip.readAll();
        // A ZIP holds each member's name and CRC twice, in the local header and in the central
        // directory, at different offsets from the signature. Both copies are changed alike so
        // that they still agree with each other and only the data contradicts them.
        for (const auto& [sig, nameAt, crcAt] :
             {std::tuple<QByteArray, int, int>{"PK\x03\x04", 30, 14},
              std::tuple<QByteArray, int, int>{"PK\x01\x02", 46, 16}}) {
            // Each header found is changed only if its name is "bad.txt", which is 7 bytes long.
            // The XOR with a non-zero value is certain to alter the byte. The search resumes 4
            // bytes on, past the signature just found.
            for (qsizetype i = bytes.indexOf(sig); i >= 0; i = bytes.indexOf(sig, i + 4))
                if (bytes.mid(i + nameAt, 7) == "bad.txt") bytes[i + crcAt] = char(bytes[i + crcAt] ^ 0x5A);
        }
        // readAll left the position at the end. The changed bytes have the same length as before,
        // so writing from the start replaces the whole file.
        zip.seek(0);
        zip.write(bytes);
    }
    QString result;
    for (const char* archive : {"odd.tar.gz", "crc.zip"}) {
        d.Then([&, archive] {
            Host().cursor = FakeArchiveHost::ListEntry{QString::fromLatin1(archive), false};
            ArchiveCommands(Host(), Host().Roles()).Extract();
        });
        d.Type(out).Vk(Vk::Return);
        // The texts of both archives are joined, since the failure message checked later appears
        // only for the second.
        d.Then([&] { result += d.Screen().Text(); });
        d.Vk(Vk::Space);
    }
    ASSERT_TRUE(d.Start());
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/empty_dir")).isDir());
    EXPECT_EQ(ReadFile(out + QStringLiteral("/new\nline.txt")), QByteArray("nl"));
    // The good member of the damaged ZIP is still extracted: one failed member neither undoes the
    // others nor leaves a file of its own.
    EXPECT_EQ(ReadFile(out + QStringLiteral("/good.txt")), QByteArray("good\n"));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/bad.txt")));
    EXPECT_TRUE(result.contains(QStringLiteral("Failed bad.txt"))) << result;
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")).isEmpty());
}

TEST_F(ArchiveCommandsTest, TheArchiverBoxKeepsArcModeWhenTheLibraryIsMissing) {
    // All three start at -1, so a step that never ran is told apart from a stored mode.
    int afterBga = -1, afterZip = -1, afterEsc = -1;
    d.Then([&] { ArchiveCommands(Host(), Host().Roles()).ChooseArchiver(); });
    // This choice needs a library that is not there. The box warns and ArcMode stays at 0.
    d.Vk('5');
    d.Then([&] { afterBga = d.Main().settings().ArcMode; });
    d.Then([&] { ArchiveCommands(Host(), Host().Roles()).ChooseArchiver(); });
    // The box opens on the mode in force, so one step to the right of 0 and Return store 1.
    d.Vk(Vk::Right).Vk(Vk::Return);
    d.Then([&] { afterZip = d.Main().settings().ArcMode; });
    d.Then([&] { ArchiveCommands(Host(), Host().Roles()).ChooseArchiver(); });
    // The selection moves before Esc, which shows that moving alone stores nothing and that
    // leaving this way keeps 1.
    d.Vk(Vk::Down).Vk(Vk::Escape);
    d.Then([&] { afterEsc = d.Main().settings().ArcMode; });
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(afterBga, 0);
    ASSERT_EQ(Host().warnings.size(), 1);
    EXPECT_EQ(Host().warnings[0], QStringLiteral("Bga32.DLLが見つからないので、圧縮できません。"));
    EXPECT_EQ(afterZip, 1);
    EXPECT_EQ(afterEsc, 1);
}

TEST_F(ArchiveCommandsTest, IshToolBoxAndTheMissingIshLibraries) {
    int mode = -1;
    d.Then([&] { ArchiveCommands(Host(), Host().Roles()).ChooseIshTool(); });
    // Pressing 2 stores mode 1, which the next step reads back before MakeIsh runs.
    d.Vk('2');
    d.Then([&] {
        mode = d.Main().settings().IshMode;
        Host().cursor = FakeArchiveHost::ListEntry{"one.txt", false};
        ArchiveCommands(Host(), Host().Roles()).MakeIsh();
    });
    // The directory is asked for before the libraries are looked up, so it has to be typed even
    // though the command ends in a warning. No result box follows, hence no further key.
    d.Type(out).Vk(Vk::Return);
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(mode, 1);
    ASSERT_EQ(Host().warnings.size(), 1);
    EXPECT_EQ(Host().warnings[0], QStringLiteral("Aish32.DLL, AishMV32.DLLが見つかりません。"));
}

TEST_F(ArchiveCommandsTest, EscStopsCompressingTaggedFilesAndLeavesNothing) {
    // The libraries are asked before each member: a stop already set ends the run at once.
    struct Stopped {
        QString type;
        int code = 0;
        bool archiveLeft = true;
    };
    QList<Stopped> stopped;
    d.Then([&] {
        for (const char* type : {"ZIP", "LHA", "7Z", "TAR"}) {
            auto tool = ArcTool::Make(ArcTypeOfName(QString::fromLatin1(type)), Host().Libraries(),
                                      &Host(), d.Main().settings());
            // A type without a tool is passed over here, and the count of 4 checked after Start()
            // then fails.
            if (!tool) continue;
            const std::atomic<bool> stop{true};
            tool->Wrapper().WatchStop(&stop);
            const QString archive = out + QStringLiteral("/stopped.") + QString::fromLatin1(type);
            tool->Pack(ArcCommand::Quote(archive), ArcCommand::Quote(src + u'/'),
                       QStringLiteral("one.txt"), 7, {});
            // The wrapper holds a pointer to `stop`, which is declared after `tool` and is
            // destroyed before it. Clearing the pointer keeps the tool from outliving the flag it
            // watches.
            tool->Wrapper().WatchStop(nullptr);
            stopped.push_back(
                {QString::fromLatin1(type), tool->ReturnCode(), QFile::exists(archive)});
        }
    });

    // Esc while a long compression runs: no archive, no work file, the originals kept.
    std::vector<std::pair<QString, QByteArray>> files;
    QList<FakeArchiveHost::ListEntry> tagged;
    for (int i = 0; i < 64; ++i) {
        // 64 files of 512 KiB make 32 MiB of random data, enough work for the key to arrive while
        // the compression runs.
        QByteArray data(1 << 19, '\0');
        QRandomGenerator generator(i + 1);
        generator.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
        const QString name = QStringLiteral("big%1.bin").arg(i, 2, 10, QLatin1Char('0'));
        files.push_back({name, data});
        tagged.push_back({name, false});
    }
    WriteFiles(src, files);
    d.WaitOutBusyWork(false);  // Esc is played while the compression runs
    d.Then([&] {
        Host().tagged = tagged;
        d.Main().settings().ArcMode = 1;
        ArchiveCommands(Host(), Host().Roles()).Compress(false);
    });
    d.Type(QStringLiteral("big")).Vk(Vk::Return).Type(out).Vk(Vk::Return);
    d.Vk(Vk::Escape);
    d.Then([&] { d.WaitOutBusyWork(true); });
    QString result;
    d.Then([&] { result = d.Screen().Text(); });
    d.Vk(Vk::Space);
    ASSERT_TRUE(d.Start());
    ASSERT_EQ(stopped.size(), 4);
    for (const Stopped& s : stopped) {
        // A stop is reported with the same code by all four types, and the archive's name must not
        // exist afterwards.
        EXPECT_EQ(s.code, 0x8020) << s.type.toStdString();
        EXPECT_FALSE(s.archiveLeft) << s.type.toStdString();
    }
    EXPECT_TRUE(result.contains(QStringLiteral("書庫の作成を中断しました。"))) << result;
    // Any file with "big" in its name would be the archive itself. The work copy has another name
    // pattern and is looked for separately.
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).filter(QStringLiteral("big")).isEmpty())
        << QDir(out).entryList(QDir::Files).join(u',');
    EXPECT_TRUE(QDir(out).entryList({"~tarvik-*"}, QDir::Files).isEmpty());
    EXPECT_EQ(QDir(src).entryList({"big*.bin"}, QDir::Files).size(), 64);
    EXPECT_EQ(d.Main().CurrentInputMode(), 0);
}

TEST_F(ArchiveCommandsTest, AnEncryptionSwitchWithoutAPasswordAsksForOne) {
    struct Case {
        int arcMode;
        bool use7Zip;
        const char* option;
        const char* answer;  // typed into the password form; empty: cancelled
        const char* file;
        bool made;
    };
    // The rows cover both ways of making a ZIP, a cancelled password form, and 7Z. The switch
    // without a password is "-e" or "-p", depending on the tool, and may stand after other
    // options.
    const Case cases[] = {
        {1, false, "-6 -e", "pass word", "zip32j.ZIP", true},
        {1, true, "-mx=5 -p", "secret", "seven.ZIP", true},
        {1, false, "-e", "", "cancelled.ZIP", false},
        {6, false, "-mx=5 -p", "secret", "enc.7Z", true},
    };
    QStringList results;
    for (const Case& c : cases) {
        d.Then([&, c] {
            // Tagging the file keeps the name box empty. With only a cursor file its name would be
            // offered there, and the typed name would not stand alone.
            Host().tagged = {{"one.txt", false}};  // an empty name box
            Host().cursor = FakeArchiveHost::ListEntry{"one.txt", false};
            Host().passwords = {QString::fromUtf8(c.answer)};
            d.Main().settings().ArcMode = c.arcMode;
            d.Main().settings().Use7Zip = c.use7Zip;
            // The option goes into all three settings, so whichever one ArcMode and Use7Zip select
            // holds this row's text and not that of an earlier row.
            d.Main().settings().ZipPackExOption = QString::fromLatin1(c.option);
            d.Main().settings().SevenZZipPackExOption = QString::fromLatin1(c.option);
            d.Main().settings().SevenZipPackExOption = QString::fromLatin1(c.option);
            ArchiveCommands(Host(), Host().Roles()).Compress(false);
        });
        d.Type(QString::fromLatin1(c.file)).Vk(Vk::Return);
        d.Type(out).Vk(Vk::Return);
        // After a cancelled form no result box opens, so a Space queued for it would go to
        // whatever has the keys next.
        if (c.answer[0] != '\0') {
            d.Then([&] { results << d.Screen().Text(); });
            d.Vk(Vk::Space);  // result box
        }
    }
    ASSERT_TRUE(d.Start());
    // The form is asked for once per row, the cancelled one included.
    EXPECT_EQ(Host().passwordAsks, int(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(QFile::exists(out + u'/' + QString::fromLatin1(c.file)), c.made);
    }
    for (const QString& result : results)
        EXPECT_TRUE(result.contains(QStringLiteral("ファイルを圧縮します..."))) << result;
    // Both checks are needed. An archive that was not encrypted at all would pass the test with
    // the right password, and only the wrong one failing shows that the password counts.
    EXPECT_FALSE(
        RunIn(out, QStringLiteral("7zz"), {"t", "-pwrong", out + QStringLiteral("/enc.7Z")}));
    EXPECT_TRUE(
        RunIn(out, QStringLiteral("7zz"), {"t", "-psecret", out + QStringLiteral("/enc.7Z")}));
    // The archives are encrypted with the typed password, blank included.
    for (const auto& [file, password] :
         {std::pair{"zip32j.ZIP", "pass word"}, std::pair{"seven.ZIP", "secret"}}) {
        SCOPED_TRACE(file);
        const QString archive = out + u'/' + QString::fromLatin1(file);
        // "-o" overwrites without asking, so unzip does not wait for an answer. The wrong password
        // unpacks into a directory of its own, away from the file read below.
        EXPECT_FALSE(
            RunIn(out, QStringLiteral("unzip"), {"-P", "wrong", "-o", archive, "-d", "w"}));
        EXPECT_TRUE(RunIn(out, QStringLiteral("unzip"),
                          {"-P", QString::fromLatin1(password), "-o", archive, "-d", "x"}));
        EXPECT_EQ(ReadFile(out + QStringLiteral("/x/one.txt")), QByteArray("first file\n"));
        // Both archives hold "one.txt" with the same content. Removing it keeps the first
        // archive's file from standing in for the second's.
        QFile::remove(out + QStringLiteral("/x/one.txt"));
    }
}
