#pragma once
// The directory tree: a modal window over the text screen with the whole directory tree of one
// volume on the left and the files of the directory under the cursor on the right. Enter hands
// back the directory under the cursor, Esc an empty text. One instance serves one Show.
//
// The tree comes from the volume's cache file when there is one and the caller allows it,
// otherwise from a scan on a worker thread while the window shows the running count; Esc stops
// the scan and keeps what was collected.
#include <QChar>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "boxes/cBox.h"
#include "grid/SystemDialogs.h"
#include "tree/TreeEntryList.h"
#include "tree/TreeScan.h"

class BackgroundTask;
class Clock;
class DesktopHost;
class FileSystem;
class Timer;
class VolumeTable;
struct Volume;

// What the tree window uses besides the box host.
struct TreeWindowRoles {
    FileSystem& files;
    Clock& clock;
    BackgroundTask& background;
    SystemDialogs& dialogs;
    // The volumes the tree is of; nothing when the program has none.
    VolumeTable* volumes;
    // The pop-up menu; nothing without a desktop.
    DesktopHost* desktop;
    // Where the volumes' cache files go (none when empty), and the name they are named after.
    QString settingDirectory;
    QString exeBaseName;
    // Runs on the scanning thread before the scan.
    std::function<void()> beforeListing;
};

class cTreeWindow : public cBox {
  public:
    // `mask` is the file list's mask, which the file panel follows.
    cTreeWindow(BoxHost& main, TreeWindowRoles roles, QString mask = QStringLiteral("*.*"));
    ~cTreeWindow() override;

    // `title` goes into the top frame line, `message` above the key-help line; `startPath` is
    // the directory the cursor starts on and its volume selects the tree; `readCache` lets the
    // volume's cache file stand in for a scan. Returns the chosen directory (a volume's root
    // with its trailing "/"), or an empty text after Esc. With UseBrowseForFolders the
    // desktop's folder dialog is shown instead.
    QString Show(const QString& title, const QString& message, const QString& startPath,
                 bool show = true, bool readCache = true);

    // While true the file panel follows the cursor; Shift+Up/Down move without it.
    bool TreeFileView = true;
    // The most directories a scan collects.
    int Limit = TreeScan::kLimit;

    void KeyUp(const KeyEvent& key) override;
    // The screen's new size: the window takes the new height and draws its tree again.
    void ScreenResized() override;

    // What the window shows.
    const TreeEntryList& Entries() const { return list_; }
    int CursorIndex() const { return cursor_; }
    QString CurrentPath() const { return current_; }

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;
    void OnClosing() override;

  private:
    struct ScanState;

    QString FolderDialog(const QString& title, const QString& message, const QString& startPath);
    void DrawWindow(const QString& title);
    // The frame, texts, panel and list area of the open window at the screen's height; `raise`
    // puts the panel and the list area on top.
    void DrawWindowParts(bool raise);
    int WindowLeft() const;
    void DrawKeyHelp();
    void DrawMessage();
    void DrawWaitTexts();
    void DrawCount(int count);

    // Replaces the entry list with the volume's tree.
    void Build(const Volume& volume, bool readCache);
    bool ReadCache(const QString& path);
    void Scan();
    void ShowCacheError(const QString& description, int code);

    void ShowPath(const QString& path);
    void DrawList();
    void MoveTo(int index);
    void PlaceCursor();
    void ChangeDrive(QChar letter);
    void AskDrive();
    void Rescan();
    void WriteCache();
    // The pop-up menu at a cell of the screen, or at the window corner for negative cells.
    void PopUp(int column, int row);
    QString CachePath();
    QString RootPath() const;
    int Visible() const;

    TreeWindowRoles roles_;
    QString mask_;
    QString title_;
    QString message_;
    QString notice_;
    QString current_;
    QString result_;
    TreeEntryList list_;
    int cursor_ = 0;
    QChar letter_;
    struct HelpClick {
        int from, to, key;  // columns of a key-help label and the key a click on it acts as
    };
    std::vector<HelpClick> helpClicks_;
    QString mountPoint_ = QStringLiteral("/");
    Surface* listArea_;
    Surface* panel_;
    bool building_ = false;
    std::shared_ptr<ScanState> scan_;
    std::unique_ptr<Timer> countTimer_;
};
