// Copies and moves under faults: a source seen through a real bind mount, a copying process
// killed in the middle of a file, a sparse file on a volume too small for its full size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <optional>

#include "commands/FileOpTestSupport.h"
#include "commands/cFileOperation.h"
#include "platform/DirectoryReader.h"
#include "platform/FileTransfer.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"

namespace {

class TransferFaultTest : public FileOperationFixture {
  protected:
    QStringList Listed(const QString& dir) const {
        QStringList names;
        auto items = ReadDirectoryItems(RealFiles(), dir, DirectoryReadOptions{false, false, {}});
        if (items)
            for (const auto& item : *items) names << item.name;
        names.sort();
        return names;
    }
    QStringList OnDisk(const QString& dir) const {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                   QDir::Name);
    }
};

// A bind mount shows the source directory under a second path that is not inside it by name.
class BindMount {
  public:
    BindMount(const QString& from, const QString& at) : at_(Bytes(at)) {
        QDir().mkpath(at);
        mounted_ = mount(Bytes(from).constData(), at_.constData(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount() {
        if (mounted_) umount2(at_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

  private:
    QByteArray at_;
    bool mounted_ = false;
};

struct BindCase {
    const char* name;
    bool moving;
    const char* destination;  // below the second name of src
    bool realMount;           // a real bind mount, where the machine permits one
};

class BindMountIntoItselfTest : public TransferFaultTest,
                                public ::testing::WithParamInterface<BindCase> {};

TEST_P(BindMountIntoItselfTest, IsRefused) {
    WriteFile(S("tree/a"), "a");
    QDir().mkpath(S("tree/sub3"));
    const BindCase& c = GetParam();
    std::optional<BindMount> bind;
    if (c.realMount) {
        bind.emplace(src, tmp.filePath("bind"));
        if (!bind->mounted()) GTEST_SKIP() << "bind mounts are not permitted here";
    } else {
        files.ShowAt(Bytes(tmp.filePath("bind")), Bytes(src));
    }
    const QString destination = tmp.filePath("bind/") + c.destination;
    bool ok =
        c.moving ? op.MoveFiles(S("tree"), destination) : op.CopyFiles(S("tree"), destination);
    EXPECT_FALSE(ok);
    EXPECT_EQ(events.refusals.size(), 1);
    EXPECT_TRUE(events.started.isEmpty());
    EXPECT_EQ(OnDisk(S("tree")), (QStringList{"a", "sub3"}));
    EXPECT_TRUE(OnDisk(S("tree/sub3")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, BindMountIntoItselfTest,
    ::testing::Values(BindCase{"CopyIntoSubdir", false, "tree/sub3", false},
                      BindCase{"CopyIntoNewSubdir", false, "tree/new/deep", false},
                      BindCase{"CopyOntoItself", false, "", false},
                      BindCase{"MoveIntoSubdir", true, "tree/sub3", false},
                      BindCase{"CopyIntoSubdirOfARealMount", false, "tree/sub3", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferFaultTest, BindMountedSiblingIsStillADestination) {
    WriteFile(S("tree/a"), "a");
    QDir().mkpath(S("other"));
    files.ShowAt(Bytes(tmp.filePath("bind")), Bytes(src));
    EXPECT_TRUE(op.CopyFiles(S("tree"), tmp.filePath("bind/other")));
    EXPECT_TRUE(events.refusals.isEmpty());
    EXPECT_EQ(ReadFile(S("other/tree/a")), "a");
}

// The copying process dies in the middle of a file (here by the file-size signal, which kills
// as kill -9 would, at a known point): the target name must not hold a truncated file, the
// leftover is not listed, and the next copy into that directory removes it.
TEST_F(TransferFaultTest, KilledCopyLeavesNoHalfFileUnderTheRealName) {
    WriteFile(S("warm"), "w");
    ASSERT_TRUE(CopyEntry(files, Bytes(S("warm")), Bytes(D("warm")), false));  // signal set up once
    WriteFile(S("big"), QByteArray(1 << 20, 'b'));
    WriteFile(S("next"), "n");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        (void)CopyEntry(files, Bytes(S("big")), Bytes(D("big")), false);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy was expected to be killed";
    EXPECT_FALSE(Exists(D("big")));
    // An unnamed file leaves nothing at all; where the file system has none, the temporary
    // name is left, which is no user file and goes with the next copy into the folder.
    QStringList left = OnDisk(dst);
    left.removeAll("warm");
    ASSERT_LE(left.size(), 1) << left.join(' ').toStdString();
    if (!left.isEmpty()) {
        EXPECT_TRUE(left[0].startsWith(".~")) << left[0].toStdString();
    }
    EXPECT_EQ(Listed(dst), (QStringList{"warm"}));

    EXPECT_TRUE(op.CopyFiles(S("next"), dst));
    EXPECT_EQ(OnDisk(dst), (QStringList{"next", "warm"}));
}

TEST_F(TransferFaultTest, KilledTreeCopyLeavesItsDirectoryWithTheSourcesMode) {
    WriteFile(S("warm"), "w");
    ASSERT_TRUE(CopyEntry(files, Bytes(S("warm")), Bytes(D("warm")), false));  // signal set up once
    WriteFile(S("tree/big"), QByteArray(1 << 20, 'b'));
    ASSERT_EQ(chmod(Bytes(S("tree")).constData(), 0755), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        cFileOperation inChild(files);
        (void)inChild.CopyFiles(Bytes(S("tree")), Bytes(dst));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(StatOf(D("tree")).st_mode & 07777, 0755u);  // not left private
    EXPECT_FALSE(Exists(D("tree/big")));
}

TEST_F(TransferFaultTest, TemporaryOfALiveCopyIsKept) {
    // Our own process is alive: its temporaries may be in use.
    const QString mine = D(QString(".~tarvik-%1-7-f").arg(getpid()));
    WriteFile(mine, "partial");
    WriteFile(S("f"), "f");
    EXPECT_TRUE(op.CopyFiles(S("f"), dst));
    EXPECT_TRUE(Exists(mine));
    EXPECT_EQ(Listed(dst), (QStringList{"f"}));
}

TEST_F(TransferFaultTest, NewFileNeverAppearsIncompleteUnderItsName) {
    // A target that already exists is not replaced by a plain (non-replacing) copy.
    WriteFile(S("f"), "new");
    WriteFile(D("f"), "old");
    auto copied = CopyEntry(files, Bytes(S("f")), Bytes(D("f")), false);
    EXPECT_FALSE(copied);
    EXPECT_EQ(copied.error().code, EEXIST);
    EXPECT_EQ(ReadFile(D("f")), "old");
    EXPECT_EQ(OnDisk(dst), (QStringList{"f"}));
}

TEST_F(TransferFaultTest, SparseFileKeepsItsHolesOnASmallVolume) {
    QDir().mkpath(tmp.filePath("small"));
    files.LimitSpace(Bytes(tmp.filePath("small")), 20 << 20);
    const qint64 size = qint64(2) << 30;
    const QByteArray chunk(1 << 20, 'x');
    {
        int fd = ::open(Bytes(S("sparse")).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        for (qint64 at : {qint64(0), size / 2, size - chunk.size()})
            ASSERT_EQ(pwrite(fd, chunk.constData(), chunk.size(), at), chunk.size());
        ::close(fd);
    }
    if (StatOf(S("sparse")).st_blocks * 512 > 64 << 20)
        GTEST_SKIP() << "this file system does not keep holes";
    ASSERT_TRUE(op.CopyFiles(S("sparse"), tmp.filePath("small")));
    const QString copy = tmp.filePath("small/sparse");
    struct stat st = StatOf(copy);
    EXPECT_EQ(st.st_size, size);
    EXPECT_LE(st.st_blocks * 512, 8 << 20);
    int fd = ::open(Bytes(copy).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    QByteArray back(chunk.size(), '\0');
    for (qint64 at : {qint64(0), size / 2, size - chunk.size()}) {
        ASSERT_EQ(pread(fd, back.data(), back.size(), at), back.size());
        EXPECT_EQ(back, chunk) << "at " << at;
    }
    char c = 1;
    ASSERT_EQ(pread(fd, &c, 1, size / 4), 1);
    EXPECT_EQ(c, '\0');
    ::close(fd);
}

}  // namespace
