// The archive view on archives made at test time: what it shows, its keys, and the member
// operations behind them, through the headless program.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "ArchiveFixtures.h"
#include "archive/NubarOperations.h"
#include "archive/cNubar.h"
#include "grid/Vk.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

using namespace ArchiveFixtures;

namespace {

// Fixture for tests that queue steps and keys first and then play them all with Start. OpenView
// leaves its findings in the members below, to be checked after Start. Some tests skip the view
// and call NubarOperations from a step of their own.
struct NubarTest : ::testing::Test {
    void SetUp() override {
        if (!LibrariesBuilt()) GTEST_SKIP() << "the archiver libraries are not built";
        libs = d.ProgramDir() + QStringLiteral("/libs");
        CopyLibraries(libs);
        work = d.Context().env.homeDir + QStringLiteral("/work");
        QDir().mkpath(work);
        src = d.Context().env.homeDir + QStringLiteral("/src");
        QDir().mkpath(src);
    }

    // An LZH archive with a.txt, b.txt and sub/c.txt.
    QString SmallLzh() {
        WriteFiles(src,
                   {{"a.txt", "alpha\n"}, {"b.txt", "bravo bravo\n"}, {"sub/c.txt", "charlie\n"}});
        const QString archive = work + QStringLiteral("/small.lzh");
        // Sorted by name the members stand as 1 a.txt, 2 b.txt and 3 c.txt, which is what the
        // cursor moves in the tests count on. The last one is stored as sub/c.txt but listed
        // without its folder.
        EXPECT_TRUE(MakeLzh(libs, archive, src, {"a.txt", "b.txt", "sub/c.txt"}));
        return archive;
    }

    // Runs the view from a step; the steps queued after `open` play inside it.
    void OpenView(const QString& archive) {
        d.Then([this, archive] {
            // The host belongs to the fixture rather than to the step, so its recorded views, runs
            // and warnings can still be read after the view is gone.
            host = std::make_unique<FakeArchiveHost>(d.Main(), d.Context(), libs);
            host->currentDir = work;
            cNubar view(*host, host->Roles());
            // Valid only while Show runs. Steps queued between OpenView and the key that ends the
            // view may use it, but code after Start may not.
            viewPtr = &view;
            result = view.Show(archive);
            // Cleared before the view goes out of scope, so no later step finds a dangling
            // pointer.
            viewPtr = nullptr;
            modeAfter = d.Main().CurrentInputMode();
        });
    }

    // Rows count from 0: the title is row 0, the members begin at row 4 and the key help is row
    // 24.
    QString Row(int row) { return d.Screen().RowText(row); }

    // Declared ahead of the host, which is built from this driver's objects. Members are destroyed
    // in reverse order, so the host goes first.
    HeadlessDriver d;
    QString libs, work, src;
    std::unique_ptr<FakeArchiveHost> host;
    cNubar* viewPtr = nullptr;
    bool result = false;
    // Starts at a value the tests never expect, so a step that was not played cannot pass for a
    // return to mode 0.
    int modeAfter = -1;
};

}  // namespace

TEST_F(NubarTest, HeadBoxAndOneDetailedColumnForFewMembers) {
    const QString archive = SmallLzh();
    OpenView(archive);
    QString title, row1, row2, members, keyHelp;
    int mode = -1;
    // The screen has to be read while the view is open, so this step copies the rows into locals,
    // and the checks follow after Start.
    d.Then([&] {
        mode = d.Main().CurrentInputMode();
        title = Row(0), row1 = Row(1), row2 = Row(2), keyHelp = Row(24);
        // The three member rows are joined by line ends, so section 0 below is row 4 and section 2
        // is row 6.
        members = Row(4) + u'\n' + Row(5) + u'\n' + Row(6);
    });
    d.Vk('Q');
    ASSERT_TRUE(d.Start());
    // The view runs in input mode 15, and modeAfter below shows that mode 0 is back once it has
    // closed.
    EXPECT_EQ(mode, 15);
    EXPECT_TRUE(title.contains(QStringLiteral("圧縮ﾌｧｲﾙ ﾒﾝﾃﾅﾝｽ ﾌﾟﾛｸﾞﾗﾑ  Tarnub V0.69"))) << title;
    EXPECT_TRUE(row1.contains(QStringLiteral(": small.lzh"))) << row1;
    EXPECT_TRUE(row1.contains(QStringLiteral(": LHA"))) << row1;
    EXPECT_TRUE(row2.contains(QStringLiteral(":   3"))) << row2;
    EXPECT_TRUE(keyHelp.contains(
        QStringLiteral("F1:ﾍﾙﾌﾟ  F3:実行  F6:表示  F7:編集  F8:削除  F9:自解  F10:解凍")))
        << keyHelp;
    // Name order: a, b, then c (stored under sub/).
    EXPECT_TRUE(members.section(u'\n', 0, 0).contains(QStringLiteral("a       .txt"))) << members;
    EXPECT_TRUE(members.section(u'\n', 2, 2).contains(QStringLiteral("c       .txt"))) << members;
    EXPECT_TRUE(result);  // Q ends every view
    EXPECT_EQ(modeAfter, 0);
}

