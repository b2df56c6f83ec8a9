// Listing archives into ArcFiles: field rules for per-entry queries and for member records.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

#include "archive/ArcFile.h"
#include "archive/ArchiveNotifier.h"
#include "archive/ArchiverLibraries.h"
#include "archive/NubarTable.h"
#include "archive/ResponseFile.h"
#include "archive/WorkDirectory.h"
#include "archive/cLHA.h"
#include "archive/cTar.h"
#include "archive/cZip.h"
#include "grid/TextCells.h"
#include "platform/FakeFailingFileSystem.h"
#include "platform/FileSystem.h"

namespace {

// Collects the warnings a wrapper raises, so that a test can count them and compare their text.
// The wrapper gets its address at construction and reports through it later, during SetArcFile, so
// the tests declare the notifier first and it outlives the wrapper.
struct RecordingNotifier : ArchiveNotifier {
    QStringList warnings;
    void Warning(const QString& text) override { warnings << text; }
};

// The directory is fixed at build time by TARVIK_FAKE_ARCHIVER_DIR and is used twice: as the
// library directory and for SearchPath, whose first argument stays empty. Tests keep the result in
// a local declared before the wrappers that are built from it.
ArchiverLibraries FakeLibraries() {
    const QString dir = QStringLiteral(TARVIK_FAKE_ARCHIVER_DIR);
    return ArchiverLibraries(dir, SearchPath({}, dir));
}

}  // namespace

TEST(ArchiveListing, LhaPerEntryQueries) {
    ArchiverLibraries libraries = FakeLibraries();
    RecordingNotifier notifier;
    cLHA lha(libraries, &notifier);
    // An assertion rather than an expectation, because the Item(1) and Item(2) calls below need
    // both members to exist. Items count from 1.
    ASSERT_EQ(lha.SetArcFile("/tmp/good.lzh"), 2);  // the directory member is dropped
    ArcFiles& files = lha.GetArcFiles();
    const ArcFile& top = files.Item(1);
    EXPECT_EQ(top.filename, "top.txt");
    // A member without a folder gets "/" as its path, while a nested one gets its folders with no
    // leading slash, as "dir/sub/" below.
    EXPECT_EQ(top.Path, "/");
    EXPECT_EQ(top.OriginalSize, 1000);
    EXPECT_EQ(top.CompressedSize, 400);
    // The ratio is the compressed size as a percentage of the original: 400 of 1000 gives 40.0.
    EXPECT_FLOAT_EQ(top.Ratio, 40.0f);
    EXPECT_EQ(top.Attr, "a--r");
    EXPECT_EQ(top.Method, "-lh5-");
    EXPECT_EQ(top.CRC, 0x1234ABCDu);
    // 1709985600 is noon UTC on 9 March 2024. QDateTime compares moments, so a value left in UTC
    // would pass here too; the next check is what pins the conversion to local time.
    EXPECT_EQ(top.WriteTime, QDateTime::fromSecsSinceEpoch(1709985600).toLocalTime());
    EXPECT_EQ(top.WriteTime.timeSpec(), Qt::LocalTime);

    const ArcFile& deep = files.Item(2);
    EXPECT_EQ(deep.filename, QString::fromUtf8("日本.txt"));
    EXPECT_EQ(deep.Path, "dir/sub/");
    // Cut to 32 bits this would read 5000000000 - 4294967296 = 705032704.
    EXPECT_EQ(deep.OriginalSize, 5000000000LL);  // 64-bit sizes
    EXPECT_EQ(deep.Attr, "");                    // attribute unknown
    EXPECT_EQ(deep.CRC, 0u);                     // CRC unknown
    EXPECT_FLOAT_EQ(deep.Ratio, 0.0f);           // ratio unknown
    EXPECT_FALSE(deep.WriteTime.isValid());      // time query failed
    // The unknown fields above end as empty or zero values without a warning. Checking this here
    // also makes the count of 1 below belong to the missing archive alone, since both wrappers
    // share the notifier.
    EXPECT_TRUE(notifier.warnings.isEmpty());

    cLHA missing(libraries, &notifier);
    EXPECT_EQ(missing.SetArcFile("/tmp/missing.lzh"), 0);
    ASSERT_EQ(notifier.warnings.size(), 1);
    // The whole message is compared: the quoted path as it was passed in, and a bare carriage
    // return with no line feed.
    EXPECT_EQ(notifier.warnings[0],
              QString::fromUtf8("'/tmp/missing.lzh' のﾊﾝﾄﾞﾙの取得に失敗したのサ\rヽ( ´ー｀)丿ﾌｯ"));
}

