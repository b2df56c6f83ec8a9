/*
 * Turns the kernel's mount table into drive letters and answers for a path how much space its
 * volume has, what it supports and whether it responds. Refresh reads the table and, when its text
 * is new, Rebuild parses it, drops hidden, system and bind mounts, and hands out letters from C:
 * in path order. Space, Details and IsReady find the volume, then ask its file system on a worker
 * thread with a timeout. The workers share only the Watchdog with the table; the list, the raw
 * text and the cached serials are touched on the calling thread.
 */
#include "platform/SystemVolumeTable.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/NativePath.h"

// Held through a shared_ptr by the table and by each worker, because a stuck call can outlive the
// table. The lock guards the set.
struct SystemVolumeTable::Watchdog {
    std::mutex lock;
    std::set<QString> busy;  // mount points with a call still out
};

namespace {

constexpr long kProcSuperMagic = 0x9fa0;

// One parsed mountinfo line. `parent` holds the id of the mount it sits on, `root` the directory
// of its file system that it shows, and `index` its place in the parsed list, which stands for
// mount order.
struct Mount {
    int id = 0, parent = 0;
    unsigned major = 0, minor = 0;
    QString root, mountPoint, options, fsType, source, superOptions;
    int index = 0, depth = 0;
};

// A call into the file system on a worker thread, so that a dead network volume costs the
// caller a timeout instead of a hung window. A call that never comes back keeps its volume
// marked busy; further calls for that volume then fail at once instead of piling up threads.
template <typename T>
std::optional<T> Ask(const std::shared_ptr<SystemVolumeTable::Watchdog>& dog, const QString& key,
                     std::chrono::milliseconds timeout, std::function<T()> call) {
    {
        std::lock_guard guard(dog->lock);
        // Test and insertion happen under one lock, so two callers cannot both start a call for
        // the same volume.
        if (!dog->busy.insert(key).second) return std::nullopt;
    }
    // Shared, because a worker that answers late still needs the promise after the caller has
    // gone.
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> answer = promise->get_future();
    try {
        // The thread is detached and may outlive this call, so it captures everything by value.
        std::thread([dog, key, promise, call = std::move(call)] {
            T value = call();
            {
                std::lock_guard guard(dog->lock);
                // Cleared before the answer is published; otherwise a caller that asks again right
                // away could find the volume still busy.
                dog->busy.erase(key);
            }
            promise->set_value(std::move(value));
        }).detach();
    } catch (const std::system_error&) {
        std::lock_guard guard(dog->lock);
        // No thread was started, so nobody else would clear the mark.
        dog->busy.erase(key);
        return std::nullopt;
    }
    // Leaving early does not wait: the future of a plain promise, unlike that of std::async, does
    // not block when destroyed. The mark stays until the worker returns.
    if (answer.wait_for(timeout) != std::future_status::ready) return std::nullopt;
    return answer.get();
}

struct StatvfsAnswer {
    int error = 0;
    struct statvfs st {};
};

std::function<StatvfsAnswer()> StatvfsCall(const QString& path) {
    // The path is encoded on the calling thread, and the closure owns the bytes, so it can run
    // after the caller's string is gone.
    return [native = EncodePath(path)] {
        StatvfsAnswer a;
        // errno belongs to the thread, so it is saved on the worker for the caller to read.
        if (::statvfs(native.constData(), &a.st) != 0) a.error = errno;
        return a;
    };
}

Error NoAnswer(const QString& mountPoint) {
    return Error{QStringLiteral("The volume at %1 does not answer").arg(mountPoint), ETIMEDOUT};
}

// mountinfo writes blank, tab, newline and backslash as \ooo.
QString UnescapeMountField(const QByteArray& field) {
    // Escapes are undone on bytes and the name is decoded at the end, since one character may span
    // several bytes.
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], d = field[i + 3];
            // The first digit stops at 3 so the value fits a byte: "\040" gives 0 * 64 + 4 * 8 + 0
            // = 32, a blank, and "\377" gives 255. Anything else keeps its backslash.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && d >= '0' && d <= '7') {
                out.append(char((a - '0') * 64 + (b - '0') * 8 + (d - '0')));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QFile::decodeName(out);
}

