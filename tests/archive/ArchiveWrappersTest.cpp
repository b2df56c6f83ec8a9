// The wrapper classes' operations as they reach a library: what is sent, and where it runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "archive/ArchiveNotifier.h"
#include "archive/ArchiverLibraries.h"
#include "archive/cRK.h"

namespace {

const QString kFakeDir = QStringLiteral(TARVIK_FAKE_ARCHIVER_DIR);

}  // namespace

TEST(ArchiveWrappers, RkPackRunsInTheSourceDirectoryWithoutMovingTheProcess) {
    ArchiverLibraries libraries(kFakeDir, SearchPath({}, kFakeDir));
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    const QString before = QDir::currentPath();
    cRK rk(libraries, nullptr);
    ASSERT_TRUE(rk.IsLoaded());
    rk.Pack("/w/a.rk", source.path() + "/", "a.txt", 7, "-mx1");
    EXPECT_EQ(rk.CommandLine(), "-a -r -mx1 -y -I2 /w/a.rk a.txt");
    // The library was told where the program runs, and the process stayed where it was.
    EXPECT_EQ(rk.OutPut(), "cmd:-a -r -mx1 -y -I2 /w/a.rk a.txt\r\nin:" + source.path() + "/\r\n");
    EXPECT_EQ(QDir::currentPath(), before);
    // The next command is not bound to that directory any more.
    rk.Extract("/w/a.rk", "/w/out", "", 7);
    EXPECT_FALSE(rk.OutPut().contains("in:"));
}
