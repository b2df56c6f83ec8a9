/*
 * Checks copying, moving, renaming and deleting of files against real temporary directories, with
 * the user's answers scripted. S() and D() build paths below the source and the target directory;
 * the events object records each prompt and hands out the queued clash, name and error answers in
 * order. A test prepares files and answers, runs one command, then compares the disk, the recorded
 * prompts and op.Result. Disk faults come from a fake file system or, for the parameterised fault
 * tests, also from a real small volume or real permission bits. Throughout, a source must survive
 * until its copy is whole, and a failed copy must leave nothing behind.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <optional>

#include "commands/FileOpTestSupport.h"
#include "commands/cFileOperation.h"
#include "platform/FileTransfer.h"
#include "support/QtPrinters.h"

namespace {

using FileOperationTest = FileOperationFixture;

TEST_F(FileOperationTest, CopiesFileWithContentsModeAndNanosecondTimes) {
    WriteFile(S("a.txt"), "hello", 1500000000, 123456789);
    // A mode that a newly created file would not get under the usual umask, so finding it on the
    // target proves that it was copied.
    chmod(Bytes(S("a.txt")).constData(), 0640);
    EXPECT_TRUE(op.CopyFiles(S("a.txt"), dst));
    EXPECT_EQ(ReadFile(D("a.txt")), "hello");
    struct stat st = StatOf(D("a.txt"));
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(ReadFile(S("a.txt")), "hello");
    EXPECT_EQ(events.started, QStringList{"a.txt"});
    EXPECT_EQ(op.Result, 0);
    // Pins the flags an operation has when the caller has set none.
    EXPECT_EQ(op.flags, 148u);
}

TEST_F(FileOperationTest, CopiesTreeWithLinksAsLinksAndEmptyDirectories) {
    WriteFile(S("tree/one.txt"), "1");
    WriteFile(S("tree/sub/two.txt"), "22");
    QDir().mkpath(S("tree/empty"));
    // The link text is relative, and it has to be copied unchanged. The copy then points to
    // sub/two.txt inside the new tree; a rewritten or followed link would fail one of the two link
    // checks below.
    ASSERT_EQ(symlink("sub/two.txt", Bytes(S("tree/link")).constData()), 0);
    chmod(Bytes(S("tree/sub")).constData(), 0750);
    // The slash at the end of the destination must make no difference to where the tree lands.
    EXPECT_TRUE(op.CopyFiles(S("tree"), dst + "/"));
    EXPECT_EQ(ReadFile(D("tree/one.txt")), "1");
    EXPECT_EQ(ReadFile(D("tree/sub/two.txt")), "22");
    EXPECT_TRUE(QFileInfo(D("tree/empty")).isDir());
    EXPECT_TRUE(S_ISLNK(StatOf(D("tree/link")).st_mode));
    EXPECT_EQ(QFile::symLinkTarget(D("tree/link")), D("tree/sub/two.txt"));
    EXPECT_EQ(StatOf(D("tree/sub")).st_mode & 07777, 0750u);
    EXPECT_EQ(ReadFile(S("tree/one.txt")), "1");
}

// 1000 bytes stay below the limit for long work and 2 MiB lie above it. The small file goes first,
// so that the counter can be seen at 0 before it moves to 1.
TEST_F(FileOperationTest, LargeFilesAreCopiedAsLongWorkSmallOnesAtOnce) {
    WriteFile(S("big"), QByteArray(2 << 20, 'b'));
    WriteFile(S("small"), QByteArray(1000, 's'));
    EXPECT_TRUE(op.CopyFiles(S("small"), dst));
    EXPECT_EQ(events.longRuns, 0);
    EXPECT_TRUE(op.CopyFiles(S("big"), dst));
    EXPECT_EQ(events.longRuns, 1);
    EXPECT_EQ(ReadFile(D("big")), QByteArray(2 << 20, 'b'));
}

TEST_F(FileOperationTest, CreatesMissingDestinationWithParents) {
    WriteFile(S("a.txt"), "x");
    // The destination is the directory to copy into, not the new name of the file, so both missing
    // levels are created and a.txt lands inside them.
    EXPECT_TRUE(op.CopyFiles(S("a.txt"), D("new/deeper")));
    EXPECT_EQ(ReadFile(D("new/deeper/a.txt")), "x");
}

TEST_F(FileOperationTest, MissingSourceAsksAndStopsOnAbort) {
    // A "%" in a name is part of the name, not a place for the next part of the text.
    for (const QString name : {"gone.txt", "gone%2%3.txt"}) {
        // events lives through both passes of the loop; without clearing, the second pass would
        // count the first prompt too.
        events.errors.clear();
        events.errorAnswers = {FileErrorAnswer::Abort};
        EXPECT_FALSE(op.CopyFiles(S(name), dst));
        ASSERT_EQ(events.errors.size(), 1);
        // The check stops after the slash that follows dst, so the reason given by the system is
        // left open.
        EXPECT_TRUE(events.errors[0].startsWith("コピーに失敗\nファイル: " + S(name) +
                                                "\nコピー先: " + dst + "/"))
            << events.errors[0].toStdString();
        EXPECT_EQ(op.Result, ENOENT);
    }
}

TEST_F(FileOperationTest, MovesWithinVolumeByRename) {
    WriteFile(S("a.txt"), "a");
    WriteFile(S("tree/b.txt"), "b");
    // Read before the move, since the source path is gone afterwards. The same inode at the target
    // proves a rename; a copy would have a new one.
    ino_t inode = StatOf(S("a.txt")).st_ino;
    EXPECT_TRUE(op.MoveFiles(S("a.txt"), dst));
    EXPECT_TRUE(op.MoveFiles(S("tree"), dst));
    EXPECT_FALSE(Exists(S("a.txt")));
    EXPECT_FALSE(Exists(S("tree")));
    EXPECT_EQ(StatOf(D("a.txt")).st_ino, inode);
    EXPECT_EQ(ReadFile(D("tree/b.txt")), "b");
    EXPECT_TRUE(op.IsMoving);
}

// The target already has a "tree" with a file in it, so the directory cannot simply be renamed
// over it. The entries are moved one by one, and each source directory goes once it is empty.
TEST_F(FileOperationTest, MoveMergesIntoExistingDirectoryAndRemovesEmptiedSource) {
    WriteFile(S("tree/a.txt"), "a");
    WriteFile(S("tree/sub/b.txt"), "b");
    WriteFile(D("tree/other.txt"), "o");
    EXPECT_TRUE(op.MoveFiles(S("tree"), dst));
    EXPECT_EQ(ReadFile(D("tree/a.txt")), "a");
    EXPECT_EQ(ReadFile(D("tree/sub/b.txt")), "b");
    EXPECT_EQ(ReadFile(D("tree/other.txt")), "o");
    EXPECT_FALSE(Exists(S("tree")));
}

// Every clash answer once, against an existing target older or newer than the source.
struct ClashCase {
    const char* name;
    // Answer code as cFileOperation numbers it; the table below covers 0 to 4.
    int action;
    // Sets the time of the target: 1700000000 if true, 1500000000 if false, against 1600000000 for
    // the source.
    bool targetNewer;
    // What CopyFiles returns. Leaving a file alone still counts as success; only Stop makes it
    // false.
    bool result;
    // Contents of the target f.txt afterwards: "new" if it was replaced, "old" if it was kept.
    const char* targetAfter;
};

class ClashTest : public FileOperationTest, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(ClashTest, AnswerDecidesTheTarget) {
    const ClashCase& c = GetParam();
    WriteFile(S("f.txt"), "new", 1600000000);
    WriteFile(D("f.txt"), "old", c.targetNewer ? 1700000000 : 1500000000);
    // The second value of an answer tells how long it holds: true for this clash only, false for
    // the rest of the command.
    events.clashAnswers = {{c.action, true}};
    events.newNames = {"g.txt"};
    EXPECT_EQ(op.CopyFiles(S("f.txt"), dst), c.result);
    EXPECT_EQ(ReadFile(D("f.txt")), c.targetAfter);
    EXPECT_EQ(events.clashes, QStringList{"f.txt"});
    EXPECT_EQ(ReadFile(S("f.txt")), "new");
    if (c.action == cFileOperation::GiveNewName) {
        EXPECT_EQ(ReadFile(D("g.txt")), "new");
    }
}

// Code 2 appears twice because its outcome depends on the ages: a target from 1500000000 is
// replaced, one from 1700000000 stays. Overwrite is paired with a newer target to show that it
// ignores the times. The last argument turns the case names into test names, so they must be
// unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Answers, ClashTest,
                         ::testing::Values(ClashCase{"Overwrite", 0, true, true, "new"},
                                           ClashCase{"NewName", 1, false, true, "old"},
                                           ClashCase{"NewerSourceCopied", 2, false, true, "new"},
                                           ClashCase{"OlderSourceLeft", 2, true, true, "old"},
                                           ClashCase{"Skip", 3, false, true, "old"},
                                           ClashCase{"Stop", 4, false, false, "old"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Seconds and nanoseconds are both equal. The source has to be strictly newer to be copied, so the
// target stays.
TEST_F(FileOperationTest, EqualTimesCountAsNotNewer) {
    WriteFile(S("f.txt"), "new", 1600000000, 7);
    WriteFile(D("f.txt"), "old", 1600000000, 7);
    events.clashAnswers = {{cFileOperation::OnlyIfNewer, true}};
    EXPECT_TRUE(op.CopyFiles(S("f.txt"), dst));
    EXPECT_EQ(ReadFile(D("f.txt")), "old");
}

TEST_F(FileOperationTest, AnswerForAllIsNotAskedAgain) {
    for (const char* n : {"1", "2", "3"}) {
        WriteFile(S(QString("t/%1").arg(n)), "new");
        WriteFile(D(QString("t/%1").arg(n)), "old");
    }
    // One answer is queued for three clashes. Since false makes it hold for the whole command, it
    // is enough, and only the first clash is recorded.
    events.clashAnswers = {{cFileOperation::Skip, false}};
    EXPECT_TRUE(op.CopyFiles(S("t"), dst));
    EXPECT_EQ(events.clashes.size(), 1);
    for (const char* n : {"1", "2", "3"}) EXPECT_EQ(ReadFile(D(QString("t/%1").arg(n))), "old");
}

TEST_F(FileOperationTest, OnceAnswerAsksAgainAtTheNextClash) {
    WriteFile(S("t/1"), "new");
    WriteFile(S("t/2"), "new");
    WriteFile(D("t/1"), "old");
    WriteFile(D("t/2"), "old");
    events.clashAnswers = {{cFileOperation::Overwrite, true}, {cFileOperation::Skip, true}};
    EXPECT_TRUE(op.CopyFiles(S("t"), dst));
    EXPECT_EQ(events.clashes.size(), 2);
    QStringList contents{ReadFile(D("t/1")), ReadFile(D("t/2"))};
    // The order in which a directory lists its entries is not fixed, so either file may get the
    // Overwrite. Sorting makes the check independent of it.
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"new", "old"}));
}

// The first clash is answered with a new name for all, so the second file skips the clash question
// and asks for a name at once: one clash, two renames. The empty second name means cancel and ends
// the command with false.
TEST_F(FileOperationTest, RenameAnswerForAllGoesStraightToNewNameAndCancelStops) {
    WriteFile(S("t/1"), "n1");
    WriteFile(S("t/2"), "n2");
    WriteFile(D("t/1"), "old");
    WriteFile(D("t/2"), "old");
    events.clashAnswers = {{cFileOperation::GiveNewName, false}};
    events.newNames = {"first", ""};
    EXPECT_FALSE(op.CopyFiles(S("t"), dst));
    EXPECT_EQ(events.clashes.size(), 1);
    EXPECT_EQ(events.renames.size(), 2);
    // Only the existence is checked, because the listing order decides whether "first" holds n1 or
    // n2.
    EXPECT_TRUE(Exists(D("t/first")));
    EXPECT_EQ(ReadFile(D("t/1")), "old");
    EXPECT_EQ(ReadFile(D("t/2")), "old");
}

// The new name goes through the same clash check as the old one. "g" is taken too, so the user is
// asked again, now about "g", and "h" is finally free.
TEST_F(FileOperationTest, NewNameThatClashesAgainIsAskedAgain) {
    WriteFile(S("f"), "new");
    WriteFile(D("f"), "old");
    WriteFile(D("g"), "old g");
    events.clashAnswers = {{cFileOperation::GiveNewName, true},
                           {cFileOperation::GiveNewName, true}};
    events.newNames = {"g", "h"};
    EXPECT_TRUE(op.CopyFiles(S("f"), dst));
    EXPECT_EQ(events.clashes, (QStringList{"f", "g"}));
    EXPECT_EQ(ReadFile(D("g")), "old g");
    EXPECT_EQ(ReadFile(D("h")), "new");
}

// A new name must be a plain name; with a slash in it the file could land outside the destination.
// The refusal comes as an error prompt, and as that is answered with Ignore the command still
// returns true.
TEST_F(FileOperationTest, NewNameWithSlashIsRefusedNotWrittenElsewhere) {
    WriteFile(S("f"), "new");
    WriteFile(D("f"), "old");
    events.clashAnswers = {{cFileOperation::GiveNewName, true}};
    events.newNames = {"../escaped"};
    events.errorAnswers = {FileErrorAnswer::Ignore};
    EXPECT_TRUE(op.CopyFiles(S("f"), dst));
    EXPECT_FALSE(Exists(tmp.filePath("escaped")));
    EXPECT_EQ(ReadFile(D("f")), "old");
}

TEST_F(FileOperationTest, CancelAtCopyFileStartStopsBeforeTheNextFile) {
    for (int i = 0; i < 5; ++i) WriteFile(S(QString("t/%1").arg(i)), QByteArray(1000, 'x'));
    // The name is already in the started list when this runs, so size 3 means that the third file
    // is about to begin. Two files are therefore complete, and the third was never created.
    events.onStart = [&](const QString&, bool& cancel) { cancel = events.started.size() == 3; };
    EXPECT_FALSE(op.CopyFiles(S("t"), dst));
    EXPECT_EQ(QDir(D("t")).entryList(QDir::Files).size(), 2);
    for (const QString& f : QDir(D("t")).entryList(QDir::Files))
        EXPECT_EQ(ReadFile(D("t/" + f)), QByteArray(1000, 'x'));
    EXPECT_EQ(QDir(S("t")).entryList(QDir::Files).size(), 5);
}

// The skipped file stays at the source, so its directory is not empty and must stay too, while the
// other file is moved as usual.
TEST_F(FileOperationTest, MoveWithSkippedFileKeepsItAndItsDirectory) {
    WriteFile(S("t/keep"), "mine");
    WriteFile(S("t/go"), "go");
    WriteFile(D("t/keep"), "theirs");
    events.clashAnswers = {{cFileOperation::Skip, true}};
    EXPECT_TRUE(op.MoveFiles(S("t"), dst));
    EXPECT_EQ(ReadFile(S("t/keep")), "mine");
    EXPECT_FALSE(Exists(S("t/go")));
    EXPECT_EQ(ReadFile(D("t/go")), "go");
    EXPECT_EQ(ReadFile(D("t/keep")), "theirs");
}

// Mended: a tree copied into itself would recurse without end.
struct IntoItselfCase {
    const char* name;
    bool moving;
    // A leading "@dst" stands for the target directory, whose path is not known when the table
    // below is built.
    const char* destination;  // relative to src
};

class IntoItselfTest : public FileOperationTest,
                       public ::testing::WithParamInterface<IntoItselfCase> {};

TEST_P(IntoItselfTest, IsRefusedBeforeAnythingIsWritten) {
    WriteFile(S("tree/a"), "a");
    QDir().mkpath(S("tree/sub"));
    // The link gives the source a second path that shares no text with the first. Comparing path
    // strings would miss it; the directories themselves have to be compared.
    ASSERT_EQ(symlink(Bytes(S("tree")).constData(), Bytes(D("alias")).constData()), 0);
    const IntoItselfCase& c = GetParam();
    QString destination = QString(c.destination).replace("@dst", dst);
    // S(".") is the source directory, so "tree" would be copied to its own place.
    if (!destination.startsWith('/')) destination = S(destination);
    bool ok =
        c.moving ? op.MoveFiles(S("tree"), destination) : op.CopyFiles(S("tree"), destination);
    EXPECT_FALSE(ok);
    ASSERT_EQ(events.refusals.size(), 1);
    // No file may have been started: the refusal has to come before the first step of the work,
    // not in the middle of it.
    EXPECT_TRUE(events.started.isEmpty());
    EXPECT_EQ(QDir(S("tree")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"a", "sub"}));
    EXPECT_FALSE(Exists(S("tree/sub/tree")));
    // For the destination "tree/new" this shows that the missing directory is not created before
    // the check.
    EXPECT_FALSE(Exists(S("tree/new")));
}

INSTANTIATE_TEST_SUITE_P(Destinations, IntoItselfTest,
                         ::testing::Values(IntoItselfCase{"CopyIntoItself", false, "tree"},
                                           IntoItselfCase{"CopyIntoSubtree", false, "tree/sub"},
                                           IntoItselfCase{"CopyIntoNewSubdir", false, "tree/new"},
                                           IntoItselfCase{"CopyOntoItself", false, "."},
                                           IntoItselfCase{"CopyThroughLink", false, "@dst/alias"},
                                           IntoItselfCase{"MoveIntoSubtree", true, "tree/sub"},
                                           IntoItselfCase{"MoveThroughLink", true,
                                                          "@dst/alias/sub"}),
                         [](const auto& info) { return std::string(info.param.name); });

// "tree2" begins with the text "tree" but is a directory beside it. A plain prefix comparison
// would refuse this copy by mistake.
TEST_F(FileOperationTest, SiblingWithCommonPrefixIsNotInsideTheSource) {
    WriteFile(S("tree/a"), "a");
    EXPECT_TRUE(op.CopyFiles(S("tree"), S("tree2")));
    EXPECT_EQ(ReadFile(S("tree2/tree/a")), "a");
    EXPECT_TRUE(events.refusals.isEmpty());
}

// Mended: copying a file onto itself must not truncate it.
TEST_F(FileOperationTest, FileOntoItselfCannotBeOverwritten) {
    // The answers play out in this order: the clash is recognised as the file itself, Overwrite
    // leads to an error prompt, Retry brings the clash question back, and Skip ends it. That makes
    // two clashes and one error.
    WriteFile(S("f.txt"), "precious");
    events.clashAnswers = {{cFileOperation::Overwrite, true}, {cFileOperation::Skip, true}};
    events.errorAnswers = {FileErrorAnswer::Retry};
    EXPECT_TRUE(op.CopyFiles(S("f.txt"), src));
    EXPECT_EQ(ReadFile(S("f.txt")), "precious");
    ASSERT_EQ(events.clashItself.size(), 2u);
    EXPECT_TRUE(events.clashItself[0]);
    EXPECT_EQ(events.errors.size(), 1);
}

TEST_F(FileOperationTest, FileOntoItselfThroughLinkedDirectoryOverwriteForAll) {
    WriteFile(S("f.txt"), "precious");
    // The target path goes through the link back to the source directory, so both paths name one
    // file. Opening the target for writing would empty the source, and a move would then remove
    // the only copy.
    ASSERT_EQ(symlink(Bytes(src).constData(), Bytes(D("link")).constData()), 0);
    for (bool moving : {false, true}) {
        // A new operation for each pass, so that nothing remembered from the copy can reach the
        // move.
        cFileOperation again(files, &events);
        events.clashAnswers = {{cFileOperation::Overwrite, false}};
        events.errorAnswers = {FileErrorAnswer::Ignore};
        bool ok = moving ? again.MoveFiles(S("f.txt"), D("link"))
                         : again.CopyFiles(S("f.txt"), D("link"));
        EXPECT_TRUE(ok);
        EXPECT_EQ(ReadFile(S("f.txt")), "precious");
    }
}

TEST_F(FileOperationTest, CopyToItsOwnDirectoryWithNewNameMakesASecondFile) {
    WriteFile(S("f.txt"), "body");
    events.clashAnswers = {{cFileOperation::GiveNewName, true}};
    events.newNames = {"f copy.txt"};
    EXPECT_TRUE(op.CopyFiles(S("f.txt"), src));
    EXPECT_EQ(ReadFile(S("f.txt")), "body");
    EXPECT_EQ(ReadFile(S("f copy.txt")), "body");
}

// Faults: each ends in the prompt, files done so far are complete, no source is lost. They run
// against the failing file system everywhere; those marked Real also run on a real small
// volume or against real permission bits where the machine permits it, as the proof that the
// real calls fail the same way.
enum class Faults { Fake, Real };

// Runs each test once for each way of making the fault. The two optionals stay empty for Fake; for
// Real they hold the mounted volume or the permission guard until the test object is destroyed.
class FaultTest : public FileOperationTest, public ::testing::WithParamInterface<Faults> {
  protected:
    // dir becomes a volume of its own with room for bytes: the fake's, or a tmpfs.
    bool MakeVolume(const QString& dir, qint64 bytes) {
        if (GetParam() == Faults::Fake) {
            QDir().mkpath(dir);
            files.SeparateVolume(Bytes(dir));
            files.LimitSpace(Bytes(dir), bytes);
            return true;
        }
        volume_.emplace(dir, QByteArray::number(bytes).constData());
        // False where the machine does not allow the mount; the caller then skips the test.
        return volume_->mounted();
    }
    // path can be neither opened nor listed: by the fake, or by clearing its permission bits.
    bool MakeUnreadable(const QString& path) {
        if (GetParam() == Faults::Fake) {
            files.Fail(FakeFailingFileSystem::Opening | FakeFailingFileSystem::Listing, Bytes(path),
                       EACCES);
            return true;
        }
        // Clearing the bits does not stop a process that runs as root, so the guard has to report
        // whether permissions really bind here before the test may rely on them.
        chmod(Bytes(path).constData(), 0);
        obey_.emplace();
        return obey_->works();
    }

  private:
    std::optional<SmallVolume> volume_;
    std::optional<ObeyPermissions> obey_;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, and that must be the
// test body itself.
#define REQUIRE_FAULT(made) \
    if (!(made)) GTEST_SKIP() << "this machine does not permit the real fault"

INSTANTIATE_TEST_SUITE_P(FakeAndReal, FaultTest, ::testing::Values(Faults::Fake, Faults::Real),
                         [](const auto& info) {
                             return std::string(info.param == Faults::Fake ? "Fake" : "Real");
                         });

// A rename cannot cross volumes, so the move has to copy and then delete. Times down to the
// nanosecond and the link as a link must survive this slower way too.
TEST_P(FaultTest, MoveAcrossVolumesCopiesThenRemovesSource) {
    REQUIRE_FAULT(MakeVolume(tmp.filePath("other"), 4 << 20));
    WriteFile(S("tree/a.txt"), "aaa", 1400000000, 5);
    WriteFile(S("tree/sub/b.txt"), "bbb");
    ASSERT_EQ(symlink("a.txt", Bytes(S("tree/ln")).constData()), 0);
    EXPECT_TRUE(op.MoveFiles(S("tree"), tmp.filePath("other")));
    EXPECT_FALSE(Exists(S("tree")));
    EXPECT_EQ(ReadFile(tmp.filePath("other/tree/a.txt")), "aaa");
    EXPECT_EQ(StatOf(tmp.filePath("other/tree/a.txt")).st_mtim.tv_nsec, 5);
    EXPECT_EQ(ReadFile(tmp.filePath("other/tree/sub/b.txt")), "bbb");
    EXPECT_TRUE(S_ISLNK(StatOf(tmp.filePath("other/tree/ln")).st_mode));
}

TEST_P(FaultTest, FullDestinationPromptsAndLeavesNoPartialFile) {
    // The volume holds 1024 KiB. Two files of 400 KiB leave 224 KiB, so the third one fails,
    // whichever it is.
    REQUIRE_FAULT(MakeVolume(tmp.filePath("small"), 1 << 20));
    WriteFile(S("t/1"), QByteArray(400 * 1024, '1'));
    WriteFile(S("t/2"), QByteArray(400 * 1024, '2'));
    WriteFile(S("t/3"), QByteArray(400 * 1024, '3'));
    events.errorAnswers = {FileErrorAnswer::Abort};
    EXPECT_FALSE(op.CopyFiles(S("t"), tmp.filePath("small")));
    ASSERT_EQ(events.errors.size(), 1);
    EXPECT_EQ(op.Result, ENOSPC);
    // Hidden files are listed as well, so a temporary file left over from the failed copy would be
    // counted.
    QStringList done = QDir(tmp.filePath("small/t")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(done.size(), 2);
    for (const QString& f : done)
        EXPECT_EQ(ReadFile(tmp.filePath("small/t/" + f)), QByteArray(400 * 1024, f[0].toLatin1()));
    EXPECT_EQ(QDir(S("t")).entryList(QDir::Files).size(), 3);
}

TEST_P(FaultTest, UnreadableFilePromptsAndIgnoreGoesOn) {
    WriteFile(S("t/1"), "one");
    WriteFile(S("t/2"), "two");
    WriteFile(S("t/3"), "three");
    // Only after the files are written, because with real permission bits the file could not be
    // opened for writing any more.
    REQUIRE_FAULT(MakeUnreadable(S("t/2")));
    events.errorAnswers = {FileErrorAnswer::Ignore};
    EXPECT_TRUE(op.CopyFiles(S("t"), dst));
    ASSERT_EQ(events.errors.size(), 1);
    EXPECT_TRUE(events.errors[0].contains(S("t/2")));
    EXPECT_EQ(ReadFile(D("t/1")), "one");
    EXPECT_EQ(ReadFile(D("t/3")), "three");
    EXPECT_FALSE(Exists(D("t/2")));
}

TEST_P(FaultTest, UnreadableDirectoryPrompts) {
    WriteFile(S("t/sub/x"), "x");
    REQUIRE_FAULT(MakeUnreadable(S("t/sub")));
    // The directory cannot be listed, so the file inside is never reached. The one prompt is for
    // the directory.
    events.errorAnswers = {FileErrorAnswer::Ignore};
    EXPECT_TRUE(op.CopyFiles(S("t"), dst));
    EXPECT_EQ(events.errors.size(), 1);
}

// Another program puts a file into a directory this copy has just made, before the copy gets to
// that name: the name counts as taken, and the other program's file stays as it is.
TEST_F(FileOperationTest, ANameTakenInANewDirectoryMeanwhileIsNotOverwritten) {
    struct SomeoneWritesFirst : PosixFileSystem {
        // The foreign file appears right after the directory is made, and only if making it
        // succeeded. A copy that took its new directory for empty and opened its files without
        // checking would overwrite b.txt.
        int MakeDirectory(const char* path, mode_t mode) override {
            const int rc = PosixFileSystem::MakeDirectory(path, mode);
            if (rc == 0) WriteFile(QFile::decodeName(path) + "/b.txt", "theirs");
            return rc;
        }
    } racing;
    // The operation works on the racing file system, not on the fixture's own one.
    cFileOperation copy{racing, &events};
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) WriteFile(S(QString("t/") + name), name);
    events.errorAnswers = {FileErrorAnswer::Ignore};
    EXPECT_TRUE(copy.CopyFiles(S("t"), dst));
    // The taken name is reported as an error, not as a clash question, and Ignore lets the other
    // two files go on.
    EXPECT_EQ(events.errors.size(), 1);
    EXPECT_EQ(ReadFile(D("t/b.txt")), "theirs");
    EXPECT_EQ(ReadFile(D("t/a.txt")), "a.txt");
    EXPECT_EQ(ReadFile(D("t/c.txt")), "c.txt");
}

using FakeFaultTest = FileOperationTest;

TEST_F(FakeFaultTest, MoveOntoFullVolumeKeepsEveryFileSomewhereWhole) {
    files.SeparateVolume(Bytes(tmp.filePath("small")));
    // 1024 KiB take two of the four files of 400 KiB. The third fails and is ignored, the fourth
    // fails and aborts, so the command returns false.
    files.LimitSpace(Bytes(tmp.filePath("small")), 1 << 20);
    QDir().mkpath(tmp.filePath("small"));
    for (int i = 0; i < 4; ++i)
        WriteFile(S(QString("t/%1").arg(i)), QByteArray(400 * 1024, char('a' + i)));
    events.errorAnswers = {FileErrorAnswer::Ignore, FileErrorAnswer::Abort};
    EXPECT_FALSE(op.MoveFiles(S("t"), tmp.filePath("small")));
    int atSource = 0, atTarget = 0;
    for (int i = 0; i < 4; ++i) {
        QByteArray whole(400 * 1024, char('a' + i));
        bool s = ReadFile(S(QString("t/%1").arg(i))) == whole;
        bool t = ReadFile(tmp.filePath(QString("small/t/%1").arg(i))) == whole;
        // Exactly one whole copy of each file: with none the file would be lost, and with two a
        // source would have stayed after its move.
        EXPECT_TRUE(s != t) << "file " << i << " source " << s << " target " << t;
        atSource += s;
        atTarget += t;
    }
    EXPECT_GE(atTarget, 1);
    EXPECT_GE(atSource, 1);
    EXPECT_TRUE(Exists(S("t")));  // not emptied, so kept
    // As many entries as whole files, hidden ones included, so nothing half written is left on the
    // volume.
    EXPECT_EQ(QDir(tmp.filePath("small/t")).entryList(QDir::Files | QDir::Hidden).size(), atTarget);
}

TEST_F(FakeFaultTest, ReplacingOnAFullVolumeKeepsTheOldFile) {
    WriteFile(S("f"), QByteArray(300 * 1024, 'n'));
    WriteFile(D("f"), "old");
    // 300 KiB do not fit into 100 KiB. The old file can survive this only if the new data is
    // complete before the old file is given up.
    files.LimitSpace(Bytes(dst), 100 * 1024);
    events.clashAnswers = {{cFileOperation::Overwrite, true}};
    events.errorAnswers = {FileErrorAnswer::Abort};
    EXPECT_FALSE(op.CopyFiles(S("f"), dst));
    EXPECT_EQ(op.Result, ENOSPC);
    EXPECT_EQ(ReadFile(D("f")), "old");
    EXPECT_EQ(QDir(dst).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
}

TEST_F(FakeFaultTest, ReadErrorNamesTheSourceAndLeavesNoPartialFile) {
    // Large enough to be copied on the worker.
    WriteFile(S("t/bad"), QByteArray(3 << 20, 'b'));
    WriteFile(S("t/good"), "good");
    // The fault is in reading, so the prompt must name the source. Blaming the target would send
    // the user to the wrong disk.
    files.Fail(FakeFailingFileSystem::Reading, Bytes(S("t/bad")), EIO);
    events.errorAnswers = {FileErrorAnswer::Ignore};
    EXPECT_TRUE(op.CopyFiles(S("t"), dst));
    ASSERT_EQ(events.errors.size(), 1);
    EXPECT_TRUE(events.errors[0].contains(S("t/bad") + ": ")) << events.errors[0].toStdString();
    EXPECT_EQ(ReadFile(D("t/good")), "good");
    EXPECT_EQ(QDir(D("t")).entryList(QDir::Files | QDir::Hidden), QStringList{"good"});
    EXPECT_EQ(ReadFile(S("t/bad")), QByteArray(3 << 20, 'b'));
}

TEST_F(FakeFaultTest, EntryVanishingBetweenListingAndCopyPrompts) {
    WriteFile(S("t/a"), "a");
    WriteFile(S("t/b"), "b");
    // The name is still in the listing but gone when its turn comes. That has to raise a prompt,
    // as leaving it out silently would look like a complete copy.
    files.VanishAfterListing(Bytes(S("t/b")));
    events.errorAnswers = {FileErrorAnswer::Ignore};
    EXPECT_TRUE(op.CopyFiles(S("t"), dst));
    ASSERT_EQ(events.errors.size(), 1);
    EXPECT_TRUE(events.errors[0].contains(S("t/b"))) << events.errors[0].toStdString();
    EXPECT_EQ(ReadFile(D("t/a")), "a");
    EXPECT_FALSE(Exists(D("t/b")));
}

TEST_F(FileOperationTest, FileSizeLimitGivesThePromptNotASignal) {
    WriteFile(S("big"), QByteArray(256 * 1024, 'b'));
    WriteFile(S("small"), QByteArray(10, 's'));
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limit = saved;
    // Going over this limit normally raises SIGXFSZ, which ends the process; the write returns an
    // error only if that signal is blocked, ignored or handled. 64 KiB lie between the two file
    // sizes. Only the soft limit is lowered, so it can be raised again without special rights.
    limit.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    events.errorAnswers = {FileErrorAnswer::Ignore};
    bool big = op.CopyFiles(S("big"), dst);
    bool small = op.CopyFiles(S("small"), dst);
    // The limit holds for the whole process, so it is put back before the checks and the results
    // are kept in variables until then.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_TRUE(big);  // ignored
    EXPECT_TRUE(small);
    EXPECT_EQ(events.errors.size(), 1);
    EXPECT_FALSE(Exists(D("big")));
    EXPECT_EQ(ReadFile(D("small")), QByteArray(10, 's'));
    EXPECT_EQ(ReadFile(S("big")), QByteArray(256 * 1024, 'b'));
}

TEST_F(FakeFaultTest, ReadOnlyVolumeDestinationPrompts) {
    QString ro = tmp.filePath("ro");
    QDir().mkpath(ro);
    files.Fail(FakeFailingFileSystem::AnyChange, Bytes(ro), EROFS);
    WriteFile(S("f"), "f");
    // Retry runs the file again from its start, which is why it is recorded as started twice and
    // prompts twice before Abort ends the command.
    events.errorAnswers = {FileErrorAnswer::Retry, FileErrorAnswer::Abort};
    bool ok = op.CopyFiles(S("f"), ro);
    int result = op.Result;
    EXPECT_FALSE(ok);
    EXPECT_EQ(result, EROFS);
    EXPECT_EQ(events.errors.size(), 2);
    EXPECT_EQ(events.started.size(), 2);  // retried once
    EXPECT_EQ(ReadFile(S("f")), "f");
    EXPECT_FALSE(Exists(ro + "/f"));
}

TEST_F(FakeFaultTest, WriteProtectedDirectoryPrompts) {
    WriteFile(S("f"), "f");
    files.Fail(FakeFailingFileSystem::AnyChange, Bytes(dst), EACCES);
    events.errorAnswers = {FileErrorAnswer::Abort};
    // Neither a rename nor a copy can create anything in the target, so the move must leave the
    // source where it is.
    EXPECT_FALSE(op.MoveFiles(S("f"), dst));
    EXPECT_EQ(op.Result, EACCES);
    EXPECT_EQ(ReadFile(S("f")), "f");
}

TEST_F(FileOperationTest, SourceVanishingMidCommandPrompts) {
    WriteFile(S("t/a"), "a");
    WriteFile(S("t/b"), "b");
    WriteFile(S("t/c"), "c");
    // Whichever file comes first removes the other two; the next one asks.
    events.onStart = [&](const QString& name, bool&) {
        // The current name is already in the list, so size 1 means the first file. The test thus
        // does not depend on the listing order: one file is copied and the other two are missing.
        if (events.started.size() != 1) return;
        for (const char* n : {"a", "b", "c"})
            if (name != n) QFile::remove(S(QString("t/") + n));
    };
    events.errorAnswers = {FileErrorAnswer::Ignore, FileErrorAnswer::Abort};
    EXPECT_FALSE(op.CopyFiles(S("t"), dst));
    EXPECT_EQ(events.errors.size(), 2);
    EXPECT_EQ(QDir(D("t")).entryList(QDir::Files).size(), 1);
}

TEST_F(FileOperationTest, ReadOnlySourceDirectoryIsCopiedWithItsFiles) {
    WriteFile(S("t/x"), "x");
    // A directory with mode 0555 takes no new entries from an ordinary user. The copy therefore
    // has to fill the target first and give it this mode last.
    chmod(Bytes(S("t")).constData(), 0555);
    EXPECT_TRUE(op.CopyFiles(S("t"), dst));
    EXPECT_EQ(ReadFile(D("t/x")), "x");
    EXPECT_EQ(StatOf(D("t")).st_mode & 0777, 0555u);
    // Both directories become writable again, or the temporary tree could not be removed after the
    // test.
    chmod(Bytes(S("t")).constData(), 0755);
    chmod(Bytes(D("t")).constData(), 0755);
}

TEST_F(FileOperationTest, NonUtf8NamesSurvive) {
    // The byte e9 followed by a dot is not valid UTF-8. A trip through QString could change the
    // name, so the paths here stay plain bytes from end to end.
    QByteArray name = Bytes(src) + "/caf\xe9.txt";
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "latin1", 6), 6);
    ::close(fd);
    EXPECT_TRUE(op.CopyFiles(name, Bytes(dst)));
    auto listed = ListDirectory(files, Bytes(dst));
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(*listed, QList<QByteArray>{"caf\xe9.txt"});
    // Removing by bytes as well shows that RemoveTree handles such names, and it leaves no entry
    // that the fixture would have to name.
    EXPECT_TRUE((RemoveTree(files, Bytes(src))).ok());
    EXPECT_TRUE((RemoveTree(files, Bytes(dst))).ok());
}

// The POSIX rename call silently replaces an existing file; this one must give EEXIST instead. A
// change of case alone, from "c" to "C", still has to work.
TEST_F(FileOperationTest, RenameNeverReplaces) {
    WriteFile(S("a"), "a");
    WriteFile(S("b"), "b");
    EXPECT_FALSE(op.Rename(Bytes(S("a")), Bytes(S("b"))));
    EXPECT_EQ(op.Result, EEXIST);
    EXPECT_EQ(ReadFile(S("b")), "b");
    EXPECT_TRUE(op.Rename(Bytes(S("a")), Bytes(S("c"))));
    EXPECT_EQ(ReadFile(S("c")), "a");
    EXPECT_TRUE(op.Rename(Bytes(S("c")), Bytes(S("C"))));
    EXPECT_EQ(ReadFile(S("C")), "a");
}

TEST_F(FileOperationTest, DeleteRemovesTreesAndReportsFailures) {
    WriteFile(S("t/sub/x"), "x");
    WriteFile(S("f"), "f");
    events.errorAnswers = {FileErrorAnswer::Ignore};
    // The slash after "t" must not matter, and the missing "none" in the middle gives one prompt.
    // After Ignore the rest of the list is still deleted.
    EXPECT_TRUE(op.Delete(QList<QByteArray>{Bytes(S("t/")), Bytes(S("none")), Bytes(S("f"))}));
    EXPECT_FALSE(Exists(S("t")));
    EXPECT_FALSE(Exists(S("f")));
    EXPECT_EQ(events.errors.size(), 1);
}

TEST_F(FileOperationTest, DeleteToTrashWithoutTrashIsAnErrorNotARemoval) {
    WriteFile(S("f"), "f");
    // The undo flag asks for the trash. If the file cannot go there, deleting it for good would
    // take away what the user expects to get back, so the call fails and the file stays.
    op.flags = cFileOperation::FOF_ALLOWUNDO | cFileOperation::FOF_NOCONFIRMATION;
    EXPECT_FALSE(op.Delete(Bytes(S("f"))));
    EXPECT_TRUE(Exists(S("f")));
}

TEST_F(FileOperationTest, ErrorTextNamesUnknownCodes) {
    // A code without a text of its own falls back to one that carries the number. The text for
    // ENOENT is only checked for not being empty, as its wording may depend on the system and its
    // language.
    EXPECT_EQ(cFileOperation::ErrorText(99999), "Unknown err: 99999");
    EXPECT_FALSE(cFileOperation::ErrorText(ENOENT).isEmpty());
}

}  // namespace
