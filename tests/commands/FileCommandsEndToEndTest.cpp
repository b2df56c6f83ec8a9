// The other file commands in the running program: real boxes answered with keys, real files.
#include "commands/EndToEndSupport.h"
#include "support/RealFiles.h"

namespace {

TEST(FileCommandsEndToEnd, DeleteAsksTwiceForADirectory) {
    FixtureTree tree;
    tree.CreateFile("src/d/x", "x");
    tree.CreateFile("src/f", "f");
    HeadlessDriver d;
    d.WriteSettings(kSettings + "EffectiveReturn=True\r\n");
    d.Then([&] {
        Select(d.Main(), "", {"d", "f"});
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).DeleteCommand();
        EXPECT_FALSE(Exists(tree.PathOf("src/d")));
        EXPECT_FALSE(Exists(tree.PathOf("src/f")));
        EXPECT_EQ(d.Main().Table().FindEntry("f"), -1);
    });
    d.Then([&] { EXPECT_TRUE(d.Screen().Text().contains("Are you sure to delete files ?")); });
    d.Vk(Vk::Return);  // Enter does not answer while EffectiveReturn is on
    d.Vk('Y');
    d.Then([&] { EXPECT_TRUE(d.Screen().Text().contains("Directory ! Are you sure delete ?")); });
    d.Vk('Y');
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, RenameThroughTheInputBox) {
    FixtureTree tree;
    tree.CreateFile("src/old.txt", "o");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] {
        Select(d.Main(), "old.txt");
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).RenameCommand();
        EXPECT_EQ(ReadFile(tree.PathOf("src/new.txt")), "o");
        EXPECT_GT(d.Main().Table().FindEntry("new.txt"), 0);
    });
    d.Vk(Vk::End);
    for (int i = 0; i < 7; ++i) d.Vk(Vk::Back);
    d.Type("new.txt").Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, VolumeNameOfAFileSystemWithoutToolSaysWhy) {
    FixtureTree tree;
    tree.CreateFile("f", "f");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Dialogs().Answer(MsgAnswer::Abort);
    d.Then([&] {
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).VolumeNameCommand();
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        EXPECT_EQ(d.Dialogs().shown[0].buttons, MsgButtons::AbortRetryIgnore);
        EXPECT_FALSE(d.Dialogs().shown[0].text.isEmpty());
    });
    d.Type("LABEL").Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

TEST(FileCommandsEndToEnd, TimeStampsThroughTheDialog) {
    FixtureTree tree;
    tree.CreateFile("src/a", "a");
    tree.CreateFile("src/b", "b");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    frmTimeStamp* shown = nullptr;
    d.Context().createTimeStampEditor = [&] {
        auto dialog = std::make_unique<frmTimeStamp>(d.Context().loops);
        shown = dialog.get();
        return dialog;
    };
    const QDateTime chosen(QDate(2011, 3, 11), QTime(14, 46, 18));
    d.Then([&] {
        Select(d.Main(), "", {"a", "b"});
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).TimeStampCommand();
        for (const char* n : {"a", "b"})
            EXPECT_EQ(
                ReadFileTimes(RealFiles(), Bytes(tree.PathOf(QString("src/") + n)))->write.sec,
                chosen.toSecsSinceEpoch());
    });
    d.Then([&] {
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->windowTitle().endsWith("  [Tag files]"));
        EXPECT_FALSE(shown->dtpCreateDate->isEnabled());
        shown->dtpWriteDate->SetValue(chosen);
        shown->dtpWriteTime->SetValue(chosen);
        shown->cmdTimeStamp[0]->click();
    });
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, AttributesAreWrittenAndUnstorableOnesPrompt) {
    FixtureTree tree;
    tree.CreateFile("src/a", "a");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    QString shownAttributes;
    d.Context().boxes.attrBox = [&](BoxHost&, const QString&, const QString& attrs) {
        shownAttributes = attrs;
        return QStringLiteral("R---");
    };
    d.Then([&] {
        Select(d.Main(), "a");
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).AttributeCommand();
        auto attrs = ReadAttributes(RealFiles(), tree.PathOf("src/a"));
        ASSERT_TRUE(attrs.ok());
        EXPECT_TRUE(*attrs & Attr::ReadOnly);
        EXPECT_EQ(d.Main().Table().Entry(d.Main().Table().FindEntry("a")).AttributeText()[0], 'R');
    });
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, CaseConversionRenamesAndKeepsTheCursor) {
    FixtureTree tree;
    tree.CreateFile("src/Readme.TXT", "r");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Context().boxes.nameConvBox = [](BoxHost&, const QString& subject) {
        EXPECT_EQ(subject, "Readme.TXT");
        return 2;
    };
    d.Then([&] {
        Select(d.Main(), "Readme.TXT");
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).CaseCommand();
        EXPECT_EQ(ReadFile(tree.PathOf("src/readme.txt")), "r");
        EXPECT_GT(d.Main().Table().FindEntry("readme.txt"), 0);
    });
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
}

TEST(FileCommandsEndToEnd, KeysRunTheCommands) {
    FixtureTree tree;
    tree.CreateFile("src/a", "a");
    tree.CreateFile("src/b", "b");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] { Select(d.Main(), "a"); });
    d.Vk('C');  // copy a
    d.Type(tree.PathOf("dst")).Vk(Vk::Return).Vk('Y');
    d.Then([&] { Select(d.Main(), "b"); });
    d.Vk('D').Vk('Y');  // delete b
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
    // Steps may run while a command still works; by now every command has returned.
    EXPECT_EQ(ReadFile(tree.PathOf("dst/a")), "a");
    EXPECT_FALSE(Exists(tree.PathOf("src/b")));
    EXPECT_EQ(d.Main().Table().FindEntry("b"), -1);
    EXPECT_EQ(d.Main().CurrentInputMode(), 0);
}

TEST(FileCommandsEndToEnd, KeysDuringATransferStartNoOtherCommand) {
    FixtureTree tree;
    for (int i = 0; i < 10; ++i) tree.CreateFile(QString("src/d/%1").arg(i), "x");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] { Select(d.Main(), "d"); });
    d.Vk('C');
    d.Type(tree.PathOf("dst")).Vk(Vk::Return).Vk('Y');
    d.Vk('D');  // arrives while the tree is copied: no delete question opens
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
    EXPECT_EQ(QDir(tree.PathOf("dst/d")).entryList(QDir::Files).size(), 10);
    EXPECT_TRUE(Exists(tree.PathOf("src/d/0")));
    EXPECT_EQ(d.Main().CurrentInputMode(), 0);
}

TEST(FileCommandsEndToEnd, KeysDuringDeletionStartNoOtherCommand) {
    FixtureTree tree;
    for (const char* n : {"f1", "f2", "f3"}) tree.CreateFile(QString("src/") + n, "f");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    d.Then([&] { Select(d.Main(), "", {"f1", "f2", "f3"}); });
    d.Vk('D').Vk('Y');
    d.Vk('C');  // arrives between two deletions: no copy box opens
    ASSERT_TRUE(d.Start(Quoted(tree.PathOf("src"))));
    for (const char* n : {"f1", "f2", "f3"}) EXPECT_FALSE(Exists(tree.PathOf(QString("src/") + n)));
    EXPECT_EQ(d.Main().CurrentInputMode(), 0);
}

}  // namespace
