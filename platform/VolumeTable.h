#pragma once
// Drives as the program sees them: mounted volumes with letters C: to Z:.
// C: is the root file system; the volumes a desktop user works with get D:, E:, ... in
// mount-path order. A path belongs to the volume whose mount point is its longest prefix.
#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/Result.h"

// Same order and meaning as the Windows drive types, so numbers shown to users stay familiar.
enum class DriveType { Unknown, NoRootDir, Removable, Fixed, Remote, CdRom, RamDisk };

struct Volume {
    QChar letter;        // 'C' to 'Z'
    QString mountPoint;  // "/" or a path without trailing "/"
    QString device;      // mount source: "/dev/sdb1", "//nas/share", "tmpfs", ...
    QString fsType;      // as the kernel names it: "ext4", "vfat", "cifs", "fuse.sshfs", ...
    QString label;       // empty when the file system has none
    uint32_t serial = 0;
    DriveType type = DriveType::Fixed;
    bool readOnly = false;
};

struct DiskSpace {
    quint64 total = 0, free = 0, available = 0;  // available = for this user
};

struct VolumeDetails {
    QString fileSystem;
    uint32_t maxComponentLength = 255;
    bool caseSensitive = true, casePreserved = true, unicode = false, acl = false,
         compression = false, encryption = false, readOnly = false;
    // Geometry in the terms the drive information box uses: a cluster is the file
    // system's fragment size, a sector the device's logical block.
    uint32_t bytesPerSector = 512;
    uint32_t sectorsPerCluster = 1;
    quint64 totalClusters = 0;
};

class VolumeTable {
  public:
    virtual ~VolumeTable();

    // C: first, then D:, E: ...; re-reads the mount table when it changed.
    virtual QList<Volume> Volumes() = 0;
    virtual Result<DiskSpace> Space(const QString& path) = 0;
    virtual Result<VolumeDetails> Details(const QString& path) = 0;
    // The volume of the path answers within a short time (a dead network mount does not).
    virtual bool IsReady(const QString& path) = 0;

    std::optional<Volume> VolumeOf(const QString& path);
    std::optional<Volume> VolumeByLetter(QChar letter);
    QString DriveRoot(const QString& path);  // empty when the path is on no volume
    bool IsDriveRoot(const QString& path);
    QChar LetterOf(const QString& path);  // null QChar when the path is on no volume
    // A typed drive-letter path ("C:\\tmp\\x", "d:/x") as the path on that volume's mount point;
    // any other text, or a letter of no volume, comes back as it was.
    QString FromDriveLetterPath(const QString& typed);
    // True when `typed` begins with a drive letter ("Q:", "Q:\\x", "q:/x") that no volume has.
    bool NamesUnknownDrive(const QString& typed);

    // Windows keeps a current directory per drive; so do we, per volume.
    void RememberDirectory(const QString& path);
    // The mount point when nothing is remembered or the directory is gone.
    QString LastDirectory(QChar letter);

    // Absolute, clean, no trailing "/" except for the root itself.
    static QString NormalizePath(const QString& path);
    // "/media/usb" contains "/media/usb/x" but not "/media/usb2".
    static bool PathIsUnder(const QString& path, const QString& root);

  protected:
    virtual bool DirectoryExists(const QString& path);

  private:
    QHash<QString, QString> lastDirectories_;  // mount point -> last directory visited
};