// udev writes unsafe bytes of a label as \xNN.
QString DecodeUdevName(const QString& name) {
    QByteArray in = QFile::encodeName(name), out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            bool ok = false;
            int byte = in.mid(i + 2, 2).toInt(&ok, 16);
            // "\x20" becomes byte 32. Two characters that are not hexadecimal leave the backslash
            // in place, and the rest is copied as it stands.
            if (ok) {
                out.append(char(byte));
                i += 3;
                continue;
            }
        }
        out.append(in[i]);
    }
    return QString::fromUtf8(out);
}

int Depth(const QString& path) {
    // "/" is 0, "/home" is 1 and "/home/user" is 2, so a directory always sorts before what lies
    // under it.
    return path == QLatin1String("/") ? 0 : int(path.count(QLatin1Char('/')));
}

std::vector<Mount> ParseMountInfo(const QByteArray& text) {
    std::vector<Mount> mounts;
    for (const QByteArray& line : text.split('\n')) {
        QList<QByteArray> f = line.split(' ');
        // Six fixed fields, the dash, type, source and super options make ten; a line with fewer
        // is skipped, as is the empty one after the last newline.
        if (f.size() < 10) continue;
        // A varying number of optional fields comes before the dash, so the type is found from it.
        // In "40 1 8:2 / /home rw shared:5 - ext4 /dev/sda2 rw" the dash is field 7, the type
        // field 8 and the source field 9.
        qsizetype dash = f.indexOf(QByteArray("-"), 6);
        if (dash < 0 || dash + 2 >= f.size()) continue;
        Mount m;
        bool ok1 = false, ok2 = false;
        m.id = f[0].toInt(&ok1);
        m.parent = f[1].toInt(&ok2);
        QList<QByteArray> dev = f[2].split(':');
        if (!ok1 || !ok2 || dev.size() != 2) continue;
        m.major = dev[0].toUInt(&ok1);
        m.minor = dev[1].toUInt(&ok2);
        if (!ok1 || !ok2) continue;
        m.root = UnescapeMountField(f[3]);
        m.mountPoint = UnescapeMountField(f[4]);
        if (!m.mountPoint.startsWith(QLatin1Char('/'))) continue;
        m.options = QString::fromLatin1(f[5]);
        m.fsType = UnescapeMountField(f[dash + 1]);
        m.source = UnescapeMountField(f[dash + 2]);
        m.superOptions = dash + 3 < f.size() ? QString::fromLatin1(f[dash + 3]) : QString();
        // Counts the accepted lines, so it equals the position in the vector.
        m.index = int(mounts.size());
        m.depth = Depth(m.mountPoint);
        mounts.push_back(m);
    }
    return mounts;
}

