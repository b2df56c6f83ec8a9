/*
 * Tests two small helper programs, both as objects with injected dependencies and as real
 * processes started by RunTool. Mornel starts the screen saver through xdg-screensaver and falls
 * back to the session bus; Quandor refreshes the icon caches below the user's data directory.
 * Temporary directories and purpose-built environments keep the runs away from the real desktop
 * and home. TreeOf and TreeDiff compare directory trees before and after, to show that nothing was
 * written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/shell/HelperRunner.h"
#include "platform/shell/IconCacheRefresher.h"
#include "tools/ToolTestSupport.h"
#include "tools/mornel/Mornel.h"

namespace {

// The exit code is 1 when either way worked and 0 when neither did. The bus is asked when the tool
// is missing or fails to start, and left alone once the tool has started.
TEST(MornelTest, AsksXdgScreensaverFirstThenTheBus) {
    QTemporaryDir bin;
    WriteExecutable(bin.filePath("xdg-screensaver"), "#!/bin/sh\nexit 0\n");
    const struct {
        bool tool, starts, bus;
        int exitCode;
        bool busAsked;
    } cases[] = {
        {true, true, false, 1, false},  {true, false, true, 1, true},
        {true, false, false, 0, true},  {false, false, true, 1, true},
        {false, false, false, 0, true},
    };
    for (const auto& c : cases) {
        QStringList started;
        bool busAsked = false;
        Mornel mornel(
            c.tool ? QStringList{bin.path()} : QStringList{"/nonexistent"},
            [&](const QString& program, const QStringList& args) {
                started << program + " " + args.join(' ');
                return c.starts;
            },
            [&] {
                busAsked = true;
                return c.bus;
            });
        EXPECT_EQ(mornel.Run(), c.exitCode);
        EXPECT_EQ(busAsked, c.busAsked);
        if (c.tool) {
            // Comparing the whole list also shows that the tool was started exactly once.
            EXPECT_EQ(started, QStringList{bin.filePath("xdg-screensaver") + " activate"});
        }
    }
}

TEST(MornelTest, ProgramStartsTheScreenSaverAndEndsAtOnce) {
    QTemporaryDir bin;
    // The stand-in screen saver takes its time; Mornel must not wait for it.
    WriteExecutable(
        bin.filePath("xdg-screensaver"),
        "#!/bin/sh\necho \"$@\" > \"$MARK.tmp\"; mv \"$MARK.tmp\" \"$MARK\"; exec cat\n");
    QProcessEnvironment env;
    // The system directories are needed by the script itself, for mv and cat.
    env.insert("PATH", bin.path() + ":/usr/bin:/bin");
    env.insert("MARK", bin.filePath("mark"));
    // No bus answers at this address, so the fallback cannot succeed and the exit code of 1 must
    // come from starting the script.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    const ToolRun run = RunTool("Mornel", {"ignored", "/x"}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    // The program may end before the script has written its mark, hence the wait. The script
    // writes to a second name and renames it, so the mark appears with its text complete.
    ASSERT_TRUE(WaitForFile(bin.filePath("mark"), 10000));
    QFile mark(bin.filePath("mark"));
    mark.open(QIODevice::ReadOnly);
    // The arguments given to Mornel must not reach the tool, which sees "activate" alone.
    EXPECT_EQ(mark.readAll(), QByteArray("activate\n"));
}

TEST(MornelTest, NothingToAskEndsWithZero) {
    QTemporaryDir bin;
    QProcessEnvironment env;
    // An empty directory as the whole search path means that no tool can be found, and the bus
    // address below closes the other way.
    env.insert("PATH", bin.path());
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    const ToolRun run = RunTool("Mornel", {}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
}

// A user icon theme with a cache that no longer matches its icons.
class IconThemeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        theme = home.filePath(".local/share/icons/hicolor");
        QDir().mkpath(theme + "/48x48/apps");
        QFile cache(theme + "/icon-theme.cache");
        cache.open(QIODevice::WriteOnly);
        // Not a usable cache, so any rebuild is visible as a change of these bytes.
        cache.write("stale");
        cache.close();
        QFile png(theme + "/48x48/apps/tarvik-test-icon.png");
        png.open(QIODevice::WriteOnly);
        png.write(
            QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
                                   "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="));
        // XDG_DATA_HOME is left unset in this environment, so the data directory follows HOME into
        // the temporary directory.
        env.insert("HOME", home.path());
        env.insert("PATH", qEnvironmentVariable("PATH"));
    }
    // Reads the file anew on each call, so it shows what a program has written since SetUp.
    QByteArray Cache() {
        QFile cache(theme + "/icon-theme.cache");
        cache.open(QIODevice::ReadOnly);
        return cache.readAll();
    }
    QTemporaryDir home;
    QString theme;
    QProcessEnvironment env;
};

TEST_F(IconThemeFixture, QuandorRebuildsTheUserIconCache) {
    if (QStandardPaths::findExecutable("gtk-update-icon-cache").isEmpty())
        GTEST_SKIP() << "gtk-update-icon-cache missing";
    const ToolRun run = RunTool("Quandor", {"anything"}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_NE(Cache(), QByteArray("stale"));
    // The icon's name in the new cache shows that it was built from this theme.
    EXPECT_TRUE(Cache().contains("tarvik-test-icon"));
}

TEST_F(IconThemeFixture, NoCacheIsMadeWhereThereWasNone) {
    // Takes away the stale cache from SetUp but leaves the icons. Refresh still returns the
    // theme's name, yet no cache file may appear.
    QFile::remove(theme + "/icon-theme.cache");
    const auto before = TreeOf(home.path());
    ProcessHelperRunner runner(env);
    EXPECT_EQ(IconCacheRefresher(IconCacheRefresher::DataHomeFrom(env), runner).Refresh(),
              QStringList{"hicolor"});
    EXPECT_EQ(TreeDiff(before, TreeOf(home.path())), "");
}

// The data directory exists here but has no icons below it, which must count as success and
// produce no output.
TEST(QuandorTest, WithoutIconDirectoryNothingChanges) {
    QTemporaryDir home;
    QDir().mkpath(home.filePath(".local/share"));
    const auto before = TreeOf(home.path());
    QProcessEnvironment env;
    env.insert("HOME", home.path());
    env.insert("PATH", qEnvironmentVariable("PATH"));
    const ToolRun run = RunTool("Quandor", {}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty() && run.err.isEmpty());
    EXPECT_EQ(TreeDiff(before, TreeOf(home.path())), "");
}

TEST(QuandorTest, DataHomeFollowsXdgDataHome) {
    QProcessEnvironment env;
    env.insert("HOME", "/home/u");
    EXPECT_EQ(IconCacheRefresher::DataHomeFrom(env), QString("/home/u/.local/share"));
    // A relative XDG_DATA_HOME is ignored in favour of the default below HOME; an absolute one is
    // used without its trailing slash.
    env.insert("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(IconCacheRefresher::DataHomeFrom(env), QString("/home/u/.local/share"));
    env.insert("XDG_DATA_HOME", "/data/me/");
    EXPECT_EQ(IconCacheRefresher::DataHomeFrom(env), QString("/data/me"));
}

}  // namespace
