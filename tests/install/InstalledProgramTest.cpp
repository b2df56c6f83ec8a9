// The installed program, copied away from where it was installed: it must find its archiver
// libraries, the settings dialog library, the self-extractor stub and the manual through its
// own place alone. Runs when tests/install/install_test.sh points TARVIK_INSTALLED_PREFIX at
// such a copy; otherwise it has nothing to look at and is skipped.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "archive/ArchiverCommandLines.h"
#include "archive/ArchiverLibraries.h"
#include "archive/cZip.h"
#include "grid/Vk.h"
#include "platform/Environment.h"
#include "platform/SharedLibrary.h"
#include "config/Version.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

QString InstalledPrefix() { return qEnvironmentVariable("TARVIK_INSTALLED_PREFIX"); }

class InstalledProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        if (InstalledPrefix().isEmpty()) GTEST_SKIP() << "no installed copy given";
        env_ = Environment::Detect(InstalledPrefix() + QStringLiteral("/bin/Tarvik"));
    }
    Environment env_;
};

TEST_F(InstalledProgram, FindsItsLibrariesStubAndManualBelowItsPrefix) {
    EXPECT_TRUE(env_.installed);
    EXPECT_EQ(env_.libraryDir, InstalledPrefix() + QStringLiteral("/lib/tarvik"));
    EXPECT_NE(env_.programDir, env_.executableDir);  // settings go to the user's config folder
    const ArchiverLibraries libraries(env_.libraryDir, SearchPath::FromEnvironment(env_.executableDir));
    for (const char* name : {"UnLHA32", "UnZip32", "Zip32J", "7-zip32", "Tar32", "Cab32", "UnRAR32",
                             "UnARJ32J", "UnAceV2J", "UnIso32"})
        EXPECT_TRUE(libraries.IsFound(QString::fromLatin1(name))) << name;
    auto ostrum = SharedLibrary::Open(env_.libraryDir + QStringLiteral("/libOstrum.so"));
    ASSERT_TRUE(ostrum.ok());
    EXPECT_NE(ostrum->Function<int (*)(const char*)>("ShowDlg"), nullptr);
    EXPECT_TRUE(QFileInfo(env_.libraryDir + QStringLiteral("/sfx32gui.dat")).isExecutable());
    EXPECT_FALSE(env_.ManualIndex(true).isEmpty());
    EXPECT_FALSE(env_.ManualIndex(false).isEmpty());
}

TEST_F(InstalledProgram, StartsWithTheInstalledPlacesAndGreetsWithTheInstalledManual) {
    HeadlessDriver d;
    d.Context().env.libraryDir = env_.libraryDir;
    d.Context().env.manualDir = env_.manualDir;
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nJapanese=False\r\n"));
    ASSERT_TRUE(d.Start());
    ASSERT_GE(d.Dialogs().shown.size(), 1u);
    EXPECT_TRUE(d.Dialogs().shown[0].text.endsWith(env_.manualDir + QStringLiteral("/en/index.html")));
}

// F9 in the archive view of the whole program, with the installed libraries: the
// self-extractor stub is found beside them, not beside the executable.
TEST_F(InstalledProgram, MakesASelfExtractingArchiveWithTheInstalledStub) {
    HeadlessDriver d;
    d.WaitOutBusyWork(true);
    d.Context().env.libraryDir = env_.libraryDir;
    d.Context().env.manualDir = env_.manualDir;
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                   "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"));
    const QString work = d.Context().env.homeDir + QStringLiteral("/work");
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/src")));
    QFile file(work + QStringLiteral("/src/a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("alpha\n");
    file.close();
    const ArchiverLibraries libraries(env_.libraryDir, SearchPath({}, env_.libraryDir));
    // ZIP: the program itself puts the stub in front of the archive (the view closes after).
    cZip zip(libraries, nullptr);
    zip.Pack(work + QStringLiteral("/t.zip"), ArcCommand::Quote(work + QStringLiteral("/src/")),
             QStringLiteral("a.txt"), 7);
    ASSERT_EQ(zip.ReturnCode(), 0) << zip.OutPut().toStdString();
    QStringList warnings;
    d.Vk(Vk::F1 + 8).Vk('Y').Then([&] {
        for (const MsgRequest& shown : d.Dialogs().shown) warnings << shown.text;
    });
    ASSERT_TRUE(d.Start(QLatin1Char('"') + work + QStringLiteral("/t.zip\"")));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("/t.exe")).isExecutable());
}

}  // namespace