TEST_F(NubarTest, FiveColumnsPagesCursorAndTags) {
    std::vector<std::pair<QString, QByteArray>> files;
    QStringList names;
    for (int i = 1; i <= 120; ++i) {
        // Padding to three digits makes name order equal number order, so member 20 of the list is
        // f020.txt and cursor positions can be read as file numbers.
        const QString name = QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        files.push_back({name, QByteArray(i, 'x')});
        names << name;
    }
    WriteFiles(src, files);
    const QString archive = work + QStringLiteral("/many.lzh");
    ASSERT_TRUE(MakeLzh(libs, archive, src, names));
    OpenView(archive);
    std::vector<int> cursors;
    QStringList tagCounts;
    QString row4, detail;
    // Calling this queues a reading and reads nothing yet. The value pushed is the cursor at the
    // moment the step plays, after the keys queued before it.
    auto cursor = [&] { d.Then([&] { cursors.push_back(viewPtr->Cursor()); }); };
    // The tagged count as the head box shows it.
    auto tags = [&] {
        d.Then([&] {
            // The count from the table is laid out as the box shows it, four cells wide: two
            // tagged members give ":   2". If the screen agrees, that short form is recorded,
            // otherwise the text actually shown, so a failure prints what was on the screen.
            const QString n =
                QString::number(viewPtr->Table().TaggedCount()).rightJustified(4, u' ');
            const QString shown = Row(2).section(QStringLiteral("ﾀｸﾞﾌｧｲﾙ数"), 1).trimmed();
            tagCounts << (shown.startsWith(u':' + n) ? u':' + n : shown);
        });
    };
    // Read before any key is sent, so it shows page 1 with the cursor on the first member.
    d.Then([&] { row4 = Row(4), detail = Row(23); });
    // A page holds five columns of 19 rows, 95 members. Page 2 therefore begins at 96 and holds
    // the remaining 25 of the 120.
    d.Vk(Vk::Next);
    cursor();  // 96: first of page 2
    d.Vk(Vk::Next);
    cursor();  // no page 3: stays
    d.Vk(Vk::Prior);
    cursor();  // 1
    d.Vk(Vk::Prior);
    cursor();  // page 1: stays
    d.Vk(Vk::OemPeriod);
    cursor();  // "." last of page: 95
    d.Vk(Vk::OemComma);
    cursor();  // "," first of page: 1
    // A column is 19 members long, so one step to the right goes from 1 to 20, the top of the
    // second column.
    d.Vk(Vk::Right);
    cursor();  // one column: 20
    d.Vk(Vk::Left);
    cursor();  // 1
    d.Vk('X', 2);
    cursor();  // Ctrl+X is Down: 2
    // Space and Tab both tag the member under the cursor and step down: members 2 and 3 get tagged
    // and the cursor ends on 4.
    d.Vk(Vk::Space);
    d.Vk(Vk::Tab);
    tags();
    cursor();  // two tagged, cursor 4
    d.Vk(Vk::Home);
    tags();  // some tagged: untag all
    d.Vk(Vk::Home);
    tags();  // none tagged: tag all
    d.Vk(Vk::Home, 2);
    tags();  // Ctrl+Home inverts: none
    d.Vk(Vk::Back);
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(cursors, (std::vector<int>{96, 96, 1, 1, 95, 1, 20, 1, 2, 4}));
    EXPECT_EQ(tagCounts, (QStringList{":   2", ":   0", ": 120", ":   0"}));
    // Short forms: name in 8 cells, ".", extension in 3; columns 16 cells apart.
    EXPECT_EQ(row4.mid(3, 12), QStringLiteral("f001    .txt")) << row4;
    // The second column starts 16 cells after the first, at 3 + 16 = 19, and its top member is
    // number 20.
    EXPECT_EQ(row4.mid(19, 12), QStringLiteral("f020    .txt")) << row4;
    EXPECT_TRUE(detail.contains(QStringLiteral("f001    .txt"))) << detail;
    EXPECT_FALSE(result);  // Backspace ends this view only
}

