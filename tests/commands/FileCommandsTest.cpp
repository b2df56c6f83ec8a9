#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "commands/FakeCommandHost.h"
#include "commands/FileCommands.h"
#include "commands/FileOpTestSupport.h"
#include "config/MessageIds.h"
#include "platform/FileTimes.h"
#include "platform/Trash.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"

namespace {

class FileCommandsTest : public ::testing::Test {
  protected:
    QTemporaryDir tmp;
    FakeCommandHost host;
    PosixFileSystem real;
    FakeFailingFileSystem files{real};
    FileCommands commands{host, host, host, host, files};
    QString here, there;

    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        here = tmp.filePath("here");
        there = tmp.filePath("there");
        QDir().mkpath(here);
        QDir().mkpath(there);
        host.directory = here;
        // Many tests compare with literal English texts, so the language is fixed before a command
        // loads its first message.
        host.settings.Japanese = false;
        host.messages.SetOptions(MessageOptions{false});
    }
    QString H(const QString& rel) const { return here + "/" + rel; }
    QString T(const QString& rel) const { return there + "/" + rel; }
    // Keeps the order of the log, so comparing with a list also checks the sequence of calls of
    // one kind.
    QStringList Logged(const QString& prefix) const {
        QStringList out;
        for (const QString& l : host.log)
            if (l.startsWith(prefix)) out << l;
        return out;
    }
};

TEST_F(FileCommandsTest, CopyCursorFileAsksForDestinationAndRereads) {
    WriteFile(H("a.txt"), "a");
    host.ReadList();
    host.PutCursor("a.txt");
    host.inputAnswers = {there};
    commands.CopyCommand();
    EXPECT_EQ(ReadFile(T("a.txt")), "a");
    ASSERT_EQ(Logged("input:").size(), 1);
    EXPECT_TRUE(Logged("input:")[0].startsWith("input:" + host.LoadMessage(Msg::CopyTitle, true) +
                                               "  [a.txt]|" + host.LoadMessage(Msg::CopyPrompt) +
                                               "||1"));
    EXPECT_EQ(Logged("head:"), (QStringList{"head:1005", "head:0"}));
    EXPECT_EQ(Logged("mode:"), (QStringList{"mode:25", "mode:0"}));
    EXPECT_EQ(Logged("reread:"), QStringList{"reread:1"});
    EXPECT_EQ(host.statuses.first(), "Now searching directory...");
    EXPECT_TRUE(host.statuses.contains("Copy files... a.txt"));
    EXPECT_EQ(host.statuses.last(), "");
    EXPECT_EQ(host.escFlag, nullptr);
}

TEST_F(FileCommandsTest, DirectorySubjectEndsWithSlashAndTreeIsCopied) {
    WriteFile(H("d/x"), "x");
    host.ReadList();
    host.PutCursor("d");
    host.inputAnswers = {there};
    commands.CopyCommand();
    EXPECT_TRUE(Logged("input:")[0].contains("  [d/]|"));
    // The directory arrives under its own name inside the destination, not as loose contents.
    EXPECT_EQ(ReadFile(T("d/x")), "x");
}