// A mount is visible when a lookup of its mount point lands on it: nothing was mounted on
// top of it, nor on top of a directory above it after it was mounted there.
std::vector<bool> VisibleMounts(const std::vector<Mount>& mounts) {
    const int n = int(mounts.size());
    QHash<int, int> byId;
    QHash<QString, QList<int>> byPoint;
    for (int i = 0; i < n; ++i) {
        byId.insert(mounts[i].id, i);
        byPoint[mounts[i].mountPoint].append(i);
    }
    // True when `ancestor` is above `m` in the mount tree.
    auto below = [&](int m, int ancestor) {
        int cur = m;
        // The bound ends the climb even if the parent ids form a loop.
        for (int guard = 0; guard < 256; ++guard) {
            auto it = byId.constFind(mounts[cur].parent);
            // A parent that is not in the table, or a mount that is its own parent, is the top of
            // the tree.
            if (it == byId.constEnd() || *it == cur) return false;
            cur = *it;
            if (cur == ancestor) return true;
        }
        return false;
    };
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    // Shallow mounts come first because the test below reads visible[] for mounts on parent
    // directories, which must be settled by then.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return mounts[a].depth < mounts[b].depth; });

    std::vector<bool> visible(n, false);
    for (int m : order) {
        const QString& point = mounts[m].mountPoint;
        // For "/mnt/usb/a" the list is "/", "/mnt", "/mnt/usb" and "/mnt/usb/a": the places where
        // another mount could cover this one.
        QStringList prefixes{QStringLiteral("/")};
        for (qsizetype i = 1; i < point.size(); ++i)
            if (point.at(i) == QLatin1Char('/')) prefixes.append(point.left(i));
        if (point != QLatin1String("/")) prefixes.append(point);
        bool hidden = false;
        for (const QString& prefix : prefixes) {
            for (int other : byPoint.value(prefix)) {
                // A mount that this one sits on, directly or through others, cannot cover it. If
                // /mnt/usb is mounted first and something else then goes over /mnt, the newcomer
                // is not above it in the tree, and so hides it.
                if (other == m || below(m, other)) continue;
                if (prefix == point) {
                    // Same mount point: the one on top wins; of unrelated twins, the later.
                    if (below(other, m) || mounts[other].index > mounts[m].index) hidden = true;
                } else if (visible[other]) {
                    hidden = true;  // something mounted later over a directory above it
                }
            }
            if (hidden) break;
        }
        visible[m] = !hidden;
    }
    return visible;
}

bool UnderAny(const QString& path, std::initializer_list<const char*> roots) {
    for (const char* root : roots)
        if (VolumeTable::PathIsUnder(path, QLatin1String(root))) return true;
    return false;
}

bool HasOption(const QString& options, const QString& name) {
    for (const QString& o : options.split(QLatin1Char(','))) {
        // Compares whole options: "ro" is found in "ro,noatime" but not in "rw,errors=remount-ro".
        if (o == name || o.startsWith(name + QLatin1Char('='))) return true;
    }
    return false;
}

QSet<QString> NameSet(const char* names) {
    const QStringList list = QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

bool IsRemote(const QString& fsType, const QString& source) {
    // Static, so the set is built once, on first use.
    static const QSet<QString> kRemote = NameSet(
        "nfs nfs4 cifs smb3 smbfs sshfs fuse.sshfs 9p davfs fuse.davfs2 afs ceph "
        "fuse.ceph fuse.ceph-fuse glusterfs fuse.glusterfs lustre coda ncpfs "
        "fuse.rclone fuse.s3fs fuse.gcsfuse fuse.curlftpfs fuse.juicefs fuse.goofys "
        "fuse.smbnetfs fuse.httpfs fuse.webdavfs fuse.mountpoint-s3");
    if (kRemote.contains(fsType)) return true;
    // Other FUSE file systems are remote when their source names a host.
    if (fsType.startsWith(QLatin1String("fuse.")) || fsType == QLatin1String("fuse")) {
        if (source.contains(QLatin1String("://"))) return true;
        // The colon may not come first, as a host name has to precede it, and a source starting
        // with "/" is a local path that may contain one. "user@box:/srv" counts as remote.
        qsizetype colon = source.indexOf(QLatin1Char(':'));
        if (colon > 0 && !source.startsWith(QLatin1Char('/'))) return true;  // host:path
    }
    return false;
}

bool IsRam(const QString& fsType) {
    return fsType == QLatin1String("tmpfs") || fsType == QLatin1String("ramfs");
}

// The volumes a desktop user works with; never the kernel's and the system's own mounts.
bool IsUserVolume(const Mount& m) {
    static const QSet<QString> kSystemTypes = NameSet(
        "proc sysfs devtmpfs devpts cgroup cgroup2 securityfs pstore bpf debugfs "
        "tracefs configfs fusectl mqueue hugetlbfs autofs binfmt_misc efivarfs "
        "selinuxfs rpc_pipefs nsfs nfsd squashfs overlay aufs rootfs fuse.gvfsd-fuse "
        "fuse.portal fuse.lxcfs fuse.snapfuse fuse.xdg-document-portal fuse.kio-fuse "
        "cgroupfs");
    if (kSystemTypes.contains(m.fsType)) return false;
    if (m.mountPoint.endsWith(QLatin1String(" (deleted)"))) return false;
    // Has to come before the next test, whose "/run" would turn these away.
    if (UnderAny(m.mountPoint, {"/run/media"})) return true;
    if (UnderAny(m.mountPoint, {"/proc", "/sys", "/dev", "/run", "/boot", "/snap",
                                "/var/lib/docker", "/var/lib/containers", "/var/lib/snapd",
                                "/var/lib/lxc", "/var/lib/kubelet", "/var/snap"}))
        return false;
    // RAM disks count only where users put their own mounts.
    if (IsRam(m.fsType)) return UnderAny(m.mountPoint, {"/media", "/mnt", "/home"});
    return true;
}

// Compares mount points component by component, so a directory sorts right before its
// subdirectories.
bool MountPathLess(const QString& a, const QString& b) {
    const QStringList pa = a.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList pb = b.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < std::min(pa.size(), pb.size()); ++i) {
        // Comparing whole strings would put "/mnt/a-b" between "/mnt/a" and "/mnt/a/x", because
        // "-" sorts before "/".
        if (pa[i] != pb[i]) return pa[i] < pb[i];
    }
    return pa.size() < pb.size();
}