TEST_F(NubarTest, SortOrderSizeDescendingListsTheLargestFirst) {
    // Written before Start, so that the program finds the sort order when it reads its settings.
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                   "\r\nNotDLLVersionCheck=True\r\nArcSortOrder=S\r\n"));
    const QString archive = SmallLzh();
    OpenView(archive);
    QString first;
    // Table items count from 1, so this is the top of the list.
    d.Then([&] { first = viewPtr->Table().Item(1).name; });
    d.Vk('Q');
    ASSERT_TRUE(d.Start());
    // The sizes are 6, 12 and 8 bytes for a, b and c. Name order or ascending size would both put
    // a.txt first, so b.txt can only come from descending size.
    EXPECT_EQ(first, QStringLiteral("b.txt"));
}

TEST_F(NubarTest, ViewingAMemberHandsTheExtractedFileToTheViewerAndCleansUp) {
    const QString archive = SmallLzh();
    OpenView(archive);
    d.Vk(Vk::Down).Vk(Vk::Down);  // sub/c.txt
    d.Vk(Vk::Return);
    d.Vk('Q');
    ASSERT_TRUE(d.Start());
    ASSERT_EQ(host->views.size(), 1u);
    // The host kept the contents when it was asked to show the file. The file itself is gone by
    // now, as the check on its path demands.
    EXPECT_EQ(host->views[0].contents, QByteArray("charlie\n"));
    EXPECT_TRUE(host->views[0].path.startsWith(d.Context().tempDir + QStringLiteral("/Tarvik.")));
    // The title carries the bare member name, without the sub/ it is stored under.
    EXPECT_EQ(host->views[0].title, QStringLiteral("c.txt  [圧縮ﾌｧｲﾙの表示]"));
    EXPECT_EQ(host->views[0].view, 1);
    EXPECT_FALSE(QFileInfo::exists(host->views[0].path));
    // Not just the file but also any temporary folder made for it has to be gone.
    EXPECT_TRUE(QDir(d.Context().tempDir).entryList({"Tarvik.*"}, QDir::AllEntries).isEmpty());
}

TEST_F(NubarTest, AnEditedMemberIsPutBackAndAnUnchangedOneIsNot) {
    const QString archive = SmallLzh();
    // The whole archive is kept byte for byte, so any rewriting by the edit that changes nothing
    // would show.
    const QByteArray before = ReadFile(archive);
    OpenView(archive);
    // First edit: the editor leaves the file alone.
    d.Then([&] { host->onRun = [](const QString&) {}; });
    // E starts the edit and Y answers its question. No key follows to close a box, because an
    // unchanged file is not put back and so brings up no result.
    d.Vk('E').Vk('Y');
    QByteArray afterUnchanged;
    // This step plays between the two edits: it reads the archive after the first and then swaps
    // in an editor that changes the file.
    d.Then([&] {
        afterUnchanged = ReadFile(archive);
        host->onRun = [](const QString& file) {
            QFile f(file);
            // The new text has 14 bytes against 6 before, so the file differs in size as well as
            // in content.
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write("ALPHA CHANGED\n");
        };
    });
    d.Vk('E').Vk('Y');
    d.Vk(Vk::Return);  // closes the result box of the put-back
    // Viewing extracts the member from the archive once more, so the text the host receives proves
    // that the change was really stored.
    d.Vk(Vk::Return);  // view a.txt again
    d.Vk('Q');
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(afterUnchanged, before);
    // The editor ran both times, so the unchanged archive is not simply the result of an edit that
    // never happened.
    ASSERT_EQ(host->runs.size(), 2);
    EXPECT_TRUE(host->runs[0].startsWith(d.Main().settings().Editor + u'|'));
    ASSERT_EQ(host->views.size(), 1u);
    EXPECT_EQ(host->views[0].contents, QByteArray("ALPHA CHANGED\n"));
}