// Here the fields come from the member record, except the attribute, so the same two members show
// other limits than in the LHA listing: a 32-bit size, and times given as local clock readings.
TEST(ArchiveListing, TarMemberRecordsWithAttributeByQuery) {
    ArchiverLibraries libraries = FakeLibraries();
    RecordingNotifier notifier;
    cTar tar(libraries, &notifier);
    EXPECT_TRUE(tar.CheckArchive("/tmp/good.tgz"));
    EXPECT_FALSE(tar.CheckArchive("/tmp/broken.tgz"));
    ASSERT_EQ(tar.SetArcFile("/tmp/good.tgz"), 2);
    const ArcFile& top = tar.GetArcFiles().Item(1);
    EXPECT_EQ(top.filename, "top.txt");
    EXPECT_EQ(top.Attr, "a--r");  // by query, not the record's text
    EXPECT_EQ(top.Method, "-lh5-");
    EXPECT_FLOAT_EQ(top.Ratio, 40.0f);
    // Built from a local date and time rather than from epoch seconds, so the expectation holds in
    // whatever time zone the test runs.
    EXPECT_EQ(top.WriteTime, QDateTime(QDate(2024, 3, 9), QTime(13, 45, 30), Qt::LocalTime));
    const ArcFile& deep = tar.GetArcFiles().Item(2);
    // The mask leaves 705032704, the low 32 bits of the size that the LHA listing gives in full.
    EXPECT_EQ(deep.OriginalSize, 5000000000LL & 0xFFFFFFFF);  // records hold 32 bits
    EXPECT_EQ(deep.Attr, "");
    EXPECT_EQ(deep.WriteTime, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58), Qt::LocalTime));
}

TEST(ArchiveListing, AStopFlagEndsTheListingBeforeTheNextMember) {
    ArchiverLibraries libraries = FakeLibraries();
    RecordingNotifier notifier;
    // The wrapper is handed the address of the flag, so the flag is declared before both wrappers
    // and outlives them.
    std::atomic<bool> stop{true};
    cTar stopped(libraries, &notifier);
    stopped.StopListingOn(&stop);
    // The flag is already set when the listing starts, so not even the first member is taken and
    // the count is 0.
    EXPECT_EQ(stopped.SetArcFile("/tmp/good.tgz"), 0);
    // With the flag cleared the same archive lists both members, which shows that the flag's value
    // ends a listing and not the mere presence of a flag. A second wrapper keeps this count apart
    // from the stopped one.
    stop = false;
    cTar going(libraries, &notifier);
    going.StopListingOn(&stop);
    EXPECT_EQ(going.SetArcFile("/tmp/good.tgz"), 2);
}

TEST(ArchiveListing, CommandEntryOutputAndReturnCode) {
    ArchiverLibraries libraries = FakeLibraries();
    // No notifier is given: this test looks at command lines, output and return codes, not at
    // warnings.
    cLHA lha(libraries, nullptr);
    lha.Pack("a.lzh", "/src/", "x.txt", 7, "-o2");
    EXPECT_EQ(lha.ReturnCode(), 0);
    EXPECT_EQ(lha.CommandLine(), "u -a1 -r2 -x1 -o2 -l1 -jp1 a.lzh /src/ x.txt");
    // The fake library echoes the line it received, so a match shows that the command arrived
    // unchanged. The echo starts with "cmdW:" for LHA and with "cmd:" for TAR, where it also ends
    // in a line break.
    EXPECT_EQ(lha.OutPut(), "cmdW:u -a1 -r2 -x1 -o2 -l1 -jp1 a.lzh /src/ x.txt");
    // Setting a command line runs it at once. ReturnCode belongs to the latest command, so the 0
    // left by Pack gives way to 0x8017.
    lha.SetCommandLine("t FAIL.lzh");
    EXPECT_EQ(lha.ReturnCode(), 0x8017);
    EXPECT_EQ(lha.Version(), 300);

    cTar tar(libraries, nullptr);
    tar.Pack("a.tgz", "/src/", "x.txt", 7, "-z6");
    // The "--" before the file name is what TarPack writes for library version 229 and leaves out
    // for 228, so this line depends on the version the wrapper passes on.
    EXPECT_EQ(tar.CommandLine(),
              "-c -v -AH --use-directory=1 -z6 --display-dialog=1 -f a.tgz /src/ -- x.txt");
    EXPECT_EQ(tar.OutPut(), "cmd:" + tar.CommandLine() + "\r\n");
    // A buffer filled to the end has no NUL: kept whole, followed by the overflow mark.
    tar.MaxFileCount = 1;
    tar.SetCommandLine("LONG");
    // The sum is 400 + 9 + 1 = 410. Since the text ends with the 9 characters of the mark, the one
    // extra character stands before it.
    EXPECT_EQ(tar.OutPut().size(), 80 + 320 + QStringLiteral("[more...]").size() + 1);
    EXPECT_TRUE(tar.OutPut().endsWith("[more...]"));
}

