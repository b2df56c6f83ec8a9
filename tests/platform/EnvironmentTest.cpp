/*
 * Checks which folders a program uses for settings, temporary files, libraries and its manual. The
 * folders come in as arguments or fields, so each test builds a small tree in a temporary
 * directory and compares the answer with it. Fixed paths such as /nonexistent/bin serve where a
 * folder has to be missing.
 */
#include "platform/Environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/QtPrinters.h"

TEST(Environment, ProgramDirIsTheExecutableDirWhenWritableElseXdgConfig) {
    QTemporaryDir dir;
    // The arguments are the program's folder, the home folder and the XDG configuration folder. A
    // writable program folder wins over both others.
    EXPECT_EQ(Environment::ProgramDirFor(dir.path(), QStringLiteral("/home/u"), QString()), dir.path());
    // A folder that does not exist counts as not writable. With the third argument empty, .config
    // below the home folder is used.
    EXPECT_EQ(Environment::ProgramDirFor(QStringLiteral("/nonexistent/bin"), QStringLiteral("/home/u"), QString()),
              QStringLiteral("/home/u/.config/Tarvik"));
    EXPECT_EQ(Environment::ProgramDirFor(QStringLiteral("/nonexistent/bin"), QStringLiteral("/home/u"),
                                         QStringLiteral("/xdg")),
              QStringLiteral("/xdg/Tarvik"));
}

TEST(Environment, PrivateTempDirIsOwnedAndClosedToOthers) {
    QTemporaryDir root;
    auto dir = PrivateTempDir(root.path());
    ASSERT_TRUE(dir.ok()) << dir.error().message.toStdString();
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(*dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Loosened permissions are tightened again.
    chmod(QFile::encodeName(*dir).constData(), 0777);
    // The second call meets the folder made by the first and must repair its mode instead of
    // failing.
    ASSERT_TRUE(PrivateTempDir(root.path()).ok());
    stat(QFile::encodeName(*dir).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Environment, PrivateTempDirRefusesASymlinkPlantedInItsPlace) {
    QTemporaryDir root, elsewhere;
    // This name has to match the one PrivateTempDir picks for the user. The link leads to a real
    // folder of the same user, so the link itself is the only ground for refusing.
    const QString name = root.path() + QStringLiteral("/tarvik-") + QString::number(getuid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), name));
    EXPECT_FALSE(PrivateTempDir(root.path()).ok());
}

TEST(Environment, LeftoverWorkFilesAreRemoved) {
    QTemporaryDir dir;
    QDir d(dir.path());
    // The folder inside makes sure that removal goes down into subfolders.
    d.mkpath(QStringLiteral("Tarvik.000/sub"));
    // The temporary QFile closes at the end of the statement and leaves an empty file behind.
    QFile(dir.filePath(QStringLiteral("Tarvik.tmp"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("Other.tmp"))).open(QIODevice::WriteOnly);
    RemoveLeftoverWorkFiles(dir.path(), QStringLiteral("Tarvik"));
    EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Other.tmp")});
}

TEST(Environment, LayoutBesideTheExecutableInTheBuildAndBelowThePrefixInstalled) {
    QTemporaryDir root;
    const QString build = root.filePath("build/bin");
    const QString prefix = root.filePath("usr");
    ASSERT_TRUE(QDir().mkpath(build));
    ASSERT_TRUE(QDir().mkpath(prefix + "/bin"));
    // This folder is what tells an installed tree from a build tree, which has none beside its
    // bin.
    ASSERT_TRUE(QDir().mkpath(prefix + "/lib/tarvik"));

    const Environment::Layout inBuild = Environment::LayoutFor(build);
    EXPECT_FALSE(inBuild.installed);
    EXPECT_EQ(inBuild.libraryDir, build);
    EXPECT_EQ(inBuild.manualDir, build + "/manual");

    // The program in <prefix>/bin and a library in <prefix>/lib/tarvik see the same place.
    for (const QString& from : {prefix + "/bin", prefix + "/lib/tarvik"}) {
        const Environment::Layout installed = Environment::LayoutFor(from);
        EXPECT_TRUE(installed.installed) << from.toStdString();
        EXPECT_EQ(installed.libraryDir, prefix + "/lib/tarvik");
        EXPECT_EQ(installed.manualDir, prefix + "/share/doc/tarvik/html");
    }
    // A bin folder without our library folder beside it is a plain folder.
    EXPECT_FALSE(Environment::LayoutFor(root.filePath("elsewhere/bin")).installed);
    // Installed, the settings never go beside the program, even where it could write.
    EXPECT_EQ(Environment::ProgramDirFor(prefix + "/bin", "/home/u", QString(), true),
              QStringLiteral("/home/u/.config/Tarvik"));
}

TEST(Environment, ManualIndexInTheProgramsLanguageOnlyWhenItIsThere) {
    QTemporaryDir root;
    Environment env;
    env.manualDir = root.filePath("manual");
    // With no manual on disk the answer is empty, not a path that leads nowhere.
    EXPECT_TRUE(env.ManualIndex(true).isEmpty());
    ASSERT_TRUE(QDir().mkpath(env.manualDir + "/en"));
    QFile page(env.manualDir + "/en/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    EXPECT_EQ(env.ManualIndex(false), env.manualDir + "/en/index.html");
    // The flag asks for another language than English, and the English page is not given in its
    // place.
    EXPECT_TRUE(env.ManualIndex(true).isEmpty());
}