TEST_F(NubarTest, ExtractTaggedMembersAndTheCursorMember) {
    const QString archive = SmallLzh();
    const QString out = work + QStringLiteral("/out");
    const QString one = work + QStringLiteral("/one");
    OpenView(archive);
    // Space also steps down: from a.txt the cursor goes to b.txt, Down passes over it, and the
    // second Space tags c.txt.
    d.Vk(Vk::Space).Vk(Vk::Down).Vk(Vk::Space);  // a.txt and sub/c.txt
    d.Vk('U').Type(out).Vk(Vk::Return);
    // Hides the fixture's member of the same name. Here it holds the screen text while the result
    // box is up.
    QString result;
    d.Then([&] { result = d.Screen().Text(); });
    d.Vk(Vk::Space);          // closes the result box
    // Home untags everything if anything is tagged and otherwise tags everything, so three presses
    // take the count from 2 to 0, 3 and 0. With nothing tagged, the extraction takes the member
    // under the cursor.
    d.Vk(Vk::Home);           // untag all
    d.Vk(Vk::Home);           // tag all
    d.Vk(Vk::Home);           // untag all again: the cursor member alone goes
    d.Vk(Vk::Up).Vk(Vk::Up);  // from c.txt up to a.txt
    // F1 + 9 is F10, which extracts just as U does and also asks for the destination.
    d.Vk(Vk::F1 + 9).Type(one).Vk(Vk::Return);
    d.Vk(Vk::Space);
    d.Vk('Q');
    ASSERT_TRUE(d.Start());
    EXPECT_TRUE(result.contains(QStringLiteral("ファイルを解凍します..."))) << result;
    EXPECT_EQ(ReadFile(out + QStringLiteral("/a.txt")), QByteArray("alpha\n"));
    // The member's stored folder is recreated below the destination.
    EXPECT_EQ(ReadFile(out + QStringLiteral("/sub/c.txt")), QByteArray("charlie\n"));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/b.txt")));
    EXPECT_EQ(ReadFile(one + QStringLiteral("/a.txt")), QByteArray("alpha\n"));
    EXPECT_FALSE(QFile::exists(one + QStringLiteral("/b.txt")));
}

TEST_F(NubarTest, DeleteRemovesTheMemberAndTestShowsTheLibraryOutput) {
    const QString archive = SmallLzh();
    OpenView(archive);
    d.Vk(Vk::Down).Vk('D').Vk('Y');  // b.txt
    int count = 0;
    QString names;
    // Plays after the deletion and before the view ends, so it sees the table as the view has
    // reread it.
    d.Then([&] {
        count = viewPtr->Table().Count();
        for (int i = 1; i <= count; ++i) names += viewPtr->Table().Item(i).name + u' ';
    });
    d.Vk('T');
    int modeInResult = -1;
    // Read while the test's output is still on the screen. The box has an input mode of its own,
    // 17, and the Space after it returns the keys to the view.
    d.Then([&] { modeInResult = d.Main().CurrentInputMode(); });
    d.Vk(Vk::Space);
    d.Vk('L');
    QString listing;
    d.Then([&] { listing = d.Screen().Text(); });
    d.Vk(Vk::Space);
    d.Vk('Q');
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names, QStringLiteral("a.txt c.txt "));
    EXPECT_EQ(modeInResult, 17);
    EXPECT_TRUE(listing.contains(QStringLiteral("a.txt"))) << listing;
    // Deleting, testing and listing must all get through without a warning.
    EXPECT_TRUE(host->warnings.isEmpty()) << host->warnings.join(u'\n').toStdString();
}