// One entry of the label directory. A mount is matched to it by device number or by resolved path;
// an rdev of 0 means that no block device was found.
struct LabelLink {
    QString target;
    dev_t rdev = 0;
    QString label;
};

dev_t BlockDevice(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISBLK(st.st_mode))
        return st.st_rdev;
    // 0 stands for "no block device", whether the path is missing or is something else, and
    // callers test for it.
    return 0;
}

QString ResolvedPath(const QString& path) {
    QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the cleaned path can still be
    // compared as text.
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

QList<LabelLink> ReadLabels(const QString& dir) {
    QList<LabelLink> links;
    QDir d(dir);
    const QStringList names =
        d.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        QFileInfo info(d.filePath(name));
        QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
        LabelLink link;
        link.target = ResolvedPath(target);
        link.rdev = BlockDevice(link.target);
        link.label = DecodeUdevName(name);
        links.append(link);
    }
    return links;
}

QString ReadSmallFile(const QString& path) {
    QFile f(path);
    // A missing file reads the same as an empty one, so callers treat both as "not stated".
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(f.read(64)).trimmed();
}

// sysfs directory of a block device, or empty.
QString SysfsDevice(const QString& sysfsRoot, dev_t dev) {
    if (dev == 0) return QString();
    // The entry is a link, and resolving it matters: "8:1" may lead to a directory ending in
    // "block/sda/sda1", whose parent is then the disk.
    return QFileInfo(
               QStringLiteral("%1/dev/block/%2:%3").arg(sysfsRoot).arg(major(dev)).arg(minor(dev)))
        .canonicalFilePath();
}

// A partition has no "removable" flag of its own: its disk, one directory up, has it. A mapped
// device (an encrypted volume, LVM) is removable when a device under it is.
bool RemovableAt(const QString& dir, int depth) {
    // Each level of mapping adds one to the depth, so the search ends after five levels. An empty
    // directory means that the device could not be resolved.
    if (dir.isEmpty() || depth > 4) return false;
    QDir slaves(dir + QStringLiteral("/slaves"));
    const QStringList under =
        slaves.exists() ? slaves.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                        : QStringList();
    if (!under.isEmpty()) {
        for (const QString& s : under)
            if (RemovableAt(QFileInfo(slaves.filePath(s)).canonicalFilePath(), depth + 1))
                return true;
        // When there are devices underneath, they alone decide; the mapped device's own flag is
        // not asked.
        return false;
    }
    QString own = ReadSmallFile(dir + QStringLiteral("/removable"));
    if (!own.isEmpty()) return own == QLatin1String("1");
    return ReadSmallFile(QFileInfo(dir).path() + QStringLiteral("/removable")) ==
           QLatin1String("1");
}

