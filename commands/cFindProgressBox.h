#pragma once
// The box shown while F searches: "検索中です..." and the directory being searched. The search
// runs on a worker (FindJob) so the window stays live; each hit is asked about in a system
// message box, and Esc stops the search.
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

#include "boxes/cBox.h"
#include "commands/FindJob.h"

class FileSystem;
class SystemDialogs;

class cFindProgressBox : public cBox {
  public:
    cFindProgressBox(BoxHost& main, FileSystem& files, SystemDialogs& dialogs);
    ~cFindProgressBox() override;

    struct Outcome {
        std::optional<FindHit> goTo;  // the hit answered Yes
        bool cancelled = false;       // stopped by Esc, Cancel or Yes
    };
    Outcome Show(const FindRequest& request);

    static constexpr int kWidth = 34;
    static constexpr int kHeight = 6;

  protected:
    void OnKey(const KeyEvent& key) override;

  private:
    void Poll();
    void ShowDirectory(const QString& path);
    bool AskAbout(const FindHit& hit);

    FileSystem& files_;
    SystemDialogs& dialogs_;
    QObject receiver_;  // news from the worker is posted to it; goes after the job
    std::unique_ptr<FindJob> job_;
    Outcome outcome_;
    QString shown_;
    // The directory searched is looked at and repainted every kRepaintMs; hits and the end are
    // told at once. A repaint per directory competed with the search itself for the processor.
    static constexpr int kRepaintMs = 80;
    QTimer poll_;
    bool asking_ = false;
};
