#pragma once
// Long archive work: each step runs on a worker thread while the window stays live, the
// progress window shows how far it is, and Esc (input mode 25) stops it between steps.
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "archive/ArchiveRoles.h"
#include "host/BoxHost.h"

class LogViewWindow;

class ArchiveProgress : public KeyReceiver {
  public:
    // `caption` is the progress window's caption (the command at work); with none, no progress
    // window is shown (the caller draws its own notice).
    ArchiveProgress(BoxHost& main, const ArchiveRoles& roles, const QString& caption);
    ~ArchiveProgress() override;
    ArchiveProgress(const ArchiveProgress&) = delete;
    ArchiveProgress& operator=(const ArchiveProgress&) = delete;

    // Runs one step; false (and nothing run) once Esc was pressed or the program is closing.
    bool Step(const std::function<void()>& work);
    // The bar at `done` of `total` steps.
    void SetProgress(int done, int total);
    bool Aborted() const { return aborted_.load(); }
    // Set once Esc was pressed; work on the worker thread may watch it to stop part-way.
    const std::atomic<bool>* StopFlag() const { return &aborted_; }
    // Work on the worker may store how far it is (0–1000, -1: not known); while a step runs the
    // bar follows it a few times a second.
    std::atomic<int>* Permille() { return &permille_; }

    // KeyReceiver
    int Mode() const override;
    void KeyDown(const KeyEvent& key) override;

  private:
    BoxHost& main_;
    BackgroundTask& background_;
    std::unique_ptr<LogViewWindow> window_;
    int savedMode_;
    std::atomic<bool> aborted_{false};
    std::atomic<int> permille_{-1};
};
