#pragma once
// Changing the current directory: the drive check, the read of the file table with its wait
// notice and empty-list message, and the moves into and out of directories.
#include <QChar>
#include <QString>
#include <functional>
#include <optional>

class BackgroundTask;
class BoxHost;
class FileList;
class FileSystem;
class FileTable;
class SortOrderList;
class SystemDialogs;
class VolumeTable;
struct Environment;

// What the directory changes use besides the box host.
struct DirectoryRoles {
    // Asked whether a directory can be entered.
    FileSystem& files;
    // The drive check's Retry/Cancel and the refusal notice.
    SystemDialogs& dialogs;
    // Runs the listing off the window's thread.
    BackgroundTask& background;
    // Drive letters and drive roots; nothing without a volume table.
    VolumeTable* volumes;
    // Home and start directory for typed paths.
    const Environment& env;
    // Runs on the reading thread before each listing; read at each listing, so a hook set
    // after this object is made still counts.
    const std::function<void()>& beforeListing;
};

class cDirectory {
public:
  cDirectory(BoxHost& main, FileTable& table, FileList& list, SortOrderList& sortOrders,
             DirectoryRoles roles);

  // Changes the current path to `path` (a directory, a drive "D" or "D:", "D:\dir", or a
  // path relative to the current one), reads it and draws it. `cursor` 0 places no cursor,
  // >= 1 puts it on that entry. False when the drive check failed or another read is still
  // waiting: nothing changed then.
  bool ChangeDirectory(const QString& path, int cursor);
  // Reads the current directory again with the cursor on `cursor`.
  void Refresh(int cursor);
  // Draws the list and its fields again from the table as it was read (the screen changed
  // its size): nothing is read again, so the tags, the cursor and its page stay. While a read
  // waits, its notice is drawn again and the read draws the list when it ends.
  void Redraw();
  // Fills the table from the current path with the settings in force; FileCount or -1.
  // The listing runs on a worker while the window stays live; the table stays empty when the
  // program closes meanwhile.
  int ReadDirectory();

  // Whether a read is waiting for its listing, and the input mode in force before it began
  // (the read takes the keys away from the file list meanwhile).
  bool Reading() const { return reading_; }
  int ModeBeforeRead() const { return modeBeforeRead_; }
  // True when the drive (a letter "D", "D:" or any path on the volume) can be made current;
  // otherwise asks Retry/Cancel until it can or the user cancels.
  bool DriveCheck(const QString& drive);

  QString MaskFile() const;
  // Sets the mask (kept in the settings too) and shows it in the panel.
  void SetMaskFile(const QString& mask);

  // Enter on a directory entry: into it, or for ".." to the parent with the cursor on the
  // directory left.
  void OpenDirectory(int index);
  // Backspace: the parent with the cursor on the directory left; nothing at a drive root.
  void ParentDirectory();
  // The starting directory with the cursor on `file` (entry 1 when it is not listed).
  void Start(const QString& directory, const QString& file);
  // The sort order the list is read in, which may be "X" (per-directory orders).
  const QString& SortOrderInForce() const { return sortOrderInForce_; }
  void SetSortOrderInForce(const QString& order) { sortOrderInForce_ = order; }
  // The sort order becomes "X" (per-directory orders) unless one order is kept for all.
  void UseDirectorySortOrder();

  bool AtDriveRoot() const;
  // The absolute, clean path a typed text names.
  QString ResolvePath(const QString& text) const;

private:
    // Where to go when the wanted directory cannot be entered: the current path, or the
    // nearest directory above it that still exists.
    QString FallbackDirectory() const;
    // The read of ReadDirectory(); nothing when the wait was given up (the program closes).
    std::optional<int> ReadWaiting();
    void ShowWaitNotice();
    void ShowEmptyList(int count);
    void PlaceCursorOn(const QString& fileName);

    BoxHost& main_;
    FileTable& table_;
    FileList& list_;
    SortOrderList& sortOrders_;
    QString sortOrderInForce_;
    DirectoryRoles roles_;
    bool reading_ = false;
    int modeBeforeRead_ = 0;
};
