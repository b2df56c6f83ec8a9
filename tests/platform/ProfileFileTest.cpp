/*
 * Exercises an INI-style settings file through static calls that take a path, section and key.
 * Tests put exact bytes on disk, call the reader or writer, then compare either the decoded value
 * or the raw bytes of the whole file. Reading is lenient about encodings, line ends and stray
 * lines, while writing rejects names and values that would not read back as one entry. Later tests
 * change the file behind the reader's back and make writes fail, where the old content has to
 * survive.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>

#include "platform/ProfileFile.h"
#include "platform/TextCodec.h"
#include "support/ObeyPermissions.h"
#include "support/QtPrinters.h"

namespace {

// Each test has its own temporary directory, so files left by one are never seen by another.
class ProfileFileTest : public ::testing::Test {
  protected:
    QString Path(const QString& name = QStringLiteral("Tarvik.Ini")) const {
        return dir_.filePath(name);
    }
    // Replaces the file through a rename, as editors do, so each version is a new inode.
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile f(path + QStringLiteral(".new"));
        // A fatal assertion here leaves only this helper. The calling test is marked failed but
        // runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing flushes the buffered bytes, so the rename puts a complete file in place.
        f.close();
        ASSERT_EQ(std::rename(QFile::encodeName(f.fileName()).constData(),
                              QFile::encodeName(path).constData()),
                  0);
    }
    // Returns the raw bytes, without ProfileFile's decoding. The marker text keeps a file that
    // cannot be opened apart from an empty one.
    static QByteArray Get(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll();
    }
    QTemporaryDir dir_;
};

// Nearly every line is a parsing case: blanks around key and value, paired and unpaired quotes, a
// repeated key and section in another case, a line without an equals sign, and both CRLF and LF
// ends.
const QByteArray kSample =
    "; made by hand\r\n"
    "[Tarvik]\r\n"
    "Japanese=True\r\n"
    "  ColumnCount =  3  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"abc\r\n"
    "Empty=\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "a line without equals\r\n"
    "[tarvik]\r\n"
    "Later=in a second copy of the section\r\n"
    "[ Next ]\n"
    "Dup=next\n";

TEST_F(ProfileFileTest, ReadsLikePrivateProfile) {
    Put(Path(), kSample);
    // nullopt means there is no such key, while QString() stands for a key with an empty value.
    // Paired quotes are removed and protect the blanks inside them; the lone quote of Half stays
    // part of its value.
    struct Row {
        const char* section;
        const char* key;
        std::optional<QString> expected;
    } rows[] = {
        {"TARVIK", "japanese", QStringLiteral("True")},
        {"Tarvik", "ColumnCount", QStringLiteral("3")},
        {"Tarvik", "Quoted", QStringLiteral("  spaced  ")},
        {"Tarvik", "Single", QStringLiteral("x")},
        {"Tarvik", "Half", QStringLiteral("\"abc")},
        {"Tarvik", "Empty", QString()},
        {"Tarvik", "DUP", QStringLiteral("first")},
        {"Tarvik", "Later", std::nullopt},  // the first section of a name wins
        {"Tarvik", "a line without equals", std::nullopt},
        {"Tarvik", "; made by hand", std::nullopt},
        {"Next", "Dup", QStringLiteral("next")},
        {"Missing", "Dup", std::nullopt},
        {"Tarvik", "Missing", std::nullopt},
    };
    for (const Row& row : rows) {
        auto got =
            ProfileFile::Read(Path(), QString::fromUtf8(row.section), QString::fromUtf8(row.key));
        EXPECT_EQ(got, row.expected) << row.section << "/" << row.key;
    }
    EXPECT_EQ(ProfileFile::Read(Path(QStringLiteral("none.ini")), QStringLiteral("Tarvik"),
                                QStringLiteral("Japanese")),
              std::nullopt);
    // A repeated section is listed once, in its first spelling, and the blanks inside "[ Next ]"
    // are trimmed.
    EXPECT_EQ(ProfileFile::Sections(Path()),
              QStringList({QStringLiteral("Tarvik"), QStringLiteral("Next")}));
}

TEST_F(ProfileFileTest, ValueIsCutAt512CharactersAndAtNul) {
    QByteArray longValue(600, 'a');
    // The NUL is added as a one-byte array because a C string literal would end at it. Of the 600
    // letters 88 are dropped on reading.
    Put(Path(), "[S]\r\nLong=" + longValue + "\r\nNul=ab" + QByteArray(1, '\0') + "cd\r\n");
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("S"), QStringLiteral("Long")),
              QString(512, u'a'));
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("S"), QStringLiteral("Nul")),
              QStringLiteral("ab"));
    // Blanks before the NUL go as at a line end, so the value reads back the same once written.
    Put(Path(), "[S]\r\nNul=ab " + QByteArray(1, '\0') + "cd\r\n");
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("S"), QStringLiteral("Nul")),
              QStringLiteral("ab"));
}

// A lone CR ends a line as in the list files, so no value read can hold a line break that the
// writer refuses: a stray CR in a hand-edited file used to stop every later save.
TEST_F(ProfileFileTest, ALoneCarriageReturnEndsALine) {
    // This gives three entries: the CR ends Font, the LF ends Size and the CRLF ends Other.
    Put(Path(), "[S]\r\nFont=MS Gothic\rSize=12\nOther=x\r\n");
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("S"), QStringLiteral("Font")),
              QStringLiteral("MS Gothic"));
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("S"), QStringLiteral("Size")),
              QStringLiteral("12"));
    const auto font = ProfileFile::Read(Path(), QStringLiteral("S"), QStringLiteral("Font"));
    ASSERT_TRUE(font);
    EXPECT_TRUE(ProfileFile::Write(Path(), QStringLiteral("S"), QStringLiteral("Font"), *font));
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("S"), QStringLiteral("Other")),
              QStringLiteral("x"));
}

TEST_F(ProfileFileTest, ReadsFilesFromWindows) {
    const QString text =
        QStringLiteral("[設定]\r\nTitle=ファイラー\r\nEditor=C:\\秀丸\\Hidemaru.exe\r\n");
    // The same text in four encodings has to give the same values. The UTF-16 row copies the
    // string's own 16-bit units, two bytes each, so it agrees with its FF FE mark on a
    // little-endian machine.
    struct Row {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"Shift-JIS", TextCodec::ToCp932(text)},
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16LE with mark",
         QByteArray("\xFF\xFE") +
             QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
    };
    for (const Row& row : rows) {
        Put(Path(), row.bytes);
        EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("設定"), QStringLiteral("title")),
                  QStringLiteral("ファイラー"))
            << row.name;
        EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("設定"), QStringLiteral("Editor")),
                  QStringLiteral("C:\\秀丸\\Hidemaru.exe"))
            << row.name;
    }
}

TEST_F(ProfileFileTest, WritesKeepEverythingElse) {
    // The last two lines end in a bare LF, yet each expected result has them with CRLF: a write
    // makes all line ends uniform. Blanks around an equals sign go only on the line that is
    // replaced, so "ColumnCount = 2" stays as it is when another key is written.
    const QByteArray before =
        "; comment\r\n"
        "[Other]\r\n"
        "Key=other\r\n"
        "\r\n"
        "[Tarvik]\r\n"
        "ColumnCount = 2\r\n"
        "junk line\r\n"
        "\r\n"
        "[Last]\n"
        "X=1\n";
    struct Row {
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    } rows[] = {
        // An existing key is replaced in place, keeping its spelling.
        {"TARVIK", "columncount", "5",
         "; comment\r\n[Other]\r\nKey=other\r\n\r\n[Tarvik]\r\nColumnCount=5\r\njunk line\r\n"
         "\r\n[Last]\r\nX=1\r\n"},
        // A new key ends its section, before the blank separator.
        {"Tarvik", "FontSize", "10.5",
         "; comment\r\n[Other]\r\nKey=other\r\n\r\n[Tarvik]\r\nColumnCount = 2\r\njunk line\r\n"
         "FontSize=10.5\r\n\r\n[Last]\r\nX=1\r\n"},
        // A new section goes at the end.
        {"New", "K", "v",
         "; comment\r\n[Other]\r\nKey=other\r\n\r\n[Tarvik]\r\nColumnCount = 2\r\njunk line\r\n"
         "\r\n[Last]\r\nX=1\r\n\r\n[New]\r\nK=v\r\n"},
    };
    for (const Row& row : rows) {
        // Start again from the same bytes, so the rows do not build on each other.
        Put(Path(), before);
        ASSERT_TRUE(ProfileFile::Write(Path(), QString::fromUtf8(row.section),
                                       QString::fromUtf8(row.key), QString::fromUtf8(row.value)));
        EXPECT_EQ(Get(Path()), row.after) << row.key;
        // Reading back at once also shows that the reader does not answer with content from before
        // the write.
        EXPECT_EQ(
            ProfileFile::Read(Path(), QString::fromUtf8(row.section), QString::fromUtf8(row.key)),
            QString::fromUtf8(row.value));
    }
}

TEST_F(ProfileFileTest, WriteCreatesTheFileAndConvertsShiftJisToUtf8) {
    ASSERT_TRUE(ProfileFile::Write(Path(), QStringLiteral("Tarvik"), QStringLiteral("Version"),
                                   QStringLiteral("069.402")));
    // The first section of a new file gets no blank line before it, unlike one added after
    // existing content.
    EXPECT_EQ(Get(Path()), "[Tarvik]\r\nVersion=069.402\r\n");

    Put(Path(), TextCodec::ToCp932(QStringLiteral("[Tarvik]\r\nTitle=ファイラー\r\n")));
    ASSERT_TRUE(ProfileFile::Write(Path(), QStringLiteral("Tarvik"), QStringLiteral("Editor"),
                                   QStringLiteral("エディタ")));
    // The old Title line is converted together with the new one, so the file never mixes two
    // encodings. No byte order mark is added.
    EXPECT_EQ(Get(Path()),
              QStringLiteral("[Tarvik]\r\nTitle=ファイラー\r\nEditor=エディタ\r\n").toUtf8());
}

TEST_F(ProfileFileTest, WriteManyAppliesInOrder) {
    // The third change matches the key made by the first, ignoring case. Its value wins, so k1
    // goes from 1 to 3, but the spellings A and k1 stay.
    ASSERT_TRUE(ProfileFile::WriteMany(
        Path(), {{QStringLiteral("A"), QStringLiteral("k1"), QStringLiteral("1")},
                 {QStringLiteral("B"), QStringLiteral("k2"), QStringLiteral("2")},
                 {QStringLiteral("a"), QStringLiteral("K1"), QStringLiteral("3")}}));
    EXPECT_EQ(Get(Path()), "[A]\r\nk1=3\r\n\r\n[B]\r\nk2=2\r\n");
}

TEST_F(ProfileFileTest, Deletes) {
    const QByteArray before = "[A]\r\nk=1\r\nK=2\r\nm=3\r\n[B]\r\nk=4\r\n[a]\r\nz=5\r\n";
    Put(Path(), before);
    // Both k=1 and K=2 go. Removing just the first would make the second visible to a reader. The
    // k in section B is left alone.
    ASSERT_TRUE(ProfileFile::DeleteKey(Path(), QStringLiteral("a"), QStringLiteral("K")));
    EXPECT_EQ(Get(Path()), "[A]\r\nm=3\r\n[B]\r\nk=4\r\n[a]\r\nz=5\r\n");
    // Both [A] and the later [a] go, for the same reason: with only the first removed, z=5 would
    // become readable.
    ASSERT_TRUE(ProfileFile::DeleteSection(Path(), QStringLiteral("A")));
    EXPECT_EQ(Get(Path()), "[B]\r\nk=4\r\n");

    // Deleting from a file that is not there creates nothing.
    const QString none = Path(QStringLiteral("none.ini"));
    // Nothing to delete counts as success.
    EXPECT_TRUE(ProfileFile::DeleteSection(none, QStringLiteral("A")));
    EXPECT_TRUE(ProfileFile::DeleteKey(none, QStringLiteral("A"), QStringLiteral("k")));
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(ProfileFileTest, RejectsNamesAndValuesThatWouldBreakTheFile) {
    Put(Path(), "[A]\r\nk=1\r\n");
    // Each row has one fault. The first value would read back as 1 followed by a new section, and
    // key "a=b" with value 1 would read back as key a with value "b=1".
    struct Row {
        QString section, key, value;
    } rows[] = {
        {QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1\r\n[Evil]\r\nx=1")},
        {QStringLiteral("A"), QStringLiteral("a=b"), QStringLiteral("1")},
        {QStringLiteral("A"), QStringLiteral("[k]"), QStringLiteral("1")},
        {QStringLiteral("A"), QString(), QStringLiteral("1")},
        {QStringLiteral("A\nB"), QStringLiteral("k"), QStringLiteral("1")},
        {QString(), QStringLiteral("k"), QStringLiteral("1")},
    };
    for (const Row& row : rows) {
        auto result = ProfileFile::Write(Path(), row.section, row.key, row.value);
        ASSERT_FALSE(result.ok()) << row.key.toStdString();
        EXPECT_EQ(result.error().code, EINVAL);
    }
    // Checked once after all rows, so not one of the refused writes may have touched the file.
    EXPECT_EQ(Get(Path()), "[A]\r\nk=1\r\n");
}

TEST_F(ProfileFileTest, NoticesChangesMadeByOthers) {
    Put(Path(), "[A]\r\nk=1\r\n");
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("A"), QStringLiteral("k")),
              QStringLiteral("1"));
    Put(Path(), "[A]\r\nk=2\r\n");  // same size, new file
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("A"), QStringLiteral("k")),
              QStringLiteral("2"));
    // A removed file has to read as absent, not as the value last seen.
    QFile::remove(Path());
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("A"), QStringLiteral("k")), std::nullopt);
}

TEST_F(ProfileFileTest, NoticesAnInPlaceChangeThatKeepsTheStamp) {
    Put(Path(), "[A]\r\nk=1\r\n");
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("A"), QStringLiteral("k")),
              QStringLiteral("1"));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &before), 0);
    {
        // The inner scope closes the file before the times are put back. A later flush would move
        // the modification time again.
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Offset 7 is the value: "[A]" and CRLF take bytes 0 to 4, "k=" takes 5 and 6.
        f.seek(7);
        f.write("2");
    }
    // Same inode, size and modification time, as two writes within one clock tick leave it.
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    // This restores the access and modification times, but the call itself updates the inode's
    // change time, which cannot be set back.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path()).constData(), times, 0), 0);
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("A"), QStringLiteral("k")),
              QStringLiteral("2"));
}

TEST_F(ProfileFileTest, FailedWriteLeavesTheOldFile) {
    const QByteArray before = "[A]\r\nk=1\r\n";
    Put(Path(), before);
    // A file size limit makes the write itself fail, for any user.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process. Ignored, the write past the limit returns an error
    // instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Copying the old limits keeps the hard limit, so the soft one can be raised again without
    // privileges.
    struct rlimit small = old;
    // The old file of 10 bytes fits within 16. The new one needs 7 + 100 + 2 = 109 bytes and does
    // not.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result =
        ProfileFile::Write(Path(), QStringLiteral("A"), QStringLiteral("k"), QString(100, u'x'));
    // The limit covers the whole process, so it is lifted before any check can fail and print or
    // end the test.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(Get(Path()), before);
    // The failed write must not leave a temporary file behind either.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Tarvik.Ini")});
}

TEST_F(ProfileFileTest, ReadOnlyDirectoryIsAnError) {
    const QByteArray before = "[A]\r\nk=1\r\n";
    Put(Path(), before);
    // Without write permission on the directory, no entry in it can be created, renamed or
    // removed.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Declared outside the block, so the checks run after ObeyPermissions is gone and the
    // directory is writable again.
    Result<void> result;
    {
        ObeyPermissions obey;
        // A process with root's rights passes over permission bits, and the write would then
        // succeed and prove nothing.
        ASSERT_TRUE(obey.works());
        result = ProfileFile::Write(Path(), QStringLiteral("A"), QStringLiteral("k"),
                                    QStringLiteral("2"));
    }
    // Needed for the cleanup too, since the temporary directory has to delete its contents.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(Get(Path()), before);
}

TEST_F(ProfileFileTest, UnreadableTargetIsNotReplaced) {
    // A directory where the file should be: reading fails, so writing must not clobber it.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Tarvik.Ini")));
    auto result =
        ProfileFile::Write(Path(), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1"));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(QFileInfo(Path()).isDir());
    // For a reader this looks the same as a missing file. Only the writer reports the failure.
    EXPECT_EQ(ProfileFile::Read(Path(), QStringLiteral("A"), QStringLiteral("k")), std::nullopt);
}

}  // namespace
