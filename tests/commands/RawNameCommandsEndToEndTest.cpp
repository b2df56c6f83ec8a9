// The file commands inside a directory whose name is not valid UTF-8, on names that are not
// either: every one must act on the original bytes.
#include "commands/EndToEndSupport.h"
#include "platform/NativePath.h"
#include "startup/ListBoxCommands.h"
#include "support/RawNames.h"

namespace {

const QByteArray kBad("bad\xFF\xFE");

// Starts in the tree's root and goes into the directory with Enter.
void EnterBadDirectory(HeadlessDriver& d) {
    d.Then([&d] {
        const int index = d.Main().Table().FindEntry(DecodePath(kBad));
        ASSERT_GT(index, 0);
        d.Main().List().SetActiveFile(index);
    });
    d.Vk(Vk::Return);
}

void SelectRaw(frmMain& main, const QByteArray& name) {
    const int index = main.Table().FindEntry(DecodePath(name));
    ASSERT_GT(index, 0) << name.toStdString();
    main.List().SetActiveFile(index);
}

TEST(RawNameCommands, CopyDeleteRenameAndMakeDirectoryActOnTheBytes) {
    FixtureTree tree;
    tree.MakeDir("dst");
    const QByteArray dir = RawPath(tree.Path(), kBad);
    MakeRawDir(dir);
    MakeRawDir(dir + "/keep");
    WriteRawFile(dir + "/inner.txt", "in");
    WriteRawFile(dir + "/gone\xFE.txt", "g");
    WriteRawFile(dir + "/x\xFF.txt", "x");
    HeadlessDriver d;
    d.WriteSettings(kSettings);
    EnterBadDirectory(d);

    // Out to a typed path, then into a directory named relative to the current one.
    d.Then([&] {
        Select(d.Main(), "inner.txt");
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).CopyCommand();
        EXPECT_EQ(ReadFile(tree.PathOf("dst/inner.txt")), QByteArray("in"));
    });
    d.Type(tree.PathOf("dst")).Vk(Vk::Return);
    d.Then([&] {
        Select(d.Main(), "inner.txt");
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).CopyCommand();
        EXPECT_EQ(ReadRawFile(dir + "/keep/inner.txt"), QByteArray("in"));
        EXPECT_EQ(EncodePath(d.Main().Table().GetCurDir()), dir);
    });
    d.Type("keep").Vk(Vk::Return);

    d.Then([&] {
        SelectRaw(d.Main(), "gone\xFE.txt");
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).DeleteCommand();
        EXPECT_FALSE(RawExists(dir + "/gone\xFE.txt"));
        EXPECT_TRUE(RawExists(dir + "/inner.txt"));
        EXPECT_EQ(d.Main().Table().FindEntry(DecodePath("gone\xFE.txt")), -1);
    });
    d.Vk('Y');

    // The edited name keeps the byte that is not UTF-8.
    d.Then([&] {
        SelectRaw(d.Main(), "x\xFF.txt");
        MainProgramHost& host = d.Main().Program();
        FileCommands(host, host, host, host, *d.Main().Context().files).RenameCommand();
        EXPECT_EQ(ReadRawFile(dir + "/x\xFF.dat"), QByteArray("x"));
        EXPECT_FALSE(RawExists(dir + "/x\xFF.txt"));
        EXPECT_GT(d.Main().Table().FindEntry(DecodePath("x\xFF.dat")), 0);
        EXPECT_FALSE(HasEscapedBytes(d.Screen().Text()));
    });
    d.Vk(Vk::End);
    for (int i = 0; i < 3; ++i) d.Vk(Vk::Back);
    d.Type("dat").Vk(Vk::Return);

    d.Then([&] {
        ListBoxCommands::MakeDirectory(d.Main());
        struct stat st;
        EXPECT_EQ(::stat((dir + "/made").constData(), &st), 0);
        EXPECT_GT(d.Main().Table().FindEntry("made"), 0);
    });
    d.Type("made").Vk(Vk::Return);
    ASSERT_TRUE(d.Start(Quoted(tree.Path())));
}

}  // namespace
