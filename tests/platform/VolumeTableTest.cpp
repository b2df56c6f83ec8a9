/*
 * Checks the tables that give mounted volumes drive letters from C on and answer questions by path
 * or letter: volume, label, type, details and free space. SystemVolumeTable reads a mount table, a
 * sysfs tree and a directory of label links; Machine fakes these in a temporary directory, so a
 * typical test writes a mount table and then queries it. ThisMachine reads the real system
 * instead. FakeVolumeTable is filled through SetVolumes and carries the tests of remembered
 * directories and drive letter paths. Points makes volume lists easy to compare.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/FakeVolumeTable.h"
#include "platform/SystemVolumeTable.h"
#include "platform/VolumeTable.h"
#include "support/QtPrinters.h"

namespace {

// A desktop machine: a separate /home, a USB stick, a NAS share, a RAM disk, a CD and the
// usual kernel and system mounts. @ stands for the fixture's /dev directory.
const char* kDesktop = R"(22 1 8:2 / / rw,relatime shared:1 - ext4 @/sda2 rw,errors=remount-ro
23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw
24 22 0:22 / /sys rw,nosuid,nodev,noexec,relatime shared:2 - sysfs sysfs rw
25 22 0:5 / /dev rw,nosuid,relatime shared:8 - devtmpfs udev rw,size=8000000k,mode=755
26 25 0:23 / /dev/shm rw,nosuid,nodev shared:9 - tmpfs tmpfs rw
27 25 0:24 / /dev/pts rw,nosuid,noexec,relatime shared:10 - devpts devpts rw,gid=5,mode=620
28 22 0:25 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs rw,size=1600000k,mode=755
29 24 0:26 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:4 - cgroup2 cgroup2 rw
30 22 8:3 / /home rw,relatime shared:30 - ext4 @/sda3 rw
31 22 8:4 / /boot rw,relatime shared:31 - ext4 @/sda4 rw
32 31 8:1 / /boot/efi rw,relatime shared:32 - vfat @/sda1 rw,fmask=0077,dmask=0077
33 22 7:0 / /snap/core22/1122 ro,nodev,relatime shared:33 - squashfs /dev/loop0 ro
34 28 0:45 / /run/user/1000 rw,nosuid,nodev,relatime shared:40 - tmpfs tmpfs rw,size=800000k,mode=700
35 34 0:46 / /run/user/1000/gvfs rw,nosuid,nodev,relatime shared:41 - fuse.gvfsd-fuse gvfsd-fuse rw,user_id=1000
36 22 8:17 / /media/user/USB\040STICK rw,nosuid,nodev,relatime shared:42 - vfat @/sdb1 rw,uid=1000,utf8
37 22 0:50 / /mnt/nas rw,relatime shared:43 - cifs //nas/share rw,vers=3.1.1,cache=strict
38 22 0:51 / /mnt/ram rw,relatime shared:44 - tmpfs tmpfs rw,size=1048576k
39 22 11:0 / /media/cd ro,relatime shared:45 - iso9660 @/sr0 ro,nojoliet,check=s,map=n
40 22 0:52 / /var/lib/docker/overlay2/abc/merged rw,relatime - overlay overlay rw,lowerdir=/x,upperdir=/y
41 22 0:53 / /proc/sys/fs/binfmt_misc rw,relatime - binfmt_misc binfmt_misc rw
)";

// The three inputs of a SystemVolumeTable, laid out below dir. The files vanish with dir and a
// table reads them again later, so a Machine must outlive the tables made from it.
struct Machine {
    QTemporaryDir dir;
    QString mountInfo, sys, byLabel, dev;

    explicit Machine(const QString& table = QString::fromLatin1(kDesktop)) {
        mountInfo = dir.filePath("mountinfo");
        sys = dir.filePath("sys");
        dev = dir.filePath("dev");
        byLabel = dev + "/disk/by-label";
        QDir().mkpath(byLabel);
        Write(table);
        // sdb is a removable disk, sda and sr0 are not.
        AddDisk("8:16", "devices/pci0000:00/usb1/1-1/host6/target6:0:0/6:0:0:0/block/sdb", "1",
                "512");
        // 8:17 is the device number on the stick's line in the mount table. Its directory lies
        // inside that of sdb, and the removable flag and sector size exist for the disk alone, so
        // a reader has to go up one level from the partition.
        AddPartition("8:17",
                     "devices/pci0000:00/usb1/1-1/host6/target6:0:0/6:0:0:0/block/sdb/sdb1");
        // The sector size differs from that of sdb, so a value taken from the wrong disk shows up.
        AddDisk("8:0", "devices/pci0000:00/ata1/host0/target0:0:0/0:0:0:0/block/sda", "0", "4096");
        AddPartition("8:2", "devices/pci0000:00/ata1/host0/target0:0:0/0:0:0:0/block/sda/sda2");
        AddPartition("8:3", "devices/pci0000:00/ata1/host0/target0:0:0/0:0:0:0/block/sda/sda3");
        // Label links write a space as \x20, while the mount table writes it as \040; both must be
        // decoded. The link leads from dev/disk/by-label to dev/sdb1, the same path that @/sdb1
        // gives. No such device file is created, so the link dangles and only its target path can
        // be matched.
        AddLabel("USB\\x20STICK", "../../sdb1");
        AddLabel("Bücher", "../../sda3");
    }
    // Replaces the whole mount table, so a test can call it again to change the mounts. The ASSERT
    // macros return from the function they stand in and need it to be void, which is why such
    // checks are in helpers and not in the constructor. A failure ends the helper, not the test
    // that called it.
    void Write(QString table) {
        table.replace(QLatin1String("@/"), dev + QLatin1Char('/'));
        QFile f(mountInfo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(table.toUtf8());
    }
    void WriteFile(const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A disk is a partition entry plus two attribute files. Their values end in a newline, as in
    // the real sysfs, so a reader has to trim them.
    void AddDisk(const char* devNumber, const char* path, const char* removable,
                 const char* sector) {
        AddPartition(devNumber, path);
        WriteFile(sys + "/" + path + "/removable", QByteArray(removable) + "\n");
        WriteFile(sys + "/" + path + "/queue/logical_block_size", QByteArray(sector) + "\n");
    }
    // Creates the device directory and a link to it named after the device number. The target is
    // relative to sys/dev/block, so ../../devices/... leads back to sys/devices/...
    void AddPartition(const char* devNumber, const char* path) {
        QDir().mkpath(sys + "/" + path);
        QDir().mkpath(sys + "/dev/block");
        QString link = sys + "/dev/block/" + devNumber;
        ASSERT_EQ(::symlink(QFile::encodeName("../../" + QString::fromLatin1(path)).constData(),
                            QFile::encodeName(link).constData()),
                  0);
    }
    void AddLabel(const QString& name, const char* target) {
        ASSERT_EQ(::symlink(target, QFile::encodeName(byLabel + "/" + name).constData()), 0);
    }
    SystemVolumeTable Table() { return SystemVolumeTable(mountInfo, sys, byLabel); }
};

// One string per volume, such as "D: /home", lets a single comparison check letters, mount points
// and their order.
QStringList Points(const QList<Volume>& volumes) {
    QStringList points;
    for (const Volume& v : volumes)
        points << QStringLiteral("%1: %2").arg(v.letter).arg(v.mountPoint);
    return points;
}

}  // namespace

// Six of the twenty mounts are volumes. The kernel file systems, /run, /boot, the snap image and
// the container overlay get no letter, though /mnt/ram is a tmpfs just like /run. Letters follow
// the mount path and not the order of lines: the CD is listed after the stick but gets E before F.
TEST(SystemVolumeTable, DesktopVolumesInMountPathOrder) {
    Machine m;
    SystemVolumeTable table = m.Table();
    EXPECT_EQ(Points(table.Volumes()),
              QStringList({"C: /", "D: /home", "E: /media/cd", "F: /media/user/USB STICK",
                           "G: /mnt/nas", "H: /mnt/ram"}));
}

TEST(SystemVolumeTable, TypesLabelsAndFlags) {
    Machine m;
    SystemVolumeTable table = m.Table();
    // F is Removable through the flag of its parent disk. The CD drive has no entry in the faked
    // sysfs tree, so its type has to be found without one. C has an empty label because no link
    // points to sda2.
    struct Row {
        QChar letter;
        DriveType type;
        const char* fsType;
        QString label;
        bool readOnly;
    } rows[] = {
        {'C', DriveType::Fixed, "ext4", "", false},
        {'D', DriveType::Fixed, "ext4", "Bücher", false},
        {'E', DriveType::CdRom, "iso9660", "", true},
        {'F', DriveType::Removable, "vfat", "USB STICK", false},
        {'G', DriveType::Remote, "cifs", "", false},
        {'H', DriveType::RamDisk, "tmpfs", "", false},
    };
    for (const auto& row : rows) {
        auto v = table.VolumeByLetter(row.letter);
        ASSERT_TRUE(v) << row.letter.toLatin1();
        EXPECT_EQ(v->type, row.type) << row.letter.toLatin1();
        EXPECT_EQ(v->fsType, QString::fromLatin1(row.fsType));
        EXPECT_EQ(v->label, row.label) << row.letter.toLatin1();
        EXPECT_EQ(v->readOnly, row.readOnly) << row.letter.toLatin1();
    }
    // Letters are accepted in lower case too.
    EXPECT_EQ(table.VolumeByLetter('g')->device, "//nas/share");
    EXPECT_EQ(table.VolumeByLetter('F')->device, m.dev + "/sdb1");
    EXPECT_FALSE(table.VolumeByLetter('I'));
    EXPECT_FALSE(table.VolumeByLetter('A'));
}

// The deepest volume holding the path wins, and names are compared as whole components: /homes/x
// is not below /home. Paths are normalised first, so /home/../media/cd/x counts as /media/cd/x and
// gives E. A path on a mount without a letter, such as /proc/cpuinfo, falls to the volume above
// it, here C.
TEST(SystemVolumeTable, PrefixRules) {
    Machine m;
    SystemVolumeTable table = m.Table();
    struct Row {
        const char* path;
        char letter;
        const char* root;
    } rows[] = {
        {"/", 'C', "/"},
        {"/etc/fstab", 'C', "/"},
        {"/proc/cpuinfo", 'C', "/"},
        {"/home", 'D', "/home"},
        {"/home/", 'D', "/home"},
        {"/homes/x", 'C', "/"},
        {"/home/user/docs", 'D', "/home"},
        {"/media/user/USB STICK", 'F', "/media/user/USB STICK"},
        {"/media/user/USB STICK/photos/a.jpg", 'F', "/media/user/USB STICK"},
        {"/media/user/USB STICKER", 'C', "/"},
        {"/media/user", 'C', "/"},
        {"/home/../media/cd/x", 'E', "/media/cd"},
        {"/mnt/nas//dir/", 'G', "/mnt/nas"},
        {"/run/user/1000/gvfs/smb-share", 'C', "/"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(table.LetterOf(row.path), QChar(row.letter)) << row.path;
        EXPECT_EQ(table.DriveRoot(row.path), QString::fromUtf8(row.root)) << row.path;
    }
    EXPECT_TRUE(table.IsDriveRoot("/"));
    // A trailing slash does not stop a mount point from being a root.
    EXPECT_TRUE(table.IsDriveRoot("/media/user/USB STICK/"));
    EXPECT_FALSE(table.IsDriveRoot("/media/user"));
    EXPECT_FALSE(table.IsDriveRoot("/home/user"));
}

// The second number on a line is the id of the parent mount, which tells visible mounts from
// hidden ones. Mount 5 hangs on mount 4, which mount 6 covers, so /mnt/a/inner gets no letter.
// Mount 9 hangs on mount 8, the one on top at /srv/x, so it stays visible.
TEST(SystemVolumeTable, OverMountedAndDuplicateMountPoints) {
    Machine m(
        QStringLiteral("1 0 8:2 / / rw - ext4 @/sda2 rw\n"
                       // the same point twice: the later one sits on top
                       "2 1 8:33 / /mnt/data rw - ext4 @/sdc1 rw\n"
                       "3 2 8:49 / /mnt/data rw - xfs @/sdd1 rw\n"
                       // a mount inside a volume that was then covered
                       "4 1 8:65 / /mnt/a rw - ext4 @/sde1 rw\n"
                       "5 4 8:81 / /mnt/a/inner rw - ext4 @/sdf1 rw\n"
                       "6 4 8:97 / /mnt/a rw - ext4 @/sdg1 rw\n"
                       // a deeper mount hidden by a later mount on a directory above it
                       "7 1 8:113 / /srv/x/y rw - ext4 @/sdh1 rw\n"
                       "8 1 8:129 / /srv/x rw - btrfs @/sdi1 rw\n"
                       // mounted inside the covering volume: visible
                       "9 8 8:145 / /srv/x/z rw - ext4 @/sdj1 rw\n"));
    SystemVolumeTable table = m.Table();
    const auto volumes = table.Volumes();
    EXPECT_EQ(Points(volumes),
              QStringList({"C: /", "D: /mnt/a", "E: /mnt/data", "F: /srv/x", "G: /srv/x/z"}));
    EXPECT_EQ(table.VolumeOf("/mnt/data/f")->fsType, "xfs");
    // With the inner mount hidden, this path is a plain directory on the covering volume.
    EXPECT_EQ(table.VolumeOf("/mnt/a/inner")->device, m.dev + "/sdg1");
}

// The fourth field is the part of the file system that is mounted. Where it is not "/", as in
// mounts 3, 4 and 5, the mount shows a piece of a file system and gets no letter. The tmpfs below
// /var/cache gets none either, unlike the one at /mnt/ram.
TEST(SystemVolumeTable, BindMountsAreNoVolumes) {
    Machine m;
    // Mount 5 sits on a plain file and mount 6 on a directory. Both really exist, and only the
    // directory, where a whole file system is mounted, is a volume.
    const QString boundFile = m.dir.filePath("hostname");
    m.WriteFile(boundFile, "box\n");
    const QString boundDir = m.dir.filePath("bound-dir");
    QDir().mkpath(boundDir);
    m.Write(QStringLiteral("1 0 8:2 / / rw - ext4 @/sda2 rw\n"
                           "2 1 8:3 / /home rw - ext4 @/sda3 rw\n"
                           "3 1 8:3 /user/projects /srv/projects rw - ext4 @/sda3 rw\n"
                           "4 1 8:2 /var/www /srv/www rw - ext4 @/sda2 rw\n"
                           "5 1 8:33 /containers/abc/hostname %1 rw - ext4 @/sdc1 rw\n"
                           "6 1 8:49 / %2 rw - ext4 @/sdd1 rw\n"
                           "7 1 0:60 / /mnt/ram rw - tmpfs tmpfs rw\n"
                           "8 1 0:61 / /var/cache/ram rw - tmpfs tmpfs rw\n")
                .arg(boundFile, boundDir));
    SystemVolumeTable table = m.Table();
    EXPECT_EQ(Points(table.Volumes()),
              QStringList({"C: /", "D: /home", "E: /mnt/ram", "F: " + boundDir}));
}

TEST(SystemVolumeTable, NoLettersAfterZ) {
    QString text = QStringLiteral("1 0 8:2 / / rw - ext4 @/sda2 rw\n");
    // With the root this makes 31 mounts. The number is padded to two digits so that path order
    // equals counting order; i = 0 gives mount 2 at /mnt/v00 from md2.
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("%1 1 9:%1 / /mnt/v%2 rw - ext4 @/md%1 rw\n")
                    .arg(i + 2)
                    .arg(i, 2, 10, QLatin1Char('0'));
    Machine m(text);
    SystemVolumeTable table = m.Table();
    const auto volumes = table.Volumes();
    // C to Z are 24 letters. The root takes C and v00 takes D, so Z falls to v22, and the seven
    // mounts after it are left out.
    ASSERT_EQ(volumes.size(), 24);
    EXPECT_EQ(volumes.first().letter, QChar('C'));
    EXPECT_EQ(volumes.last().letter, QChar('Z'));
    EXPECT_EQ(volumes.last().mountPoint, "/mnt/v22");
}

// The same table object must notice the rewritten file by itself, as no refresh is called between
// the two queries.
TEST(SystemVolumeTable, RereadsTheMountTableWhenItChanges) {
    Machine m(QStringLiteral("1 0 8:2 / / rw - ext4 @/sda2 rw\n"));
    SystemVolumeTable table = m.Table();
    EXPECT_EQ(Points(table.Volumes()), QStringList({"C: /"}));
    m.Write(
        QStringLiteral("1 0 8:2 / / rw - ext4 @/sda2 rw\n"
                       "2 1 8:17 / /media/user/USB\\040STICK rw - vfat @/sdb1 rw\n"));
    EXPECT_EQ(Points(table.Volumes()), QStringList({"C: /", "D: /media/user/USB STICK"}));
    // The label link was there from the start; it takes effect once its device is mounted.
    EXPECT_EQ(table.VolumeByLetter('D')->label, "USB STICK");
}

// Without a mount table there is still one volume, the root at C, so a lookup by path keeps giving
// a letter.
TEST(SystemVolumeTable, BrokenOrMissingMountTableStillHasTheRoot) {
    QTemporaryDir dir;
    SystemVolumeTable missing(dir.filePath("absent"), dir.filePath("sys"),
                              dir.filePath("by-label"));
    EXPECT_EQ(Points(missing.Volumes()), QStringList({"C: /"}));
    EXPECT_EQ(missing.LetterOf("/anything"), QChar('C'));

    // Bad lines are skipped one at a time and do not spoil the rest. They have too few fields, a
    // device number that is not numeric, nothing after the file system type, or a mount point that
    // is not absolute. The last line is valid: a varying number of optional fields may stand
    // before the dash, here two.
    Machine m(
        QStringLiteral("garbage\n"
                       "1 0 8:2 / / rw - ext4 @/sda2 rw\n"
                       "2 1 x:y / /mnt/bad rw - ext4 /dev/sdz rw\n"
                       "3 1 8:3 / /mnt/short rw - ext4\n"
                       "4 1 8:4 / relative rw - ext4 /dev/sdy rw\n"
                       "5 1 8:5 / /mnt/good rw shared:7 master:2 - ext4 /dev/sdx rw\n"));
    SystemVolumeTable table = m.Table();
    EXPECT_EQ(Points(table.Volumes()), QStringList({"C: /", "D: /mnt/good"}));
}

// The file system type sets the features and the mount options then change them: noacl takes the
// ACLs from ext4, ro makes btrfs read-only, and nocase makes xfs ignore case while still
// preserving it.
TEST(SystemVolumeTable, DetailsFollowTheFileSystemType) {
    Machine m;
    struct Row {
        const char* fsType;
        const char* options;
        bool caseSensitive, casePreserved, unicode, acl, compression, encryption, readOnly;
    } rows[] = {
        {"ext4", "rw", true, true, false, true, false, true, false},
        {"ext4", "rw,noacl", true, true, false, false, false, true, false},
        {"btrfs", "ro", true, true, false, true, true, false, true},
        {"vfat", "rw", false, true, true, false, false, false, false},
        {"msdos", "rw", false, false, false, false, false, false, false},
        {"ntfs3", "rw,acl", true, true, true, true, true, false, false},
        {"xfs", "rw,nocase", false, true, false, true, false, false, false},
        {"exfat", "rw", false, true, true, false, false, false, false},
    };
    QString text = QStringLiteral("1 0 8:2 / / rw - ext4 @/sda2 rw\n");
    int id = 2;
    for (const auto& row : rows) {
        QString point = m.dir.filePath(QStringLiteral("vol%1").arg(id));
        // The directory must exist, because sizes and name length are asked of the real file
        // system at that path. They depend on the test machine, so the checks below only set lower
        // bounds for them.
        QDir().mkpath(point);
        // The first arg call puts the id in the three places of %1. The second passes its strings
        // together, so a percent sign in the path is not taken for a placeholder. Options go both
        // before and after the dash, where the mount's and the file system's own options stand.
        text += QStringLiteral("%1 1 7:%1 / %2 %3 - %4 /dev/loop%1 %3\n")
                    .arg(id)
                    .arg(point, QString::fromLatin1(row.options), QString::fromLatin1(row.fsType));
        ++id;
    }
    m.Write(text);
    SystemVolumeTable table = m.Table();
    // Counting starts again at 2 so that the rows meet the same directories as in the first loop.
    id = 2;
    for (const auto& row : rows) {
        const QString point = m.dir.filePath(QStringLiteral("vol%1").arg(id++));
        auto d = table.Details(point + "/");
        ASSERT_TRUE(d.ok()) << d.error().message.toStdString();
        SCOPED_TRACE(std::string(row.fsType) + " " + row.options);
        EXPECT_EQ(d->fileSystem, QString::fromLatin1(row.fsType));
        EXPECT_EQ(d->caseSensitive, row.caseSensitive);
        EXPECT_EQ(d->casePreserved, row.casePreserved);
        EXPECT_EQ(d->unicode, row.unicode);
        EXPECT_EQ(d->acl, row.acl);
        EXPECT_EQ(d->compression, row.compression);
        EXPECT_EQ(d->encryption, row.encryption);
        EXPECT_EQ(d->readOnly, row.readOnly);
        EXPECT_GT(d->maxComponentLength, 0u);
        EXPECT_GT(d->totalClusters, 0u);
        EXPECT_GE(d->sectorsPerCluster, 1u);
    }
}

TEST(SystemVolumeTable, SectorSizeFromTheDisk) {
    // sda was set up with 4096 and sdb with 512, so a common default or the wrong disk would be
    // noticed.
    Machine m;
    const QString home = m.dir.filePath("home");
    QDir().mkpath(home);
    m.Write(QStringLiteral("1 0 8:2 / / rw - ext4 @/sda2 rw\n"
                           "2 1 8:3 / %1 rw - ext4 @/sda3 rw\n")
                .arg(home));
    SystemVolumeTable table = m.Table();
    auto d = table.Details(home);
    ASSERT_TRUE(d.ok()) << d.error().message.toStdString();
    EXPECT_EQ(d->bytesPerSector, 4096u);  // sda's queue, one level above the partition
}

// The mount table is faked, but vol is a real directory, so the figures are those of the file
// system that holds the temporary directory. Only their order can be checked: blocks reserved for
// the system count as free but not as available.
TEST(SystemVolumeTable, SpaceAndReadiness) {
    Machine m;
    const QString point = m.dir.filePath("vol");
    QDir().mkpath(point);
    m.Write(QStringLiteral("1 0 8:2 / / rw - ext4 @/sda2 rw\n"
                           "2 1 8:3 / %1 rw - ext4 @/sda3 rw\n"
                           "3 1 0:50 / /mnt/gone rw - nfs4 server:/export rw\n")
                .arg(point));
    SystemVolumeTable table = m.Table();
    auto space = table.Space(point);
    ASSERT_TRUE(space.ok()) << space.error().message.toStdString();
    EXPECT_GT(space->total, 0u);
    EXPECT_LE(space->free, space->total);
    EXPECT_LE(space->available, space->free);
    // The directory sub/dir does not exist; readiness is asked of the volume, not of the path.
    EXPECT_TRUE(table.IsReady(point + "/sub/dir"));
    EXPECT_FALSE(table.IsReady("/mnt/gone/x"));  // the mount point is not there
    // Type and volume come from the mount table alone, so they are known even when the mount point
    // cannot be reached.
    EXPECT_EQ(table.VolumeOf("/mnt/gone")->type, DriveType::Remote);
    auto gone = table.Space("/mnt/gone");
    ASSERT_FALSE(gone.ok());
    EXPECT_FALSE(gone.error().message.isEmpty());
    // Details needs the path itself, so a missing one is an error even on a ready volume.
    EXPECT_FALSE(table.Details(point + "/missing").ok());
}

// The default constructor reads the system the tests run on. Its mounts are unknown, so only what
// should hold on a usual Linux system is checked: the root is at C, and kernel file systems and
// places below /proc, /sys and /dev are not listed.
TEST(SystemVolumeTable, ThisMachine) {
    SystemVolumeTable table;
    const auto volumes = table.Volumes();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes.first().letter, QChar('C'));
    EXPECT_EQ(volumes.first().mountPoint, "/");
    for (const Volume& v : volumes) {
        EXPECT_FALSE(v.fsType == "proc" || v.fsType == "sysfs" || v.fsType == "devpts" ||
                     v.fsType == "cgroup" || v.fsType == "cgroup2" || v.fsType == "devtmpfs")
            << v.mountPoint.toStdString();
        EXPECT_FALSE(VolumeTable::PathIsUnder(v.mountPoint, "/proc") ||
                     VolumeTable::PathIsUnder(v.mountPoint, "/sys") ||
                     VolumeTable::PathIsUnder(v.mountPoint, "/dev"))
            << v.mountPoint.toStdString();
    }
    EXPECT_TRUE(table.IsReady("/"));
    auto space = table.Space(QDir::tempPath());
    ASSERT_TRUE(space.ok()) << space.error().message.toStdString();
    EXPECT_GT(space->total, 0u);
    auto details = table.Details("/");
    ASSERT_TRUE(details.ok()) << details.error().message.toStdString();
    EXPECT_FALSE(details->fileSystem.isEmpty());
}

TEST(VolumeTable, LastDirectoryPerVolume) {
    QTemporaryDir c, d;
    QDir().mkpath(c.filePath("work/sub"));
    QDir().mkpath(d.filePath("music"));
    FakeVolumeTable table;
    Volume vc, vd;
    vc.mountPoint = c.path();
    vd.mountPoint = d.path();
    // Neither volume names a letter, so they get C and D in list order. Temporary paths have
    // random names, so sorting by path could swap them.
    table.SetVolumes({vc, vd});

    EXPECT_EQ(table.LastDirectory('C'), c.path());  // nothing remembered yet
    table.RememberDirectory(c.filePath("work/sub"));
    table.RememberDirectory(d.filePath("music/"));
    // The volume is found from the path, and a newer directory replaces the older one for that
    // volume only; D keeps music.
    table.RememberDirectory(c.filePath("work"));
    EXPECT_EQ(table.LastDirectory('c'), c.filePath("work"));
    EXPECT_EQ(table.LastDirectory('D'), d.filePath("music"));
    EXPECT_EQ(table.LastDirectory('E'), QString());  // no such drive

    ASSERT_TRUE(QDir(d.filePath("music")).removeRecursively());
    // Existence is checked when the directory is asked for, not when it is remembered.
    EXPECT_EQ(table.LastDirectory('D'), d.path());  // gone: back to the root

    // A volume mounted since then over the remembered place takes it over.
    table.RememberDirectory(c.filePath("work/sub"));
    Volume inner;
    inner.mountPoint = c.filePath("work");
    // The remembered work/sub now lies on the inner volume, so it is no longer a place on C, which
    // falls back to its root although the directory still exists.
    table.SetVolumes({vc, vd, inner});
    EXPECT_EQ(table.LastDirectory('C'), c.path());
}

// The mount point replaces the letter and colon, and backslashes become slashes. With C at "/",
// C:\tmp\x gives "/" plus "/tmp/x", hence the double slash. A text that is not converted comes
// back unchanged, backslashes included.
TEST(VolumeTable, DriveLetterPathsBecomePathsOnTheirVolume) {
    FakeVolumeTable table;
    Volume c, d;
    c.mountPoint = "/";
    d.mountPoint = "/media/usb";
    table.SetVolumes({c, d});
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\tmp\\x", "//tmp/x"},        // normalised later by the caller
        {"d:/docs\\a b", "/media/usb/docs/a b"},
        {"D:\\", "/media/usb/"},
        {"E:\\x", "E:\\x"},              // no such drive: left for the caller to refuse
        {"C:x", "C:x"},                  // no separator: a relative name
        {"tmp\\C:\\x", "tmp\\C:\\x"},
    };
    for (const auto& [typed, path] : cases)
        EXPECT_EQ(table.FromDriveLetterPath(QString::fromUtf8(typed)), QString::fromUtf8(path)) << typed;
}

// A letter given by the caller is kept and made upper case, so nas gets N. Volumes without one
// take the next letter from C on: usb gets D although it is listed after nas. The list comes back
// in letter order, and the trailing slash of /mnt/nas/ is dropped.
TEST(FakeVolumeTable, LettersSpaceAndReadiness) {
    FakeVolumeTable table;
    Volume root, usb, nas;
    root.mountPoint = "/";
    usb.mountPoint = "/media/usb";
    usb.type = DriveType::Removable;
    nas.letter = 'n';
    nas.mountPoint = "/mnt/nas/";
    nas.type = DriveType::Remote;
    table.SetVolumes({root, nas, usb});
    EXPECT_EQ(Points(table.Volumes()), QStringList({"C: /", "D: /media/usb", "N: /mnt/nas"}));

    table.SetSpace('D', DiskSpace{1000, 400, 300});
    table.SetReady('N', false);
    // Space was set by letter but is asked by path, so the path must first lead to volume D.
    auto space = table.Space("/media/usb/a/b");
    ASSERT_TRUE(space.ok());
    EXPECT_EQ(space->free, 400u);
    EXPECT_TRUE(table.IsReady("/media/usb"));
    EXPECT_FALSE(table.IsReady("/mnt/nas/x"));
    // A volume that is not ready fails for space and details, but it is still found by path and
    // still counts as a root.
    EXPECT_FALSE(table.Space("/mnt/nas").ok());
    EXPECT_FALSE(table.Details("/mnt/nas").ok());
    EXPECT_EQ(table.LetterOf("/mnt/nasty"), QChar('C'));
    EXPECT_TRUE(table.IsDriveRoot("/mnt/nas"));
}

// A path is under a root if it equals the root or goes on with a slash right after it, so
// /media/usb2 is not under /media/usb. The root "/" needs care because it already ends in a slash:
// adding another would give "//", which /anything does not start with.
TEST(VolumeTable, PathIsUnderIsComponentAware) {
    struct Row {
        const char* path;
        const char* root;
        bool under;
    } rows[] = {
        {"/media/usb", "/media/usb", true},
        {"/media/usb/x", "/media/usb", true},
        {"/media/usb2", "/media/usb", false},
        {"/media/us", "/media/usb", false},
        {"/anything", "/", true},
        {"/", "/", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VolumeTable::PathIsUnder(row.path, row.root), row.under)
            << row.path << " " << row.root;
}