uint32_t LogicalSectorSize(const QString& sysfsDir) {
    if (sysfsDir.isEmpty()) return 0;
    // The queue directory belongs to the disk, so a partition finds it one level up. 0 tells the
    // caller that neither place gave a size.
    for (const QString& dir : {sysfsDir, QFileInfo(sysfsDir).path()}) {
        bool ok = false;
        uint32_t size =
            ReadSmallFile(dir + QStringLiteral("/queue/logical_block_size")).toUInt(&ok);
        if (ok && size > 0) return size;
    }
    return 0;
}

dev_t DeviceOf(unsigned maj, unsigned min, const QString& source) {
    // Major number 0 marks a device that no block driver stands behind.
    if (maj != 0) return makedev(maj, min);
    // Some file systems (btrfs) show an anonymous device; the source node names the real one.
    if (source.startsWith(QLatin1String("/dev/"))) return BlockDevice(source);
    return 0;
}

uint32_t SerialOf(const struct statvfs& st) {
    // The file-system id is 64 bits here; fold it so both halves count.
    const quint64 id = st.f_fsid;
    // Both halves are mixed: the id 0x0000000100000002 gives 2 ^ 1 = 3.
    return uint32_t(id) ^ uint32_t(id >> 32);
}

void FillTraits(VolumeDetails& d, const QString& fsType, const QString& options) {
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (fsType == QLatin1String(n)) return true;
        return false;
    };
    // An ISO volume ignores case only with a check option other than "check=s": "check=r" makes it
    // insensitive, while "check=s" or no such option leaves it sensitive.
    d.caseSensitive =
        !is({"vfat", "msdos", "exfat", "cifs", "smb3", "smbfs", "hfs", "hfsplus"}) &&
        !HasOption(options, QStringLiteral("nocase")) &&
        !(fsType == QLatin1String("iso9660") && (HasOption(options, QStringLiteral("check")) &&
                                                 !options.contains(QLatin1String("check=s"))));
    d.casePreserved = !is({"msdos"});
    // Names stored as Unicode; the native Linux file systems store bytes.
    d.unicode =
        is({"vfat", "exfat", "ntfs", "ntfs3", "udf", "cifs", "smb3", "smbfs", "hfsplus", "jfs",
            "apfs"}) ||
        (fsType == QLatin1String("iso9660") && (HasOption(options, QStringLiteral("utf8")) ||
                                                options.contains(QLatin1String("iocharset=utf8"))));
    // An explicit "noacl" outweighs the file system's default, so it is tested first.
    if (HasOption(options, QStringLiteral("noacl"))) {
        d.acl = false;
    } else {
        d.acl = HasOption(options, QStringLiteral("acl")) ||
                HasOption(options, QStringLiteral("posixacl")) ||
                HasOption(options, QStringLiteral("cifsacl")) ||
                is({"ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "jfs", "ocfs2", "gfs2", "tmpfs",
                    "nfs", "nfs4", "bcachefs"});
    }
    d.compression = is({"btrfs", "ntfs", "ntfs3", "zfs", "squashfs", "erofs", "jffs2", "ubifs",
                        "cramfs", "bcachefs"}) ||
                    (fsType == QLatin1String("f2fs") &&
                     HasOption(options, QStringLiteral("compress_algorithm")));
    // Per-file encryption (fscrypt) or a whole encrypting layer.
    d.encryption = is({"ext4", "f2fs", "ubifs", "ceph", "ecryptfs", "fuse.gocryptfs", "fuse.encfs",
                       "fuse.cryfs", "fuse.securefs"});
    // `options` holds the mount's own and the file system's options joined, so "ro" in either one
    // counts.
    d.readOnly = HasOption(options, QStringLiteral("ro"));
}

}  // namespace

SystemVolumeTable::SystemVolumeTable(QString mountInfoPath, QString sysfsRoot, QString byLabelDir,
                                     std::chrono::milliseconds answerTimeout)
    : mountInfoPath_(std::move(mountInfoPath)),
      sysfsRoot_(std::move(sysfsRoot)),
      byLabelDir_(std::move(byLabelDir)),
      timeout_(answerTimeout),
      watchdog_(std::make_shared<Watchdog>()) {}

