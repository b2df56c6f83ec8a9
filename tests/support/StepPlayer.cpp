#include "support/StepPlayer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/ModalLoops.h"

void StepPlayer::PlayNext() {
    if (pauseNext_) {
        pauseNext_ = false;
        QTimer::singleShot(1, [this] { PlayNext(); });
        return;
    }
    // Let posted work (repaint notices, queued signals) settle before each step.
    QCoreApplication::sendPostedEvents();
    if (holdBack && holdBack()) {
        QTimer::singleShot(0, [this] { PlayNext(); });
        return;
    }
    if (steps_.empty()) {
        if (loops_.Depth() > 0) {
            ADD_FAILURE() << "the steps ran out while " << loops_.Depth()
                          << " modal wait(s) were open";
            loops_.AbortAll();
        }
        done_ = true;
        return;
    }
    auto step = std::move(steps_.front());
    steps_.pop_front();
    // Schedule the next step first: this one may open a nested loop that the next one answers.
    QTimer::singleShot(0, [this] { PlayNext(); });
    step();
}

void StepPlayer::Run() {
    if (playing_) return;
    playing_ = true;
    done_ = false;
    QEventLoop loop;
    QTimer::singleShot(0, [this] { PlayNext(); });
    while (!done_) loop.processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
    playing_ = false;
}
