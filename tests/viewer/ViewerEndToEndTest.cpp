// The built-in viewer in the running program: V on a file, keys, boxes and the mouse through
// the real window, with the files' loading on its worker.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QTemporaryDir>

#include "ViewerFixture.h"
#include "config/Version.h"
#include "frontend/qt/ScreenWindow.h"
#include "grid/Vk.h"
#include "platform/FakeProcessRunner.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "startup/MainProgramHost.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"
#include "support/TestScripts.h"

namespace {
using viewer_test::Encoded;

// The tests compare English texts such as "View file" and "Strings specified cannot found.", so
// Japanese has to stay False. The string ends with a line break because one test appends a further
// setting to it.
const QString kSettings = QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                         "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"
                                         "Japanese=False\r\n");
// The grid's size at the start. Row 0 holds the title and the status and row kH - 1 the key help,
// which leaves rows 1 to 23 for the page.
constexpr int kW = 80;
constexpr int kH = 25;

// Every line ends in a newline, so the viewer shows one row more than `count`: Lines(200) gives
// 201 rows, the last one being "[EOF]".
QByteArray Lines(int count) {
    QByteArray out;
    for (int i = 1; i <= count; ++i) out += "line " + QByteArray::number(i) + '\n';
    return out;
}

// A test queues its steps on the driver and calls Start() last, which runs them inside the
// program. Lambdas can therefore hold the test's locals by reference, but a value that changes or
// goes away while steps are still being queued has to be copied.
class ViewerEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bin.isValid());
        savedPath = qgetenv("PATH");
        // PATH names this one directory during a test, so programs installed on the machine are
        // not picked up and the scripts written here are. The variable belongs to the whole
        // process: without TearDown putting it back, later tests would inherit it.
        qputenv("PATH", bin.path().toUtf8());
        WriteScript(bin.path(), "xdg-open", "true");
        d.Context().runner = &runner;
        d.WriteSettings(kSettings);
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    QString Write(const QString& name, const QByteArray& bytes) {
        QFile f(tree.PathOf(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return f.fileName();
    }
    // V on the file; the steps after it wait until the page shows `loaded`.
    void View(const QString& name, const QString& loaded) {
        // The name is copied and looked up when the step runs, because the table belongs to the
        // running program. A failed ASSERT leaves just this lambda; the V queued after it is still
        // sent.
        d.Then([this, name] {
            const int index = d.Main().Table().FindEntry(name);
            ASSERT_GT(index, 0) << name.toStdString();
            d.Main().List().SetActiveFile(index);
        });
        d.Vk('V');
        // The wait ends as soon as the text stands anywhere on the screen. A test that depends on
        // the full row count has to wait for the final total, such as "/  201", because a line of
        // the file can be on the page long before loading ends.
        d.Until([this, loaded] { return d.Screen().Text().contains(loaded); });
    }
    // The quotes keep a path with spaces together as one argument.
    void Start() { ASSERT_TRUE(d.Start(u'"' + tree.Path() + u'"')); }
    // A row's text before its end-of-line mark.
    QString Text(int row) { return d.Row(row).section(QChar(0x2193), 0, 0).trimmed(); }
    // Column 2 lies inside the text of the rows tested. The "[EOF]" mark has a yellow background
    // too, so this would also be true on its row.
    bool Highlighted(int row) { return d.Screen().CellAt(2, row).back == Colors::Yellow; }

    // Members are destroyed in reverse order, so the driver goes first, while the runner it points
    // to and both directories still exist.
    QTemporaryDir bin;
    QByteArray savedPath;
    FakeProcessRunner runner;
    FixtureTree tree;
    HeadlessDriver d;
};

TEST_F(ViewerEndToEnd, EachCharacterSetShowsItsText) {
    using viewer_test::kJapanese;
    const QByteArray utf16le = Encoded(Charset::Utf16Le, kJapanese);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The same text in every case, so one set of expectations serves them all. UTF-16 little
    // endian comes with and without its byte order mark: in the second file nothing but the bytes
    // themselves tells the character set.
    const std::vector<Case> cases = {
        {"sjis.txt", Encoded(Charset::ShiftJis, kJapanese)},
        {"euc.txt", Encoded(Charset::EucJp, kJapanese)},
        {"jis.txt", Encoded(Charset::Iso2022Jp, kJapanese)},
        {"utf8.txt", Encoded(Charset::Utf8, kJapanese)},
        {"utf8bom.txt", "\xEF\xBB\xBF" + Encoded(Charset::Utf8, kJapanese)},
        {"utf7.txt", viewer_test::ClosedUtf7(Encoded(Charset::Utf7, kJapanese))},
        {"le_bom.txt", "\xFF\xFE" + utf16le},
        {"be_bom.txt", "\xFE\xFF" + Encoded(Charset::Utf16Be, kJapanese)},
        {"le_nobom.txt", utf16le},
        {"crlf.txt", Encoded(Charset::ShiftJis, QString(kJapanese).replace("\n", "\r\n"))},
    };
    for (const Case& c : cases) Write(c.name, c.bytes);
    Write("empty.txt", {});
    Write("one.txt", "a");
    // Every byte value once, zero and the control characters included. The test asks no more than
    // that such a file loads to its end and closes again.
    QByteArray binary;
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    Write("binary.bin", binary);

    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        View(name, QStringLiteral("[EOF]"));
        d.Then([this, name] {
            SCOPED_TRACE(name.toStdString());
            // Input mode 19 is the open viewer and 0 the file list after it is closed.
            EXPECT_EQ(d.Main().CurrentInputMode(), 19);
            EXPECT_TRUE(d.Row(1).startsWith(QString::fromUtf8("吾輩は猫である。名前はまだ無い。")))
                << d.Row(1).toStdString();
            // This line has 53 full-width characters, 106 cells, and is cut at 80, so just its
            // beginning is compared.
            EXPECT_TRUE(d.Row(2).startsWith(QString::fromUtf8("どこで生れたかとんと見当がつかぬ")));
            // No CR is left at a row's end: the end-of-line mark follows the text at once.
            EXPECT_FALSE(d.Row(1).contains(u'.')) << d.Row(1).toStdString();
            EXPECT_TRUE(d.Row(0).contains(QStringLiteral("View file  [") + name + u']'))
                << d.Row(0).toStdString();
        });
        d.Vk(Vk::Escape).Then([this] { EXPECT_EQ(d.Main().CurrentInputMode(), 0); });
    }
    View("empty.txt", "[EOF]");
    d.Then([this] {
        EXPECT_TRUE(d.Row(1).startsWith("[EOF]"));
        // An empty file still has its "[EOF]" row, so the status counts one row and not zero.
        EXPECT_TRUE(d.Row(0).contains("    1/    1"));
    });
    d.Vk(Vk::Escape);
    View("one.txt", "[EOF]");
    d.Then([this] { EXPECT_TRUE(d.Row(1).startsWith("a")); });
    d.Vk(Vk::Escape);
    View("binary.bin", "[EOF]");
    d.Vk(Vk::Escape).Then([this] { EXPECT_EQ(d.Main().CurrentInputMode(), 0); });
    Start();
}

