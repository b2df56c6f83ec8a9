/*
 * Checks the most-recent-first lists of visited directories and typed commands, and the files that
 * keep them. A list reads its file when it is made, takes entries at the front and has written the
 * file by the time it is destroyed, so many tests hold the list in an inner scope and look at the
 * file after it. Directories go through AddDirHistory, which asks a file system about them, and
 * commands go through AddCmdHistory, while Enter puts a string in directly. The failure tests make
 * sure that a file which could not be read is not overwritten with the shorter list in memory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "boxes/HistoryList.h"
#include "platform/FakeFailingFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/ListFile.h"
#include "platform/TextCodec.h"
#include "support/ObeyPermissions.h"
#include "support/QtPrinters.h"

namespace {

// Each test gets its own temporary directory, so lists made with File() in one test share one file
// and never see another test's entries.
class HistoryListTest : public ::testing::Test {
  protected:
    QString File(const QString& name = QStringLiteral("Tarvik.PHS")) const {
        return dir_.filePath(name);
    }
    QString MakeDir(const QString& relative) const {
        const QString path = dir_.filePath(relative);
        QDir().mkpath(path);
        return path;
    }
    // The assertion leaves only this helper when the file cannot be opened; the calling test goes
    // on.
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The marker is returned for any file that cannot be opened, so a comparison fails visibly
    // instead of matching an empty file.
    static QByteArray Get(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Counts from 1, so the first line is the most recent entry and the last one, such as e45, is
    // the oldest.
    static QStringList Numbered(const QString& prefix, int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i) lines << prefix + QString::number(i);
        return lines;
    }
    QTemporaryDir dir_;
    PosixFileSystem fs_;
};

TEST_F(HistoryListTest, RoundTripsInUtf16WithMostRecentFirst) {
    const QString a = MakeDir(QStringLiteral("日本語"));
    const QString b = MakeDir(QStringLiteral("with blank"));
    {
        // No Save is called here. Leaving the scope has to be enough to get both entries into the
        // file.
        HistoryList list(File(), HistoryList::Kind::Path);
        EXPECT_TRUE(list.Entries().isEmpty());
        list.AddDirHistory(fs_, a);
        list.AddDirHistory(fs_, b);
    }
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_TRUE(Get(File()).startsWith("\xFF\xFE"));
    auto lines = ReadListFile(File());
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QStringList{b, a}));
    HistoryList again(File(), HistoryList::Kind::Path);
    EXPECT_EQ(again.Entries(), (QStringList{b, a}));
}

// The old encoding is recognised on reading, and merely opening and closing the list converts the
// file. The empty line and the line of three blanks are dropped in memory and are therefore gone
// from the rewritten file.
TEST_F(HistoryListTest, ReadsAnsiFilesSkippingBlankLinesAndRewritesThemAsUtf16) {
    Put(File(QStringLiteral("Tarvik.HIS")),
        TextCodec::ToCp932(QStringLiteral("make 日本\r\n\r\n   \r\nls -l\r\n")));
    {
        HistoryList list(File(QStringLiteral("Tarvik.HIS")), HistoryList::Kind::Command);
        EXPECT_EQ(list.Entries(),
                  (QStringList{QStringLiteral("make 日本"), QStringLiteral("ls -l")}));
    }
    const QByteArray bytes = Get(File(QStringLiteral("Tarvik.HIS")));
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(DecodeFileText(bytes), QStringLiteral("make 日本\r\nls -l\r\n"));
}

TEST_F(HistoryListTest, EnteringAnExistingEntryMovesItFirst) {
    QStringList start = Numbered(QStringLiteral("cmd "), 12);
    ASSERT_TRUE(WriteListFile(File(), start));
    HistoryList list(File(), HistoryList::Kind::Command);
    // The entry is moved, not copied: the size stays 12, "cmd 10" occurs once and the former first
    // entry "cmd 1" slides to second place.
    list.AddCmdHistory(QStringLiteral("cmd 10"));
    EXPECT_EQ(list.Entries().size(), 12);
    EXPECT_EQ(list.Entries().first(), QStringLiteral("cmd 10"));
    EXPECT_EQ(list.Entries().count(QStringLiteral("cmd 10")), 1);
    EXPECT_EQ(list.Entries().at(1), QStringLiteral("cmd 1"));
}

TEST_F(HistoryListTest, SpellingsThatDifferInCaseAreDifferentEntries) {
    // Names are case-sensitive here: Work and work are two directories.
    const QString lower = MakeDir(QStringLiteral("work"));
    // This needs a temporary directory on a case-sensitive file system; elsewhere both calls would
    // name one directory.
    const QString upper = MakeDir(QStringLiteral("Work"));
    HistoryList list(File(), HistoryList::Kind::Path);
    list.AddDirHistory(fs_, lower);
    list.AddDirHistory(fs_, upper);
    EXPECT_EQ(list.Entries(), (QStringList{upper, lower}));
}

// With 45 entries, a new one pushes out the last: e45 goes, e44 becomes the oldest and the size
// stays 45. Both kinds behave alike at this size.
TEST_F(HistoryListTest, AFullListDropsItsOldestEntry) {
    for (auto kind : {HistoryList::Kind::Path, HistoryList::Kind::Command}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ASSERT_TRUE(WriteListFile(File(), Numbered(QStringLiteral("e"), 45)));
        {
            HistoryList list(File(), kind);
            list.Enter(QStringLiteral("new"));
            ASSERT_EQ(list.Entries().size(), 45);
            EXPECT_EQ(list.Entries().first(), QStringLiteral("new"));
            EXPECT_EQ(list.Entries().last(), QStringLiteral("e44"));
        }
        auto lines = ReadListFile(File());
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->size(), 45);
    }
}

// The limit is not applied on reading, so all 50 lines are kept and a new entry makes 51. The
// kinds differ only on writing: the path list stores its first 45 entries, the command list stores
// all 51. The new entry is first in the file either way, so the cut falls on the oldest.
TEST_F(HistoryListTest, LongerHandWrittenFilesAreKeptAsReadAndWrittenByKind) {
    struct Case {
        HistoryList::Kind kind;
        int written;
    };
    for (const Case& c :
         {Case{HistoryList::Kind::Path, 45}, Case{HistoryList::Kind::Command, 51}}) {
        SCOPED_TRACE(c.written);
        ASSERT_TRUE(WriteListFile(File(), Numbered(QStringLiteral("e"), 50)));
        {
            HistoryList list(File(), c.kind);
            EXPECT_EQ(list.Entries().size(), 50);
            // Only a list of exactly 45 loses its oldest entry.
            list.Enter(QStringLiteral("new"));
            EXPECT_EQ(list.Entries().size(), 51);
        }
        auto lines = ReadListFile(File());
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->size(), c.written);
        EXPECT_EQ(lines->first(), QStringLiteral("new"));
    }
}

// Trailing slashes and dot segments are removed before storing, but the root keeps its single
// slash. A missing path, a plain file and a blank string leave the list empty.
TEST_F(HistoryListTest, DirectoriesAreStoredCleanAndOnlyWhenTheyExist) {
    const QString work = MakeDir(QStringLiteral("a/work"));
    Put(dir_.filePath(QStringLiteral("a/file.txt")), "x");
    struct Case {
        QString given;
        QString stored;  // empty: nothing is entered
    };
    const Case cases[] = {
        {work + QStringLiteral("/"), work},
        {work + QStringLiteral("//"), work},
        {dir_.filePath(QStringLiteral("a/work/../work/.")), work},
        {QStringLiteral("/"), QStringLiteral("/")},
        {dir_.filePath(QStringLiteral("a/missing")), QString()},
        {dir_.filePath(QStringLiteral("a/missing/deeper")), QString()},
        {dir_.filePath(QStringLiteral("a/file.txt")), QString()},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        // The list of the previous round has already written its file, and without this removal
        // its entry would be loaded into the next case.
        QFile::remove(File());
        HistoryList list(File(), HistoryList::Kind::Path);
        list.AddDirHistory(fs_, c.given);
        EXPECT_EQ(list.Entries(), c.stored.isEmpty() ? QStringList() : QStringList{c.stored});
    }
}

TEST_F(HistoryListTest, RelativeDirectoriesAreResolvedAgainstTheCurrentDirectory) {
    const QString work = MakeDir(QStringLiteral("a/work"));
    MakeDir(QStringLiteral("a/here"));
    const QString saved = QDir::currentPath();
    // The current directory belongs to the whole process, so it is put back before the check. By
    // then the entry must already be absolute, which shows that it is resolved when it is added
    // and not when it is read.
    ASSERT_TRUE(QDir::setCurrent(dir_.filePath(QStringLiteral("a/here"))));
    HistoryList list(File(), HistoryList::Kind::Path);
    list.AddDirHistory(fs_, QStringLiteral("../work"));
    QDir::setCurrent(saved);
    EXPECT_EQ(list.Entries(), QStringList{work});
}

TEST_F(HistoryListTest, ADirectoryTheFileSystemCannotLookAtOrListIsNotEnteredAsAnother) {
    const QString dir = MakeDir(QStringLiteral("Seen/inner"));
    {
        FakeFailingFileSystem failing(fs_);
        // When the directory itself cannot be examined, nothing is entered, although it does exist
        // on disk.
        failing.Fail(FakeFailingFileSystem::Looking, QFile::encodeName(dir), EACCES);
        HistoryList list(File(), HistoryList::Kind::Path);
        list.AddDirHistory(failing, dir);
        EXPECT_EQ(list.Entries(), QStringList());
    }
    // A parent that cannot be listed keeps the spelling as given.
    FakeFailingFileSystem failing(fs_);
    failing.Fail(FakeFailingFileSystem::Listing, QFile::encodeName(dir_.filePath("Seen")), EIO);
    HistoryList list(File(), HistoryList::Kind::Path);
    list.AddDirHistory(failing, dir);
    EXPECT_EQ(list.Entries(), QStringList{dir});
}

// Only a line made up entirely of blanks is refused. Leading, trailing and doubled blanks of a
// real command are kept, so recalling it gives back the same text.
TEST_F(HistoryListTest, BlankCommandLinesAreNotEnteredOthersStayAsTyped) {
    HistoryList list(File(QStringLiteral("Tarvik.HIS")), HistoryList::Kind::Command);
    list.AddCmdHistory(QStringLiteral("  \t "));
    list.AddCmdHistory(QString());
    EXPECT_TRUE(list.Entries().isEmpty());
    list.AddCmdHistory(QStringLiteral(" make  all "));
    EXPECT_EQ(list.Entries(), QStringList{QStringLiteral(" make  all ")});
}

// Reload replaces the entries in memory, so "/one" is lost and not merged with the edited file.
// The blank line is skipped as on first reading, and a file that has gone leaves an empty list.
TEST_F(HistoryListTest, ReloadTakesTheFileAsEdited) {
    HistoryList list(File(), HistoryList::Kind::Path);
    list.Enter(QStringLiteral("/one"));
    ASSERT_TRUE(
        WriteListFile(File(), {QStringLiteral("/edited"), QString(), QStringLiteral("/two")}));
    list.Reload();
    EXPECT_EQ(list.Entries(), (QStringList{QStringLiteral("/edited"), QStringLiteral("/two")}));
    QFile::remove(File());
    list.Reload();
    EXPECT_TRUE(list.Entries().isEmpty());
}

TEST_F(HistoryListTest, AFileThatCannotBeReadIsNeitherShownNorReplaced) {
    // A symbolic link to itself cannot be opened; an empty list must not take its place.
    ASSERT_EQ(::symlink("Tarvik.PHS", QFile::encodeName(File()).constData()), 0);
    {
        HistoryList list(File(), HistoryList::Kind::Path);
        EXPECT_TRUE(list.Entries().isEmpty());
        // The entry is accepted in memory, but neither Save nor the end of the scope may put a new
        // file where the link stands.
        list.Enter(QStringLiteral("/x"));
        EXPECT_FALSE(list.Save());
    }
    EXPECT_TRUE(QFileInfo(File()).isSymLink());
}

TEST_F(HistoryListTest, AnUnreadableFileIsLeftAsItWas) {
    // The length is given because the text holds zero bytes, at which a plain string would end.
    // The eight bytes are the mark, a slash and a line end in UTF-16.
    const QByteArray before("\xFF\xFE/\0\r\0\n\0", 8);
    Put(File(), before);
    QFile::setPermissions(File(), QFileDevice::Permissions());
    {
        // Declared before the list, so it outlives it: the list is also destroyed while the file
        // cannot be read, and that is when a wrong write would happen.
        ObeyPermissions obey;
        ASSERT_TRUE(obey.works());
        // Proves that the read really fails here; a process that may pass over permissions would
        // make the rest of the test meaningless.
        ASSERT_FALSE(QFile(File()).open(QIODevice::ReadOnly));
        HistoryList list(File(), HistoryList::Kind::Path);
        EXPECT_TRUE(list.Entries().isEmpty());
        list.Enter(QStringLiteral("/x"));
    }
    // Reading is allowed again only so that Get can compare the bytes.
    QFile::setPermissions(File(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Get(File()), before);
}

// The parent directories do not exist. Save reports this with false and does not leave a file at
// the path.
TEST_F(HistoryListTest, AFileThatCannotBeWrittenIsReportedAndLeftAlone) {
    const QString path = dir_.filePath(QStringLiteral("no/such/dir/Tarvik.PHS"));
    HistoryList list(path, HistoryList::Kind::Path);
    list.Enter(QStringLiteral("/x"));
    EXPECT_FALSE(list.Save());
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
