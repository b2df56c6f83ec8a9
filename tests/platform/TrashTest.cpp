/*
 * Checks that deleted items move into a trash directory, with the data under files and a matching
 * .trashinfo under info. The tests work on real files below a temporary root, where data/Trash
 * plays the home trash and SmallVolume provides a second volume with a trash of its own. User id
 * and clock are passed to Trash, so names and dates can be predicted. The failure tests check that
 * an error comes back and the file stays in place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "commands/FileOpTestSupport.h"
#include "commands/cFileOperation.h"
#include "platform/FakeFailingFileSystem.h"
#include "platform/Trash.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"

namespace {

// Passed to Trash as its clock, so the expected DeletionDate is a constant.
QDateTime Fixed() { return QDateTime(QDate(2024, 3, 9), QTime(7, 8, 9)); }

class TrashTest : public ::testing::Test {
  protected:
    QTemporaryDir tmp;
    QString home;
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        home = tmp.filePath("data/Trash");
    }
    // Nothing in the fixture creates home, so the trash directories must come from the code under
    // test.
    Trash MakeTrash() { return Trash(RealFiles(), Bytes(home), getuid(), Fixed); }
};

TEST_F(TrashTest, HomeTrashFollowsXdgDataHome) {
    EXPECT_EQ(Trash::HomeTrashFor("/x/data", "/home/u"), "/x/data/Trash");
    EXPECT_EQ(Trash::HomeTrashFor("", "/home/u"), "/home/u/.local/share/Trash");
    // A relative data directory counts as unset and gives the default below the home directory.
    EXPECT_EQ(Trash::HomeTrashFor("relative", "/home/u"), "/home/u/.local/share/Trash");
}

TEST_F(TrashTest, PutsFileIntoHomeTrashWithInfo) {
    QString file = tmp.filePath("work/My file ü.txt");
    WriteFile(file, "data");
    Trash trash = MakeTrash();
    auto put = trash.Put(Bytes(file));
    ASSERT_TRUE(put.ok()) << put.error().message.toStdString();
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(*put, Bytes(home + "/files/My file ü.txt"));
    EXPECT_EQ(ReadFile(home + "/files/My file ü.txt"), "data");
    // Slashes stay as they are and other special characters are encoded byte by byte, so the ü in
    // the file name becomes its two UTF-8 bytes, %C3%BC.
    QByteArray encoded = Bytes(tmp.filePath("work")).toPercentEncoding("/");
    EXPECT_EQ(ReadFile(home + "/info/My file ü.txt.trashinfo"),
              "[Trash Info]\nPath=" + encoded +
                  "/My%20file%20%C3%BC.txt\nDeletionDate=2024-03-09T07:08:09\n");
}

TEST_F(TrashTest, SameNameTwiceKeepsBoth) {
    Trash trash = MakeTrash();
    for (const char* body : {"first", "second"}) {
        WriteFile(tmp.filePath("w/a.txt"), body);
        ASSERT_TRUE(trash.Put(Bytes(tmp.filePath("w/a.txt"))).ok());
    }
    QStringList files = QDir(home + "/files").entryList(QDir::Files);
    QStringList infos = QDir(home + "/info").entryList(QDir::Files);
    EXPECT_EQ(files.size(), 2);
    EXPECT_EQ(infos.size(), 2);
    // How the second name is made unique is left open; what counts is that data and info file
    // still pair up by name.
    for (const QString& f : files) EXPECT_TRUE(infos.contains(f + ".trashinfo"));
}

TEST_F(TrashTest, DirectoryAndLinkGoWhole) {
    WriteFile(tmp.filePath("w/d/x"), "x");
    ASSERT_EQ(symlink("d", Bytes(tmp.filePath("w/ln")).constData()), 0);
    Trash trash = MakeTrash();
    // The trailing slash must not leave the item without a name: it still arrives as d.
    ASSERT_TRUE(trash.Put(Bytes(tmp.filePath("w/d/"))).ok());
    // The target d has already been moved, so the link dangles by now. It must be moved as a link,
    // without looking at what it points to.
    ASSERT_TRUE(trash.Put(Bytes(tmp.filePath("w/ln"))).ok());
    EXPECT_EQ(ReadFile(home + "/files/d/x"), "x");
    EXPECT_TRUE(S_ISLNK(StatOf(home + "/files/ln").st_mode));
}

TEST_F(TrashTest, OtherVolumeUsesItsOwnTrashWithRelativePath) {
    SmallVolume vol(tmp.filePath("vol"), "1m");
    REQUIRE_VOLUME(vol);
    WriteFile(tmp.filePath("vol/sub/f"), "f");
    Trash trash = MakeTrash();
    auto put = trash.Put(Bytes(tmp.filePath("vol/sub/f")));
    ASSERT_TRUE(put.ok()) << put.error().message.toStdString();
    QString own = tmp.filePath("vol/.Trash-" + QString::number(getuid()));
    EXPECT_EQ(ReadFile(own + "/files/f"), "f");
    // On another volume the path is stored relative to the top of that volume, so it stays right
    // when the volume is mounted elsewhere.
    EXPECT_TRUE(ReadFile(own + "/info/f.trashinfo").contains("\nPath=sub/f\n"));
    // The trash that Put creates must be open to its owner alone.
    EXPECT_EQ(StatOf(own).st_mode & 0777, 0700u);
    EXPECT_FALSE(Exists(home + "/files/f"));
}

TEST_F(TrashTest, SharedStickyTrashIsPreferred) {
    SmallVolume vol(tmp.filePath("vol"), "1m");
    REQUIRE_VOLUME(vol);
    QDir().mkpath(tmp.filePath("vol/.Trash"));
    // The mode is set in a separate step because mkpath gives no sticky bit and follows the umask.
    chmod(Bytes(tmp.filePath("vol/.Trash")).constData(), 01777);
    WriteFile(tmp.filePath("vol/f"), "f");
    Trash trash = MakeTrash();
    ASSERT_TRUE(trash.Put(Bytes(tmp.filePath("vol/f"))).ok());
    EXPECT_EQ(ReadFile(tmp.filePath("vol/.Trash/" + QString::number(getuid()) + "/files/f")), "f");
}

TEST_F(TrashTest, UnusableTrashIsAnErrorAndTheFileStays) {
    SmallVolume vol(tmp.filePath("vol"), "1m");
    REQUIRE_VOLUME(vol);
    QDir().mkpath(tmp.filePath("vol/.Trash"));  // no sticky bit: not to be used
    // A plain file takes the name of the per-user directory, so this second choice fails as well.
    WriteFile(tmp.filePath("vol/.Trash-" + QString::number(getuid())), "in the way");
    WriteFile(tmp.filePath("vol/f"), "f");
    Trash trash = MakeTrash();
    auto put = trash.Put(Bytes(tmp.filePath("vol/f")));
    EXPECT_FALSE(put.ok());
    EXPECT_EQ(ReadFile(tmp.filePath("vol/f")), "f");
}

TEST_F(TrashTest, DeleteWithUndoFlagUsesTheTrash) {
    WriteFile(tmp.filePath("w/f"), "f");
    Trash trash = MakeTrash();
    PosixFileSystem files;
    cFileOperation op(files);
    // The operation gets a pointer to the local trash, which therefore has to live until Delete is
    // done.
    op.trash = &trash;
    op.flags = cFileOperation::FOF_ALLOWUNDO | cFileOperation::FOF_NOCONFIRMATION;
    EXPECT_TRUE(op.Delete(Bytes(tmp.filePath("w/f"))));
    EXPECT_FALSE(Exists(tmp.filePath("w/f")));
    EXPECT_EQ(ReadFile(home + "/files/f"), "f");
}

// A move into the trash that fails leaves the file where it was and no info file behind.
TEST_F(TrashTest, AFailedMoveLeavesTheFileAndNoInfo) {
    WriteFile(tmp.filePath("w/f"), "f");
    FakeFailingFileSystem files(RealFiles());
    // Only the rename of w/f is made to fail, and its EBUSY must reach the caller unchanged.
    files.Fail(FakeFailingFileSystem::Renaming, Bytes(tmp.filePath("w/f")), EBUSY);
    Trash trash(files, Bytes(home), getuid(), Fixed);
    auto put = trash.Put(Bytes(tmp.filePath("w/f")));
    ASSERT_FALSE(put.ok());
    EXPECT_EQ(put.error().code, EBUSY);
    EXPECT_EQ(ReadFile(tmp.filePath("w/f")), "f");
    EXPECT_TRUE(QDir(home + "/info").isEmpty());
}

}  // namespace