TEST_F(ViewerEndToEnd, TabsWideCharactersAndTabWidth) {
    // 'a' and 39 wide characters take 1 + 78 = 79 cells. The 40th needs two cells where one is
    // left, so it moves to the next row. Forty alone take exactly 80, which leaves no cell for the
    // end-of-line mark.
    const QString wide = QString(39, QChar(0x3042));
    const QString full = QString(40, QChar(0x3042));
    Write("t.txt",
          (QStringLiteral("a\tb\n") + u'a' + wide + QChar(0x3042) + u'\n' + full + u'\n').toUtf8());
    View("t.txt", "[EOF]");
    d.Then([&] {
        EXPECT_TRUE(d.Row(1).startsWith("a       b"));
        // A full-width character that would pass the edge starts the next row.
        EXPECT_EQ(d.Row(2).trimmed(), u'a' + wide);
        EXPECT_TRUE(d.Row(3).startsWith(QChar(0x3042)));
        // A line exactly as wide as the screen gets an empty row for its end-of-line mark.
        EXPECT_EQ(d.Row(4), full);
        EXPECT_EQ(d.Row(5).trimmed().size(), 1);  // the mark alone
        EXPECT_TRUE(d.Row(6).startsWith("[EOF]"));
        // The tab width stands 16 cells from the right edge, directly before the row and total
        // numbers.
        EXPECT_EQ(d.Row(0).mid(kW - 16, 1), "8");
    });
    // A new tab width has the text loaded again on the worker, so the test waits for the new row
    // instead of checking it in the next step.
    d.Vk('4');
    d.Until([&] { return d.Row(1).startsWith("a   b"); });
    // The way through the dump shows that the tab width outlives a change of view: the text comes
    // back with 4 and not with the 8 it was opened with.
    d.Vk(Vk::Tab).Until([&] { return d.Row(1).startsWith("00000000"); });
    d.Vk(Vk::Tab).Until([&] { return d.Screen().Text().contains("[EOF]"); });
    d.Then([&] {
        EXPECT_EQ(d.Row(0).mid(kW - 16, 1), "4");
        EXPECT_TRUE(d.Row(1).startsWith("a   b"));
    });
    d.Vk(Vk::Escape);
    Start();
}

