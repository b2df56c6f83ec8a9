// Copy and move in the running program: real boxes answered with keys, real files.
#include "commands/EndToEndSupport.h"

namespace {

// The queued steps are played by Start. CopyCommand does not return until its box has been
// answered, so the steps queued after the first one run while that step is still inside the
// command, and the expectations below the call see the finished copy.
TEST(FileCommandsEndToEnd, CopyTaggedFilesThroughTheInputBox) {
    FixtureTree tree;
    tree.CreateFile("src/a.txt", "aa");
    tree.CreateFile("src/b.txt", "bb");
    tree.CreateFile("src/c.txt", "cc");
    tree.MakeDir("dst");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    int modeDuring = -1;
    d.Then([&] {
        // The active file is b.txt, while a.txt and c.txt are tagged. Tagged files take the place
        // of the active one, so b.txt must not be copied and must still be the active entry
        // afterwards.
        Select(d.Main(), "b.txt", {"a.txt", "c.txt"});
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).CopyCommand();
        EXPECT_EQ(ReadFile(tree.PathOf("dst/a.txt")), "aa");
        EXPECT_EQ(ReadFile(tree.PathOf("dst/c.txt")), "cc");
        EXPECT_FALSE(Exists(tree.PathOf("dst/b.txt")));
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
        EXPECT_EQ(d.Main().List().ActiveFile(), d.Main().Table().FindEntry("b.txt"));
        EXPECT_EQ(d.Main().Frame().CommandHead(), 0);
    });
    // Queued between the command and the typed path, so it runs while the input box is open and
    // before any key has reached it.
    d.Then([&] {
        modeDuring = d.Main().CurrentInputMode();
        EXPECT_EQ(d.Main().Frame().CommandHead(), 5);  // "複写" lit while asking
    });
    d.Type(tree.PathOf("dst"));
    d.Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
    EXPECT_NE(modeDuring, 0);  // the input box's own mode
}

// Answering N to the create question does not end the command. It asks for the destination again,
// which is why the same path is typed twice, and only the Y lets the move go on. Both missing
// levels, new and deeper, have to be created.
TEST(FileCommandsEndToEnd, CreateDestinationNoThenYes) {
    FixtureTree tree;
    tree.CreateFile("src/a.txt", "aa");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    const QString target = tree.PathOf("new/deeper");
    d.Then([&] {
        Select(d.Main(), "a.txt");
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).MoveCommand();
        EXPECT_EQ(ReadFile(target + "/a.txt"), "aa");
        EXPECT_FALSE(Exists(tree.PathOf("src/a.txt")));
    });
    d.Type(target).Vk(Vk::Return);
    d.Then([&] { EXPECT_TRUE(d.Screen().Text().contains("Do you makeing new directory ?")); });
    d.Vk('N');
    d.Type(target).Vk(Vk::Return);
    d.Vk('Y');
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

// Twenty files leave room for the Esc to land inside the tree.
TEST(FileCommandsEndToEnd, EscWhileCopyingATreeStopsBeforeTheNextFile) {
    FixtureTree tree;
    for (int i = 0; i < 20; ++i) tree.CreateFile(QString("src/d/%1").arg(i), QByteArray(100, 'x'));
    tree.MakeDir("dst");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] {
        Select(d.Main(), "d");
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).CopyCommand();
        const QStringList copied = QDir(tree.PathOf("dst/d")).entryList(QDir::Files);
        // The exact count depends on timing, so only the limits are fixed: at least one file was
        // copied and at least one of the 20 was not. Each file that is there must hold its full
        // 100 bytes.
        EXPECT_GE(copied.size(), 1);
        EXPECT_LT(copied.size(), 20);
        for (const QString& f : copied)
            EXPECT_EQ(ReadFile(tree.PathOf("dst/d/" + f)), QByteArray(100, 'x'));
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    d.Type(tree.PathOf("dst")).Vk(Vk::Return);
    // Reaches the program between two files of the tree.
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

// Presses Esc the moment a file's contents go to the worker thread, so the key is certain to
// arrive while that file is being copied.
class EscWhenLongWorkStarts : public MainProgramHost {
  public:
    explicit EscWhenLongWorkStarts(frmMain& main) : MainProgramHost(main), main_(main) {}
    void RunLong(const std::function<void()>& work) override {
        // The old value of the counter is tested, so only the first run sends the key. The key
        // goes in before the base class starts the work, so the Esc is already pending when the
        // contents are copied.
        if (longRuns++ == 0) main_.OnKeyDown(KeyEvent{Vk::Escape, 0, {}, false});
        MainProgramHost::RunLong(work);
    }
    // Counts the calls of RunLong. The test expects 1, because with 0 the Esc would never have
    // been sent and the test would show nothing.
    int longRuns = 0;

  private:
    frmMain& main_;
};

