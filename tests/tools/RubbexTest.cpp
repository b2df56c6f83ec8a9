/*
 * Tests the emptying of the trash, from command line to file system. RubbexOptions splits and
 * reads the options, Rubbex decides from them what to ask and show through a RubbexDesktop, and
 * TrashEmptier finds and deletes the entries. TrashFixture builds real trash directories below a
 * temporary root and lists two of its directories as volumes, while RecordingDesktop answers the
 * questions and notes each request. The program itself is run only with options it rejects.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "platform/FakeVolumeTable.h"
#include "platform/TrashEmptier.h"
#include "tools/ToolTestSupport.h"
#include "tools/rubbex/Rubbex.h"
#include "tools/rubbex/RubbexOptions.h"

namespace {

// Blanks separate tokens except inside quotes, and a closing quote ends its token even with no
// blank after it, so "/W=1 2"x gives two. An empty pair of quotes still yields an empty token,
// while blanks alone yield none.
TEST(RubbexOptionsTest, TokensFollowBlanksAndQuotes) {
    const struct {
        const char* line;
        QStringList tokens;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"/W=12  /S=1", {"/W=12", "/S=1"}},
        {"\"/W=12\" /S=1", {"/W=12", "/S=1"}},
        {"\"/W=1 2\"x", {"/W=1 2", "x"}},
        {"  /s=2  ", {"/s=2"}},
        {"\"\"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RubbexOptions::Tokens(QString::fromUtf8(c.line)), c.tokens) << c.line;
}

TEST(RubbexOptionsTest, OptionsAreReadInOrder) {
    // The window check is passed in, so the test needs no display: 4711 and 99 exist, other
    // handles do not.
    auto isWindow = [](qint64 h) { return h == 4711 || h == 99; };
    const struct {
        QStringList tokens;
        bool usage;
        qint64 owner;
        int level;
    } cases[] = {
        {{}, false, 0, 0},
        {{"/W=4711"}, false, 4711, 0},
        {{"/w=4711", "/s=3"}, false, 4711, 3},
        {{"/S=2", "/W=99"}, false, 99, 2},
        {{"/W=0"}, true, 0, 0},     // 0 is never a window
        {{"/W=5"}, true, 0, 0},     // not a window: no owner
        {{"/W=abc"}, false, 0, 0},  // not a number: ignored
        {{"/S=4"}, true, 0, 0},
        {{"/S=-1"}, true, 0, 0},
        {{"/S=x"}, false, 0, 0},          // not a number: level 0
        {{"/S=1", "/S=2"}, false, 0, 2},  // later ones win
        {{"/X=1"}, true, 0, 0},
        {{"/W:4711"}, false, 4711, 0},     // only two characters name the option
        {{"/W=99999999999"}, true, 0, 0},  // too large for the handle
        {{"/S=99999"}, true, 0, 0},        // too large for the level
        {{"/W=4711", "/S=7"}, true, 4711, 0},
    };
    for (const auto& c : cases) {
        const RubbexOptions o = RubbexOptions::Read(c.tokens, isWindow);
        EXPECT_EQ(o.usage, c.usage) << c.tokens.join(' ').toStdString();
        // The owner is checked even when the usage is due, because the usage box is shown over
        // that window: /W=4711 followed by /S=7 keeps 4711.
        EXPECT_EQ(o.owner, c.owner) << c.tokens.join(' ').toStdString();
        // The level has no meaning once the options were refused, so it is not compared then.
        if (!c.usage) {
            EXPECT_EQ(o.level, c.level) << c.tokens.join(' ').toStdString();
        }
    }
}

// A trash fixture: a home trash and two volumes, one with .Trash-<uid>, one with a shared
// sticky .Trash/<uid>.
class TrashFixture : public ::testing::Test {
  protected:
    // MessageLevelsDecideWhatIsShown calls this again on a filled root, so each step must also
    // work when its files and directories exist already.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        home = root.filePath("home/.local/share/Trash");
        vol1 = root.filePath("media/usb");
        vol2 = root.filePath("mnt/data");
        uid = QByteArray::number(getuid());
        // The mount points are ordinary directories below the root; nothing is mounted and the
        // device names are just data.
        volumes.SetVolumes({Volume{QChar(), root.filePath("media/usb"), "/dev/sdb1", "vfat", ""},
                            Volume{QChar(), root.filePath("mnt/data"), "/dev/sdc1", "ext4", ""}});
        // Four entries in all: a.txt and folder in the home trash, b.txt on the first volume and c
        // on the second. The counts in the tests rest on this.
        Trashed(home, "a.txt", false);
        Trashed(home, "folder", true);
        Trashed(vol1 + "/.Trash-" + uid, "b.txt", false);
        ASSERT_TRUE(QDir().mkpath(vol2 + "/.Trash"));
        // The mode is set explicitly because mkpath does not set the sticky bit, without which the
        // shared directory is not accepted as a trash.
        ASSERT_EQ(chmod(QFile::encodeName(vol2 + "/.Trash").constData(), 01777), 0);
        Trashed(vol2 + "/.Trash/" + uid, "c", true);
        // The size cache of the home trash, which must be gone after emptying.
        Write(home + "/directorysizes", "4096 1 folder\n");
    }
    // Runs before the members are destroyed, so the directory tree is still there and can be made
    // deletable before QTemporaryDir removes it.
    void TearDown() override {
        // The immutable flag has to be cleared first, since not even root can delete such a file.
        if (!immutable.isEmpty()) SetImmutable(immutable, false);
        // Directories made read-only to block a deletion must go again with the fixture.
        QDirIterator it(root.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) chmod(QFile::encodeName(it.next()).constData(), 0755);
    }

    // Creates missing parent directories and replaces an existing file. A failed ASSERT leaves
    // just this function, not the test that called it.
    static void Write(const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Puts one entry into a trash: the data below files and its record below info. A directory
    // gets a file at its top and one a level deeper, so deleting it takes recursion, yet it counts
    // as one entry.
    void Trashed(const QString& trash, const QString& name, bool dir) {
        if (dir) {
            Write(trash + "/files/" + name + "/inner/deep.txt", "deep");
            Write(trash + "/files/" + name + "/top.txt", "top");
        } else {
            Write(trash + "/files/" + name, "data");
        }
        Write(trash + "/info/" + name + ".trashinfo",
              "[Trash Info]\nPath=/x/" + name.toUtf8() + "\nDeletionDate=2024-01-01T00:00:00\n");
    }
    // Reads the file's flags, changes the immutable bit alone and writes them back, so the other
    // flags survive. Returns false if the file cannot be opened or either request fails, for
    // example without the privilege or on a file system without such flags.
    static bool SetImmutable(const QString& path, bool on) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    // An entry that cannot be removed: immutable where we may set that, else in a directory
    // we may not write to.
    bool MakeUndeletable(const QString& trash, const QString& name) {
        Trashed(trash, name, true);
        const QString victim = trash + "/files/" + name + "/inner/deep.txt";
        // Permission bits do not stop root from deleting, so root needs the immutable flag.
        if (geteuid() == 0) {
            if (!SetImmutable(victim, true)) return false;
            // Remembered for TearDown, and only once the flag is really set.
            immutable = victim;
            return true;
        }
        // Deleting a file takes write permission on its directory, not on the file, so it is the
        // directory that loses it.
        return chmod(QFile::encodeName(trash + "/files/" + name + "/inner").constData(), 0555) == 0;
    }

    QTemporaryDir root;
    // The first is the home trash directory itself, the next two are mount points whose trash lies
    // below them. The last stays empty unless MakeUndeletable has set a flag.
    QString home, vol1, vol2, immutable;
    QByteArray uid;
    FakeVolumeTable volumes;
};

TEST_F(TrashFixture, FindsTheTrashOfEveryVolume) {
    TrashEmptier emptier(QFile::encodeName(home), getuid(), volumes);
    const QList<QByteArray> dirs = emptier.TrashDirectories();
    ASSERT_EQ(dirs.size(), 3);
    // The home trash must come first; the order of the volumes is left open.
    EXPECT_EQ(dirs[0], QFile::encodeName(home));
    EXPECT_TRUE(dirs.contains(QFile::encodeName(vol1 + "/.Trash-" + uid)));
    EXPECT_TRUE(dirs.contains(QFile::encodeName(vol2 + "/.Trash/" + uid)));
    EXPECT_EQ(emptier.CountItems(), 4);
}

TEST_F(TrashFixture, SharedTrashWithoutStickyBitIsNotUsed) {
    // Same permissions as before but without the sticky bit, so this trash drops out: two
    // directories remain and its entry c survives the emptying.
    ASSERT_EQ(chmod(QFile::encodeName(vol2 + "/.Trash").constData(), 0777), 0);
    TrashEmptier emptier(QFile::encodeName(home), getuid(), volumes);
    EXPECT_EQ(emptier.TrashDirectories().size(), 2);
    emptier.Empty();
    EXPECT_TRUE(QFileInfo::exists(vol2 + "/.Trash/" + uid + "/files/c/top.txt"));
}

TEST_F(TrashFixture, EmptiesFilesDirectoriesAndRecords) {
    TrashEmptier emptier(QFile::encodeName(home), getuid(), volumes);
    QList<int> seen;
    // Called once for each entry with a count running across all trash directories, here 1 to 4,
    // against an unchanging total of 4.
    const auto outcome = emptier.Empty([&](int done, int total, const QString&) {
        seen << done;
        EXPECT_EQ(total, 4);
    });
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.removed, 4);
    EXPECT_EQ(seen, QList<int>({1, 2, 3, 4}));
    for (const QString& trash : {home, vol1 + "/.Trash-" + uid, vol2 + "/.Trash/" + uid}) {
        EXPECT_TRUE(QDir(trash + "/files").isEmpty()) << trash.toStdString();
        EXPECT_TRUE(QDir(trash + "/info").isEmpty()) << trash.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(home + "/directorysizes"));
    EXPECT_EQ(emptier.CountItems(), 0);
}

TEST_F(TrashFixture, AnUndeletableEntryIsReportedAndKeepsItsRecord) {
    // Adds a fifth entry, and is skipped where the system does not allow one to be blocked.
    if (!MakeUndeletable(vol1 + "/.Trash-" + uid, "stuck"))
        GTEST_SKIP() << "cannot make an undeletable file here";
    TrashEmptier emptier(QFile::encodeName(home), getuid(), volumes);
    const auto outcome = emptier.Empty();
    EXPECT_FALSE(outcome.ok());
    // The four ordinary entries still go: one failure does not stop the others.
    EXPECT_EQ(outcome.removed, 4);
    ASSERT_EQ(outcome.failures.size(), 1);
    // The message names the blocked file itself, not just the entry it belongs to.
    EXPECT_TRUE(outcome.failures[0].contains("stuck/inner/deep.txt"))
        << outcome.failures[0].toStdString();
    // What is left of the entry still needs its record, which tells where it came from.
    EXPECT_TRUE(QFileInfo::exists(vol1 + "/.Trash-" + uid + "/info/stuck.trashinfo"));
    EXPECT_FALSE(
        QFileInfo::exists(vol1 + "/.Trash-" + uid + "/files/stuck/top.txt"));  // the rest went
    EXPECT_FALSE(QFileInfo::exists(vol1 + "/.Trash-" + uid + "/info/b.txt.trashinfo"));
}

TEST_F(TrashFixture, LinksInTheTrashAreRemovedNotFollowed) {
    Write(root.filePath("keep/precious.txt"), "keep");
    // The link leads to a directory outside the trash. Following it while deleting would destroy
    // precious.txt.
    ASSERT_TRUE(QFile::link(root.filePath("keep"), home + "/files/link"));
    TrashEmptier emptier(QFile::encodeName(home), getuid(), volumes);
    EXPECT_TRUE(emptier.Empty().ok());
    EXPECT_TRUE(QFileInfo::exists(root.filePath("keep/precious.txt")));
    // isSymLink looks at the link itself, while exists() would judge by its target.
    EXPECT_FALSE(QFileInfo(home + "/files/link").isSymLink());
}

// Records what Rubbex asked of the desktop.
class RecordingDesktop : public RubbexDesktop {
  public:
    bool IsWindow(qint64 handle) override { return handle == 4711; }
    void ShowBox(qint64 owner, const QString& text, RubbexIcon icon) override {
        boxes << text;
        owners << owner;
        icons << icon;
    }
    bool ConfirmEmpty(qint64, int items) override {
        asked = items;
        return answer;
    }
    TrashEmptier::Outcome RunEmpty(qint64, bool showProgress, TrashEmptier& emptier) override {
        progress = showProgress;
        ran = true;
        return emptier.Empty();
    }
    void ReportFailures(qint64, const QStringList& f) override { failures = f; }
    void PlayEmptySound() override { sound = true; }

    QStringList boxes, failures;
    QList<qint64> owners;
    QList<RubbexIcon> icons;
    // Stays -1 if the question was never put, which sets that apart from a question about 0
    // entries.
    int asked = -1;
    bool answer = true, progress = false, ran = false, sound = false;
};

// Each level shows less than the one before: 0 shows everything, 1 drops the question and the
// result box, 2 also drops the sound, and 3 drops the progress display as well. The trash is
// emptied in every case.
TEST_F(TrashFixture, MessageLevelsDecideWhatIsShown) {
    const struct {
        QStringList args;
        bool asks, progress, sound, resultBox;
    } cases[] = {
        {{}, true, true, true, true},
        {{"/W=4711"}, true, true, true, true},
        {{"/W=4711", "/S=1"}, false, true, true, false},
        {{"/S=2"}, false, true, false, false},
        {{"/S=3"}, false, false, false, false},
    };
    for (const auto& c : cases) {
        // Fills the trash again, since the previous round emptied it and each question must name 4
        // entries.
        SetUp();
        RecordingDesktop desktop;
        TrashEmptier emptier(QFile::encodeName(home), getuid(), volumes);
        Rubbex rubbex(desktop, emptier, "Rubbex");
        EXPECT_EQ(rubbex.Run(c.args), 0);
        const std::string row = c.args.join(' ').toStdString();
        EXPECT_EQ(desktop.asked >= 0, c.asks) << row;
        if (c.asks) {
            EXPECT_EQ(desktop.asked, 4) << row;
        }
        EXPECT_EQ(desktop.progress, c.progress) << row;
        EXPECT_EQ(desktop.sound, c.sound) << row;
        EXPECT_EQ(desktop.boxes, c.resultBox ? QStringList{Rubbex::Succeeded} : QStringList{})
            << row;
        if (c.resultBox) {
            EXPECT_EQ(desktop.icons[0], RubbexIcon::Exclamation);
        }
        if (c.resultBox) {
            // Without /W the owner is 0, meaning that no window was given.
            EXPECT_EQ(desktop.owners[0], c.args.isEmpty() ? 0 : 4711);
        }
        EXPECT_EQ(emptier.CountItems(), 0) << row;
    }
}

TEST_F(TrashFixture, FailureShowsTheErrorBoxOnlyAtLevelZero) {
    if (!MakeUndeletable(home, "stuck")) GTEST_SKIP() << "cannot make an undeletable file here";
    // The stuck entry survives the first round, so the second again has exactly one failure
    // although the other entries are gone by then.
    for (const QString& level : {QString("/S=0"), QString("/S=1")}) {
        RecordingDesktop desktop;
        TrashEmptier emptier(QFile::encodeName(home), getuid(), volumes);
        EXPECT_EQ(Rubbex(desktop, emptier, "Rubbex").Run({level}), 0);
        // The failure details are handed over at both levels; the level decides only about the
        // box. The exit code stays 0 either way.
        EXPECT_EQ(desktop.failures.size(), 1) << level.toStdString();
        if (level == "/S=0") {
            EXPECT_EQ(desktop.boxes, QStringList{Rubbex::Failed});
            EXPECT_EQ(desktop.icons, QList<RubbexIcon>{RubbexIcon::Error});
        } else {
            EXPECT_TRUE(desktop.boxes.isEmpty());
        }
    }
}

TEST_F(TrashFixture, NoAtTheQuestionDeletesNothing) {
    RecordingDesktop desktop;
    desktop.answer = false;
    TrashEmptier emptier(QFile::encodeName(home), getuid(), volumes);
    EXPECT_EQ(Rubbex(desktop, emptier, "Rubbex").Run({}), 0);
    // Neither the emptying nor a result box may follow a refusal.
    EXPECT_FALSE(desktop.ran);
    EXPECT_TRUE(desktop.boxes.isEmpty());
    EXPECT_EQ(emptier.CountItems(), 4);
}

TEST_F(TrashFixture, AnEmptyTrashIsNotAskedAbout) {
    RecordingDesktop desktop;
    TrashEmptier emptier(QFile::encodeName(home), getuid(), volumes);
    // Emptied directly beforehand, so Rubbex finds nothing: it skips the question but still
    // reports success.
    emptier.Empty();
    EXPECT_EQ(Rubbex(desktop, emptier, "Rubbex").Run({}), 0);
    EXPECT_EQ(desktop.asked, -1);
    EXPECT_EQ(desktop.boxes, QStringList{Rubbex::Succeeded});
}

TEST_F(TrashFixture, BadOptionsShowTheUsageAndEmptyNothing) {
    for (const QStringList& args : {QStringList{"/W=0"}, QStringList{"/S=4"}, QStringList{"/S=-1"},
                                    QStringList{"/Q"}, QStringList{"/W=4711", "/S=9"}}) {
        RecordingDesktop desktop;
        TrashEmptier emptier(QFile::encodeName(home), getuid(), volumes);
        EXPECT_EQ(Rubbex(desktop, emptier, "Rubbex").Run(args), 0);
        // Exactly one box, the usage, and it must exist before the first elements are read.
        ASSERT_EQ(desktop.boxes.size(), 1) << args.join(' ').toStdString();
        EXPECT_EQ(desktop.boxes[0], Rubbex::UsageText("Rubbex"));
        EXPECT_EQ(desktop.icons[0], RubbexIcon::None);
        // The one row with two arguments has a valid window before its bad level, so its usage box
        // belongs to 4711; the others have no owner.
        EXPECT_EQ(desktop.owners[0], args.size() == 2 ? 4711 : 0) << args.join(' ').toStdString();
        EXPECT_FALSE(desktop.ran);
        EXPECT_EQ(emptier.CountItems(), 4);
    }
}

TEST(RubbexUsageTest, UsageTextPieces) {
    const QString text = Rubbex::UsageText("Rubbex");
    // The text is divided by carriage returns, as message boxes take it, so eight of them give
    // nine lines.
    const QStringList lines = text.split('\r');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[0].startsWith("Rubbex Version 0.69."));
    EXPECT_EQ(lines[1], QString("用途: ごみ箱を空にする。"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QString("使用方法: Rubbex [/W=ウィンドウハンドル] [/S=メッセージレベル]"));
    EXPECT_EQ(lines[4], QString("\t/W=\tウィンドウハンドルを指定します。"));
    EXPECT_EQ(lines[8], QString("\t\t3: ごみ箱を空にする時のゲージのダイアログも表示しません。"));
}

// The program itself, without a display: the usage goes to standard error and the exit code
// is 0 whatever happens. (Only option errors are run here: a real run would empty the real
// volumes' trash.)
TEST(RubbexProgramTest, ExitCodeIsZeroAndUsageGoesToStandardError) {
    QTemporaryDir home;
    // Starts out empty and gets just HOME and PATH, so the test passes on no display setting of
    // its own.
    QProcessEnvironment env;
    env.insert("HOME", home.path());
    env.insert("PATH", qEnvironmentVariable("PATH"));
    // A bad level, a handle that is never a window and an unknown option: each is refused before
    // anything is emptied.
    for (const QStringList& args : {QStringList{"/S=4"}, QStringList{"/W=0"}, QStringList{"/Z"}}) {
        const ToolRun run = RunTool("Rubbex", args, env);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(QString::fromUtf8(run.err).contains("使用方法: Rubbex"))
            << run.err.toStdString();
    }
}

}  // namespace