TEST_F(ViewerEndToEnd, PagingEndHomeAndTheWheel) {
    Write("l.txt", Lines(200));
    // The total of 201 appears once all rows are known. The End key below needs that, as the last
    // page is worked out from the total.
    View("l.txt", "/  201");
    d.Then([&] { EXPECT_EQ(Text(1), "line 1"); });
    d.Vk(Vk::Next).Then([&] { EXPECT_EQ(Text(1), "line 24"); });
    // The last page is full: 201 rows less 23, plus 1, puts row 179 at the top and "[EOF]" on the
    // page's bottom row.
    d.Vk(Vk::End).Then([&] {
        EXPECT_EQ(Text(1), "line 179");
        EXPECT_TRUE(d.Row(kH - 2).startsWith("[EOF]"));
        EXPECT_TRUE(d.Row(0).contains("  179/  201"));
    });
    d.Vk(Vk::Down).Then([&] { EXPECT_EQ(Text(1), "line 179"); });
    d.Vk(Vk::Home).Then([&] { EXPECT_EQ(Text(1), "line 1"); });
    d.Vk(Vk::Up).Then([&] { EXPECT_EQ(Text(1), "line 1"); });
    d.Wheel(10, 10, -240).Then([&] { EXPECT_EQ(Text(1), "line 3"); });
    d.Wheel(10, 10, 120).Then([&] { EXPECT_EQ(Text(1), "line 2"); });
    // The key-help line acts as its keys: "PgDn" of the English line.
    d.Click(30, kH - 1).Then([&] { EXPECT_EQ(Text(1), "line 25"); });
    d.Vk(Vk::Escape);
    Start();
}

