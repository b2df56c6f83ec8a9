#pragma once
// Follows changes other programs make in the listed directory: the change notification watches
// the list's directory only, its reports mark the list as changed, and the screen frame's clock
// reads it again once no box or long command is running and nothing is tagged (one read for a
// whole burst), keeping the cursor on its entry. Directories on network file systems report no
// changes; they are read again when the window gets the focus back.
#include <QString>
#include <memory>

class ChangeNotify;
class Timer;
class frmMain;

class ChangeWatch {
  public:
    ChangeWatch(frmMain& main, std::unique_ptr<ChangeNotify> notify);
    ~ChangeWatch();

    // On once the main window has loaded, off when it closes.
    void Enable();
    void Disable();
    // Watches the directory the list shows now.
    void Follow();
    void Activated(bool active);

    ChangeNotify& Notify() { return *notify_; }
    // True for file systems whose changes the kernel does not report (network shares).
    static bool GivesNoEvents(const QString& fsType);

  private:
    void Changed(const QString& path1, const QString& path2);
    void Reread();

    frmMain& main_;
    std::unique_ptr<ChangeNotify> notify_;
    std::unique_ptr<Timer> follow_;
};
