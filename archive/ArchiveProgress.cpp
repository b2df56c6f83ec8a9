/*
 * Keeps the window usable while archive work runs in steps on the worker. For its lifetime the
 * object receives the keys and holds the program in busy mode; Esc only sets an atomic flag, which
 * Step checks before the next piece of work and the worker may watch.
 */
#include "archive/ArchiveProgress.h"

#include <QTimer>

#include "config/InputMode.h"
#include "config/MessageIds.h"
#include "grid/LogViewWindow.h"
#include "grid/Vk.h"
#include "host/RoleHeaders.h"

ArchiveProgress::ArchiveProgress(BoxHost& main, const ArchiveRoles& roles, const QString& caption)
    : main_(main), background_(roles.background), savedMode_(main.CurrentInputMode()) {
    if (!caption.isEmpty() && roles.createLogView)
        window_ = roles.createLogView(caption, main_.LoadMessage(Msg::JustMoment));
    if (window_) window_->SetProgress(10);
    main_.PushKeyReceiver(this);
    main_.SetInputMode(InputMode::Busy);
}

ArchiveProgress::~ArchiveProgress() {
    // The saved mode comes back last, after this object has stopped receiving keys.
    window_.reset();
    main_.PopKeyReceiver(this);
    main_.SetInputMode(savedMode_);
}

int ArchiveProgress::Mode() const { return InputMode::Busy; }

void ArchiveProgress::KeyDown(const KeyEvent& key) {
    if (key.keyCode == Vk::Escape && key.shift == 0) aborted_ = true;
}

bool ArchiveProgress::Step(const std::function<void()>& work) {
    if (aborted_.load() || main_.Closed()) return false;
    // The work owns nothing of ours that goes away: Finish waits for it even while closing.
    QTimer bar;
    if (window_) {
        QObject::connect(&bar, &QTimer::timeout, [this] {
            const int p = permille_.load();
            // The first 10 percent is shown from the start, so 500 permille gives 10 + 45 = 55.
            if (p >= 0) window_->SetProgress(10 + 90 * p / 1000);
        });
        bar.start(200);
    }
    background_.Run(work, BackgroundTask::WhenClosing::Finish);
    // True means the work was run; Esc may still have been pressed meanwhile, which Aborted tells.
    return true;
}

void ArchiveProgress::SetProgress(int done, int total) {
    if (window_ && total > 0) window_->SetProgress(10 + 90 * done / total);
}