TEST_F(FileCommandsTest, ParentEntryOrEmptyListDoesNothing) {
    host.ReadList();
    // Index 0 is "..", which no command may take as its subject. No answers are queued, so a box
    // that did open would also fail through the host in most cases.
    host.cursor = 0;
    commands.CopyCommand();
    commands.MoveCommand();
    commands.DeleteCommand();
    commands.RenameCommand();
    commands.AttributeCommand();
    commands.TimeStampCommand();
    commands.CaseCommand();
    EXPECT_TRUE(Logged("input:").isEmpty());
    EXPECT_TRUE(Logged("msg:").isEmpty());
    EXPECT_TRUE(Logged("attr:").isEmpty());
    EXPECT_TRUE(Logged("nameconv:").isEmpty());
    host.entries.clear();
    host.log.clear();
    commands.CopyCommand();
    // With an empty list not even the command head is shown, which is stricter than the checks for
    // ".." above.
    EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(FileCommandsTest, TaggedFilesAreCopiedInListOrderUnderTagSubject) {
    for (const char* n : {"1", "2", "3"}) WriteFile(H(n), n);
    host.ReadList();
    host.Tag({"1", "3"});
    // The cursor stands on the one untagged file, to show that tags take precedence and the cursor
    // entry is then left out.
    host.PutCursor("2");
    host.inputAnswers = {there};
    commands.CopyCommand();
    EXPECT_TRUE(Logged("input:")[0].contains("  [Tag files]|"));
    EXPECT_TRUE(Exists(T("1")));
    EXPECT_FALSE(Exists(T("2")));
    EXPECT_TRUE(Exists(T("3")));
}

TEST_F(FileCommandsTest, EmptyAnswerEndsWithoutTransfer) {
    WriteFile(H("a"), "a");
    host.ReadList();
    host.PutCursor("a");
    host.inputAnswers = {""};
    commands.CopyCommand();
    EXPECT_FALSE(Exists(T("a")));
    // The input mode changes only once a transfer starts, so an empty mode log proves that none
    // did. The head is still cleared on this way out.
    EXPECT_TRUE(Logged("mode:").isEmpty());
    EXPECT_EQ(Logged("head:"), (QStringList{"head:1005", "head:0"}));
}

TEST_F(FileCommandsTest, CreateDestinationNoAsksAgainThenYesCreates) {
    WriteFile(H("a"), "a");
    host.ReadList();
    host.PutCursor("a");
    // The first path is declined with 7 and asked for again; the second is accepted with 6, which
    // creates both missing levels, "new" and "deep".
    host.inputAnswers = {T("new/deep"), T("new/deep")};
    host.msgAnswers = {7, 6};
    commands.MoveCommand();
    EXPECT_EQ(Logged("input:").size(), 2);
    EXPECT_TRUE(Logged("input:")[1].endsWith("||1"));  // asked again with an empty default
    EXPECT_EQ(Logged("msg:")[0], "msg:Do you makeing new directory ?|4||0");
    EXPECT_EQ(ReadFile(T("new/deep/a")), "a");
    EXPECT_FALSE(Exists(H("a")));
    // The path was typed twice but enters the history once, when it is accepted.
    EXPECT_EQ(Logged("history:"), QStringList{"history:" + T("new/deep")});
}

TEST_F(FileCommandsTest, CreateDestinationNoThenEscTransfersNothing) {
    WriteFile(H("a"), "a");
    host.ReadList();
    host.PutCursor("a");
    // An empty text in the second box ends the command in the same way as it does in the first.
    host.inputAnswers = {T("new"), ""};
    host.msgAnswers = {7};
    commands.CopyCommand();
    EXPECT_FALSE(Exists(T("new")));
    EXPECT_TRUE(Logged("mode:").isEmpty());
}

TEST_F(FileCommandsTest, DestinationThatCannotBeMadeSaysSo) {
    WriteFile(H("a"), "a");
    WriteFile(T("file"), "in the way");
    host.ReadList();
    host.PutCursor("a");
    host.inputAnswers = {T("file/sub")};
    host.msgAnswers = {6, 1};
    commands.CopyCommand();
    ASSERT_EQ(Logged("msg:").size(), 2);
    EXPECT_EQ(Logged("msg:")[1],
              "msg:Cannot find the path.|16|" + host.LoadMessage(Msg::Error, true) + "|0");
    EXPECT_TRUE(Logged("mode:").isEmpty());
}

TEST_F(FileCommandsTest, RelativeDestinationIsResolvedAgainstTheCurrentDirectory) {
    WriteFile(H("a"), "a");
    host.ReadList();
    host.PutCursor("a");
    // Resolved from "here", this leads to its sibling "there". The working directory of the test
    // process plays no part.
    host.inputAnswers = {"../there"};
    commands.CopyCommand();
    EXPECT_EQ(ReadFile(T("a")), "a");
}

TEST_F(FileCommandsTest, SkipPathUsesTheTreeDirectly) {
    WriteFile(H("a"), "a");
    host.settings.SkipPath = true;
    host.ReadList();
    host.PutCursor("a");
    host.treeAnswer = there;
    commands.MoveCommand();
    EXPECT_EQ(Logged("tree:"), QStringList{"tree:" + host.LoadMessage(Msg::MoveTitle, true) + "|" +
                                           host.LoadMessage(Msg::MovePrompt) + "|" + here});
    EXPECT_EQ(ReadFile(T("a")), "a");
}

// Mended: a directory into itself is refused before the destination is even made.
TEST_F(FileCommandsTest, DirectoryIntoItselfIsRefusedBeforeAnythingIsMade) {
    WriteFile(H("d/x"), "x");
    host.ReadList();
    host.PutCursor("d");
    // The destination lies inside the directory that is to be copied.
    host.inputAnswers = {H("d/new")};
    host.msgAnswers = {1};
    commands.CopyCommand();
    // A single message means that the question about creating the destination was never asked: the
    // refusal came first.
    ASSERT_EQ(Logged("msg:").size(), 1);
    EXPECT_TRUE(Logged("msg:")[0].contains("Cannot copy a directory into itself: d|16|"));
    EXPECT_FALSE(Exists(H("d/new")));
    EXPECT_TRUE(Logged("mode:").isEmpty());
}

// The overwrite box's answers, each against three clashing files.
struct AnswerCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    // Consumed one per overwrite box. The test demands that none is left over, so this list also
    // fixes how often the box appears.
    std::vector<int> answers;
    int boxes;          // overwrite boxes shown
    int renameBoxes;    // new-name boxes shown
    const char* after;  // contents of targets 1, 2, 3 after the command
};