// A resize lays the viewer out again: the rules, title and status, the page and the key-help
// line at the new size. A text is cut into rows of the new width and keeps its top line; a
// change of rows alone keeps the rows.
TEST_F(ViewerEndToEnd, ResizeLaysTheViewOutAgain) {
    Write("l.txt", QByteArray(100, 'x') + '\n' + Lines(200));  // the long line: 2, 2, 1 rows
    auto expectLaidOut = [this](int w, int h, const char* status, const char* bottom) {
        SCOPED_TRACE(testing::Message() << w << 'x' << h);
        ASSERT_EQ(d.Screen().Columns(), w);
        EXPECT_TRUE(d.Row(0).contains("View file  [l.txt]")) << d.Row(0).toStdString();
        EXPECT_EQ(d.Row(0).mid(w - 3 - 11, 11), QString::fromLatin1(status))
            << d.Row(0).toStdString();
        EXPECT_EQ(d.Screen().CellAt(w - 1, 0).glyph, Glyph::Horizontal);
        EXPECT_EQ(Text(1), "line 22");
        EXPECT_EQ(Text(h - 2), QString::fromLatin1(bottom));
        EXPECT_EQ(d.Row(h - 1).mid(7, 4), "Esc:") << d.Row(h - 1).toStdString();
        // The clock over the top rule.
        EXPECT_EQ(d.Screen().Find(QStringLiteral("picClock"))->Left(), w - 42);
    };
    View("l.txt", "/  203");
    d.Vk(Vk::Next).Then([&] { expectLaidOut(kW, kH, "   24/  203", "line 44"); });
    // Another width has the rows cut again, so the old total may still be shown for a while.
    // Waiting for both the top line and the total keeps the check from running too early.
    d.Resize(72, 20).Until([&] { return Text(1) == "line 22" && d.Row(0).contains("/  203"); });
    d.Then([&] { expectLaidOut(72, 20, "   24/  203", "line 39"); });
    d.Resize(120, 30).Until([&] { return Text(1) == "line 22" && d.Row(0).contains("/  202"); });
    d.Then([&] {
        expectLaidOut(120, 30, "   23/  202", "line 49");
        EXPECT_EQ(d.Screen().CellAt(119, 29).glyph, Glyph::Horizontal);  // the bottom rule's end
    });
    d.Resize(120, 22).Then([&] { expectLaidOut(120, 22, "   23/  202", "line 41"); });
    // A box open over the view stays open where it is; the view beneath is laid out again.
    d.Vk('J').Resize(100, 25).Then([&] {
        // 28 is the jump box's input mode. It must survive the resize, while the key-help line is
        // already at its new place.
        EXPECT_EQ(d.Main().CurrentInputMode(), 28);
        EXPECT_EQ(d.Row(24).mid(7, 4), "Esc:") << d.Row(24).toStdString();
    });
    // The first Esc closes just the box. The width went from 120 to 100 under it, so the rows are
    // being cut again and the total returns to 203.
    d.Vk(Vk::Escape).Until([&] { return Text(1) == "line 22" && d.Row(0).contains("/  203"); });
    d.Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 19);
        expectLaidOut(100, 25, "   24/  203", "line 44");  // the long line fills a row and a mark
    });
    d.Resize(120, 22).Until([&] { return Text(1) == "line 22" && d.Row(0).contains("/  202"); });
    // Closed at this size: the list is there at it, the clock back on the list's frame.
    d.Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
        EXPECT_EQ(d.Screen().CellAt(119, 21).glyph, Glyph::BottomRight);
        EXPECT_EQ(d.Screen().CellAt(120 - 11, 4).ch, U'*');
        const Surface* clock = d.Screen().Find(QStringLiteral("picClock"));
        EXPECT_EQ(clock->Left(), 120 - 42);
        EXPECT_EQ(clock->Top(), 1);
    });
    Start();
}

// A picture is placed again for the new page; the dump keeps its rows.
TEST_F(ViewerEndToEnd, ResizePlacesThePictureAndTheDumpAgain) {
    QImage large(2000, 500, QImage::Format_RGB32);
    large.fill(Qt::green);
    ASSERT_TRUE(large.save(tree.PathOf("large.bmp")));
    Write("abc.txt", "ABC");
    View("large.bmp", "2000\u00D7 500");
    d.Resize(60, 20).Then([&] {
        const CellMetrics cell = d.Window().Metrics();
        const int width = 60 * cell.width;
        // 2000 x 500 is four times as wide as high, and that has to hold after fitting: with cells
        // 8 wide, 60 columns would give 480 x 120. The picture starts one cell down, under the
        // title row.
        EXPECT_EQ(d.Window().PictureRect(), QRect(0, cell.height, width, 500 * width / 2000));
        EXPECT_EQ(d.Row(0).mid(60 - 16, 9), "2000\u00D7 500");
        EXPECT_EQ(d.Row(19).mid(7, 4), "Esc:") << d.Row(19).toStdString();
    });
    d.Vk(Vk::Escape);
    View("abc.txt", "[EOF]");
    d.Vk(Vk::Tab).Resize(100, 24).Then([&] {
        // A dump row does not depend on the screen's width, so the offset and the bytes of "ABC"
        // read as before.
        EXPECT_TRUE(d.Row(1).startsWith("00000000  41 42 43")) << d.Row(1).toStdString();
        EXPECT_EQ(d.Row(23).mid(7, 4), "Esc:") << d.Row(23).toStdString();
        EXPECT_EQ(d.Screen().CellAt(99, 0).glyph, Glyph::Horizontal);
    });
    d.Vk(Vk::Escape);
    Start();
}

