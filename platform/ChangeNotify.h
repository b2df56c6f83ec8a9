#pragma once
// Tells the program that something changed in the directory it shows. One report stands for a
// whole burst of changes: after a report nothing more is said until the program has taken
// notice (Rearm), which it does just before it reads the directory again, so thousands of
// changes cost one re-read, and a change made during that read still gives a new report.
#include <QString>
#include <functional>

class ChangeNotify {
  public:
    // Event codes, numbered as the shell's change events were.
    enum Code : int {
        RenameItem = 0x1,
        Create = 0x2,
        Delete = 0x4,
        MakeDirectory = 0x8,
        RemoveDirectory = 0x10,
        Attributes = 0x800,
        UpdateDirectory = 0x1000,
        UpdateItem = 0x2000,
    };

    virtual ~ChangeNotify();

    // The directory to watch (only it, not its subdirectories); a new one replaces the old.
    virtual void SetDirectory(const QString& directory) = 0;
    const QString& Directory() const { return directory_; }

    // Starts reporting; when already on it first switches off.
    virtual void EnableChangeNotify() = 0;
    virtual void DisableChangeNotify() = 0;
    bool Enabled() const { return enabled_; }

    // Reports again from now on; changes noticed before are dropped (the coming read sees them).
    virtual void Rearm();
    bool Pending() const { return pending_; }

    // Raised once per burst: the event code of its first change, the changed path and, for a
    // rename, the new path.
    std::function<void(int code, const QString& path1, const QString& path2)> FileChange;

  protected:
    // Called by implementations for every change they notice.
    void Report(int code, const QString& path1, const QString& path2 = {});

    QString directory_;
    bool enabled_ = false;
    bool pending_ = false;
};

// For tests: changes are raised by hand and obey the same rules.
class FakeChangeNotify : public ChangeNotify {
  public:
    void SetDirectory(const QString& directory) override { directory_ = directory; }
    void EnableChangeNotify() override {
        enabled_ = true;
        pending_ = false;
    }
    void DisableChangeNotify() override { enabled_ = false; }
    void Raise(int code, const QString& path1, const QString& path2 = {}) {
        Report(code, path1, path2);
    }
};