TEST(FileCommandsEndToEnd, EscDuringOneLargeFileFinishesIt) {
    FixtureTree tree;
    tree.CreateFile("src/big", QByteArray(8 << 20, 'b'));
    tree.CreateFile("src/later", "later");
    tree.MakeDir("dst");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    // Set only after CopyCommand has returned, and polled by the Until step below to keep the
    // driver waiting that long.
    bool copied = false;
    d.Then([&] {
        Select(d.Main(), "", {"big", "later"});  // copied in list order: big, then later
        EscWhenLongWorkStarts host(d.Main());
        FileCommands(host, host, host, host, *d.Main().Context().files).CopyCommand();
        copied = true;
        EXPECT_EQ(host.longRuns, 1);
        // The started file is complete; nothing after the Esc is begun.
        EXPECT_EQ(QFileInfo(tree.PathOf("dst/big")).size(), 8 << 20);
        EXPECT_FALSE(Exists(tree.PathOf("dst/later")));
        // Hidden entries are listed too, so a temporary file left behind under a dot name would
        // also fail this.
        EXPECT_EQ(QDir(tree.PathOf("dst")).entryList(QDir::Files | QDir::Hidden), QStringList{"big"});
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    d.Type(tree.PathOf("dst")).Vk(Vk::Return);
    // The copy of the large file may outlast the key steps on a loaded machine.
    d.Until([&] { return copied; });
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

// File 1 takes the answer 2, which holds for that file alone, so file 2 asks again and takes 12.
// That covers file 3 as well, hence three clashes but two questions.
TEST(FileCommandsEndToEnd, ClashAnswersForAllAndOnce) {
    FixtureTree tree;
    for (const char* n : {"1", "2", "3"}) {
        tree.CreateFile(QString("src/") + n, "new");
        tree.CreateFile(QString("dst/") + n, "old");
    }
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    OverwriteAnswers overwrite(d.Context());
    overwrite.answers = {2, 12};  // overwrite once, then overwrite all
    d.Then([&] {
        Select(d.Main(), "", {"1", "2", "3"});
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).CopyCommand();
        for (const char* n : {"1", "2", "3"})
            EXPECT_EQ(ReadFile(tree.PathOf(QString("dst/") + n)), "new");
        EXPECT_EQ(overwrite.asked, 2);
    });
    d.Type(tree.PathOf("dst")).Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

// The answer 3 is given once and kept for the second clash, so that one goes straight to the name
// box. This is why one question is counted, though two name boxes are answered.
TEST(FileCommandsEndToEnd, NewNameForAllThenEscInTheNameBoxStops) {
    FixtureTree tree;
    for (const char* n : {"1", "2"}) {
        tree.CreateFile(QString("src/") + n, "new");
        tree.CreateFile(QString("dst/") + n, "old");
    }
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    OverwriteAnswers overwrite(d.Context());
    overwrite.answers = {3};
    d.Then([&] {
        Select(d.Main(), "", {"1", "2"});
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).CopyCommand();
        EXPECT_EQ(ReadFile(tree.PathOf("dst/1x")), "new");
        EXPECT_EQ(ReadFile(tree.PathOf("dst/2")), "old");
        EXPECT_EQ(overwrite.asked, 1);
    });
    d.Type(tree.PathOf("dst")).Vk(Vk::Return);
    // End puts the caret behind the offered name, so the x is appended to it.
    d.Vk(Vk::End).Type("x").Vk(Vk::Return);  // "1" becomes "1x"
    d.Vk(Vk::Escape);                        // the second clash: Esc ends the command
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

// Ignore skips only the file that failed: a is reported in a single box and b is still copied.
TEST(FileCommandsEndToEnd, FailureOffersAbortRetryIgnore) {
    FixtureTree tree;
    tree.CreateFile("src/a", "a");
    tree.CreateFile("src/b", "b");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Dialogs().Answer(MsgAnswer::Ignore);
    d.Then([&] {
        Select(d.Main(), "", {"a", "b"});
        // Removed after Select, which needs the entry in the list, and before the command, which
        // then meets a name whose file no longer exists.
        QFile::remove(tree.PathOf("src/a"));  // gone since the list was read
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).CopyCommand();
        // An ASSERT here leaves only this step's lambda, but that is enough to keep shown[0] from
        // being read when no box was recorded.
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        const MsgRequest& r = d.Dialogs().shown[0];
        EXPECT_EQ(r.buttons, MsgButtons::AbortRetryIgnore);
        EXPECT_EQ(r.caption, "Tarvik Filer");
        // Only the beginning is compared, so whatever follows the path in the message is left
        // open.
        EXPECT_TRUE(r.text.startsWith("コピーに失敗\nファイル: " + tree.PathOf("src/a")));
        EXPECT_EQ(ReadFile(tree.PathOf("dst/b")), "b");
    });
    d.Type(tree.PathOf("dst")).Vk(Vk::Return);
    d.Vk('Y');  // create the destination
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

// The destination lies below the directory being copied and does not exist yet. The refusal has to
// come before it is created, so no Y is queued for a create question.
TEST(FileCommandsEndToEnd, DirectoryIntoItselfIsRefused) {
    FixtureTree tree;
    tree.CreateFile("src/d/x", "x");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] {
        Select(d.Main(), "d");
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).CopyCommand();
        EXPECT_FALSE(Exists(tree.PathOf("src/d/sub")));
    });
    d.Type(tree.PathOf("src/d/sub")).Vk(Vk::Return);
    d.Then([&] { EXPECT_TRUE(d.Screen().Text().contains("Cannot copy a directory into itself")); });
    // Closes the message. Only then can CopyCommand return and the check that sub was not created
    // run.
    d.Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

}  // namespace