TEST(ArchiveListing, FieldHelpers) {
    EXPECT_EQ(AttributeLetters(0x20), "a--w");
    // 0x27 is 0x20 + 0x04 + 0x02 + 0x01: archive, system, hidden and read-only, one letter each in
    // that order. A cleared bit leaves "-" in the first three places, while the last place shows
    // "w" instead of "r".
    EXPECT_EQ(AttributeLetters(0x27), "ashr");
    EXPECT_EQ(AttributeLetters(0x00), "---w");
    // -1 means unknown and gives an empty text, unlike 0, which is a known attribute with no bit
    // set and gives "---w".
    EXPECT_EQ(AttributeLetters(-1), "");
    EXPECT_FLOAT_EQ(RatioFromPerMille(456), 45.6f);
    EXPECT_FLOAT_EQ(RatioFromPerMille(-1), 0.0f);
    // Exactly what the one-decimal text reads back as, for every value a listing gives.
    for (int perMille = -2; perMille <= 20000; ++perMille) {
        // -1 is the mark for an unknown ratio and yields 0.0, whereas its text would read back as
        // -0.1. The neighbouring -2 has no such meaning and converts to -0.2 like an ordinary
        // number.
        if (perMille == -1) continue;
        // Compared exactly, not within a tolerance, so the result must be the very float that
        // parsing gives: 456 must equal "45.6" read back. ASSERT stops at the first mismatch
        // instead of reporting thousands.
        ASSERT_EQ(RatioFromPerMille(perMille), QString::number(perMille / 10.0, 'f', 1).toFloat())
            << perMille;
    }
    QString name, path;
    // The split is at the last separator. Backslashes come out as slashes, and the path keeps its
    // closing slash.
    SplitMemberName("a\\b\\c.txt", name, path);
    EXPECT_EQ(name, "c.txt");
    EXPECT_EQ(path, "a/b/");
    SplitMemberName("dir/", name, path);
    EXPECT_EQ(name, "");
    // A DOS date of 0 has month 0 and day 0, which is no calendar date, so the result is invalid
    // rather than some day in 1980.
    EXPECT_FALSE(FromDosDateTime(0, 0).isValid());
    ArcFiles files;
    files.Add("ignored", "n", "/", 1, 2, 50, QDateTime(), "A--W", "m", 3);
    // Attributes are stored in lower case however they were passed: "A--W" reads back as "a--w".
    EXPECT_EQ(files.Item(1).Attr, "a--w");
    EXPECT_EQ(files.Count(), 1);
    files.Remove(1);
    EXPECT_EQ(files.Count(), 0);
}

