/*
 * Checks the text view's document: bytes are opened, their character set is recognised, and a
 * worker thread splits them into screen rows that can be fetched, searched and read from the end.
 * Most tests write a file, load it to the end and compare rows, since counts are final only then.
 * Rows count from 0 and lines from 1, and a finished document closes with an "[EOF]" row. The stop
 * test instead holds the worker in its callback, and the error tests look at what opening returns.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <condition_variable>
#include <mutex>

#include "ViewerFixture.h"
#include "platform/FakeFailingFileSystem.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"
#include "viewer/DumpDocument.h"
#include "viewer/LineScanner.h"
#include "viewer/TextDocument.h"

namespace {
using namespace std::chrono_literals;
using viewer_test::Encoded;
using viewer_test::kJapanese;

// Opens the file and waits up to 20 seconds for the worker, so callers see final row counts. A
// failed open gives null, which is why callers assert the pointer first.
std::unique_ptr<TextDocument> Load(const QString& path, int width = 80, int tab = 8) {
    auto doc = TextDocument::Open(RealFiles(), path, {width, tab, 23});
    EXPECT_TRUE(doc.ok()) << (doc.ok() ? "" : doc.error().message.toStdString());
    // EXPECT_TRUE does not leave the function, so this guard keeps the next line from using a
    // document that is not there.
    if (!doc) return nullptr;
    EXPECT_TRUE((*doc)->WaitLoaded(20s));
    return std::move(*doc);
}

QStringList Texts(const TextDocument& doc) {
    QStringList out;
    for (const ViewRow& r : doc.Rows(0, static_cast<int>(doc.RowCount()))) out << r.text;
    return out;
}

class TextDocumentTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so no two tests share this member.
    viewer_test::Files files_;
};

TEST_F(TextDocumentTest, EachCharacterSetShowsTheRightCharacters) {
    struct Case {
        const char* name;
        // Serves twice: to encode the text, and as the set the document must recognise, since
        // opening is not told which one it is.
        Charset charset;
        QByteArray mark;
    };
    const Case cases[] = {
        {"Shift_JIS", Charset::ShiftJis, {}},
        {"EUC-JP", Charset::EucJp, {}},
        {"ISO-2022-JP", Charset::Iso2022Jp, {}},
        {"UTF-8", Charset::Utf8, {}},
        {"UTF-8 with mark", Charset::Utf8, "\xEF\xBB\xBF"},
        {"UTF-7", Charset::Utf7, {}},
        {"UTF-16LE with mark", Charset::Utf16Le, "\xFF\xFE"},
        {"UTF-16LE without mark", Charset::Utf16Le, {}},
        {"UTF-16BE with mark", Charset::Utf16Be, "\xFE\xFF"},
    };
    // CR LF line ends, as Windows writes them.
    QString text = kJapanese;
    // Done before encoding, so that in UTF-16 the CR and LF become two-byte units like the rest of
    // the text.
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    // Splitting after the last newline would leave an empty piece, which is not a line, so empty
    // parts are dropped.
    const QStringList lines = kJapanese.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = Encoded(c.charset, text);
        if (c.charset == Charset::Utf7) bytes = viewer_test::ClosedUtf7(bytes);
        const QString path = files_.Write(QStringLiteral("t.txt"), c.mark + bytes);
        auto doc = Load(path);
        ASSERT_TRUE(doc);
        EXPECT_EQ(static_cast<int>(doc->charset()), static_cast<int>(c.charset));
        auto rows = doc->Rows(0, 100);
        ASSERT_FALSE(rows.empty());
        // Also proves that 100 rows were enough to hold the whole text; otherwise the comparison
        // below would be cut short.
        EXPECT_TRUE(rows.back().eof);
        // Each line's rows put together are the line, without a CR.
        QStringList joined;
        QString current;
        for (const ViewRow& r : rows) {
            if (r.eof) break;
            current += r.text;
            if (r.endsLine) {
                joined << current;
                current.clear();
            }
        }
        EXPECT_EQ(joined, lines);
        // The "[EOF]" row has a line number of its own, one past the last line.
        EXPECT_EQ(rows.back().line, lines.size() + 1);
    }
}

// "\r\r\n" after "d" is a lone CR followed by a CR LF pair, so it gives one empty line, not two.
// The last line, "e", has no line end in the file, yet its row still counts as ending the line.
TEST_F(TextDocumentTest, CrLfLfAndLoneCrAllEndLines) {
    auto doc = Load(files_.Write(QStringLiteral("e.txt"), "a\r\nb\nc\rd\r\r\ne"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(Texts(*doc), (QStringList{"a", "b", "c", "d", "", "e", "[EOF]"}));
    auto rows = doc->Rows(0, 10);
    ASSERT_EQ(rows.size(), 7u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].line, i + 1);
        EXPECT_TRUE(rows[i].endsLine);
    }
}

// A tab fills up to the next multiple of the tab width, counted in cells, where a full-width
// character takes two. With width 4, "日" ends at cell 2 and gets two spaces, while "abcd" already
// stands on a stop and gets four.
TEST_F(TextDocumentTest, TabsExpandInDisplayCells) {
    struct Case {
        int tab;
        const char* line;
        const char* shown;
    };
    const Case cases[] = {
        {8, "a\tb", "a       b"},    {4, "a\tb", "a   b"},  {4, "\tx", "    x"},
        {4, "abcd\tx", "abcd    x"}, {4, "日\tx", "日  x"}, {8, "日本語\tx", "日本語  x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto doc = Load(files_.Write(QStringLiteral("tab.txt"),
                                     Encoded(Charset::Utf8, QString::fromUtf8(c.line) + "\n")),
                        80, c.tab);
        ASSERT_TRUE(doc);
        // value(0) gives an empty string when there are no rows, so the test fails instead of
        // reading out of range.
        EXPECT_EQ(Texts(*doc).value(0), QString::fromUtf8(c.shown));
    }
}

// The width is 10 cells. "abcdefghi" takes 9, so the two-cell "日" would reach 11 and moves down
// whole, leaving one cell unused. A line of exactly 10 cells is followed by an empty row that
// carries the line end. The last case is 12 wide characters and one narrow, 25 cells, split into
// 10, 10 and 5.
TEST_F(TextDocumentTest, FullWidthCharactersWrapAtTheRightEdge) {
    struct Case {
        const char* name;
        const char* line;
        QStringList rows;  // with "|" after a row that ends its line
    };
    const Case cases[] = {
        {"fits", "abcdefgh", {"abcdefgh|"}},
        {"wide character passing the edge starts the next row",
         "abcdefghi日本",
         {"abcdefghi", "日本|"}},
        {"exactly the width gets an empty row for the mark", "abcdefghij", {"abcdefghij", "|"}},
        {"wide characters filling the row exactly", "日本語日本", {"日本語日本", "|"}},
        {"two rows and a rest",
         "日本語日本語日本語日本語x",
         {"日本語日本", "語日本語日", "本語x|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc =
            Load(files_.Write(QStringLiteral("w.txt"),
                              Encoded(Charset::ShiftJis, QString::fromUtf8(c.line) + "\r\n")),
                 10);
        ASSERT_TRUE(doc);
        QStringList got;
        for (const ViewRow& r : doc->Rows(0, 10)) {
            if (!r.eof) got << r.text + (r.endsLine ? "|" : "");
        }
        QStringList want;
        for (const QString& r : c.rows) want << QString::fromUtf8(r.toUtf8());
        EXPECT_EQ(got, want);
    }
}

// No bytes still means one row, so a view has something to show.
TEST_F(TextDocumentTest, EmptyFileShowsOnlyTheEofRow) {
    auto doc = Load(files_.Write(QStringLiteral("empty.txt"), {}));
    ASSERT_TRUE(doc);
    EXPECT_EQ(Texts(*doc), QStringList{"[EOF]"});
    EXPECT_TRUE(doc->ReachedEnd());
}

TEST_F(TextDocumentTest, MissingOrUnreadableFileIsAnError) {
    EXPECT_FALSE(TextDocument::Open(RealFiles(), files_.Path(QStringLiteral("gone.txt")), {}).ok());
    // A directory exists under its path but has no text to read, so opening it has to fail as
    // well.
    QDir(files_.Path(QString())).mkdir(QStringLiteral("sub"));
    EXPECT_FALSE(TextDocument::Open(RealFiles(), files_.Path(QStringLiteral("sub")), {}).ok());
}

// Rows are fetched after the removal, so the document cannot depend on finding the file by its
// path again.
TEST_F(TextDocumentTest, FileRemovedWhileShownStaysReadable) {
    const QString path = files_.Write(QStringLiteral("r.txt"), "one\ntwo\nthree\n");
    auto doc = Load(path);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(Texts(*doc), (QStringList{"one", "two", "three", "[EOF]"}));
}

TEST_F(TextDocumentTest, FileLongerThanTheOldRowCapReachesItsEnd) {
    QByteArray bytes;
    for (int i = 1; i <= 40000; ++i) bytes += "line " + QByteArray::number(i) + "\n";
    auto doc = Load(files_.Write(QStringLiteral("big.txt"), bytes));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->RowCount(), 40001);
    auto last = doc->Rows(39998, 5);
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[0].text, "line 39999");
    EXPECT_EQ(last[1].text, "line 40000");
    EXPECT_EQ(last[1].line, 40000);
    EXPECT_TRUE(last[2].eof);
    // No line here wraps, so line N starts at row N - 1.
    EXPECT_EQ(doc->FirstRowOfLine(35000), 34999);
    EXPECT_EQ(doc->FirstRowOfLine(40001), 40000);  // the "[EOF]" row
    EXPECT_EQ(doc->FirstRowOfLine(40002), -1);
    EXPECT_EQ(doc->Find("line 39999", 0, true), 39998);
    EXPECT_EQ(doc->Find("line 39999", 39999, false), 39998);
    EXPECT_EQ(doc->Find("line 5", 10, false), 4);
    EXPECT_EQ(doc->Find("line 5", 3, false), -1);
    EXPECT_EQ(doc->Find("line 40001", 0, true), -1);
}

TEST_F(TextDocumentTest, VeryLongLineComesInPiecesWithoutLosingText) {
    QByteArray line(3 * 1024 * 1024 + 5, 'x');
    auto doc = Load(files_.Write(QStringLiteral("long.txt"), line + "\nend\n"));
    ASSERT_TRUE(doc);
    const int64_t n = doc->RowCount();
    // The last three rows are the end of the long line, "end" and "[EOF]". However many rows the
    // long line takes, they share line number 1 and its last one ends the line.
    auto tail = doc->Rows(n - 3, 3);
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_TRUE(tail[0].endsLine);
    EXPECT_EQ(tail[0].line, 1);
    EXPECT_EQ(tail[1].text, "end");
    EXPECT_EQ(tail[1].line, 2);
    int64_t cells = 0;
    // Leaves out the "end" and "[EOF]" rows. Each x is one cell and one byte, so the text lengths
    // must add up to the line's size wherever it was cut; a lost or repeated piece would change
    // the sum.
    for (const ViewRow& r : doc->Rows(0, static_cast<int>(n - 2))) cells += r.text.size();
    EXPECT_EQ(cells, line.size());
}

TEST_F(TextDocumentTest, StoppingWhileLoadingKeepsWhatWasRead) {
    QByteArray bytes;
    for (int i = 1; i <= 200000; ++i) bytes += "row " + QByteArray::number(i) + "\n";
    const QString path = files_.Write(QStringLiteral("esc.txt"), bytes);
    // The worker waits at its first announcement until the test has asked it to stop.
    std::mutex m;
    // The callback below uses these by reference from the worker thread. They are declared before
    // the document, so they are destroyed after it.
    std::condition_variable cv;
    bool announced = false;
    bool release = false;
    auto doc = TextDocument::Open(RealFiles(), path, {80, 8, 23}, [&] {
        std::unique_lock lock(m);
        announced = true;
        cv.notify_all();
        // Waiting gives up the mutex, so the test thread can read and set the flags. Once release
        // is set, later announcements pass straight through. The time limit keeps the worker from
        // hanging if the test leaves early on a failed assertion.
        cv.wait_for(lock, 10s, [&] { return release; });
    });
    ASSERT_TRUE(doc.ok());
    {
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return announced; }));
    }
    // Certain to be true here, because the worker is still held inside its callback.
    EXPECT_TRUE((*doc)->Loading());
    (*doc)->RequestStop();
    {
        // The stop was requested before this release. In the other order the worker could read on,
        // perhaps to the end of the file, before it learned of the stop.
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    (*doc)->Cancel();
    EXPECT_FALSE((*doc)->Loading());
    EXPECT_FALSE((*doc)->ReachedEnd());
    const int64_t n = (*doc)->RowCount();
    // The first announcement comes with at least the 23 rows given in the options, and those
    // survive the stop.
    EXPECT_GE(n, 23);
    EXPECT_LT(n, 200000);
    auto rows = (*doc)->Rows(n - 1, 5);
    ASSERT_EQ(rows.size(), 1u);
    // A stopped document ends with an ordinary row; "[EOF]" would claim that the file's end had
    // been reached.
    EXPECT_FALSE(rows[0].eof);
}
}  // namespace

namespace {
// The last rows read backwards from the end are the rows the finished index gives there, in
// every line-end style and byte width, with wrapped lines and "[EOF]".
TEST_F(TextDocumentTest, TailRowsMatchTheIndexedRows) {
    struct Case {
        const char* name;
        Charset charset;
        QString ending;
    };
    const Case cases[] = {
        {"UTF-8 LF", Charset::Utf8, "\n"},         {"Shift_JIS CR LF", Charset::ShiftJis, "\r\n"},
        {"Shift_JIS CR", Charset::ShiftJis, "\r"}, {"UTF-16LE CR LF", Charset::Utf16Le, "\r\n"},
        {"UTF-16BE LF", Charset::Utf16Be, "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        for (int i = 1; i <= 3000; ++i) {
            text += QString::fromUtf8("行 %1 ").arg(i) +
                    (i % 7 == 0 ? QString(50, QChar(0x3042)) : QString()) + c.ending;
        }
        QByteArray bytes = Encoded(c.charset, text);
        // The mark goes in after encoding, as raw bytes in the order of the character set.
        if (c.charset == Charset::Utf16Le) bytes.prepend("\xFF\xFE");
        if (c.charset == Charset::Utf16Be) bytes.prepend("\xFE\xFF");
        auto doc = Load(files_.Write(QStringLiteral("tail.txt"), bytes));
        ASSERT_TRUE(doc);
        const int64_t n = doc->RowCount();
        for (int64_t back : {0, 1, 40, 700}) {
            const auto tail = doc->TailRows(back, 23);
            // The first argument of TailRows is how many rows to leave out at the end. With 40,
            // the 23 rows start at n - 63 and stop just before the last 40; with 0 they include
            // "[EOF]".
            const auto rows = doc->Rows(n - back - 23, 23);
            ASSERT_EQ(tail.size(), rows.size()) << back;
            for (size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(tail[i].text, rows[i].text) << back << " " << i;
                EXPECT_EQ(tail[i].endsLine, rows[i].endsLine);
                EXPECT_EQ(tail[i].eof, rows[i].eof);
            }
        }
        EXPECT_EQ(doc->TailRows(0, 1).at(0).text, QStringLiteral("[EOF]"));
    }
}
TEST_F(TextDocumentTest, SingleByteFilesOverManyBlocksGiveTheRowsOfTheSameTextInUtf16) {
    // UTF-16 is read line by line; the one-byte character sets count whole buffered runs of
    // lines. Both must give the same rows, whatever ends the lines and wherever blocks end.
    QString text;
    for (int i = 1; i <= 40000; ++i) {
        text += QStringLiteral("L%1").arg(i);
        if (i % 5 == 0) text += QLatin1Char('\t');
        if (i % 11 == 0) text += QString(i % 37, QChar(0x65E5));  // wide: wraps early
        // Runs of up to 172 characters make lines of one to several rows, and the changing lengths
        // move line ends to varied places within the blocks.
        text += QString(i % 173, QLatin1Char('x'));
        text += i % 997 == 0    ? QStringLiteral("\r\n")
                : i % 1499 == 0 ? QStringLiteral("\r")
                                : QStringLiteral("\n");
    }
    text += QStringLiteral("no line end");
    auto reference =
        Load(files_.Write(QStringLiteral("u16.txt"), "\xFF\xFE" + Encoded(Charset::Utf16Le, text)));
    ASSERT_TRUE(reference);
    const auto expected = reference->Rows(0, static_cast<int>(reference->RowCount()));
    for (Charset charset : {Charset::Utf8, Charset::ShiftJis}) {
        SCOPED_TRACE(static_cast<int>(charset));
        const QByteArray bytes = Encoded(charset, text);
        // With a smaller file, few or no lines would cross from one block to the next and the
        // comparison would prove little.
        ASSERT_GT(bytes.size(), 3 * LineScanner::kBlockBytes);
        auto doc = Load(files_.Write(QStringLiteral("one-byte.txt"), bytes));
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->RowCount(), reference->RowCount());
        const auto rows = doc->Rows(0, static_cast<int>(doc->RowCount()));
        ASSERT_EQ(rows.size(), expected.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            // Asserts instead of expects, because one shifted row would make nearly every later
            // row differ too.
            ASSERT_EQ(rows[i].text, expected[i].text) << i;
            ASSERT_EQ(rows[i].line, expected[i].line) << i;
            ASSERT_EQ(rows[i].endsLine, expected[i].endsLine) << i;
        }
    }
}

// A file removed between the list and V, or one whose reads fail, is an error with the
// system's reason, in the text view and the dump alike.
TEST_F(TextDocumentTest, AFileGoneOrFailingToReadIsTheSystemsError) {
    const QString path = files_.Write(QStringLiteral("t.txt"), "text\n");
    // The file does exist on disk, so the error can come only from the fake. The reading case
    // shows that Open itself reads from the file: the failure is in its result, not left for the
    // worker to meet later.
    for (const auto& [calls, err] : {std::pair{FakeFailingFileSystem::Opening, ENOENT},
                                     std::pair{FakeFailingFileSystem::Reading, EIO}}) {
        FakeFailingFileSystem files(RealFiles());
        // Failures are set by the path in its encoded byte form, not as a QString.
        files.Fail(calls, QFile::encodeName(path), err);
        auto text = TextDocument::Open(files, path, {80, 8, 23});
        ASSERT_FALSE(text.ok());
        EXPECT_EQ(text.error().code, err);
    }
    // A new fake, so the dump meets the opening failure alone and nothing left over from the loop.
    FakeFailingFileSystem files(RealFiles());
    files.Fail(FakeFailingFileSystem::Opening, QFile::encodeName(path), ENOENT);
    auto dump = DumpDocument::Open(files, path);
    ASSERT_FALSE(dump.ok());
    EXPECT_EQ(dump.error().code, ENOENT);
}

}  // namespace