TEST_F(ViewerEndToEnd, SearchBothWaysWithTheHighlightAndTheMessage) {
    Write("l.txt", Lines(200));
    View("l.txt", "/  201");
    d.Vk('F').Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 12); });
    d.Type("line 150").Vk(Vk::Return).Then([&] {
        EXPECT_EQ(Text(1), "line 150");
        EXPECT_TRUE(Highlighted(1));
        EXPECT_FALSE(Highlighted(2));
    });
    d.Vk(Vk::Next).Then([&] { EXPECT_EQ(Text(1), "line 173"); });
    // Backwards, with the last search text offered again.
    d.Vk('B').Vk(Vk::Return).Then([&] {
        EXPECT_EQ(Text(1), "line 150");
        EXPECT_TRUE(Highlighted(1));
    });
    // Again in the last direction (backwards): nothing above.
    d.Vk(Vk::Space).Then([&] {
        EXPECT_TRUE(d.Row(kH - 2).startsWith("Strings specified cannot found."));
        EXPECT_FALSE(Highlighted(1));
    });
    // The message replaces the page's last row for one drawing; the next key that draws brings the
    // text back.
    d.Vk(Vk::Home).Then([&] { EXPECT_FALSE(d.Row(kH - 2).startsWith("Strings")); });
    d.Vk('L').Then([&] { EXPECT_EQ(Text(1), "line 150"); });
    // In the dump, the characters are searched.
    d.Vk(Vk::Tab).Until([&] { return d.Row(1).startsWith("00000000"); });
    d.Vk('F').Vk(Vk::Return).Then([&] {
        EXPECT_TRUE(Highlighted(1));
        EXPECT_TRUE(d.Row(1).contains("line 150") || d.Row(1).contains("line 15"))
            << d.Row(1).toStdString();
    });
    d.Vk(Vk::Escape);
    Start();
}

TEST_F(ViewerEndToEnd, JumpBoxAnswers) {
    Write("l.txt", Lines(200));
    View("l.txt", "/  201");
    // The parameters are gone when the queued steps run, so the inner lambda copies `top` and
    // `typed`. Each jump starts from where the one before it ended.
    auto jump = [&](const QString& typed, const char* top) {
        d.Vk('J').Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 28); });
        d.Type(typed).Vk(Vk::Return).Then([this, top, typed] {
            EXPECT_EQ(d.Main().CurrentInputMode(), 19) << typed.toStdString();
            EXPECT_EQ(Text(1), QLatin1String(top))
                << typed.toStdString() << ": " << d.Row(1).toStdString();
        });
    };
    jump("10", "line 10");
    jump("+5", "line 15");
    jump("-20", "line 1");
    // "*" stands for the maximum less 23, here 201 - 23 = 178. That is one line above the last
    // page's top, 179, where an answer past the end such as 999 stops.
    jump("*", "line 178");
    jump("999", "line 179");
    // Digits and a letter keep the box open; Esc leaves it without a jump.
    d.Vk('J').Type("12a").Vk(Vk::Return).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 28); });
    d.Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 19);
        EXPECT_EQ(Text(1), "line 179");
    });
    d.Vk(Vk::F1).Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 29);
        EXPECT_TRUE(d.Screen().Text().contains("Tab         : TEXT <-> HEX dump"));
    });
    // The first Esc closes the help and the second the viewer.
    d.Vk(Vk::Escape).Vk(Vk::Escape).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 0); });
    Start();
}