TEST_F(NubarTest, ANestedArchiveOpensInsideAndQuitEndsBothViews) {
    WriteFiles(src, {{"inner.txt", "inside\n"}});
    // The inner archive is packed by the system's zip, run inside src so that the member is stored
    // without a folder.
    ASSERT_TRUE(RunIn(src, QStringLiteral("zip"), {"-q", "inner.zip", "inner.txt"}));
    const QString archive = work + QStringLiteral("/outer.lzh");
    ASSERT_TRUE(MakeLzh(libs, archive, src, {"inner.zip"}));
    OpenView(archive);
    d.Vk(Vk::Return);
    QString innerRow1;
    int innerCount = 0;
    // Read from the screen rather than through viewPtr, which still points to the outer view.
    d.Then([&] { innerRow1 = Row(1); });
    // A single Q is queued for two views. That the outer Show also returns, and returns true,
    // shows that the inner view's ending was passed on.
    d.Vk('Q');
    ASSERT_TRUE(d.Start());
    EXPECT_TRUE(innerRow1.contains(QStringLiteral(": inner.zip"))) << innerRow1;
    EXPECT_TRUE(innerRow1.contains(QStringLiteral(": ZIP"))) << innerRow1;
    EXPECT_TRUE(result);
    EXPECT_EQ(modeAfter, 0);
    (void)innerCount;
}

TEST_F(NubarTest, BackspaceInANestedViewReturnsToTheOuterOne) {
    WriteFiles(src, {{"inner.txt", "inside\n"}});
    ASSERT_TRUE(RunIn(src, QStringLiteral("zip"), {"-q", "inner.zip", "inner.txt"}));
    const QString archive = work + QStringLiteral("/outer.lzh");
    ASSERT_TRUE(MakeLzh(libs, archive, src, {"inner.zip"}));
    OpenView(archive);
    d.Vk(Vk::Return).Vk(Vk::Back);
    QString row1;
    // Plays between the two Backspaces, when the inner view has closed and the outer one must have
    // drawn its own head box again.
    d.Then([&] { row1 = Row(1); });
    d.Vk(Vk::Back);
    ASSERT_TRUE(d.Start());
    EXPECT_TRUE(row1.contains(QStringLiteral(": outer.lzh"))) << row1;
    // Backspace reports false even from the outermost view, where Q reports true.
    EXPECT_FALSE(result);
}

TEST_F(NubarTest, ADamagedArchiveWarnsAndEndsTheViewAtOnce) {
    const QString archive = work + QStringLiteral("/broken.zip");
    // The first four bytes are the signature of a ZIP member header, but plain text follows, so
    // there is no directory to read. The blank after \x04 also ends the hex escape.
    WriteFiles(work, {{"broken.zip", QByteArray("PK\x03\x04 this is not really a zip file")}});
    OpenView(archive);
    // No key is queued to close the view, so it has to end by itself.
    ASSERT_TRUE(d.Start());
    EXPECT_FALSE(result);
    ASSERT_EQ(host->warnings.size(), 1);
    EXPECT_TRUE(host->warnings[0].contains(QStringLiteral("のﾊﾝﾄﾞﾙの取得に失敗したのサ")));
    EXPECT_EQ(modeAfter, 0);
}

TEST_F(NubarTest, AMissingLibraryIsNamedWhenExtracting) {
    // The library is looked for before the archive is read: its contents do not matter here.
    WriteFiles(work, {{"plain.lzh", "not read"}});
    const QString archive = work + QStringLiteral("/plain.lzh");
    // Removed from this program's copy of the libraries, so the built ones stay whole.
    QFile::remove(libs + QStringLiteral("/libunlha32.so"));
    QString text;
    d.Then([&] {
        FakeArchiveHost fake(d.Main(), d.Context(), libs);
        NubarOperations ops(fake, fake.Roles(), archive, ArcType::Lha, work);
        // The failure comes back as the returned text, which names the library as a DLL although
        // the file looked for here is a .so.
        text = ops.ExtractFile(work + QStringLiteral("/out"), nullptr);
        // A file of no type falls back on ish decoding, whose libraries are not there either.
        NubarOperations ish(fake, fake.Roles(), archive, ArcType::None, work);
        text += u'|' + ish.ExtractFile(work + QStringLiteral("/out"), nullptr);
    });
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(text, QStringLiteral("UnLHA32.DLLが見つかりません。|Ish32.DLLが見つかりません。"));
}

