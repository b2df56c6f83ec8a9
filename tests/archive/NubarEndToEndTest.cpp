// The archive view through the whole program: an archive named on the command line, the file
// list's extraction, Japanese member names, refusals and the password form, on archives made at
// test time and libraries in the program's directory.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>

#include "ArchiveFixtures.h"
#include "config/InputMode.h"
#include "grid/Vk.h"
#include "platform/ClipboardFormats.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

using namespace ArchiveFixtures;

namespace {

// The quotes keep a path with spaces together as one argument of the command line given to Start.
QString Quoted(const QString& path) { return u'"' + path + u'"'; }

// A file name exactly as the bytes on disk say (UTF-8), not as any locale would read them.
bool ExistsAsUtf8(const QString& path) {
    // A std::filesystem path built from a narrow string keeps its bytes unchanged on POSIX, so the
    // lookup bypasses the file name conversion that QFile would apply.
    return std::filesystem::exists(std::filesystem::path(path.toUtf8().toStdString()));
}

// The password form: answers from a queue and counts how often it was shown.
class QueuedPasswordForm : public PasswordForm {
  public:
    QueuedPasswordForm(QStringList& answers, int& shown) : answers_(answers), shown_(shown) {}
    QString Show(const PasswordTexts&) override {
        ++shown_;
        // With the queue used up the form answers with a null string, but the call is still
        // counted.
        return answers_.isEmpty() ? QString() : answers_.takeFirst();
    }

  private:
    // References, because the factory makes a new form on each call: the queue and the count live
    // in the test, carry over from one form to the next and must outlive them all.
    QStringList& answers_;
    int& shown_;
};

// Gives a test a prepared driver d with its own work and src folders. Tests that loop over cases
// make a further driver per case and call Prepare on it, which points work and src at that
// driver's home; paths must therefore be built after Prepare.
struct NubarEndToEnd : ::testing::Test {
    void SetUp() override {
        // A skip in SetUp returns before Prepare and keeps the test body from running.
        if (!LibrariesBuilt()) GTEST_SKIP() << "the archiver libraries are not built";
        Prepare(d);
    }

    // The libraries where the program finds them, and the folders of one run.
    void Prepare(HeadlessDriver& driver) {
        CopyLibraries(driver.ProgramDir());
        driver.WriteSettings(Settings());
        work = driver.Context().env.homeDir + QStringLiteral("/work");
        src = driver.Context().env.homeDir + QStringLiteral("/src");
        QDir().mkpath(work);
        QDir().mkpath(src);
    }

    // extra goes on in the same section, so it must consist of whole lines, each with its CR LF,
    // such as "UseNubar=False\r\n".
    static QString Settings(const QString& extra = {}) {
        // The stamp is joined at compile time as an adjacent literal, so the macro has to expand
        // to a string literal.
        return QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                              "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n") +
               extra;
    }

    HeadlessDriver d;
    QString work, src;
};

}  // namespace