TEST_F(ViewerEndToEnd, TabToTheDumpAndBackAndPictures) {
    Write("abc.txt", "ABC");
    QImage small(200, 100, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(tree.PathOf("small.png")));
    QImage large(2000, 500, QImage::Format_RGB32);
    large.fill(Qt::green);
    ASSERT_TRUE(large.save(tree.PathOf("large.bmp")));
    Write("broken.gif", "not a picture");

    View("abc.txt", "[EOF]");
    d.Vk(Vk::Tab).Then([&] {
        EXPECT_TRUE(d.Row(1).startsWith("00000000  41 42 43")) << d.Row(1).toStdString();
        EXPECT_TRUE(d.Row(1).contains("| ABC"));
    });
    d.Vk(Vk::Tab).Until([&] { return d.Row(1).startsWith("ABC"); });
    d.Vk(Vk::Escape);

    View("small.png", "200\u00D7 100");
    d.Then([&] {
        const CellMetrics cell = d.Window().Metrics();
        // A picture smaller than the page keeps its own size in pixels.
        EXPECT_EQ(d.Window().PictureRect(), QRect(0, cell.height, 200, 100));
    });
    d.Vk(Vk::Tab).Then([&] {
        // The window must drop the picture when the dump appears, or it would cover the rows. The
        // bytes are the start of the PNG signature, read from the file itself.
        EXPECT_FALSE(d.Window().PictureRect().has_value());
        EXPECT_TRUE(d.Row(1).startsWith("00000000  89 50 4E 47"));
    });
    d.Vk(Vk::Tab).Then([&] { EXPECT_TRUE(d.Window().PictureRect().has_value()); });
    d.Vk(Vk::Escape).Then([&] { EXPECT_FALSE(d.Window().PictureRect().has_value()); });

    // Too wide for the page: stretched to its width, the proportions kept.
    View("large.bmp", "2000\u00D7 500");
    d.Then([&] {
        const CellMetrics cell = d.Window().Metrics();
        const int width = kW * cell.width;
        EXPECT_EQ(d.Window().PictureRect(), QRect(0, cell.height, width, 500 * width / 2000));
    });
    d.Vk(Vk::Escape);

    // View() is no use here, since no page text would end its wait; the answer to a broken picture
    // is a message.
    d.Then([&] { d.Main().List().SetActiveFile(d.Main().Table().FindEntry("broken.gif")); });
    d.Vk('V').Then([&] {
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        EXPECT_TRUE(d.Dialogs().shown[0].text.startsWith("481 : Invalid picture."));
        EXPECT_FALSE(d.Window().PictureRect().has_value());
    });
    d.Vk(Vk::Escape);
    Start();
}

TEST_F(ViewerEndToEnd, MissingOrUnreadableFile) {
    Write("gone.txt", "x");
    tree.CreateFiles({"folder/"});
    d.Then([&] {
        // The file has to exist when the list is read and be gone when V is pressed, so it is
        // removed in a step and not before Start().
        QFile::remove(tree.PathOf("gone.txt"));
        d.Main().List().SetActiveFile(d.Main().Table().FindEntry("gone.txt"));
    });
    d.Vk('V').Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 19);
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        const QString text = d.Dialogs().shown[0].text;
        EXPECT_TRUE(text.contains("The file could not be viewed for the reason above. m(_ _)m"));
        EXPECT_TRUE(text.endsWith("FileName: " + tree.PathOf("gone.txt"))) << text.toStdString();
    });
    d.Vk(Vk::Escape).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 0); });
    // Through the entry the archive view uses, with a path that is no file.
    d.Then([&] { d.Main().Program().View(tree.PathOf("folder"), "View file  [folder]", 1); });
    d.Then([&] {
        // The dialogs of the whole run are collected, so this one is the second. The ASSERT on the
        // count protects the index below it.
        ASSERT_EQ(d.Dialogs().shown.size(), 2u);
        EXPECT_TRUE(d.Dialogs().shown[1].text.contains("m(_ _)m"));
    });
    d.Vk(Vk::Escape);
    Start();
}

// A pipe with no writer, or an endless device, would keep the window waiting for ever.
TEST_F(ViewerEndToEnd, PipesAndDevicesAreRefusedWithoutWaiting) {
    // The pipe has to be there before the program reads the folder, as V is pressed on its entry.
    ASSERT_EQ(::mkfifo(tree.PathOf("pipe").toUtf8().constData(), 0600), 0);
    const QString refused = QStringLiteral("is a pipe, socket or device and cannot be viewed.");
    d.Then([&] { d.Main().List().SetActiveFile(d.Main().Table().FindEntry("pipe")); });
    d.Vk('V').Then([&] {
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        EXPECT_TRUE(d.Dialogs().shown[0].text.contains(tree.PathOf("pipe") + " " + refused))
            << d.Dialogs().shown[0].text.toStdString();
    });
    d.Vk(Vk::Escape);
    // The dump and the picture views, and a character device.
    const struct {
        QString path;
        int view;
    } cases[] = {{tree.PathOf("pipe"), 2}, {tree.PathOf("pipe"), 3}, {"/dev/zero", 1}, {"/dev/zero", 2}};
    // Counts the dialogs so far, starting with the one from V on the pipe. It is raised inside the
    // steps, so they share it by reference, while `c` is copied into each.
    size_t shown = 1;
    for (const auto& c : cases) {
        d.Then([&, c] { d.Main().Program().View(c.path, "View file", c.view); });
        d.Then([&, c] {
            ASSERT_EQ(d.Dialogs().shown.size(), ++shown) << c.path.toStdString() << " " << c.view;
            EXPECT_TRUE(d.Dialogs().shown.back().text.contains(refused))
                << d.Dialogs().shown.back().text.toStdString();
        });
        d.Vk(Vk::Escape);
    }
    Start();
}

