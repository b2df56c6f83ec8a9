// Faults a new user met in the running program: counts and page numbers of very large
// directories, directories that cannot be entered, typed drive-letter paths, names that are
// not UTF-8 on the painted window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <cerrno>
#include <cstring>

#include "frontend/qt/ScreenWindow.h"
#include "grid/GlyphStrip.h"
#include "grid/Vk.h"
#include "platform/FakeFailingFileSystem.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/cDirectory.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"

namespace {

const QString kSettled =
    QStringLiteral("[Tarvik]\r\nVersion=069.402\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n");

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

QString Cells(HeadlessDriver& d, int column, int row, int count) {
    QString out;
    for (int c = column; c < column + count; ++c) {
        const Cell& cell = d.Screen().CellAt(c, row);
        if (cell.part != Cell::WideTrail) out += QString::fromUcs4(&cell.ch, 1);
    }
    return out;
}

bool Told(HeadlessDriver& d, int err) {
    const QString reason = QString::fromLocal8Bit(std::strerror(err));
    for (const MsgRequest& r : d.Dialogs().shown)
        if (r.text.contains(reason)) return true;
    return false;
}

}  // namespace

// More than 9,999 entries and more than 999 pages: the counts keep to their four cells, the
// caption beside them stays, nothing is left over in a small directory after, and the page
// indicator stays inside the frame's corner.
TEST(NewUserFaults, HugeDirectoryCountsAndPagesFitTheFrame) {
    FixtureTree tree;
    QStringList names{"small/a", "small/b"};
    for (int i = 0; i < 17500; ++i)
        names << QStringLiteral("big/f%1").arg(i, 5, 10, QLatin1Char('0'));
    tree.CreateFiles(names);
    // In English the count keeps a blank before its caption, and the indicator its word.
    const struct {
        const char* japanese;
        QString big, small, word, help;
    } languages[] = {
        {"True", QStringLiteral(" 17k個"), QStringLiteral("   3個"), QStringLiteral("頁"),
         QStringLiteral("F1:ﾍﾙﾌﾟ")},
        {"False", QStringLiteral(" 17k Fs"), QStringLiteral("   3 Fs"), QStringLiteral("Page"),
         QStringLiteral("F1:Help")},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.japanese);
        HeadlessDriver d;
        d.WriteSettings(kSettled + "Japanese=" + language.japanese + "\r\n");
        const int w = 80, h = 25;
        d.Then([&] {
            EXPECT_EQ(d.Main().Table().FileCount(), 17501);
            EXPECT_EQ(Cells(d, 18, 4, 7).left(language.big.size()), language.big);
            FileList& list = d.Main().List();
            list.SetColumnMode(1);
            list.SetActiveFile(d.Main().Table().FileCount());
            ASSERT_GE(list.PageCount(), 1000);
            EXPECT_EQ(d.Screen().CellAt(w - 2, h - 1).glyph, Glyph::TeeRight);
            EXPECT_EQ(d.Screen().CellAt(w - 1, h - 1).glyph, Glyph::BottomRight);
            const QString pages = QString::number(list.PageCount());
            EXPECT_TRUE(d.Row(h - 1).contains(pages + QLatin1Char('/') + pages + u' ' + language.word))
                << d.Row(h - 1).toStdString();
            EXPECT_TRUE(d.Row(h - 1).contains(language.help)) << d.Row(h - 1).toStdString();
        });
        d.Key(Qt::Key_Backspace).Then([&] {
            d.Main().Directory().ChangeDirectory(tree.PathOf("small"), 1);
            EXPECT_EQ(Cells(d, 18, 4, 7).left(language.small.size()), language.small);
            EXPECT_EQ(d.Screen().CellAt(w - 2, h - 1).glyph, Glyph::TeeRight);
        });
        ASSERT_TRUE(d.Start(Quoted(tree.PathOf("big"))));
    }
}

