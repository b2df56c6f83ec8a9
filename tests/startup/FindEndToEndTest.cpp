// F and W in the running program: the search with its questions, Esc, going to a hit, and the
// per-directory sort orders kept across runs.
#include <gtest/gtest.h>

#include <QFile>

#include "config/Version.h"
#include "grid/Vk.h"
#include "platform/ListFile.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/cDirectory.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {

// Runs the file search and the sort order command in the whole program. The fixture makes its tree
// the only volume and opens the list in "c", while Find types a pattern and leaves the search
// running. Answers to the search's questions are queued before Start, and the tests wait on the
// boxes shown so far together with Idle. The last test runs the program twice and carries the
// recorded sort orders from one run to the next.
const QString kSettled = QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                        "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n");

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

class FindEndToEndTest : public ::testing::Test {
  protected:
    FindEndToEndTest() {
        tree_.CreateFiles({"a/b/Target.txt", "a/b/zz.dat", "c/one.txt", "c/d/two.txt", "top.txt"});
    }
    // The tree is a volume of its own, so the search starts at its top.
    void Start(HeadlessDriver& d, const QString& settings = {}) {
        // The list opens in "c" but one of the hits lies in a/b, so a search that began at the
        // directory shown would miss it.
        Volume volume;
        volume.letter = QLatin1Char('C');
        volume.mountPoint = tree_.Path();
        volume.fsType = QStringLiteral("ext4");
        d.Volumes().SetVolumes({volume});
        d.WriteSettings(kSettled + settings);
        ASSERT_TRUE(d.Start(Quoted(tree_.PathOf(QStringLiteral("c")))));
    }
    // F with a pattern; the steps after it run while the search does.
    static void Find(HeadlessDriver& d, const QString& pattern) {
        d.Vk('F').Type(pattern).Vk(Vk::Return);
    }
    static bool Idle(HeadlessDriver& d) {
        return d.Main().CurrentInputMode() == 0 && !d.Main().Directory().Reading();
    }
    // Counts over all boxes shown since the driver was made, so the number only grows during a
    // run.
    static int Questions(HeadlessDriver& d) {
        int n = 0;
        for (const MsgRequest& r : d.Dialogs().shown) n += r.buttons == MsgButtons::YesNoCancel;
        return n;
    }
    static bool NotFoundShown(HeadlessDriver& d) {
        for (const MsgRequest& r : d.Dialogs().shown)
            if (r.caption == QStringLiteral("エラー") &&
                r.text == QStringLiteral("指定のファイルは見つかりませんでした."))
                return true;
        return false;
    }

    FixtureTree tree_;
};

TEST_F(FindEndToEndTest, YesGoesToTheHitsDirectoryWithTheCursorOnIt) {
    HeadlessDriver d;
    d.Dialogs().Answer(MsgAnswer::Yes);
    // The case differs from the file's name on purpose: target.TXT has to find Target.txt.
    Find(d, QStringLiteral("target.TXT"));
    // The list is idle before the search gets going too, so the wait also needs the question to
    // have been shown.
    d.Until([&] { return Questions(d) == 1 && Idle(d); }).Then([&] {
        const MsgRequest& ask = d.Dialogs().shown.back();
        EXPECT_EQ(ask.text,
                  QLatin1Char('[') + tree_.PathOf(QStringLiteral("a/b")) +
                      QStringLiteral("/]\rﾌｧｲﾙが見つかりました。ｶﾚﾝﾄ･ﾃﾞｨﾚｸﾄﾘを変更しますか?"));
        // The caption gives the name as it is on disk, not the pattern as typed.
        EXPECT_EQ(ask.caption, QStringLiteral("ﾌｧｲﾙの検索  [Target.txt]"));
        EXPECT_EQ(d.Main().Table().GetCurDir(), tree_.PathOf(QStringLiteral("a/b")));
        const int cursor = d.Main().List().ActiveFile();
        EXPECT_EQ(d.Main().Table().Entry(cursor).fileName, QStringLiteral("Target.txt"));
        EXPECT_FALSE(NotFoundShown(d));
    });
    Start(d);
}