SystemVolumeTable::~SystemVolumeTable() {
    // Workers still out are not waited for; their own share keeps the watchdog alive.
    if (fd_ >= 0) ::close(fd_);
}

QList<Volume> SystemVolumeTable::Volumes() {
    // Brings the list up to date first; the caller then gets volumes of its own, unaffected by a
    // later rebuild.
    Refresh();
    QList<Volume> volumes;
    volumes.reserve(listed_.size());
    for (const Listed& l : listed_) volumes.append(l.volume);
    return volumes;
}

bool SystemVolumeTable::MountTableChanged() {
    if (fd_ < 0 || !pollable_) return true;  // a plain file is compared by content
    pollfd p{fd_, POLLPRI, 0};
    // For a mountinfo file in procfs the kernel reports a changed table as an exceptional
    // condition. The timeout of 0 makes this a check that does not wait.
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR));
}

void SystemVolumeTable::Refresh() {
    if (loaded_ && !MountTableChanged()) return;
    // A failed open leaves fd_ negative, so the next call tries again. Until then the text is
    // empty and Rebuild still provides C: for "/".
    if (fd_ < 0) {
        fd_ = ::open(QFile::encodeName(mountInfoPath_).constData(), O_RDONLY | O_CLOEXEC);
        struct statfs fs;
        pollable_ = fd_ >= 0 && ::fstatfs(fd_, &fs) == 0 && fs.f_type == kProcSuperMagic;
    }
    QByteArray text;
    // The descriptor stays open between calls, because polling reports changes on it, so each
    // reading starts by going back to the beginning.
    if (fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0) {
        char buffer[16384];
        for (;;) {
            ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            text.append(buffer, got);
        }
    }
    // Equal text means an equal table, which spares the rebuild. This is what makes a file that
    // cannot be polled cheap to check.
    if (loaded_ && text == raw_) return;
    raw_ = text;
    loaded_ = true;
    Rebuild(text);
}

