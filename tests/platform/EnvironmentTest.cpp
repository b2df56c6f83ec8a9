/*
 * Exercises the choice of the program directory, the per-user temporary directory and the removal
 * of leftover work files, using throwaway directories as roots. PrivateTempDir is called twice on
 * one root, because it must also accept a directory it made earlier and repair its mode.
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
    EXPECT_EQ(Environment::ProgramDirFor(dir.path(), QStringLiteral("/home/u"), QString()), dir.path());
    // A directory that cannot be written falls back to .config under the home directory; a given
    // XDG path replaces both parts.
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
    ASSERT_TRUE(PrivateTempDir(root.path()).ok());
    stat(QFile::encodeName(*dir).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Environment, PrivateTempDirRefusesASymlinkPlantedInItsPlace) {
    QTemporaryDir root, elsewhere;
    // This must equal the name PrivateTempDir builds, or the link would sit beside its path and
    // prove nothing.
    const QString name = root.path() + QStringLiteral("/tarvik-") + QString::number(getuid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), name));
    EXPECT_FALSE(PrivateTempDir(root.path()).ok());
}

TEST(Environment, LeftoverWorkFilesAreRemoved) {
    QTemporaryDir dir;
    QDir d(dir.path());
    // The directory has content, so removal must be recursive; Other.tmp shows that only names
    // with the given base go.
    d.mkpath(QStringLiteral("Tarvik.000/sub"));
    QFile(dir.filePath(QStringLiteral("Tarvik.tmp"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("Other.tmp"))).open(QIODevice::WriteOnly);
    RemoveLeftoverWorkFiles(dir.path(), QStringLiteral("Tarvik"));
    EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Other.tmp")});
}