TEST(NewUserFaults, DirectoryThatCannotBeEnteredSaysWhy) {
    FixtureTree tree;
    tree.CreateFiles({"sub/x", "file"});
    tree.Symlink("loop", "loop");
    HeadlessDriver d;
    d.WriteSettings(kSettled);
    d.Then([&] {
        cDirectory& dir = d.Main().Directory();
        const int loop = d.Main().Table().FindEntry("loop");
        d.Main().List().SetActiveFile(loop);
        dir.ChangeDirectory(tree.PathOf("loop"), 1);
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.Path());  // read again all the same
        EXPECT_TRUE(Told(d, ELOOP));
        // The cursor stays on the entry that could not be entered.
        EXPECT_EQ(d.Main().List().ActiveFile(), loop);
        dir.ChangeDirectory(tree.PathOf("gone"), 1);
        EXPECT_TRUE(Told(d, ENOENT));
        dir.ChangeDirectory(tree.PathOf("file"), 1);
        EXPECT_TRUE(Told(d, ENOTDIR));
        // F5 in a directory deleted meanwhile: back to the parent, and told so.
        dir.ChangeDirectory(tree.PathOf("sub"), 1);
        d.Dialogs().shown.clear();
        ASSERT_TRUE(QDir(tree.PathOf("sub")).removeRecursively());
    });
    d.Vk(Vk::F1 + 4).Then([&] {
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.Path());
        EXPECT_TRUE(Told(d, ENOENT));
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

// A directory the file system refuses to look at is not entered: the reason is told, the list
// stays where it was and the cursor on the entry.
TEST(NewUserFaults, ADirectoryTheFileSystemRefusesIsNotEntered) {
    FixtureTree tree;
    tree.CreateFiles({"refused/x", "file"});
    FakeFailingFileSystem files(RealFiles());
    files.Fail(FakeFailingFileSystem::Looking, QFile::encodeName(tree.PathOf("refused")), EACCES);
    HeadlessDriver d;
    d.Context().files = &files;
    d.WriteSettings(kSettled);
    d.Then([&] {
        cDirectory& dir = d.Main().Directory();
        const int refused = d.Main().Table().FindEntry("refused");
        d.Main().List().SetActiveFile(refused);
        dir.ChangeDirectory(tree.PathOf("refused"), 1);
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.Path());
        EXPECT_TRUE(Told(d, EACCES));
        EXPECT_EQ(d.Main().List().ActiveFile(), refused);
        EXPECT_GE(files.Failures(), 1);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

// A path typed with a drive letter goes where the drive is, never into a directory named
// "C:\dst" beside the list.
TEST(NewUserFaults, TypedDriveLetterPathIsTheVolumesPath) {
    FixtureTree tree;
    tree.CreateFiles({"work/f.txt", "vol/"});
    HeadlessDriver d;
    Volume root;
    root.letter = QLatin1Char('C');
    root.mountPoint = tree.PathOf("vol");
    d.Volumes().SetVolumes({root});
    d.WriteSettings(kSettled);
    d.Then([&] {
        const int index = d.Main().Table().FindEntry(QStringLiteral("f.txt"));
        ASSERT_GT(index, 0);
        d.Main().List().SetActiveFile(index);
    });
    d.Vk('C').Type(QStringLiteral("C:\\dst\\deep")).Vk(Vk::Return).Vk('Y');
    d.Then([&] {
        EXPECT_TRUE(QFileInfo::exists(tree.PathOf("vol/dst/deep/f.txt")));
        EXPECT_EQ(QDir(tree.PathOf("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{"f.txt"});
    });
    // A letter no volume has is said so, and never made a name beside the list.
    d.Vk('C').Type(QStringLiteral("Q:\\nothing")).Vk(Vk::Return).Then([&] {
        ASSERT_FALSE(d.Dialogs().shown.empty());
        EXPECT_EQ(d.Dialogs().shown.back().text, QStringLiteral("装置 Q: はありません."));
        EXPECT_EQ(d.Main().CurrentInputMode(), 12);  // the line stays to be mended
    });
    d.Vk(Vk::Escape).Then([&] {
        EXPECT_EQ(QDir(tree.PathOf("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{"f.txt"});
        const size_t told = d.Dialogs().shown.size();
        EXPECT_FALSE(d.Main().Directory().ChangeDirectory(QStringLiteral("q:/nothing"), 1));
        EXPECT_EQ(d.Dialogs().shown.size(), told + 1);
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree.PathOf("work"));
    });
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("work"))));
}

// A name byte that is not UTF-8 is painted as one clear mark inside its own cell.
TEST(NewUserFaults, ReplacementCharacterIsPaintedInsideItsCell) {
    FixtureTree tree;
    tree.CreateRawFile(QByteArray("a\xFF"));
    HeadlessDriver d;
    d.WriteSettings(kSettled);
    d.Then([&] {
        int column = -1, row = -1;
        for (int r = 7; r < 24 && row < 0; ++r)
            for (int c = 0; c < 80; ++c)
                if (d.Screen().CellAt(c, r).ch == QChar::ReplacementCharacter) {
                    column = c;
                    row = r;
                    break;
                }
        ASSERT_GE(row, 0) << "no replacement character on the screen";
        const Cell cell = d.Screen().CellAt(column, row);
        const Cell after = d.Screen().CellAt(column + 1, row);
        ASSERT_EQ(after.ch, U' ');
        d.Window().repaint();
        const QImage shot = d.Window().grab().toImage();
        const CellMetrics m = d.Window().Metrics();
        const qreal scale = shot.width() / qreal(d.Window().width());
        auto colourAt = [&](int x, int y) {
            return shot.pixelColor(int(x * scale), int(y * scale));
        };
        // The neighbour on the right is untouched background.
        for (int y = row * m.height; y < (row + 1) * m.height; ++y)
            for (int x = (column + 1) * m.width; x < (column + 2) * m.width; ++x)
                ASSERT_EQ(colourAt(x, y), colourAt((column + 1) * m.width, row * m.height))
                    << "painted over at " << x << "," << y;
        // Its own cell is marked: the text colour fills part of it.
        int marked = 0;
        const QColor back = colourAt(column * m.width, row * m.height);
        for (int y = row * m.height; y < (row + 1) * m.height; ++y)
            for (int x = column * m.width; x < (column + 1) * m.width; ++x)
                marked += colourAt(x, y) != back;
        EXPECT_GT(marked, m.width * m.height / 3);
        (void)cell;
    });
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}