// Both encodings of the same two names must give the same rows on the screen and the same UTF-8
// names on disk. The keys are queued first, Start plays them on the archive, and only then are the
// recorded texts and the extracted files checked.
TEST_F(NubarEndToEnd, JapaneseNamesShowAndExtractUnderUtf8Names) {
    struct Case {
        const char* label;
        bool utf8Flag;
        // In CP932 the second byte of 表 is 5C, the code of a backslash, so a name split at
        // backslashes before it is decoded would break here.
        QByteArray first, second;  // 日本語.txt and フォルダ/表示.txt as stored
    };
    const Case cases[] = {
        {"CP932 without the UTF-8 flag", false, QByteArray::fromHex("93fa967b8cea2e747874"),
         QByteArray::fromHex("83748348838b835f2f955c8ea62e747874")},
        {"UTF-8 with the flag", true, QStringLiteral("日本語.txt").toUtf8(),
         QStringLiteral("フォルダ/表示.txt").toUtf8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HeadlessDriver run;
        Prepare(run);
        const QString archive = work + QStringLiteral("/names.zip");
        ASSERT_TRUE(WriteStoredZip(archive, {{c.first, "one\n"}, {c.second, "two\n"}}, c.utf8Flag));
        const QString out = work + QStringLiteral("/out");
        QString rows, detailPath, released;
        // Members start on row 4, below the head box, so rows 4 and 5 hold the two names.
        run.Then([&] { rows = run.Row(4) + u'\n' + run.Row(5); });
        // Down puts the cursor on the second member, the one with a folder, so that the head line
        // has a path to show.
        run.Vk(Vk::Down).Vk(Vk::Shift, 1);
        run.Then([&] { detailPath = run.Row(1); });
        // Shift held shows the cursor member's path on the head line; releasing it gives the
        // archive's name back.
        run.Then([&] {
            run.Main().OnKeyUp(KeyEvent{Vk::Shift, 0, {}, false});
            released = run.Row(1);
        });
        run.Vk(Vk::Home);  // tag both
        // U asks for a destination; out has not been created beforehand.
        run.Vk('U').Type(out).Vk(Vk::Return);
        QString result;
        // Read before the Space below dismisses the extraction's output.
        run.Then([&] { result = run.Screen().Text(); });
        run.Vk(Vk::Space);
        run.Vk('Q');
        ASSERT_TRUE(run.Start(Quoted(archive)));
        EXPECT_TRUE(rows.contains(QStringLiteral("日本語"))) << rows;
        EXPECT_TRUE(rows.contains(QStringLiteral("表示"))) << rows;
        EXPECT_TRUE(detailPath.contains(QStringLiteral(": フォルダ/"))) << detailPath;
        EXPECT_TRUE(released.contains(QStringLiteral(": names.zip"))) << released;
        EXPECT_TRUE(result.contains(QStringLiteral("ファイルを解凍します..."))) << result;
        EXPECT_TRUE(ExistsAsUtf8(out + QStringLiteral("/日本語.txt")));
        EXPECT_TRUE(ExistsAsUtf8(out + QStringLiteral("/フォルダ/表示.txt")));
        EXPECT_EQ(ReadFile(out + QStringLiteral("/フォルダ/表示.txt")), QByteArray("two\n"));
    }
}

// D acts on the member under the cursor and Y confirms. From the plain archive one of two members
// is left; the solid one must keep both and its exact bytes, with the refusal shown as a dialog.
TEST_F(NubarEndToEnd, DeletingFromA7zRemovesTheMemberAndFromASolidOneIsRefused) {
    struct Case {
        const char* name;
        const char* solid;
        int membersAfter;
        bool refused;
    };
    const Case cases[] = {{"plain.7z", "-ms=off", 1, false}, {"solid.7z", "-ms=on", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessDriver run;
        Prepare(run);
        WriteFiles(src, {{"a.txt", "alpha alpha alpha\n"}, {"b.txt", "bravo bravo bravo\n"}});
        const QString archive = work + u'/' + QString::fromLatin1(c.name);
        // Run inside src so that the members are stored under their bare names.
        ASSERT_TRUE(RunIn(src, QStringLiteral("7zz"),
                          {"a", "-bd", "-bso0", c.solid, archive, "a.txt", "b.txt"}));
        // Taken before Start, since the deletion happens while Start plays the keys.
        const QByteArray before = ReadFile(archive);
        // -1 stays if the head row holds no figure, so a failed match cannot pass for a real
        // count.
        int count = -1;
        run.Vk('D').Vk('Y');
        run.Then([&] {
            // The member count, the first figure of the head box's second row.
            const auto match = QRegularExpression(QStringLiteral(":\\s*(\\d+)")).match(run.Row(2));
            count = match.hasMatch() ? match.captured(1).toInt() : -1;
        });
        run.Vk('Q');
        ASSERT_TRUE(run.Start(Quoted(archive)));
        EXPECT_EQ(count, c.membersAfter);
        if (c.refused) {
            // Stops here if no dialog came up, because the next check reads shown[0].
            ASSERT_EQ(run.Dialogs().shown.size(), 1u);
            EXPECT_EQ(run.Dialogs().shown[0].text,
                      QStringLiteral("7Zipソリッド書庫はファイルの削除はできません。"));
            EXPECT_EQ(ReadFile(archive), before);
        } else {
            EXPECT_TRUE(run.Dialogs().shown.empty());
            EXPECT_NE(ReadFile(archive), before);
        }
    }
}

// Records the state twice, once with the view open and once after Q. Q must close the view alone:
// the file list returns in the archive's folder with the cursor on the archive, and the program
// stays open.
TEST_F(NubarEndToEnd, AnArchiveNamedAtStartOpensTheViewAndTheListComesBackOnIt) {
    WriteFiles(src, {{"a.txt", "alpha\n"}});
    ASSERT_TRUE(MakeLzh(d.ProgramDir(), work + QStringLiteral("/first.lzh"), src, {"a.txt"}));
    // By name the archive falls between these two, so a cursor merely left on the first or last
    // file would not pass.
    WriteFiles(work, {{"another.txt", "x"}, {"zlast.txt", "y"}});
    int modeInView = -1, modeAfter = -1;
    QString row1, cursorFile, listDir, screen;
    d.Then([&] {
        modeInView = d.Main().CurrentInputMode();
        row1 = d.Row(1);
        screen = d.Screen().Text();
    });
    d.Vk('Q');
    d.Then([&] {
        modeAfter = d.Main().CurrentInputMode();
        // ActiveFile gives an index into the table, from which the name is read.
        const int active = d.Main().List().ActiveFile();
        cursorFile = d.Main().Table().Entry(active).fileName;
        listDir = d.Main().ListDirectory();
    });
    ASSERT_TRUE(d.Start(Quoted(work + QStringLiteral("/first.lzh"))));
    EXPECT_EQ(modeInView, InputMode::ArchiveMaintenance);
    EXPECT_TRUE(row1.contains(QStringLiteral(": first.lzh"))) << row1;
    // The notice shown while the archive was listed on the worker is gone with the list.
    EXPECT_TRUE(screen.contains(QStringLiteral("-lh0-"))) << screen;
    EXPECT_FALSE(screen.contains(QStringLiteral("しばらくお待ちください"))) << screen;
    EXPECT_EQ(modeAfter, InputMode::FileList);
    EXPECT_EQ(cursorFile, QStringLiteral("first.lzh"));
    EXPECT_EQ(listDir, work);
    EXPECT_FALSE(d.Main().Closed());
}

TEST_F(NubarEndToEnd, WithoutUseNubarAnArchiveNamedAtStartIsOnlyTheCursorFile) {
    // Replaces the settings written by Prepare, before Start; Settings repeats the basic lines.
    d.WriteSettings(Settings(QStringLiteral("UseNubar=False\r\n")));
    WriteFiles(src, {{"a.txt", "alpha\n"}});
    ASSERT_TRUE(MakeLzh(d.ProgramDir(), work + QStringLiteral("/first.lzh"), src, {"a.txt"}));
    // No Q is queued in this test, as there is no view to leave.
    int mode = -1;
    QString cursorFile;
    d.Then([&] {
        mode = d.Main().CurrentInputMode();
        cursorFile = d.Main().Table().Entry(d.Main().List().ActiveFile()).fileName;
    });
    ASSERT_TRUE(d.Start(Quoted(work + QStringLiteral("/first.lzh"))));
    EXPECT_EQ(mode, InputMode::FileList);
    EXPECT_EQ(cursorFile, QStringLiteral("first.lzh"));
}

// Extracts the same locked archive twice from the file list, first with a wrong and then with the
// right password. shown runs on across both, so it must be 1 after the first extraction and 2 at
// the end, although 70 members need the password each time.
TEST_F(NubarEndToEnd, ThePasswordIsAskedOncePerExtractionAndAWrongOneReportedOnce) {
    // More members than one batch of the extraction holds.
    std::vector<std::pair<QString, QByteArray>> files;
    QStringList names;
    for (int i = 0; i < 70; ++i) {
        // Padded to two digits, so 5 gives m05.txt and the names run from m00.txt to m69.txt.
        const QString name = QStringLiteral("m%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        files.push_back({name, "member " + QByteArray::number(i) + "\n"});
        names << name;
    }
    WriteFiles(src, files);
    // The archive path is relative to src, where the command runs; work lies beside it.
    ASSERT_TRUE(RunIn(src, QStringLiteral("zip"),
                      QStringList{"-q", "-P", "opensesame", "../work/locked.zip"} + names));
    // Without the view the archive is just the cursor file, so U below works from the file list.
    d.WriteSettings(Settings(QStringLiteral("UseNubar=False\r\n")));
    QStringList answers;
    int shown = 0;
    // Set before Start so that the program's request for a password form gets the queued one;
    // answers and shown are captured by reference and outlive it.
    d.Context().createPasswordForm = [&] {
        return std::make_unique<QueuedPasswordForm>(answers, shown);
    };
    d.WaitOutBusyWork(true);
    const QString good = work + QStringLiteral("/good"), bad = work + QStringLiteral("/bad");
    QDir().mkpath(good);
    QDir().mkpath(bad);
    QString wrongResult;
    int shownAfterWrong = 0;
    // The second answer is a spare: a repeated question would get it and show up in the count.
    d.Then([&] { answers = {QStringLiteral("wrong"), QStringLiteral("wrong")}; });
    d.Vk('U').Type(bad).Vk(Vk::Return);
    d.Then([&] {
        wrongResult = d.Screen().Text();
        shownAfterWrong = shown;
    });
    d.Vk(Vk::Space);
    // Assigning drops the answer left over from the first run. The spare is wrong this time, so
    // asking again for a later member would also spoil the extraction.
    d.Then([&] { answers = {QStringLiteral("opensesame"), QStringLiteral("wrong")}; });
    d.Vk('U').Type(good).Vk(Vk::Return);
    d.Vk(Vk::Space);
    ASSERT_TRUE(d.Start(Quoted(work + QStringLiteral("/locked.zip"))));
    EXPECT_EQ(shownAfterWrong, 1);
    // One report for the whole extraction, not one per member.
    EXPECT_EQ(wrongResult.count(QStringLiteral("格納ﾌｧｲﾙにﾊﾟｽﾜｰﾄﾞがかかっています。")), 1)
        << wrongResult;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(QDir(good).entryList({"m*.txt"}, QDir::Files).size(), 70);
    // The last member, so the password has to reach past the first batch.
    EXPECT_EQ(ReadFile(good + QStringLiteral("/m69.txt")), QByteArray("member 69\n"));
}

namespace {

// The small archive the pointer tests use: a.txt, b.txt and sub/c.txt on rows 4, 5 and 6.
QString SmallLzh(const QString& libraries, const QString& src, const QString& work) {
    WriteFiles(src, {{"a.txt", "alpha\n"}, {"b.txt", "bravo\n"}, {"sub/c.txt", "charlie\n"}});
    const QString archive = work + QStringLiteral("/small.lzh");
    // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failure
    // the path is still returned and the calling test goes on.
    EXPECT_TRUE(MakeLzh(libraries, archive, src, {"a.txt", "b.txt", "sub/c.txt"}));
    return archive;
}

// Flattens a menu into one comparable list: a separator becomes "-" and the default item gets a
// trailing "*".
QStringList Captions(const std::vector<MenuItem>& items) {
    QStringList captions;
    for (const MenuItem& item : items)
        captions << (item.separator ? QStringLiteral("-")
                                    : item.caption + (item.isDefault ? QStringLiteral("*") : ""));
    return captions;
}

}  // namespace

// Opens three menus: on a member that is not under the cursor, by key, and on empty space. Each
// takes the next queued answer, and the menus are compared after the run.
TEST_F(NubarEndToEnd, ThePopUpMenuActsOnTheMemberUnderThePointerAndPutsTheCursorBack) {
    const QString archive = SmallLzh(d.ProgramDir(), src, work);
    // The answers name commands, not positions: 4 still means Quit in the third menu, which has
    // only three entries with its separator.
    d.Desktop().menuAnswers = {2, 0, 4};  // Tag; closed; Quit
    QString row5, tagged;
    d.Click(10, 5, Qt::RightButton);  // b.txt
    // Row 5 shows the mark on the member and row 2 of the head box the number of tagged ones.
    d.Then([&] { row5 = d.Row(5), tagged = d.Row(2); });
    d.Vk(Vk::Apps);                    // the application key: the cursor member (a.txt again)
    d.Click(40, 15, Qt::RightButton);  // below the members
    int modeAfter = -1;
    d.Then([&] { modeAfter = d.Main().CurrentInputMode(); });
    ASSERT_TRUE(d.Start(Quoted(archive)));
    const auto& menus = d.Desktop().menus;
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(Captions(menus[0]), (QStringList{"開く(&O)*", "タグを付ける(&T)", "-", "閲覧(&V)",
                                               "-", "Tarnubの終了(&Q)"}));
    // The menu opens at the pointer's cell; the one from the key below has no such cell and
    // records -1, -1.
    EXPECT_EQ(d.Desktop().menuCells[0], std::make_pair(10, 5));
    EXPECT_TRUE(row5.startsWith(QStringLiteral("│▶▶"))) << row5;
    EXPECT_TRUE(tagged.contains(QStringLiteral(":   1"))) << tagged;
    // The cursor went back to a.txt, which is not tagged.
    EXPECT_EQ(Captions(menus[1])[1], QStringLiteral("タグを付ける(&T)"));
    EXPECT_EQ(d.Desktop().menuCells[1], std::make_pair(-1, -1));
    // With no member under the pointer, the items for opening and tagging are left out.
    EXPECT_EQ(Captions(menus[2]), (QStringList{"閲覧(&V)", "-", "Tarnubの終了(&Q)"}));
    EXPECT_EQ(modeAfter, InputMode::FileList);
}

TEST_F(NubarEndToEnd, ToolTipsFollowThePointerFromZoneToZone) {
    const QString archive = SmallLzh(d.ProgramDir(), src, work);
    QStringList tips;
    std::vector<int> changes;
    // Queues a pointer move and notes the tip and the change counter after it. column and row are
    // copied because they are gone by the time the step runs.
    auto move = [&](int column, int row) {
        d.Then([&, column, row] {
            d.Main().OnMouseMove(column, row);
            tips << d.Desktop().toolTip;
            changes.push_back(d.Desktop().toolTipChanges);
        });
    };
    move(5, 24);   // F1
    move(6, 24);   // still F1: no change
    move(60, 24);  // F10
    move(0, 10);   // previous page
    move(79, 10);  // next page
    move(10, 6);   // sub/c.txt
    move(40, 15);  // nothing
    // Queued between two moves, so it affects only the last one.
    d.Then([&] { d.Main().settings().ToolTipMode = 1; });
    move(10, 5);  // b.txt, short form
    d.Vk('Q');
    ASSERT_TRUE(d.Start(Quoted(archive)));
    // Eight moves give eight tips, and the indexes below follow their order.
    ASSERT_EQ(tips.size(), 8);
    EXPECT_EQ(tips[0], QStringLiteral("ﾍﾙﾌﾟ画面の表示"));
    // The counter shows what the text alone cannot: within one zone the tip is not set again.
    EXPECT_EQ(changes[1], changes[0]);
    EXPECT_EQ(tips[2], QStringLiteral("圧縮ﾌｧｲﾙの解凍"));
    EXPECT_EQ(tips[3], QStringLiteral("前頁"));
    EXPECT_EQ(tips[4], QStringLiteral("次頁"));
    // The long form starts with the name padded to eight cells before its extension and ends with
    // the full path on a line of its own.
    EXPECT_TRUE(tips[5].startsWith(QStringLiteral("c       .txt"))) << tips[5];
    EXPECT_TRUE(tips[5].endsWith(QStringLiteral("\r\nsub/c.txt"))) << tips[5];
    EXPECT_EQ(tips[6], QString());
    EXPECT_EQ(tips[7], QStringLiteral("b.txt"));
    // Leaving the view takes its tip away.
    EXPECT_EQ(d.Desktop().toolTip, QString());
}

// Sends the drag and drop calls straight to the main form while the view is open. A file on a
// network share is refused with DropNone, while the local files are accepted and must show up as
// members.
TEST_F(NubarEndToEnd, FilesDroppedOnTheViewAreAddedToTheArchive) {
    const QString archive = SmallLzh(d.ProgramDir(), src, work);
    const QString drops = d.Context().env.homeDir + QStringLiteral("/drops");
    WriteFiles(drops, {{"new1.txt", "first new\n"}, {"new2.txt", "second new\n"}});
    int effect = -1, shareEffect = -1;
    QString row2, rows;
    d.Then([&] {
        DragData share;
        share.formats = ClipboardFormats::Build({QStringLiteral("//server/share/x.txt")});
        share.proposed = DropCopy;
        shareEffect = d.Main().OnDragOver(share);
        DragData data;
        data.formats = ClipboardFormats::Build(
            {drops + QStringLiteral("/new1.txt"), drops + QStringLiteral("/new2.txt")});
        data.proposed = DropCopy;
        // The effect answered for the drag is the one passed on to the drop.
        effect = d.Main().OnDragOver(data);
        d.Main().OnDrop(data, effect);
    });
    d.Then([&] {
        row2 = d.Row(2);
        rows = d.Row(4) + d.Row(5) + d.Row(6) + d.Row(7) + d.Row(8);
    });
    d.Vk('Q');
    ASSERT_TRUE(d.Start(Quoted(archive)));
    EXPECT_EQ(shareEffect, int(DropNone));
    EXPECT_EQ(effect, int(DropCopy));
    // The three members of the small archive and the two dropped files.
    EXPECT_TRUE(row2.contains(QStringLiteral(":   5"))) << row2;
    EXPECT_TRUE(rows.contains(QStringLiteral("new1    .txt"))) << rows;
    EXPECT_TRUE(rows.contains(QStringLiteral("new2    .txt"))) << rows;
    // The file list has its own drop handling back once the view is gone.
    EXPECT_EQ(d.Main().CurrentInputMode(), InputMode::FileList);
}

// Compares the clock on the top row before and after time has moved on, with no key pressed in
// between.
TEST_F(NubarEndToEnd, TheClockKeepsGoingWhileTheViewIsOpen) {
    const QString archive = SmallLzh(d.ProgramDir(), src, work);
    QString before, after;
    d.Then([&] { before = d.Row(0); });
    d.Advance(2000);
    d.Then([&] { after = d.Row(0); });
    d.Vk('Q');
    ASSERT_TRUE(d.Start(Quoted(archive)));
    const QRegularExpression time(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
    const QString shownBefore = time.match(before).captured(),
                  shownAfter = time.match(after).captured();
    // A failed match gives an empty string, so without this check a missing clock in the first
    // text could still count as a change.
    ASSERT_FALSE(shownBefore.isEmpty()) << before;
    EXPECT_NE(shownBefore, shownAfter) << after;
    // At the top right: the clock's text ends five cells before the right edge.
    EXPECT_TRUE(after.endsWith(shownAfter + QStringLiteral("────╮"))) << after;
}

// The single-column line ends inside the frame with the whole CRC; after V and Esc the clock
// is back on the top rule only, and L's long names go on in the next rows of the result box.
TEST_F(NubarEndToEnd, LinesFitTheFrameTheClockStaysAndLongNamesAreWhole) {
    // 5 times 22 characters and the extension make 114, more than a row of 80 cells can hold.
    const QString longName = QStringLiteral("very_long_member_name_").repeated(5) + ".txt";
    WriteFiles(src, {{"a.txt", "alpha\n"}, {longName, "x"}});
    ASSERT_TRUE(RunIn(src, QStringLiteral("zip"),
                      {QStringLiteral("-q"), work + QStringLiteral("/t.zip"), QStringLiteral("a.txt"), longName}));
    QString single, afterViewer, listing;
    d.Then([&] { single = d.Row(4); });
    d.Vk('V').Vk(Vk::Escape).Then([&] { afterViewer = d.Row(1); });
    d.Vk('L').Then([&] { listing = d.Screen().Text(); });
    d.Vk(Vk::Escape).Vk('Q');
    ASSERT_TRUE(d.Start(Quoted(work + QStringLiteral("/t.zip"))));
    // The CRC's last digit must stand directly before the frame, so a line that is cut or too long
    // fails.
    EXPECT_TRUE(single.endsWith(QStringLiteral("9F606EEC│"))) << single;  // CRC-32 of "alpha\n"
    EXPECT_TRUE(afterViewer.contains(QStringLiteral("ｱｰｶｲﾊﾞ"))) << afterViewer;
    // Removing the line ends joins the rows, so the name is found only if each part runs to the
    // end of its row and goes on in the first cell of the next.
    EXPECT_TRUE(listing.remove(u'\n').contains(longName)) << listing;
}

// With more members than rows the detail line of the cursor member ends inside the frame too.
TEST_F(NubarEndToEnd, TheDetailLineShowsTheWholeCrc) {
    std::vector<std::pair<QString, QByteArray>> files;
    QStringList names;
    for (int i = 0; i < 25; ++i) {
        names << QStringLiteral("m%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        // Equal contents give each member the same CRC, so the check does not depend on which one
        // the cursor is on.
        files.push_back({names.back(), "alpha\n"});
    }
    WriteFiles(src, files);
    ASSERT_TRUE(RunIn(src, QStringLiteral("zip"), QStringList{QStringLiteral("-q"), work + QStringLiteral("/many.zip")} + names));
    QString detail;
    d.Then([&] { detail = d.Row(23); });
    d.Vk('Q');
    ASSERT_TRUE(d.Start(Quoted(work + QStringLiteral("/many.zip"))));
    EXPECT_TRUE(detail.contains(QStringLiteral("9F606EEC"))) << detail;
}

// A ZIP cut short lists what it can and says that the archive is damaged.
TEST_F(NubarEndToEnd, ATruncatedZipSaysItIsDamaged) {
    // The members are stored, not compressed: runs of one letter would shrink to almost nothing,
    // and the resize to 30000 would then lengthen the file instead of cutting it. Stored, the
    // first ends a little after 20000 and the second after 40000.
    WriteFiles(src, {{"a.txt", QByteArray(20000, 'a')}, {"b.txt", QByteArray(20000, 'b')}});
    const QString zip = work + QStringLiteral("/cut.zip");
    ASSERT_TRUE(RunIn(src, QStringLiteral("zip"), {QStringLiteral("-q0"), zip, QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    QFile file(zip);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(30000));  // inside the second member, before the central directory
    // Closed before Start, so that the program reads the shortened file.
    file.close();
    QString screen;
    d.Then([&] { screen = d.Screen().Text(); });
    d.Vk('Q');
    ASSERT_TRUE(d.Start(Quoted(zip)));
    EXPECT_TRUE(screen.contains(QStringLiteral("a       .txt"))) << screen;  // what could be read
    ASSERT_EQ(d.Dialogs().shown.size(), 1u);
    EXPECT_TRUE(d.Dialogs().shown[0].text.startsWith(QStringLiteral("圧縮ファイルが壊れています.")))
        << d.Dialogs().shown[0].text;
}

// A resize draws the view again at the new size: frame, head, members with the cursor and tags,
// and the key help on the new last row.
TEST_F(NubarEndToEnd, ResizeDrawsTheViewAgainAtTheNewSize) {
    const QString archive = work + QStringLiteral("/two.zip");
    ASSERT_TRUE(WriteStoredZip(archive, {{"first.txt", "one\n"}, {"second.txt", "two\n"}}, false));
    // Called from within the steps, so it sees the screen as it is after each resize. It derives
    // the frame's cells from w and h: the last column is w - 1 and the last row h - 1.
    auto expectLaidOut = [&](int w, int h) {
        SCOPED_TRACE(testing::Message() << w << 'x' << h);
        EXPECT_EQ(d.Main().CurrentInputMode(), InputMode::ArchiveMaintenance);
        EXPECT_EQ(d.Screen().CellAt(w - 1, 3).glyph, Glyph::TeeLeft);
        EXPECT_EQ(d.Screen().CellAt(w - 1, h - 1).glyph, Glyph::BottomRight);
        EXPECT_TRUE(d.Row(h - 1).contains(QStringLiteral("F1:"))) << d.Row(h - 1).toStdString();
        EXPECT_TRUE(d.Row(1).contains(QStringLiteral("two.zip"))) << d.Row(1).toStdString();
        const QString members = d.Row(4) + u'\n' + d.Row(5);
        EXPECT_TRUE(d.Row(4).contains(QStringLiteral("first"))) << members.toStdString();
        EXPECT_TRUE(d.Row(5).contains(QStringLiteral("second"))) << members.toStdString();
        // Yellow in row 5 and the normal background in row 4 show that the cursor is on the second
        // member only.
        EXPECT_EQ(d.Screen().CellAt(5, 5).back, Colors::Yellow)
            << members.toStdString();  // the cursor
        EXPECT_EQ(d.Screen().CellAt(5, 4).back, d.Main().settings().ColorBack);
    };
    // Moving off the first member beforehand makes a cursor that falls back to the top during a
    // resize visible.
    d.Vk(Vk::Down).Then([&] { expectLaidOut(80, 25); });
    d.Resize(100, 30).Then([&] { expectLaidOut(100, 30); });
    // Goes below the starting height too, so the view has to shrink as well as grow.
    d.Resize(80, 20).Then([&] { expectLaidOut(80, 20); });
    d.Vk('Q');
    ASSERT_TRUE(d.Start(Quoted(archive)));
}