TEST_F(FindEndToEndTest, NoHitsOrEveryHitAnsweredNoEndsWithNotFound) {
    struct Case {
        const char* pattern;
        int questions;
    };
    // Four files match *.txt: Target.txt, one.txt, two.txt and top.txt. zz.dat does not.
    for (const Case& c : {Case{"nothing*", 0}, Case{"*.txt", 4}}) {
        SCOPED_TRACE(c.pattern);
        HeadlessDriver d;
        // One answer for each question expected, so each hit is refused and the search runs to its
        // end.
        for (int i = 0; i < c.questions; ++i) d.Dialogs().Answer(MsgAnswer::No);
        Find(d, QString::fromUtf8(c.pattern));
        d.Until([&] { return NotFoundShown(d) && Idle(d); }).Then([&] {
            EXPECT_EQ(Questions(d), c.questions);
            EXPECT_EQ(d.Main().Table().GetCurDir(), tree_.PathOf(QStringLiteral("c")));
        });
        Start(d);
    }
}

TEST_F(FindEndToEndTest, EscStopsTheSearchWithoutNotFound) {
    HeadlessDriver d;
    bool progressShown = false;
    // Esc while the search waits at its first hit: it goes no further.
    d.Dialogs().onShow = [&](const MsgRequest& r) {
        // Other boxes pass through here as well; only the question about a hit should trigger Esc.
        if (r.buttons != MsgButtons::YesNoCancel) return;
        progressShown = d.Row(14).contains(QStringLiteral("検索中です..."));
        d.Main().OnKeyDown(KeyEvent{Vk::Escape, 0, {}, false});
    };
    // No would normally lead on to the next of the four hits, so a single question in the end
    // shows that Esc stopped the search.
    d.Dialogs().Answer(MsgAnswer::No);
    Find(d, QStringLiteral("*.txt"));
    d.Until([&] { return Questions(d) == 1 && Idle(d); }).Then([&] {
        EXPECT_TRUE(progressShown);
        EXPECT_EQ(Questions(d), 1);
        EXPECT_FALSE(NotFoundShown(d));
        EXPECT_FALSE(d.Row(14).contains(QStringLiteral("検索中です...")));
    });
    Start(d);
}

TEST_F(FindEndToEndTest, SortOrderWrittenByWIsUsedByTheXOrderNextRun) {
    tree_.CreateFile(QStringLiteral("c/big"), QByteArray(30, 'x'));
    tree_.CreateFile(QStringLiteral("c/small"), QByteArray(10, 'x'));
    QByteArray sod;
    {
        // This block ends the first run and destroys its driver before the second one is made.
        HeadlessDriver d;
        d.Then([&] { d.Main().SetSortOrderInForce(QStringLiteral("s")); });
        d.Vk('W').Vk('Y');
        // The second order for the same directory has to replace the first, so the file is
        // expected to hold one line, ending in ":N".
        d.Then([&] { d.Main().SetSortOrderInForce(QStringLiteral("N")); });
        d.Vk('W').Vk('Y').Then([&] { d.Main().RequestClose(); });
        Start(d);
        QFile file(d.Context().settingDir + QStringLiteral("/Tarvik.SOD"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        sod = file.readAll();
        auto lines = ReadListFile(file.fileName());
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, QStringList{tree_.PathOf(QStringLiteral("c")) + QStringLiteral(":N")});
    }
    // The next run, with per-directory orders: descending by name as recorded.
    HeadlessDriver d;
    // The new driver has its own program directory, so the record is written there before Start.
    QFile next(d.ProgramDir() + QStringLiteral("/Tarvik.SOD"));
    ASSERT_TRUE(next.open(QIODevice::WriteOnly));
    next.write(sod);
    next.close();
    d.Then([&] {
        FileTable& table = d.Main().Table();
        QStringList files;
        // Skips ".." and the directory d, leaving three files. Descending by name they are small,
        // one.txt, big.
        for (int i = 1; i <= table.FileCount(); ++i)
            if (!table.Entry(i).IsDirectory()) files << table.Entry(i).fileName;
        EXPECT_EQ(files, (QStringList{"small", "one.txt", "big"}));
    });
    Start(d, QStringLiteral("KeepSortOrder=False\r\n"));
}

}  // namespace