TEST_F(ViewerEndToEnd, EscAndSearchWhileLoading) {
    // Large enough that its index is still being built when the next key comes.
    QByteArray big;
    // 600,000 lines of 71 bytes make about 42.6 million bytes.
    const QByteArray line = QByteArray(70, 'x') + '\n';
    big.reserve(line.size() * 600000);
    for (int i = 0; i < 600000; ++i) big += line;
    big += "needle\n";
    Write("big.txt", big);
    View("big.txt", "xxxxx");
    // The text waited for is on the first page, so Esc arrives while rows are still being counted.
    // Closing must not wait for the worker.
    d.Vk(Vk::Escape).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 0); });
    // F while loading waits for the end of the load, then asks.
    View("big.txt", "xxxxx");
    d.Vk('F');
    d.Until([&] { return d.Main().CurrentInputMode() == 12; }, 60000);
    d.Type("needle").Vk(Vk::Return);
    // "needle" is the last line before "[EOF]", so the last page stops the jump and the hit stands
    // on the second row from the page's bottom, not at its top.
    d.Until([&] { return Text(kH - 3) == "needle"; }, 60000);
    d.Then([&] { EXPECT_TRUE(d.Row(kH - 2).startsWith("[EOF]")); });
    d.Vk(Vk::Escape).Then([&] { EXPECT_EQ(d.Main().CurrentInputMode(), 0); });
    Start();
}

TEST_F(ViewerEndToEnd, LinksAreUnderlinedAndOpen) {
    Write("links.txt", "see https://example.com/a?b=1 and ftp://example.com/x\n");
    View("links.txt", "[EOF]");
    d.Then([&] {
        EXPECT_TRUE(d.Screen().CellAt(4, 1).underline);
        // The address has 25 characters from column 4, so 28 is its last cell and 29 the blank
        // after it.
        EXPECT_TRUE(d.Screen().CellAt(28, 1).underline);
        EXPECT_FALSE(d.Screen().CellAt(29, 1).underline);
        EXPECT_FALSE(d.Screen().CellAt(40, 1).underline);  // not http or https
    });
    d.Click(10, 1).Then([&] {
        ASSERT_EQ(runner.calls.size(), 1u);
        // The address is handed over as a single argument, with the query after "?" kept.
        EXPECT_EQ(runner.calls[0].spec.arguments, QStringList({"https://example.com/a?b=1"}));
    });
    d.Vk(Vk::Escape);
    Start();
}
}  // namespace

namespace {
TEST_F(ViewerEndToEnd, ShiftEnterEditsTheFileAndCloses) {
    // The editor named in the settings must be found on PATH, which holds this directory alone.
    WriteScript(bin.path(), "ed", "true");
    d.WriteSettings(kSettings + "Editor=ed\r\n");
    Write("e.txt", Lines(100));
    View("e.txt", "/  101");
    // Stays empty if the editor is not run, so the check below tells "not called" from "called
    // with the window hidden".
    std::optional<bool> shownWhileEditing;
    runner.script = [&](const ProcessSpec&) {
        shownWhileEditing = d.Window().isVisible();
        return FakeProcessRunner::Outcome{};
    };
    d.Vk(Vk::Next);
    d.Vk(Vk::Return, Shift::ShiftKey).Then([&] {
        EXPECT_EQ(shownWhileEditing, std::optional<bool>(false));
        ASSERT_EQ(runner.calls.size(), 1u);
        EXPECT_EQ(QFileInfo(runner.calls[0].spec.program).fileName(), QString("ed"));
        // The file's path is the one argument: the page reached with PgDn is not passed on.
        EXPECT_EQ(runner.calls[0].spec.arguments, QStringList({tree.PathOf("e.txt")}));
    });
    d.Then([&] {
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
        EXPECT_TRUE(d.Window().isVisible());  // back once the editor ended
    });
    Start();
}
}  // namespace