void SystemVolumeTable::Rebuild(const QByteArray& text) {
    const std::vector<Mount> mounts = ParseMountInfo(text);
    const std::vector<bool> visible = VisibleMounts(mounts);

    // The root is C: whatever its type; of the rest, the volumes a user works with.
    std::vector<const Mount*> chosen;
    const Mount* root = nullptr;
    for (size_t i = 0; i < mounts.size(); ++i) {
        if (!visible[i]) continue;
        if (mounts[i].mountPoint == QLatin1String("/")) {
            root = &mounts[i];
        } else if (IsUserVolume(mounts[i])) {
            chosen.push_back(&mounts[i]);
        }
    }
    std::sort(chosen.begin(), chosen.end(), [](const Mount* a, const Mount* b) {
        return MountPathLess(a->mountPoint, b->mountPoint);
    });

    // A bind mount shows a part of a file system that is already listed; it is no volume of
    // its own. Nor is a file bound over a file.
    auto shows = [](const Mount* outer, const Mount* inner) {
        // With "/" of device 8:2 listed, another mount of 8:2 whose root is "/home/u/docs" shows a
        // part of it. Equal roots count too, so a second mount of the same device also matches.
        return outer->major == inner->major && outer->minor == inner->minor &&
               VolumeTable::PathIsUnder(inner->root, outer->root);
    };
    std::vector<const Mount*> kept;
    if (root) kept.push_back(root);
    for (const Mount* m : chosen) {
        bool duplicate = false;
        // Of mounts showing the same root, the one already kept wins, which is the first in path
        // order, or "/" itself.
        for (const Mount* k : kept) {
            if (shows(k, m)) duplicate = true;
        }
        for (const Mount* other : chosen) {
            // A part may sort before the mount that shows the whole, so it is also compared with
            // mounts not yet kept. Equal roots are excluded, or two twins would rule each other
            // out and both vanish.
            if (other != m && shows(other, m) && other->root != m->root) duplicate = true;
        }
        if (duplicate) continue;
        // lstat runs on this thread and could hang on a dead server, so remote mounts are kept
        // without it. A local mount is dropped only when lstat succeeds and finds no directory.
        if (!IsRemote(m->fsType, m->source)) {
            struct stat st;
            if (::lstat(QFile::encodeName(m->mountPoint).constData(), &st) == 0 &&
                !S_ISDIR(st.st_mode))
                continue;
        }
        kept.push_back(m);
    }

    const QList<LabelLink> labels = ReadLabels(byLabelDir_);
    QList<Listed> listed;
    // Without a visible root mount, C: still stands for "/", and the others begin at D:.
    if (!root) {
        Listed l;
        l.volume.letter = QLatin1Char('C');
        l.volume.mountPoint = QStringLiteral("/");
        listed.append(l);
    }
    for (const Mount* m : kept) {
        const int position = int(listed.size());
        // 'Z' - 'C' is 23, so positions 0 to 23 give 24 letters and the mount after that ends the
        // list.
        if (position > 'Z' - 'C') break;  // A: and B: are never used; nothing after Z:
        Listed l;
        Volume& v = l.volume;
        v.letter = QChar(char16_t(u'C' + position));
        v.mountPoint = m->mountPoint;
        v.device = m->source;
        v.fsType = m->fsType;
        // The mount's own options and those of the file system are joined, since "ro" may stand in
        // either.
        l.options = m->options + QLatin1Char(',') + m->superOptions;
        l.major = m->major;
        l.minor = m->minor;
        v.readOnly = HasOption(l.options, QStringLiteral("ro"));

        const bool remote = IsRemote(m->fsType, m->source);
        // A remote volume has no block device here; 0 also keeps it out of the sysfs lookups.
        const dev_t dev = remote ? 0 : DeviceOf(m->major, m->minor, m->source);
        const QString sourcePath =
            m->source.startsWith(QLatin1Char('/')) ? ResolvedPath(m->source) : QString();
        for (const LabelLink& link : labels) {
            // Either match is enough: the number works when the source has another name, the path
            // when no device number is known. The first link that fits gives the label.
            if ((dev != 0 && link.rdev == dev) ||
                (!sourcePath.isEmpty() && link.target == sourcePath)) {
                v.label = link.label;
                break;
            }
        }

        // The order matters: a network file system stays Remote whatever else fits, and a disc in
        // a removable drive is CdRom, not Removable.
        if (remote) {
            v.type = DriveType::Remote;
        } else if (m->fsType == QLatin1String("iso9660") || m->fsType == QLatin1String("udf")) {
            v.type = DriveType::CdRom;
        } else if (IsRam(m->fsType)) {
            v.type = DriveType::RamDisk;
        } else if (dev != 0 && RemovableAt(SysfsDevice(sysfsRoot_, dev), 0)) {
            v.type = DriveType::Removable;
        } else {
            v.type = DriveType::Fixed;
        }

        // The serial costs a statvfs; a dead network volume must not stall the table.
        const QString key = QStringLiteral("%1 %2 %3").arg(m->id).arg(m->mountPoint, m->source);
        auto cached = serials_.constFind(key);
        if (cached != serials_.constEnd()) {
            v.serial = *cached;
        } else {
            std::optional<StatvfsAnswer> answer;
            if (remote) {
                // Waits at most 500 ms even when timeout_ is longer, as this may run once for each
                // remote volume in a rebuild.
                answer = Ask<StatvfsAnswer>(watchdog_, m->mountPoint,
                                            std::min(timeout_, std::chrono::milliseconds(500)),
                                            StatvfsCall(m->mountPoint));
            } else {
                answer = StatvfsCall(m->mountPoint)();
            }
            // Failures are not cached, so a volume that gave no answer is asked again at the next
            // rebuild; until then the serial keeps its default.
            if (answer && answer->error == 0) {
                v.serial = SerialOf(answer->st);
                serials_.insert(key, v.serial);
            }
        }
        listed.append(l);
    }
    // The new list replaces the old one in one step, which ends the life of pointers obtained from
    // ListedOf.
    listed_ = listed;
}

