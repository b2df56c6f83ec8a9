/*
 * Checks the path history box against a .PHS list file that the tests write first. The step that
 * writes the file also builds the box and waits in Show, while later steps look at the page or
 * send input; Show then gives the chosen path, or an empty string if nothing was chosen. A page
 * has 15 rows, so the answer has the index (page - 1) * 15 + row - 1. The last tests follow the
 * file itself: its encoding, added directories and editing by hand.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <utility>

#include "boxes/BoxChecks.h"
#include "boxes/ListFiles.h"
#include "boxes/cPathHistoryBox.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"
#include "platform/ListFile.h"
#include "platform/TextCodec.h"
#include "support/FakeBoxHost.h"
#include "support/QtPrinters.h"

namespace {

QStringList Entries(int count) {
    QStringList lines;
    // Numbers start at 1 and are padded to two digits, so forty[0] is /data/dir01 and forty[39] is
    // /data/dir40.
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("/data/dir%1").arg(i, 2, 10, QLatin1Char('0'));
    return lines;
}

struct KeyStep {
    int vk;
    // The default lets a plain key be written as {Vk::Down}; 1 stands for Shift and 2 for Ctrl.
    int shift = 0;
};

// Shows the path history over `entries` and plays the keys; returns the answer.
QString Answer(const QStringList& entries, const std::vector<KeyStep>& keys) {
    FakeBoxHost d;
    // Esc gives an empty answer, so an empty start value could not tell a cancelled box from one
    // that did not return.
    QString answer = QStringLiteral("<not shown>");
    d.Then([&] {
        // The file has to be there before the box is built, so that the box finds these entries
        // whenever it reads them.
        EXPECT_TRUE((WriteListFile(ListFilePath(d.Places(), QStringLiteral(".PHS")), entries)).ok());
        cPathHistoryBox box(d.Main(), d.Places(), d.Context().boxes, *d.Context().files);
        answer = box.Show();
    });
    for (const KeyStep& k : keys) d.Vk(k.vk, k.shift);
    EXPECT_TRUE(d.Run());
    return answer;
}

TEST(cPathHistoryBox, DrawsPageOneWithTheCursorOnTheFirstEntry) {
    FakeBoxHost d;
    int mode = -1;
    d.Then([&] {
        EXPECT_TRUE(
            (WriteListFile(ListFilePath(d.Places(), QStringLiteral(".PHS")), Entries(20))).ok());
        cPathHistoryBox box(d.Main(), d.Places(), d.Context().boxes, *d.Context().files);
        box.Show();
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    d.Then([&] {
        mode = d.Main().CurrentInputMode();
        Surface& area = BoxArea(d, QStringLiteral("picWindow"));
        EXPECT_EQ(area.Left(), 11);
        EXPECT_EQ(area.Top(), 25 - 22);
        EXPECT_EQ(area.Columns(), 66);
        EXPECT_EQ(area.Rows(), 19);
        // Twenty entries would fit on two pages, yet the title says 1/3: the page count does not
        // shrink with the list.
        EXPECT_EQ(area.RowText(0), QStringLiteral("╭── パス・ヒストリー ") +
                                       QString(35, QChar(0x2500)) + QStringLiteral(" 1/3 頁 ─╮"));
        EXPECT_EQ(area.At(4, 0).fore, Colors::Yellow);
        EXPECT_EQ(area.RowText(2),
                  QStringLiteral("│  /data/dir01") + QString(51, u' ') + QStringLiteral("│"));
        EXPECT_EQ(area.RowText(16),
                  QStringLiteral("│  /data/dir15") + QString(51, u' ') + QStringLiteral("│"));
        // The cursor bar covers 61 cells, columns 3 to 63, even where the path is shorter; the
        // cells on both sides stay plain.
        for (int c = 3; c <= 63; ++c) EXPECT_TRUE(Highlighted(area, c, 2)) << c;
        EXPECT_FALSE(Highlighted(area, 2, 2));
        EXPECT_FALSE(Highlighted(area, 64, 2));
        EXPECT_EQ(area.At(3, 3).fore, Colors::White);
        EXPECT_EQ(area.RowText(18), QStringLiteral("╰") + QString(41, QChar(0x2500)) +
                                        QStringLiteral("PgDn:次頁   PgUp:前頁──╯"));
        // PgDn takes columns 42 to 45 of the bottom edge; its highlight has ended by the colon in
        // column 46.
        EXPECT_TRUE(Highlighted(area, 42, 18));
        EXPECT_FALSE(Highlighted(area, 46, 18));
    });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(mode, 7);
}

// The cursor stops at the first and last row of a page and does not run on to the next one.
// Changing the page puts it on row 1: Down, PgDn, Enter gives forty[15], not forty[16]. Paging
// stops at pages 1 and 3, so three PgDn still give (3 - 1) * 15 = 30.
TEST(cPathHistoryBox, KeysMoveWithinAPageAndChangePages) {
    const QStringList forty = Entries(40);
    struct Case {
        const char* name;
        std::vector<KeyStep> keys;
        QString answer;
    };
    const Case cases[] = {
        {"Enter on the first row", {{Vk::Return}}, forty[0]},
        {"Down twice", {{Vk::Down}, {Vk::Down}, {Vk::Return}}, forty[2]},
        {"Up stops at row 1", {{Vk::Up}, {Vk::Up}, {Vk::Return}}, forty[0]},
        {"Down stops at row 15",
         {{Vk::Down, 0},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Down},
          {Vk::Return}},
         forty[14]},
        {"PgDn puts the cursor on row 1", {{Vk::Down}, {Vk::Next}, {Vk::Return}}, forty[15]},
        {"PgDn stops at page 3", {{Vk::Next}, {Vk::Next}, {Vk::Next}, {Vk::Return}}, forty[30]},
        {"PgUp stops at page 1",
         {{Vk::Prior}, {Vk::Next}, {Vk::Prior}, {Vk::Prior}, {Vk::Return}},
         forty[0]},
        {"Ctrl+C and Ctrl+X are PgDn and Down", {{'C', 2}, {'X', 2}, {Vk::Return}}, forty[16]},
        {"Ctrl+M is Enter", {{'M', 2}}, forty[0]},
        {"keypad Enter is Enter", {{Vk::Down}, {Vk::Separator}}, forty[1]},
        {"Esc answers nothing", {{Vk::Down}, {Vk::Escape}}, QString()},
        {"Shift+Down does nothing", {{Vk::Down, 1}, {Vk::Return}}, forty[0]},
    };
    for (const Case& c : cases) EXPECT_EQ(Answer(forty, c.keys), c.answer) << c.name;

    // Page 3 of 40 entries: row 12 would be entry 42, so Enter there gives nothing.
    std::vector<KeyStep> keys = {{Vk::Next}, {Vk::Next}};
    // Eleven Downs lead from row 1 to row 12. The cursor may stand on rows that have no entry,
    // since page 3 holds just entries 31 to 40.
    for (int i = 0; i < 11; ++i) keys.push_back({Vk::Down});
    keys.push_back({Vk::Return});
    EXPECT_EQ(Answer(forty, keys), QString());
    // Replaces the last Down: ten Downs reach row 11 and Up returns to row 10, which is entry 30 +
    // 10.
    keys[keys.size() - 2] = {Vk::Up};  // row 10: entry 40
    EXPECT_EQ(Answer(forty, keys), forty[39]);
}

TEST(cPathHistoryBox, AnswersLoseTheirBlanks) {
    EXPECT_EQ(Answer({QStringLiteral("  /srv/x  ")}, {{Vk::Return}}), QStringLiteral("/srv/x"));
}

// A left click on a row answers at once, without Enter, and counts across the row: screen column
// 70 is box column 59, far behind the text. On the bottom edge, columns 42 to 50 are the PgDn hint
// and 54 to 62 the PgUp hint. A right click cancels, and a wheel turn of -120 is one Down.
TEST(cPathHistoryBox, MouseSelectsRowsTurnsPagesAndCancels) {
    const QStringList forty = Entries(40);
    struct Case {
        const char* name;
        std::function<void(FakeBoxHost&)> play;
        QString answer;
    };
    // The box stands at column 11, row 3: entry row r is screen row 5 + r - 1.
    const Case cases[] = {
        {"a click on row 5", [](FakeBoxHost& d) { d.Click(20, 9); }, forty[4]},
        {"a click on an empty cell of the row", [](FakeBoxHost& d) { d.Click(70, 5); }, forty[0]},
        {"PgDn hint then row 1", [](FakeBoxHost& d) { d.Click(11 + 44, 3 + 18).Click(20, 5); },
         forty[15]},
        {"PgUp hint on page 1", [](FakeBoxHost& d) { d.Click(11 + 56, 3 + 18).Vk(Vk::Return); },
         forty[0]},
        {"right click", [](FakeBoxHost& d) { d.Click(20, 9, MouseEvent::Right); }, QString()},
        {"wheel back twice",
         [](FakeBoxHost& d) { d.Wheel(20, 9, -120).Wheel(20, 9, -120).Vk(Vk::Return); }, forty[2]},
        {"wheel back then forward",
         [](FakeBoxHost& d) { d.Wheel(20, 9, -120).Wheel(20, 9, 120).Vk(Vk::Return); }, forty[0]},
        {"a click on the frame does nothing", [](FakeBoxHost& d) { d.Click(11, 9).Vk(Vk::Escape); },
         QString()},
    };
    for (const Case& c : cases) {
        FakeBoxHost d;
        QString answer = QStringLiteral("<not shown>");
        d.Then([&] {
            EXPECT_TRUE(
                (WriteListFile(ListFilePath(d.Places(), QStringLiteral(".PHS")), forty)).ok());
            cPathHistoryBox box(d.Main(), d.Places(), d.Context().boxes, *d.Context().files);
            answer = box.Show();
        });
        c.play(d);
        ASSERT_TRUE(d.Run());
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}

// The path has 11 + 60 + 5 = 76 characters, more than the 60 it is shortened to. The last part of
// the path must survive the cut.
TEST(cPathHistoryBox, LongPathsAreShortenedInTheMiddle) {
    const QString longPath =
        QStringLiteral("/very/long/") + QString(60, u'x') + QStringLiteral("/last");
    FakeBoxHost d;
    d.Then([&] {
        EXPECT_TRUE(
            (WriteListFile(ListFilePath(d.Places(), QStringLiteral(".PHS")), {longPath})).ok());
        cPathHistoryBox box(d.Main(), d.Places(), d.Context().boxes, *d.Context().files);
        box.Show();
    });
    d.Then([&] {
        Surface& area = BoxArea(d, QStringLiteral("picWindow"));
        // Starts at column 3 and takes 61 characters, the cells of the cursor bar, so the frame
        // stays out of the comparison.
        EXPECT_EQ(area.RowText(2).mid(3, 61).trimmed(), ShortenPath(longPath, 60));
        EXPECT_TRUE(area.RowText(2).mid(3, 61).trimmed().endsWith(QStringLiteral(".../last")));
    });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Run());
}

TEST(cPathHistoryBox, TheFileIsWrittenAsUtf16WhenTheBoxGoes) {
    FakeBoxHost d;
    QString file;
    d.Then([&] {
        file = ListFilePath(d.Places(), QStringLiteral(".PHS"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The list starts out in code page 932 with a blank line in the middle. The box has to
        // decode it, drop the blank line and leave UTF-16 behind.
        f.write(TextCodec::ToCp932(QStringLiteral("/作業\r\n\r\n/tmp\r\n")));
        // Closing flushes the bytes to disk before the box gets to read the file.
        f.close();
        cPathHistoryBox box(d.Main(), d.Places(), d.Context().boxes, *d.Context().files);
        EXPECT_EQ(box.Show(), QStringLiteral("/作業"));
    });
    d.Vk(Vk::Return);
    ASSERT_TRUE(d.Run());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(DecodeFileText(bytes), QStringLiteral("/作業\r\n/tmp\r\n"));
}

TEST(cPathHistoryBox, AddDirHistoryWritesAtOnce) {
    FakeBoxHost d;
    QTemporaryDir dir;
    d.Then([&] {
        // The directory exists and is stored without its closing slash; the path in the next
        // statement does not exist and must not be added. Both boxes are temporaries that end with
        // their statement, so the entry lasts from one to the other through the file.
        cPathHistoryBox(d.Main(), d.Places(), d.Context().boxes, *d.Context().files).AddDirHistory(dir.path() + QStringLiteral("/"));
        cPathHistoryBox(d.Main(), d.Places(), d.Context().boxes, *d.Context().files).AddDirHistory(dir.path() + QStringLiteral("/missing"));
        auto lines = ReadListFile(ListFilePath(d.Places(), QStringLiteral(".PHS")));
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, QStringList{dir.path()});
    });
    ASSERT_TRUE(d.Run());
}

// Shift+Enter hands the list file to the editor instead of choosing the path under the cursor.
// Show then returns an empty answer, and the box must hold the edited entries.
TEST(cPathHistoryBox, ShiftEnterEditsTheFileAndClosesTheBox) {
    FakeBoxHost d;
    QString file, edited;
    QString answer = QStringLiteral("<not shown>");
    // Stands in for the editor: it notes the path it was given and rewrites the file as a user
    // would. It is set before Run, so it is in place when the box is built.
    d.Context().boxes.editFile = [&](BoxHost&, const QString& path) {
        edited = path;
        EXPECT_TRUE(
            (WriteListFile(path, {QStringLiteral("/edited"), QStringLiteral("/by hand")})).ok());
        return true;
    };
    d.Then([&] {
        file = ListFilePath(d.Places(), QStringLiteral(".PHS"));
        EXPECT_TRUE((WriteListFile(file, {QStringLiteral("/before")})).ok());
        cPathHistoryBox box(d.Main(), d.Places(), d.Context().boxes, *d.Context().files);
        answer = box.Show();
        // The parentheses around the list are needed, because the preprocessor would split the
        // macro's arguments at the comma inside the braces.
        EXPECT_EQ(box.List().Entries(),
                  (QStringList{QStringLiteral("/edited"), QStringLiteral("/by hand")}));
    });
    d.Vk(Vk::Return, 1);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(edited, file);
    EXPECT_EQ(answer, QString());
    // Read after the box is gone: its own writing must not bring /before back over the edited
    // lines.
    auto lines = ReadListFile(file);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QStringList{QStringLiteral("/edited"), QStringLiteral("/by hand")}));
}

}  // namespace