TEST_F(NubarTest, AMemberClimbingOutOfTheDestinationIsNotExtracted) {
    const QString archive = SmallLzh();
    QString text;
    d.Then([&] {
        FakeArchiveHost fake(d.Main(), d.Context(), libs);
        NubarOperations ops(fake, fake.Roles(), archive, ArcType::Lha, work);
        // Taken from the destination work/out, this name leads to work/escape.txt, the very place
        // checked at the end.
        const QStringList members = {QStringLiteral("../escape.txt")};
        text = ops.ExtractFile(work + QStringLiteral("/out"), &members);
    });
    ASSERT_TRUE(d.Start());
    // The refusal is silent: neither a message nor library output comes back.
    EXPECT_TRUE(text.isEmpty()) << text;
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/escape.txt")));
}

TEST_F(NubarTest, MouseMovesTheCursorAndTheKeyHelpLineActsAsItsKeys) {
    const QString archive = SmallLzh();
    OpenView(archive);
    std::vector<int> cursors;
    int helpMode = -1;
    // Cells are given as column and row. Members begin at row 4, so row 6 is the third.
    d.Click(10, 6);  // the third member
    d.Then([&] { cursors.push_back(viewPtr->Cursor()); });
    // The wheel moves the cursor by one member, from 3 to 2, wherever the pointer stands in the
    // list.
    d.Wheel(10, 10, 120);  // one notch away: Up
    d.Then([&] { cursors.push_back(viewPtr->Cursor()); });
    d.Click(5, 24);  // "F1:" opens the help box
    d.Then([&] { helpMode = d.Main().CurrentInputMode(); });
    // Escape closes the help box, which has input mode 16, so that the Q reaches the view behind
    // it.
    d.Vk(Vk::Escape);
    d.Vk('Q');
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(cursors, (std::vector<int>{3, 2}));
    EXPECT_EQ(helpMode, 16);
}

TEST_F(NubarTest, AnEncryptedMemberAsksForThePasswordRightAndWrong) {
    WriteFiles(src, {{"secret.txt", "hidden words\n"}});
    // The zip tool runs in src, so its target is given by way of the neighbouring work folder.
    ASSERT_TRUE(RunIn(src, QStringLiteral("zip"),
                      {"-q", "-P", "opensesame", "../work/locked.zip", "secret.txt"}));
    const QString archive = work + QStringLiteral("/locked.zip");
    QString wrong, right;
    int asks = 0;
    d.Then([&] {
        FakeArchiveHost fake(d.Main(), d.Context(), libs);
        // One operation each, as the view makes them: each asks for its own password.
        auto ops = [&] { return NubarOperations(fake, fake.Roles(), archive, ArcType::Zip, work); };
        // The answers are set afresh before each operation, with just the one password it should
        // ask for.
        fake.passwords = {QStringLiteral("wrong")};
        wrong = ops().ExtractFile(work + QStringLiteral("/bad"), nullptr);
        fake.passwords = {QStringLiteral("opensesame")};
        right = ops().ExtractFile(work + QStringLiteral("/good"), nullptr);
        // Viewing a member asks the same way.
        fake.passwords = {QStringLiteral("opensesame")};
        ops().OpenMember(QStringLiteral("secret.txt"), {}, false);
        // A fatal assertion in a lambda leaves only the lambda. The count of asks would then stay
        // 0, and the last check would fail as well.
        ASSERT_EQ(fake.views.size(), 1u);
        EXPECT_EQ(fake.views[0].contents, QByteArray("hidden words\n"));
        asks = fake.passwordAsks;
    });
    ASSERT_TRUE(d.Start());
    EXPECT_TRUE(wrong.contains(QStringLiteral("格納ﾌｧｲﾙにﾊﾟｽﾜｰﾄﾞがかかっています。"))) << wrong;
    // (UnZip32 leaves the member's file behind after a wrong password: not checked here.)
    EXPECT_NE(ReadFile(work + QStringLiteral("/bad/secret.txt")), QByteArray("hidden words\n"));
    EXPECT_TRUE(right.contains(QStringLiteral("ファイルを解凍します..."))) << right;
    EXPECT_EQ(ReadFile(work + QStringLiteral("/good/secret.txt")), QByteArray("hidden words\n"));
    // Three operations ask three times: the right password given to the second is not carried over
    // to the third.
    EXPECT_EQ(asks, 3);
}