class OverwriteAnswerTest : public FileCommandsTest,
                            public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OverwriteAnswerTest, MapsToTheClashAction) {
    const AnswerCase& c = GetParam();
    for (const char* n : {"1", "2", "3"}) {
        // The sources are newer than the targets, so the answers that overwrite only older files
        // replace all three. "N" marks new contents and "o" old ones.
        WriteFile(H(n), "N", 1700000000);
        WriteFile(T(n), "o", 1600000000);
    }
    host.ReadList();
    host.Tag({"1", "2", "3"});
    host.inputAnswers = {there};
    for (int a : c.answers) host.overwriteAnswers.push_back(a);
    // These follow the destination in the same queue and serve the new-name boxes. Cases that
    // never rename leave them unused, which is why only the overwrite queue is checked for being
    // empty.
    host.inputAnswers.push_back("new1");
    host.inputAnswers.push_back("<esc>");
    commands.CopyCommand();
    EXPECT_EQ(Logged("ask:").size(), c.boxes);
    // One input box is the question for the destination and does not count as a rename.
    EXPECT_EQ(Logged("input:").size() - 1, c.renameBoxes);
    QString after;
    for (const char* n : {"1", "2", "3"}) after += QString(ReadFile(T(n)));
    EXPECT_EQ(after, c.after);
    EXPECT_TRUE(host.overwriteAnswers.empty());
}

