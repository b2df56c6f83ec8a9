// F9 in the archive view: a self-extracting file made through the real libraries and the stub,
// then run where it lies.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ArchiveFixtures.h"
#include "archive/ArchiverCommandLines.h"
#include "archive/cCab.h"
#include "archive/cNubar.h"
#include "archive/cZip.h"
#include "grid/Vk.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

using namespace ArchiveFixtures;

namespace {

// The stub's file name. SetUp copies it beside the libraries, the second test takes it away again,
// and both expected warnings spell it out.
const char* const kModule = "sfx32gui.dat";

// Fixture around one headless program. MakeArchive works at once, while PressF9 merely queues
// steps and keys that play when the test calls Start, so results can be checked only after that.
struct SelfExtractTest : ::testing::Test {
    void SetUp() override {
        if (!LibrariesBuilt()) GTEST_SKIP() << "the archiver libraries are not built";
        d.WaitOutBusyWork(true);  // the next step waits for the archiver to finish
        libs = d.ProgramDir() + QStringLiteral("/libs");
        CopyLibraries(libs);
        // This is a private copy in the program's own libs folder, so the second test can delete
        // it without touching the built stub.
        QFile::copy(BuiltLibraries() + u'/' + kModule, libs + u'/' + kModule);
        work = d.Context().env.homeDir + QStringLiteral("/work");
        src = d.Context().env.homeDir + QStringLiteral("/src");
        // One plain name, one outside ASCII and one in a subfolder: the made file has to bring
        // back all three under their own names.
        WriteFiles(src, {{"a.txt", "alpha\n"}, {"日本語.txt", "nihongo\n"}, {"sub/c.txt", "c\n"}});
        QDir().mkpath(work);
    }

    // An archive of `type` holding src's files, in a folder of its own under work.
    QString MakeArchive(const QString& type, const QString& folder) {
        const ArchiverLibraries libraries(libs, SearchPath({}, libs));
        QDir().mkpath(folder);
        // The folder goes quoted and with its closing slash, and the members follow as names
        // relative to it, parted by blanks.
        const QString s = ArcCommand::Quote(src + u'/');
        const QString files = QStringLiteral("a.txt 日本語.txt sub");
        if (type == u"LHA") {
            const QString archive = folder + QStringLiteral("/t.lzh");
            EXPECT_TRUE(MakeLzh(libs, archive, src, {"a.txt", "日本語.txt", "sub"}));
            return archive;
        }
        if (type == u"CAB") {
            cCab cab(libraries, nullptr);
            cab.Pack(folder + QStringLiteral("/t.cab"), s, files, 7);
            // EXPECT rather than ASSERT, because a fatal assertion cannot leave a function that
            // returns a value.
            EXPECT_EQ(cab.ReturnCode(), 0) << cab.OutPut();
            return folder + QStringLiteral("/t.cab");
        }
        cZip zip(libraries, nullptr);
        zip.Pack(folder + QStringLiteral("/t.zip"), s, files, 7);
        EXPECT_EQ(zip.ReturnCode(), 0) << zip.OutPut();
        return folder + QStringLiteral("/t.zip");
    }

    // Queues: open the view on the archive, F9, Yes, and (when the view stays) Q. The warnings
    // of that view end up in `warnings`.
    void PressF9(const QString& archive, bool use7Zip, bool viewStaysOpen, QStringList& warnings) {
        // The step plays during Start, long after this function has returned, so the archive name
        // and the flag are copied. The warnings list is held by reference and must outlive Start.
        d.Then([this, archive, use7Zip, &warnings] {
            d.Main().settings().Use7Zip = use7Zip;
            FakeArchiveHost host(d.Main(), d.Context(), libs);
            host.currentDir = QFileInfo(archive).absolutePath();
            cNubar view(host, host.Roles());
            // Show returns when the view ends, so the keys queued below are played inside it and
            // the warnings are complete on the next line.
            view.Show(archive);
            warnings = host.warnings;
        });
        // Function key codes are consecutive, so F1 + 8 is F9.
        d.Vk(Vk::F1 + 8).Vk('Y');
        // With the view already closed, a Q would go to whatever takes the keys next.
        if (viewStaysOpen) d.Vk('Q');
    }

