#pragma once
// The fixed parts of the main screen around the file list: the command head line (row 0), the
// information panel (rows 1 to 6), the clock in the top frame line and the status line that is
// also the bottom of the frame. It also runs the one-second timer, which besides the clock
// drives the delayed refresh after change notices and the fading of an inactive window.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "screen/FileListObserver.h"

class BoxHost;
class Clock;
class FileList;
class FileSystem;
class Surface;
class Timer;
class VolumeTable;
struct Environment;
struct FileEntry;

// What the frame uses besides the box host: the file system, the clock it shows and ticks by,
// the volumes of the path fields (nothing without a volume table) and the program's places,
// where the function key labels are read from.
struct ScreenFrameRoles {
    // Asked whether there is a link file to take the macro labels from.
    FileSystem& files;
    Clock& clock;
    VolumeTable* volumes;
    const Environment& env;
    const QString& settingDir;
};

class ScreenFrame : public FileListObserver {
  public:
    // Forms of the status line.
    enum StatusForm { Message = 0, Normal = 1, ShiftLabels = 2, CtrlLabels = 3 };

    ScreenFrame(BoxHost& main, ScreenFrameRoles roles);
    ~ScreenFrame() override;
    ScreenFrame(const ScreenFrame&) = delete;
    ScreenFrame& operator=(const ScreenFrame&) = delete;

    // Draws the frame, labels, captions, version text and an unhighlighted command head; places
    // the clock panel. Runs whenever the text screen is set up.
    void SetUp();

    // 0 = nothing highlighted, 1 to 10 = that command.
    void SetCommandHead(int item);
    int CommandHead() const { return commandHead_; }

    // The list whose table and pages the fields show.
    void AttachList(FileList* list) { list_ = list; }

    // FileListObserver: the fields from the attached list.
    void ShowPathFields() override;
    void ShowTotals() override;
    void ShowTagTotals() override;
    void ShowFileFields(int index) override;
    void ShowEmptyFields() override;
    void ShowMask() override;
    void StatusLine(const QString& text, int form) override;

    // Volume label, path and free space of the directory shown.
    void ShowPathFields(const QString& path);
    void ShowTotals(uint64_t totalSize, int fileCount, uint64_t taggedSize, int taggedCount);
    void ShowTagTotals(uint64_t taggedSize, int taggedCount);
    // Name, size, date, time and attributes of the cursor entry.
    void ShowFileFields(const FileEntry& entry);
    void ClearFileFields();
    void ShowMask(const QString& mask);

    // Page shown and number of pages for the normal status line while no list is attached;
    // pages 0 = no entries.
    void SetPages(int page, int pages);
    // The labels of the ten function-key macros (entries of the function-key table). Without
    // a provider they come from the table's file when there is one.
    void SetMacroLabels(std::function<QStringList(bool ctrl)> provider) {
        macroLabels_ = std::move(provider);
    }

    // Clock and the timer's side duties.
    void StartClock();
    void StopClock();
    void Tick();
    // A change notice arrived: the list is read again on a later tick.
    void MarkChangePending() { changePending_ = true; }
    bool ChangePending() const { return changePending_; }
    // Reads the current directory again, keeping the cursor index.
    void SetRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }
    // Whether entries are tagged (a tagged list is never refreshed behind the user's back).
    void SetAnyTagged(std::function<bool()> anyTagged) { anyTagged_ = std::move(anyTagged); }
    // The clock's tool tip: the date in the Japanese era calendar.
    const QString& ClockToolTip() const { return clockToolTip_; }

    // Texts and places, for the drawing above and for tests.
    static int ClockColumn(int screenWidth) { return screenWidth - 42; }
    static constexpr int ClockWidth = 22;
    static QString ClockText(const QDateTime& time);
    static QString EraDateText(const QDate& date);
    // "Tarvik  V0.69", or the first seven cells of another title + " V0.69".
    static QString VersionText(const QString& title);
    // "  2/ 2 頁"; "**/** 頁" without entries.
    static QString PageIndicator(int page, int pages, const QString& pageWord);
    // A number field of 10 cells.
    static QString NumberField(uint64_t value, bool comma);
    // The 8-cell size field of the cursor entry.
    static QString SizeField(const FileEntry& entry, bool comma);
    // A function-key macro's label: the text before its first comma, trailing blanks removed.
    static QString MacroLabel(const QString& macro);

  private:
    Surface& Screen();
    int W() const;
    int H() const;
    void DrawLabel(int gapColumn, int row, const QString& text, int gapWidth = -1);
    void DrawCaption(int column, int row, const QString& text, bool colon);
    void DrawCount(int column, int row, int count);
    void DrawAttributes(const QString& attributes);
    void DrawClock();
    void AutoRefresh();
    void Fade();

    QStringList MacroLabels(bool ctrl);

    BoxHost& main_;
    ScreenFrameRoles roles_;
    FileList* list_ = nullptr;
    int commandHead_ = 0;
    int page_ = 0;
    int pages_ = 0;
    std::function<QStringList(bool)> macroLabels_;
    std::unique_ptr<Timer> timer_;
    std::function<void()> refresh_;
    std::function<bool()> anyTagged_;
    bool changePending_ = false;
    int refreshCounter_ = 0;
    bool faded_ = false;
    QString clockToolTip_;
};