// 10 added to answer 1 or 2 makes it hold for the remaining files: 1 is asked three times, 11
// once. With {2, 4} the first file is overwritten, then 4 skips the second and third without a
// further box, giving "Noo" after two boxes. With {3} the first file goes to "new1" and Esc in the
// second name box ends the command, so all three targets keep "o".
INSTANTIATE_TEST_SUITE_P(Answers, OverwriteAnswerTest,
                         ::testing::Values(AnswerCase{"StopAtFirst", {0}, 1, 0, "ooo"},
                                           AnswerCase{"NewerAsksEachTime", {1, 1, 1}, 3, 0, "NNN"},
                                           AnswerCase{"NewerForAll", {11}, 1, 0, "NNN"},
                                           AnswerCase{"OverwriteOnceThenSkip", {2, 4}, 2, 0, "Noo"},
                                           AnswerCase{"OverwriteForAll", {12}, 1, 0, "NNN"},
                                           AnswerCase{"SkipForAll", {4}, 1, 0, "ooo"},
                                           AnswerCase{"NewNameForAllThenEsc", {3}, 1, 2, "ooo"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommandsTest, NewNameBoxHasNoTitleAndTheClashingName) {
    WriteFile(H("f"), "N");
    WriteFile(T("f"), "o");
    host.ReadList();
    host.PutCursor("f");
    // One queue serves both boxes: first the destination, then the new name.
    host.inputAnswers = {there, "g"};
    host.overwriteAnswers = {3};
    commands.MoveCommand();
    // The empty part behind "input:" is the missing title; the clashing name "f" is offered as the
    // default.
    EXPECT_EQ(Logged("input:")[1], "input:|Specify the new file name.|f|4");
    // The 1 tells the box that files are being moved, not copied.
    EXPECT_EQ(Logged("ask:"), QStringList{"ask:1"});
    EXPECT_EQ(ReadFile(T("g")), "N");
    EXPECT_FALSE(Exists(H("f")));
}

TEST_F(FileCommandsTest, EscDuringTreeFinishesTheFileAndStartsNoOther) {
    for (int i = 0; i < 6; ++i) WriteFile(H(QString("d/%1").arg(i)), QByteArray(5000, 'z'));
    host.ReadList();
    host.PutCursor("d");
    host.inputAnswers = {there};
    // Esc arrives while the second file is being copied: it is seen when that file is done.
    int between = 0;
    host.onDoEvents = [&] {
        // The flag is null while no transfer watches for Esc, so it is tested before it is
        // written.
        if (++between == 2 && host.escFlag) *host.escFlag = true;
    };
    commands.CopyCommand();
    QStringList copied = QDir(T("d")).entryList(QDir::Files);
    // Two of six: the file in progress is completed, and the contents checked below show that it
    // was not cut off.
    EXPECT_EQ(copied.size(), 2);
    for (const QString& f : copied) EXPECT_EQ(ReadFile(T("d/" + f)), QByteArray(5000, 'z'));
    // A stopped transfer still rereads the list and restores the mode, since part of the work was
    // done.
    EXPECT_EQ(Logged("reread:").size(), 1);
    EXPECT_EQ(host.mode, 0);
}

TEST_F(FileCommandsTest, ClosingProgramStopsTheTransferBeforeTheNextFile) {
    for (int i = 0; i < 4; ++i) WriteFile(H(QString("d/%1").arg(i)), "x");
    host.ReadList();
    host.PutCursor("d");
    host.inputAnswers = {there};
    host.onStatus = [&](const QString& text) {
        // Set as soon as the first file is announced. That file is still copied, but the next does
        // not start, which leaves one of four.
        if (text.startsWith("Copy files... ")) host.closing = true;
    };
    commands.CopyCommand();
    EXPECT_EQ(QDir(T("d")).entryList(QDir::Files).size(), 1);
}

TEST_F(FileCommandsTest, FailurePromptNamesFileAndDestination) {
    WriteFile(H("a"), "a");
    host.ReadList();
    host.PutCursor("a");
    host.inputAnswers = {there};
    QFile::remove(H("a"));  // gone before the transfer
    host.errorAnswers = {FileErrorAnswer::Abort};
    commands.CopyCommand();
    ASSERT_EQ(Logged("error:").size(), 1);
    // Only the beginning is compared, so the reason that follows the last line break may differ.
    // The destination is shown with a closing slash although it was typed without one.
    EXPECT_TRUE(Logged("error:")[0].startsWith("error:コピーに失敗\nファイル: " + H("a") +
                                               "\nコピー先: " + there + "/\n"));
}

TEST_F(FileCommandsTest, DeleteAsksForDirectoriesAndDeletesTheAccepted) {
    WriteFile(H("d1/x"), "x");
    WriteFile(H("d2/x"), "x");
    WriteFile(H("f"), "f");
    host.ReadList();
    host.Tag({"d1", "d2", "f"});
    host.msgAnswers = {6, 7, 6};
    commands.DeleteCommand();
    EXPECT_TRUE(Exists(H("d1/x")));
    EXPECT_FALSE(Exists(H("d2")));
    EXPECT_FALSE(Exists(H("f")));
    QStringList msgs = Logged("msg:");
    ASSERT_EQ(msgs.size(), 3);
    EXPECT_EQ(msgs[0], "msg:Are you sure to delete files ?|4|" +
                           host.LoadMessage(Msg::DeleteTitle, true) + "  [Tag files]|0");
    EXPECT_EQ(msgs[1], "msg:Directory ! Are you sure delete ?|4||0");
    EXPECT_EQ(host.beeps, 1);
    EXPECT_TRUE(host.statuses.contains("Now deleting files...d1"));
    EXPECT_EQ(Logged("head:"), (QStringList{"head:1007", "head:0"}));
}

TEST_F(FileCommandsTest, DeleteWithEffectiveReturnDisablesEnterInEveryQuestion) {
    WriteFile(H("d/x"), "x");
    host.settings.EffectiveReturn = true;
    host.ReadList();
    host.PutCursor("d");
    // Yes to the general question and No to the one for the directory, so both kinds of question
    // get checked for the disabled Enter.
    host.msgAnswers = {6, 7};
    commands.DeleteCommand();
    for (const QString& m : Logged("msg:")) EXPECT_TRUE(m.endsWith("|1"));
    EXPECT_TRUE(Logged("msg:")[0].contains("  [d/]"));
    EXPECT_TRUE(Exists(H("d/x")));
    EXPECT_EQ(host.beeps, 1);  // nothing accepted, still a beep
}

TEST_F(FileCommandsTest, DeleteNoDeletesNothing) {
    WriteFile(H("f"), "f");
    host.ReadList();
    host.PutCursor("f");
    host.msgAnswers = {7};
    commands.DeleteCommand();
    EXPECT_TRUE(Exists(H("f")));
    // Declining the first question ends the command before the beep and the reread. Declining only
    // the directory question, as in the test above, still beeps.
    EXPECT_EQ(host.beeps, 0);
    EXPECT_TRUE(Logged("reread:").isEmpty());
}

TEST_F(FileCommandsTest, DeleteWithUseTrashPutsIntoTrash) {
    WriteFile(H("f"), "f");
    Trash trash(RealFiles(), Bytes(tmp.filePath("Trash")), getuid(),
                [] { return QDateTime::currentDateTime(); });
    host.trash = &trash;
    host.settings.UseTrash = true;
    host.ReadList();
    host.PutCursor("f");
    host.msgAnswers = {6};
    commands.DeleteCommand();
    EXPECT_FALSE(Exists(H("f")));
    EXPECT_EQ(ReadFile(tmp.filePath("Trash/files/f")), "f");
}

TEST_F(FileCommandsTest, DeleteFailureGoesToThePrompt) {
    WriteFile(H("f"), "f");
    host.ReadList();
    host.PutCursor("f");
    // Removed after the list was read, so the command works on an entry that no longer exists and
    // the deletion fails.
    QFile::remove(H("f"));
    host.msgAnswers = {6};
    host.errorAnswers = {FileErrorAnswer::Ignore};
    commands.DeleteCommand();
    EXPECT_EQ(Logged("error:").size(), 1);
    // Ignoring the failure lets the command run to its regular end, beep included.
    EXPECT_EQ(host.beeps, 1);
}

TEST_F(FileCommandsTest, RenameCursorEntry) {
    WriteFile(H("a"), "a");
    host.ReadList();
    host.PutCursor("a");
    host.inputAnswers = {"b"};
    commands.RenameCommand();
    EXPECT_EQ(Logged("input:")[0], "input:" + host.LoadMessage(Msg::RenameTitle, true) +
                                       "  [a]|Specify the new file name.|a|2");
    EXPECT_EQ(ReadFile(H("b")), "a");
    EXPECT_EQ(Logged("head:"), (QStringList{"head:1008", "head:0"}));
}

TEST_F(FileCommandsTest, RenameTaggedStopsAtEsc) {
    for (const char* n : {"1", "2", "3"}) WriteFile(H(n), n);
    host.ReadList();
    host.Tag({"1", "2", "3"});
    // "1" becomes "one", then Esc at the second box leaves "2" and "3" alone. The rename already
    // done is not taken back.
    host.inputAnswers = {"one", "<esc>"};
    commands.RenameCommand();
    EXPECT_TRUE(Exists(H("one")));
    EXPECT_TRUE(Exists(H("2")));
    EXPECT_TRUE(Exists(H("3")));
    EXPECT_EQ(Logged("input:").size(), 2);
    // The title stays the same for all tagged files; only the default shows which one is being
    // asked about.
    EXPECT_TRUE(Logged("input:")[1].contains("[Tag files]|Specify the new file name.|2|2"));
}

TEST_F(FileCommandsTest, RenameOntoExistingOrIntoSubdirectoryIsAnError) {
    WriteFile(H("a"), "a");
    WriteFile(H("b"), "b");
    host.ReadList();
    host.PutCursor("a");
    host.inputAnswers = {"b"};
    host.errorAnswers = {FileErrorAnswer::Abort};
    commands.RenameCommand();
    EXPECT_EQ(ReadFile(H("b")), "b");
    EXPECT_EQ(ReadFile(H("a")), "a");
    // The host only logs a reread, so the cursor still stands on "a" for the second run. A name
    // with a path in it would move the file out of its directory, which a rename refuses.
    host.inputAnswers = {"../x"};
    host.errorAnswers = {FileErrorAnswer::Ignore};
    commands.RenameCommand();
    EXPECT_EQ(ReadFile(H("a")), "a");
    // The log is not cleared between the two runs, so this counts one error from each.
    EXPECT_EQ(Logged("error:").size(), 2);
}

TEST_F(FileCommandsTest, AttributesShowFirstTaggedAndApplyToAll) {
    WriteFile(H("1"), "");
    WriteFile(H("2"), "");
    host.ReadList();
    host.entries[host.IndexOf("1")].attributes = "R--A---";
    host.Tag({"1", "2"});
    host.attrAnswers = {"-HS-"};
    commands.AttributeCommand();
    EXPECT_EQ(Logged("attr:"), QStringList{"attr:" + host.LoadMessage(Msg::AttributesTitle, true) +
                                           "  [Tag files]|R--A---"});
    ASSERT_EQ(host.attributesSet.size(), 2);
    EXPECT_EQ(host.attributesSet[0].first, Bytes(H("1")));
    EXPECT_EQ(host.attributesSet[0].second, 6u);
    EXPECT_EQ(host.attributesSet[1].first, Bytes(H("2")));
    EXPECT_EQ(Logged("head:"), (QStringList{"head:1009", "head:0"}));
}

TEST_F(FileCommandsTest, AttributeBitsFromAnswer) {
    // R is 1, H is 2, S is 4 and A is 32, which adds up to 39. "R--A" leaves out the middle two
    // and gives 33, while a dash adds nothing.
    EXPECT_EQ(FileCommands::AttributeBits("RHSA"), 39u);
    EXPECT_EQ(FileCommands::AttributeBits("----"), 0u);
    EXPECT_EQ(FileCommands::AttributeBits("R--A"), 33u);
}

TEST_F(FileCommandsTest, TimeStampsWriteChosenTimesAndKeepUnchangedFractions) {
    WriteFile(H("1"), "", 1600000000, 123456789);
    WriteFile(H("2"), "", 1500000000);
    host.ReadList();
    host.Tag({"1", "2"});
    const QDateTime chosen = QDateTime(QDate(2020, 2, 29), QTime(12, 34, 56));
    host.timeStampAnswer = [&](TimeStampEditor& e) {
        EXPECT_FALSE(e.CreateTimeSettable);
        EXPECT_EQ(e.WriteTime.toSecsSinceEpoch(), 1600000000);
        e.WriteTime = chosen;
        e.Result = true;
    };
    commands.TimeStampCommand();
    EXPECT_EQ(host.timeStampCaption, host.LoadMessage(Msg::TimeStampTitle, true) + "  [Tag files]");
    for (const char* n : {"1", "2"}) {
        auto t = ReadFileTimes(RealFiles(), Bytes(H(n)));
        ASSERT_TRUE(t.ok());
        EXPECT_EQ(t->write.sec, chosen.toSecsSinceEpoch());
        EXPECT_EQ(t->write.nsec, 0);
        EXPECT_EQ(t->access.sec, 1600000000);  // the sample's access time, fraction kept
        EXPECT_EQ(t->access.nsec, 123456789);
    }
    EXPECT_EQ(Logged("reread:"), QStringList{"reread:1"});
}

TEST_F(FileCommandsTest, TimeStampsCancelChangesNothing) {
    WriteFile(H("d/x"), "", 1600000000);
    WriteFile(H("f"), "", 1600000000);
    host.ReadList();
    host.PutCursor("d");
    host.timeStampAnswer = [](TimeStampEditor& e) {
        e.WriteTime = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
        e.Result = false;
    };
    commands.TimeStampCommand();
    EXPECT_EQ(host.timeStampCaption, host.LoadMessage(Msg::TimeStampTitle, true) + "  [d]");
    EXPECT_EQ(ReadFileTimes(RealFiles(), Bytes(H("f")))->write.sec, 1600000000);
    EXPECT_TRUE(Logged("reread:").isEmpty());
}

TEST_F(FileCommandsTest, VolumeNameEscLeavesItAndAnswerSetsIt) {
    host.ReadList();
    host.inputAnswers = {"<esc>", "", "NEW"};
    commands.VolumeNameCommand();
    EXPECT_TRUE(host.labelsSet.isEmpty());
    EXPECT_EQ(Logged("input:")[0], "input:" + host.LoadMessage(Msg::VolumeNameTitle, true) +
                                       "|Specify the new volume name.|OLD|4");
    commands.VolumeNameCommand();
    commands.VolumeNameCommand();
    EXPECT_EQ(host.labelsSet, (QStringList{"", "NEW"}));
    EXPECT_EQ(Logged("reread:"), (QStringList{"reread:0", "reread:0"}));
}

TEST_F(FileCommandsTest, VolumeNameRefusalIsReported) {
    host.ReadList();
    host.inputAnswers = {"X"};
    host.labelResult = Error{"no tool for tmpfs", ENOTSUP};
    // Retry tries to set the label again and meets the same error, so the prompt appears twice
    // before Abort ends it.
    host.errorAnswers = {FileErrorAnswer::Retry, FileErrorAnswer::Abort};
    commands.VolumeNameCommand();
    EXPECT_EQ(Logged("error:"),
              (QStringList{"error:no tool for tmpfs", "error:no tool for tmpfs"}));
}

TEST_F(FileCommandsTest, CaseConversion) {
    WriteFile(H("Readme.TXT"), "r");
    // A name with a letter outside ASCII, to show that valid UTF-8 names are converted as text and
    // not byte by byte.
    WriteFile(H("Über"), "u");
    host.ReadList();
    host.Tag({"Readme.TXT", "Über"});
    // One answer covers all tagged files; the box is not shown again for the second.
    host.nameConvAnswers = {2};
    commands.CaseCommand();
    EXPECT_EQ(Logged("nameconv:"), QStringList{"nameconv:Tag files"});
    EXPECT_EQ(ReadFile(H("readme.txt")), "r");
    EXPECT_EQ(ReadFile(H("über")), "u");
    EXPECT_FALSE(Exists(H("Readme.TXT")));
}

TEST_F(FileCommandsTest, CaseConversionCancelDoesNotReread) {
    WriteFile(H("a"), "a");
    host.ReadList();
    host.PutCursor("a");
    // 0 is the answer for cancelling, and as nothing was renamed the list stays as it is.
    host.nameConvAnswers = {0};
    commands.CaseCommand();
    EXPECT_TRUE(Logged("reread:").isEmpty());
}

TEST_F(FileCommandsTest, CaseConversionClashIsPromptedNotOverwritten) {
    WriteFile(H("a"), "small");
    // Needs a file system that tells upper from lower case, or both writes would land in the same
    // file.
    WriteFile(H("A"), "big");
    host.ReadList();
    host.PutCursor("a");
    // 1 asks for upper case, so "a" would become "A", which is taken. The command has to prompt
    // and leave both files as they are.
    host.nameConvAnswers = {1};
    host.errorAnswers = {FileErrorAnswer::Abort};
    commands.CaseCommand();
    EXPECT_EQ(ReadFile(H("A")), "big");
    EXPECT_EQ(ReadFile(H("a")), "small");
    EXPECT_EQ(Logged("error:").size(), 1);
}

TEST_F(FileCommandsTest, ConvertCaseOfNonUtf8NameChangesAsciiOnly) {
    // The lone byte e9 is not valid UTF-8, so the name cannot be converted as text. The byte is
    // passed through unchanged and only the ASCII letters around it become lower case, which keeps
    // the name usable for the file system.
    EXPECT_EQ(FileCommands::ConvertCase("Caf\xe9.TXT", 2), QByteArray("caf\xe9.txt"));
    EXPECT_EQ(FileCommands::ConvertCase("readme.txt", 1), QByteArray("README.TXT"));
}

}  // namespace
