// A library file that loads but lacks its command entry: the operations report a run-time error
// (its description, then "&H" and the number) instead of running anything.
#include <gtest/gtest.h>

#include <QFile>

#include "ArchiveFixtures.h"
#include "archive/ArchiveCommands.h"
#include "archive/NubarOperations.h"
#include "grid/Vk.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

using namespace ArchiveFixtures;

TEST(ArchiveRunTimeError, ALibraryWithoutItsCommandEntryIsReportedByEveryOperation) {
    if (!LibrariesBuilt()) GTEST_SKIP() << "the archiver libraries are not built";
    HeadlessDriver d;
    const QString libs = d.ProgramDir() + QStringLiteral("/libs");
    const QString home = d.Context().env.homeDir;
    CopyLibraries(libs);
    WriteFiles(home + QStringLiteral("/src"), {{"a.txt", "alpha\n"}, {"b.txt", "bravo\n"}});
    const QString archive = home + QStringLiteral("/small.lzh");
    ASSERT_TRUE(MakeLzh(libs, archive, home + QStringLiteral("/src"), {"a.txt", "b.txt"}));
    const QByteArray before = ReadFile(archive);
    // UnLHA32 in another directory (a library once loaded stays loaded under its path): a
    // library that loads but exports Tar32's entries only.
    const QString broken = d.ProgramDir() + QStringLiteral("/broken");
    CopyLibraries(broken);
    ASSERT_TRUE(QFile::remove(broken + QStringLiteral("/libunlha32.so")));
    ASSERT_TRUE(QFile::copy(libs + QStringLiteral("/libtar32.so"),
                            broken + QStringLiteral("/libunlha32.so")));
    const QString description =
        QStringLiteral("DLL エントリ ポイント Unlha が UnLHA32.DLL 内に見つかりません。");

    FakeArchiveHost* host = nullptr;
    std::unique_ptr<FakeArchiveHost> owner;
    QString extracted;
    bool added = false;
    d.Then([&] {
        owner = std::make_unique<FakeArchiveHost>(d.Main(), d.Context(), broken);
        host = owner.get();
        host->currentDir = home + QStringLiteral("/src");
        auto ops = [&] {
            return NubarOperations(*host, host->Roles(), archive, ArcType::Lha, home);
        };
        extracted = ops().ExtractFile(home + QStringLiteral("/out"), nullptr);
        ops().Delete({QStringLiteral("a.txt")});
        added = ops().AddFiles({home + QStringLiteral("/src/b.txt")});
        host->cursor = FakeArchiveHost::ListEntry{"a.txt", false};
        d.Main().settings().ArcMode = 0;
        ArchiveCommands(*host, host->Roles()).Compress(false);
    });
    d.Type(QStringLiteral("packed")).Vk(Vk::Return);
    d.Type(home).Vk(Vk::Return);
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(extracted, description + QStringLiteral("\n&H1C5"));
    EXPECT_TRUE(added);  // the view reloads after a failed drop as well
    ASSERT_EQ(host->warnings.size(), 3);
    EXPECT_EQ(host->warnings[0], description + QStringLiteral("\r&H1C5"));  // delete
    EXPECT_EQ(host->warnings[1], description + QStringLiteral("\r&H1C5"));  // dropped files
    EXPECT_EQ(host->warnings[2], description + QStringLiteral("\r&H1C5"));  // compress
    EXPECT_EQ(ReadFile(archive), before);
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/packed.LZH")));
}