const SystemVolumeTable::Listed* SystemVolumeTable::ListedOf(const QString& path) {
    auto v = VolumeOf(path);
    if (!v) return nullptr;
    // The pointer leads into listed_ and holds until the next rebuild. Null means that the path is
    // on no volume, or that its volume is not in the list.
    for (const Listed& l : listed_)
        if (l.volume.mountPoint == v->mountPoint) return &l;
    return nullptr;
}

Result<DiskSpace> SystemVolumeTable::Space(const QString& path) {
    const QString p = NormalizePath(path);
    const Listed* l = ListedOf(p);
    if (!l) return Error{QStringLiteral("%1 is on no volume").arg(path), ENOENT};
    // The call asks about the path itself but is booked under its mount point, so a volume that is
    // already stuck fails at once for paths below it too.
    auto answer = Ask<StatvfsAnswer>(watchdog_, l->volume.mountPoint, timeout_, StatvfsCall(p));
    if (!answer) return NoAnswer(l->volume.mountPoint);
    if (answer->error) return ErrnoError(p, answer->error);
    const auto& st = answer->st;
    // Block counts are in units of f_frsize; f_bsize steps in when that is 0. The 64-bit product
    // holds large disks: 1,000,000 blocks of 4096 bytes are 4,096,000,000 bytes.
    const quint64 unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    DiskSpace space;
    space.total = quint64(st.f_blocks) * unit;
    space.free = quint64(st.f_bfree) * unit;
    // f_bfree includes blocks reserved for the superuser and f_bavail does not, so `available` can
    // be less than `free`.
    space.available = quint64(st.f_bavail) * unit;
    return space;
}

Result<VolumeDetails> SystemVolumeTable::Details(const QString& path) {
    const QString p = NormalizePath(path);
    const Listed* found = ListedOf(p);
    if (!found) return Error{QStringLiteral("%1 is on no volume").arg(path), ENOENT};
    // A copy, so the rest of the method does not depend on listed_ staying as it is.
    const Listed l = *found;
    auto answer = Ask<StatvfsAnswer>(watchdog_, l.volume.mountPoint, timeout_, StatvfsCall(p));
    if (!answer) return NoAnswer(l.volume.mountPoint);
    if (answer->error) return ErrnoError(p, answer->error);
    const auto& st = answer->st;

    VolumeDetails d;
    d.fileSystem = l.volume.fsType;
    d.maxComponentLength = uint32_t(st.f_namemax);
    FillTraits(d, l.volume.fsType, l.options);
    // The flag comes from the live file system and adds to what the options said when the table
    // was read.
    d.readOnly = d.readOnly || (st.f_flag & ST_RDONLY);

    const uint32_t cluster = uint32_t(st.f_frsize ? st.f_frsize : st.f_bsize);
    uint32_t sector = 0;
    // A remote volume has no device in sysfs, so it takes the 512 set below.
    if (l.volume.type != DriveType::Remote)
        sector =
            LogicalSectorSize(SysfsDevice(sysfsRoot_, DeviceOf(l.major, l.minor, l.volume.device)));
    if (sector == 0) sector = 512;
    // A sector may not exceed its cluster. A cluster of 4096 with 512-byte sectors gives 8 per
    // cluster; one of 256 lowers the sector to 256 and gives 1. A cluster of 0 still yields 1
    // through the max below.
    if (cluster > 0 && cluster < sector) sector = cluster;
    d.bytesPerSector = sector;
    d.sectorsPerCluster = std::max<uint32_t>(1, cluster / sector);
    d.totalClusters = st.f_blocks;
    return d;
}

bool SystemVolumeTable::IsReady(const QString& path) {
    auto v = VolumeOf(path);
    if (!v) return false;
    // A stat of the mount point makes the file system respond. The mark is shared with Space and
    // Details, so a volume with one of their calls still out is not ready.
    auto answer =
        Ask<bool>(watchdog_, v->mountPoint, timeout_, [native = QFile::encodeName(v->mountPoint)] {
            struct stat st;
            return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        });
    // No answer in time counts as not ready, the same as a failed stat.
    return answer.value_or(false);
}
