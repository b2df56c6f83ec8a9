// The About box and the start-up version report see our archiver libraries as the archive
// commands load them, with the versions the libraries report.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "startup/ArchiverLibraryProbe.h"

namespace {
// The test program lives beside the libraries we build.
QString ProgramDir() { return QCoreApplication::applicationDirPath(); }
}  // namespace

TEST(ArchiverLibraryProbe, OurLibrariesAreFoundWithTheirVersions) {
    if (!QFile::exists(ProgramDir() + QStringLiteral("/libunlha32.so")))
        GTEST_SKIP() << "the archiver libraries are not built beside the tests";
    const ArchiverLibraries libraries(ProgramDir(), SearchPath({}, ProgramDir()));
    ArchiverLibraryProbe probe(libraries);
    struct Row {
        const char* name;
        int atLeast;
    };
    for (const Row& row : {Row{"UnLHA32.DLL", 300}, Row{"unzip32.dll", 600}, Row{"7-zip32.dll", 1900},
                           Row{"Tar32.DLL", 300}, Row{"Cab32.DLL", 100}}) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(probe.Found(QString::fromLatin1(row.name)));
        ASSERT_TRUE(probe.Version(QString::fromLatin1(row.name)).has_value());
        EXPECT_GE(*probe.Version(QString::fromLatin1(row.name)), row.atLeast);
    }
    // No free implementation exists: never stood in for.
    EXPECT_FALSE(probe.Found(QStringLiteral("Bga32.DLL")));
    EXPECT_FALSE(probe.Version(QStringLiteral("Bga32.DLL")).has_value());
}

TEST(ArchiverLibraryProbe, AMissingFileIsNotFound) {
    QTemporaryDir empty;
    const ArchiverLibraries libraries(empty.path(), SearchPath({}, empty.path()));
    ArchiverLibraryProbe probe(libraries);
    EXPECT_FALSE(probe.Found(QStringLiteral("UnLHA32.DLL")));
    EXPECT_FALSE(probe.Version(QStringLiteral("UnLHA32.DLL")).has_value());
    EXPECT_EQ(ArchiverLibraryProbe::VersionEntry(QStringLiteral("TransG32.DLL")), QByteArray());
    EXPECT_EQ(ArchiverLibraryProbe::VersionEntry(QStringLiteral("unlha32.dll")), QByteArray("UnlhaGetVersion"));
}