    // Moves the made file into a folder of its own, runs it from elsewhere and gives that folder.
    QString RunAlone(const QString& exe) {
        const QString folder = QFileInfo(exe).absolutePath() + QStringLiteral("/run");
        QDir().mkpath(folder);
        const QString moved = folder + QStringLiteral("/t.exe");
        // Moving the file away from its archive and starting it from the root folder shows that
        // its own place, not the current directory, decides where the members land.
        EXPECT_TRUE(QFile::rename(exe, moved));
        EXPECT_TRUE(RunIn(QDir::rootPath(), moved, {}));
        return folder;
    }

    HeadlessDriver d;
    QString libs, work, src;
};

}  // namespace

TEST_F(SelfExtractTest, F9MakesAnExecutableThatExtractsBesideItself) {
    // The first four fields, the type to the route's ending, describe a case. The others are
    // filled in: the archive before Start, the warnings and beeps by the queued steps.
    struct Case {
        const char* type;
        const char* folder;
        bool use7Zip;
        bool viewStaysOpen;  // the ZIP compressor's route closes the view
        QString archive;
        QStringList warnings;
        int beeps = 0;
    };
    // The queued steps keep references into this vector, so it is complete before the loop and
    // must not grow afterwards. The two ZIP routes get separate folders because both make a t.exe.
    std::vector<Case> cases = {{"LHA", "lha", false, true, {}, {}, 0},
                               {"CAB", "cab", false, true, {}, {}, 0},
                               {"ZIP", "zip", false, false, {}, {}, 0},
                               {"ZIP", "zip7", true, true, {}, {}, 0}};
    for (Case& c : cases) {
        c.archive = MakeArchive(c.type, work + u'/' + c.folder);
        PressF9(c.archive, c.use7Zip, c.viewStaysOpen, c.warnings);
        // Queued behind the case's keys, so the count is read once its view has ended.
        d.Then([this, &c] { c.beeps = d.Beeps(); });
    }
    ASSERT_TRUE(d.Start());
    int beeps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_TRUE(c.warnings.isEmpty()) << c.warnings.join(u'\n');
        // The count runs on through the whole session, so one beep per case means 1, 2, 3 and 4.
        EXPECT_EQ(c.beeps, beeps + 1);
        beeps = c.beeps;
        const QString exe = work + u'/' + c.folder + QStringLiteral("/t.exe");
        const QFileInfo made(exe);
        // Fatal, since the steps below move and run this file.
        ASSERT_TRUE(made.exists());
        EXPECT_TRUE(made.isExecutable());
        // Making the executable must leave the archive itself in place.
        EXPECT_TRUE(QFile::exists(c.archive));
        const QString run = RunAlone(exe);
        EXPECT_EQ(ReadFile(run + QStringLiteral("/a.txt")), QByteArray("alpha\n"));
        EXPECT_EQ(ReadFile(run + QStringLiteral("/日本語.txt")), QByteArray("nihongo\n"));
        EXPECT_EQ(ReadFile(run + QStringLiteral("/sub/c.txt")), QByteArray("c\n"));
    }
}

TEST_F(SelfExtractTest, WithoutTheStubF9WarnsAndMakesNothing) {
    QFile::remove(libs + u'/' + kModule);
    // Packing has to succeed without the stub. The archive lies directly in work, which is where
    // the last check looks for t.exe.
    const QString archive = MakeArchive("ZIP", work);
    QStringList through7Zip, throughZip32J;
    PressF9(archive, true, true, through7Zip);
    // This route closes the view even after its warning, so no Q is queued here either.
    PressF9(archive, false, false, throughZip32J);
    ASSERT_TRUE(d.Start());
    // Comparing the whole list also demands that the warning comes exactly once.
    EXPECT_EQ(through7Zip, QStringList{QStringLiteral("自己解凍ファイルを作成するには、") +
                                       kModule + QStringLiteral("が必要です。")});
    EXPECT_EQ(throughZip32J,
              QStringList{QStringLiteral("Zip32J.DLLで自己解凍ファイルを作成するには、") + kModule +
                          QStringLiteral("が必要です。")});
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/t.exe")));
}