TEST(ArchiveListing, ZipListingParsedFromExtractorOutput) {
    // Each line: name, then original, compressed, ratio, date, time, attribute, method, CRC.
    ArcFiles files;
    // Four lines have the shape of an entry, but two count: "dir/" is a directory, and "after.txt"
    // stands behind the line of dashes, which ends the listing. It is a well-formed entry on
    // purpose, so nothing but its place can exclude it. The third entry has seconds in its time
    // and the others do not; both forms must be read.
    const QString named = QStringLiteral(
        "Archive: x.zip\n"
        "header\n"
        "top file.txt 1000 400 40% 2024-03-09 13:45 a--w Deflate 1234abcd\n"
        "dir/ 0 0 0% 2024-03-09 13:45 ---w Stored 00000000\n"
        "dir/in.txt 500 100 20% 2024-03-09 13:46:10 a--w Deflate 0000ffff\n"
        "--------------\n"
        "after.txt 1500 500 33% 2024-03-09 13:46 a--w Deflate 00000000\n");
    cZip::ParseListing(named, files);
    ASSERT_EQ(files.Count(), 2);
    // The name contains a blank, so it cannot end at the first one: it is whatever stands before
    // the eight fields that follow it.
    EXPECT_EQ(files.Item(1).filename, "top file.txt");
    EXPECT_EQ(files.Item(1).Path, "/");
    EXPECT_EQ(files.Item(1).OriginalSize, 1000);
    EXPECT_EQ(files.Item(1).CompressedSize, 400);
    EXPECT_FLOAT_EQ(files.Item(1).Ratio, 40.0f);
    EXPECT_EQ(files.Item(1).CRC, 0x1234ABCDu);
    EXPECT_EQ(files.Item(1).Method, "Deflate");
    EXPECT_EQ(files.Item(1).WriteTime, QDateTime(QDate(2024, 3, 9), QTime(13, 45)));
    EXPECT_EQ(files.Item(2).filename, "in.txt");
    EXPECT_EQ(files.Item(2).Path, "dir/");
}

TEST(ArchiveResponseFile, EncodingsNamesAndRemoval) {
    QTemporaryDir dir;
    PosixFileSystem real;
    const QString lines = ResponseLines({QString::fromUtf8("日本.txt"), "-gb-x.txt"});
    // Each name is followed by CR LF, the last one included. A name that already carries the "-gb"
    // escape passes through untouched.
    EXPECT_EQ(lines, QString::fromUtf8("日本.txt\r\n-gb-x.txt\r\n"));
    QString path;
    {
        // The object lives in an inner block so that the check after the block sees the state its
        // destructor leaves. The path is copied out beforehand for that check.
        ResponseFile utf16 =
            ResponseFile::Make(real, dir.path(), lines, ResponseFile::Encoding::Utf16);
        ASSERT_TRUE(utf16.IsValid());
        path = utf16.Path();
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("~FM"));
        EXPECT_EQ(QFileInfo(path).absolutePath(), dir.path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The two lines are 8 + 11 = 19 UTF-16 units, so 38 bytes; a byte-order mark would make it
        // 40.
        EXPECT_EQ(bytes.size(), lines.size() * 2);  // no byte-order mark
        // The bytes are read in the machine's own order, so this also fails if they were written
        // in the other one.
        EXPECT_EQ(
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), lines.size()),
            lines);
    }
    EXPECT_FALSE(QFile::exists(path));  // removed with the object
    ResponseFile utf8 = ResponseFile::Make(real, dir.path(), lines, ResponseFile::Encoding::Utf8);
    QFile f8(utf8.Path());
    ASSERT_TRUE(f8.open(QIODevice::ReadOnly));
    EXPECT_EQ(f8.readAll(), lines.toUtf8());
    ResponseFile system =
        ResponseFile::Make(real, dir.path(), lines, ResponseFile::Encoding::SystemLines);
    QFile fs(system.Path());
    ASSERT_TRUE(fs.open(QIODevice::ReadOnly));
    // This encoding closes the text with an additional CR LF, so the file ends in an empty line.
    EXPECT_EQ(fs.readAll(), (lines + "\r\n").toUtf8());
    // Both objects are still alive, so two response files in one directory must get different
    // names.
    EXPECT_NE(utf8.Path(), system.Path());

    // A missing directory is not created; Make returns an object that reports itself invalid.
    ResponseFile nowhere =
        ResponseFile::Make(real, dir.path() + "/no/such", lines, ResponseFile::Encoding::Utf8);
    EXPECT_FALSE(nowhere.IsValid());
}

