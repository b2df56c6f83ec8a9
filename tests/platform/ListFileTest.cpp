/*
 * Checks the line-list files: writing produces UTF-16LE with a byte order mark and CRLF, while
 * reading accepts several encodings and line ends. Tests put raw bytes on disk with Put and
 * inspect them with Get, so reader and writer are each checked against bytes and not only against
 * each other. Damaged input must still read, and a failed write must leave the previous file as it
 * was.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <random>

#include "platform/ListFile.h"
#include "platform/TextCodec.h"
#include "support/QtPrinters.h"

namespace {

class ListFileTest : public ::testing::Test {
  protected:
    QString Path(const QString& name = QStringLiteral("Tarvik.HIS")) const {
        return dir_.filePath(name);
    }
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The marker text keeps a file that cannot be opened distinct from an empty one.
    static QByteArray Get(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir_;
};

// Works on UTF-16 code units, low byte first: U+65E5 becomes E5 65, and a character beyond U+FFFF
// contributes its two surrogates in turn.
QByteArray Utf16Le(const QString& s) {
    QByteArray out;
    for (QChar c : s) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

QByteArray Utf16Be(const QString& s) {
    QByteArray out;
    for (QChar c : s) {
        out.append(static_cast<char>(c.unicode() >> 8));
        out.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return out;
}

TEST_F(ListFileTest, WritesUtf16LeWithMarkAndCrlf) {
    const QStringList lines = {QStringLiteral("C:\\Program Files"), QStringLiteral("日本語のパス"),
                               QString(), QStringLiteral("😀 last")};
    ASSERT_TRUE(WriteListFile(Path(), lines));
    EXPECT_EQ(Get(Path()),
              "\xFF\xFE" +
                  Utf16Le(QStringLiteral("C:\\Program Files\r\n日本語のパス\r\n\r\n😀 last\r\n")));
    auto read = ReadListFile(Path());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, lines);

    // An empty list still writes the mark, and reading that file gives no lines rather than one
    // empty line.
    ASSERT_TRUE(WriteListFile(Path(), {}));
    EXPECT_EQ(Get(Path()), "\xFF\xFE");
    read = ReadListFile(Path());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEmpty());
}

// The rows decode to the same three lines. Those without a final line end show that the last line
// is kept, and the others that a final line end adds no empty line.
TEST_F(ListFileTest, ReadsEveryEncodingAndLineEnd) {
    const QStringList expected = {QStringLiteral("c:\\temp"), QStringLiteral("ソート"),
                                  QStringLiteral("x")};
    struct Row {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"UTF-8, LF, no final end", QStringLiteral("c:\\temp\nソート\nx").toUtf8()},
        {"UTF-8 with mark, CRLF",
         "\xEF\xBB\xBF" + QStringLiteral("c:\\temp\r\nソート\r\nx\r\n").toUtf8()},
        {"Shift-JIS, CRLF", TextCodec::ToCp932(QStringLiteral("c:\\temp\r\nソート\r\nx\r\n"))},
        {"Shift-JIS, CR", TextCodec::ToCp932(QStringLiteral("c:\\temp\rソート\rx\r"))},
        {"UTF-16BE with mark", "\xFE\xFF" + Utf16Be(QStringLiteral("c:\\temp\r\nソート\r\nx\r\n"))},
        {"UTF-16LE with mark, LF", "\xFF\xFE" + Utf16Le(QStringLiteral("c:\\temp\nソート\nx"))},
    };
    for (const Row& row : rows) {
        Put(Path(), row.bytes);
        auto read = ReadListFile(Path());
        ASSERT_TRUE(read) << row.name;
        EXPECT_EQ(*read, expected) << row.name;
    }
}

TEST_F(ListFileTest, ErrorsCarryTheirCode) {
    auto missing = ReadListFile(Path(QStringLiteral("none.JMP")));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);

    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("dir.JMP")));
    // Opening a directory for reading can succeed on Linux, so this case needs its own error.
    auto directory = ReadListFile(Path(QStringLiteral("dir.JMP")));
    ASSERT_FALSE(directory);
    EXPECT_EQ(directory.error().code, EISDIR);

    auto nowhere = WriteListFile(dir_.filePath(QStringLiteral("no/such/dir/x.JMP")), {"a"});
    EXPECT_FALSE(nowhere);
}

TEST_F(ListFileTest, MalformedBytesDoNotCrash) {
    // Odd byte count after a UTF-16 mark: the stray byte is dropped.
    Put(Path(), "\xFF\xFE" + Utf16Le(QStringLiteral("ab\r\ncd")) + "\x41");
    auto odd = ReadListFile(Path());
    ASSERT_TRUE(odd);
    EXPECT_EQ(*odd, QStringList({QStringLiteral("ab"), QStringLiteral("cd")}));

    // Lone surrogates and stray bytes in every form still read.
    Put(Path(), QByteArray("\xFF\xFE\x00\xD8\x0A\x00\x00\xDC", 8));
    // After the mark come D800, a line feed and DC00, so the two surrogate halves stand on
    // different lines and cannot pair up.
    EXPECT_TRUE(ReadListFile(Path()));
    // The fixed seed repeats the same bytes on each run, so a failing round can be reproduced.
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round) {
        QByteArray bytes(1 + static_cast<int>(random() % 300), Qt::Uninitialized);
        for (char& b : bytes) b = static_cast<char>(random());
        // Rounds alternate between a UTF-16 mark, a UTF-8 mark and no mark, which sends random
        // bytes down each detection path.
        if (round % 3 == 0) bytes.prepend("\xFF\xFE");
        if (round % 3 == 1) bytes.prepend("\xEF\xBB\xBF");
        Put(Path(), bytes);
        EXPECT_TRUE(ReadListFile(Path())) << round;
    }
}

TEST_F(ListFileTest, FailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(WriteListFile(Path(), {QStringLiteral("old")}));
    const QByteArray before = Get(Path());
    // A file size limit makes the write fail for any user, root included.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which would end the test process by default; when it is
    // ignored, the write returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the old value can be restored without privileges. The new
    // content needs 2 + 200 + 4 = 206 bytes, well over 16.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = WriteListFile(Path(), {QString(100, u'n')});
    // The limit holds for the whole process, so it is lifted before the checks, which may
    // themselves write to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(result);
    EXPECT_EQ(Get(Path()), before);
    // No partly written temporary file may stay behind either.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Tarvik.HIS")});
}

}  // namespace