// A response file or work directory the file system refuses is no file and leaves nothing.
TEST(ArchiveResponseFile, AFailingFileSystemLeavesNoFileBehind) {
    QTemporaryDir dir;
    PosixFileSystem real;
    const QByteArray at = QFile::encodeName(dir.path());
    const QString lines = ResponseLines({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    {
        FakeFailingFileSystem full(real);
        // The text is "a.txt" and "b.txt" with CR LF after each, 14 bytes in all. With room for 3
        // the failure comes while writing, after the file has been created, so Make has something
        // to clean up. The second case fails at creation already.
        full.LimitSpace(at, 3);
        EXPECT_FALSE(
            ResponseFile::Make(full, dir.path(), lines, ResponseFile::Encoding::Utf8).IsValid());
        FakeFailingFileSystem refusing(real);
        refusing.Fail(FakeFailingFileSystem::Creating, at, EACCES);
        EXPECT_FALSE(ResponseFile::Make(refusing, dir.path(), lines, ResponseFile::Encoding::Utf8)
                         .IsValid());
        // Shows that both planned failures really occurred; otherwise an invalid object could have
        // some other cause.
        EXPECT_EQ(full.Failures() + refusing.Failures(), 2);
    }
    // Hidden is asked for explicitly, because without it QDir::isEmpty would overlook a leftover
    // dot file.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    FakeFailingFileSystem noDirectories(real);
    noDirectories.Fail(FakeFailingFileSystem::MakingDirectory, at, EACCES);
    EXPECT_FALSE(WorkDirectory(noDirectories, dir.path(), QStringLiteral("Tarvik")).IsValid());
    // The first free number is taken, and the directory goes with everything in it.
    QDir(dir.path()).mkdir(QStringLiteral("Tarvik.000"));
    // Declared outside the block, because the path is still needed once the directory's owner is
    // gone.
    QString made;
    {
        WorkDirectory work(real, dir.path(), QStringLiteral("Tarvik"));
        ASSERT_TRUE(work.IsValid());
        made = work.Path();
        EXPECT_EQ(QFileInfo(made).fileName(), "Tarvik.001");
        // Only its owner may enter it.
        EXPECT_EQ(QFileInfo(made).permissions() & 0x7077,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Nested folders with a file inside make a plain removal of an empty directory
        // insufficient. The file object is declared after the work directory, so it closes before
        // the removal starts.
        QDir(made).mkpath(QStringLiteral("sub/deeper"));
        QFile inner(made + QStringLiteral("/sub/m.txt"));
        ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QFileInfo::exists(made));
}

TEST(ArchiveListing, SortKeysPadNamesByCellsWhateverTheirCharacters) {
    // The names cover a base longer than 16 cells, a missing extension, wide characters that take
    // two cells, a tab, and a mix of narrow and wide.
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("a-very-long-file-name.extension"),
                               QStringLiteral("noext"), QStringLiteral("日本語の名前.テキスト"),
                               QStringLiteral("tab\there.c"), QStringLiteral("mixed日本.txt")}) {
        NubarMember m;
        m.name = name;
        const QString padded = PadCells(m.Base(), 16) + PadCells(m.Extension(), 6);
        EXPECT_EQ(NubarTable::SortKey(m, u'n'), padded.toUpper()) << name.toStdString();
    }
    // An unknown order letter gives an empty key rather than falling back to the name.
    EXPECT_EQ(NubarTable::SortKey(NubarMember{}, u'x'), QString());
}

// Every order builds its key the same way for plain and for wide names, whatever the letter case.
TEST(ArchiveListing, SortKeysOfEveryOrderPutSizeOrDateBeforeTheName) {
    // The names include an empty base, an empty extension and an extension over 6 cells. "ß"
    // becomes "SS" in upper case, so the key matches only if padding comes before upper-casing.
    for (const QString& name :
         {QStringLiteral("Read.Me"), QStringLiteral(".hidden"), QStringLiteral("end."),
          QStringLiteral("ab.cdefghij"), QStringLiteral("ß.txt"), QStringLiteral("長い名前.md")}) {
        NubarMember m;
        m.name = name;
        m.originalSize = 1234;
        m.date = QDateTime(QDate(2024, 3, 9), QTime(13, 45, 2));
        const QString base = PadCells(m.Base(), 16), ext = PadCells(m.Extension(), 6);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(NubarTable::SortKey(m, u'N'), (base + ext).toUpper());
        EXPECT_EQ(NubarTable::SortKey(m, u'e'), (ext + base).toUpper());
        // The size is right-aligned with blanks, so comparing keys as text orders sizes as
        // numbers: without the blanks "999" would sort after "1234".
        EXPECT_EQ(NubarTable::SortKey(m, u's'),
                  QStringLiteral("           1234") + (base + ext).toUpper());
        // With the year first and fixed widths, text order is also order in time. The name behind
        // it separates members with equal dates.
        EXPECT_EQ(NubarTable::SortKey(m, u'd'),
                  QStringLiteral("2024/03/09 13:45:02") + (base + ext).toUpper());
    }
}
