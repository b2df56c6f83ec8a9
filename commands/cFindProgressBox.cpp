/*
 * Runs a file search on a worker job and shows its progress in a small box. Show paints the box,
 * starts the job and a repaint timer, and blocks in Wait until the box closes. The timer and the
 * news posted from the worker both lead to Poll, which takes the job's state, repaints the
 * directory, asks about a hit, or closes the box once the job has finished. The result gathers in
 * outcome_, which Show returns after releasing the job.
 */
#include "commands/cFindProgressBox.h"

#include <QMetaObject>

#include "config/MessageIds.h"
#include "grid/SystemDialogs.h"
#include "grid/Vk.h"

namespace {
constexpr int kNameColumns = 28;
}  // namespace

cFindProgressBox::cFindProgressBox(BoxHost& main, FileSystem& files, SystemDialogs& dialogs)
    : cBox(main, InputMode::Busy, HostArea::MessageBox), files_(files), dialogs_(dialogs) {
    QObject::connect(&poll_, &QTimer::timeout, &receiver_, [this] { Poll(); });
}

// Ends the job first: by member order poll_, shown_ and outcome_ would otherwise be destroyed
// before it.
cFindProgressBox::~cFindProgressBox() { job_.reset(); }

cFindProgressBox::Outcome cFindProgressBox::Show(const FindRequest& request) {
    const TextScreen& screen = Screen();
    Open((screen.Columns() - kWidth) / 2, (screen.Rows() - 12) / 2 + 6, kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    PutText(2, 2, LoadMessage(Msg::SearchingText));
    Area().SetForeColor(BoxColors::Text);
    Area().Locate(2, 3);
    Area().PrintPath(request.searchPath, kNameColumns);
    job_ = std::make_unique<FindJob>(files_, request, [this] {
        // The callback comes from the worker; the queued call moves Poll to the thread of
        // receiver_, so painting stays there.
        QMetaObject::invokeMethod(
            &receiver_, [this] { Poll(); }, Qt::QueuedConnection);
    });
    poll_.start(kRepaintMs);
    if (!Wait()) {
        job_->Cancel();
        outcome_.cancelled = true;
    }
    poll_.stop();
    job_.reset();
    return outcome_;
}

void cFindProgressBox::OnKey(const KeyEvent& key) {
    if (key.keyCode != Vk::Escape || !job_) return;
    job_->Cancel();
}

void cFindProgressBox::ShowDirectory(const QString& path) {
    if (path == shown_) return;
    shown_ = path;
    QString name = path;
    while (name.size() > 1 && name.endsWith(QLatin1Char('/'))) name.chop(1);
    // "/home/user/docs/" is shown as "docs"; the root "/" stays, since both steps need more than
    // one character.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && name.size() > 1) name = name.mid(slash + 1);
    Area().ClearCells(2, 3, kNameColumns, 1);
    Area().SetForeColor(BoxColors::Text);
    Area().Locate(2, 3);
    Area().PrintPath(name, kNameColumns);
}

bool cFindProgressBox::AskAbout(const FindHit& hit) {
    MsgRequest ask;
    ask.text =
        QLatin1Char('[') + hit.directory + QStringLiteral("]\r") + LoadMessage(Msg::FoundPrompt);
    ask.caption =
        LoadMessage(Msg::FindTitle) + QStringLiteral("  [") + hit.fileName + QLatin1Char(']');
    ask.buttons = MsgButtons::YesNoCancel;
    ask.icon = MsgIcon::Question;
    const MsgAnswer answer = dialogs_.MessageBox(ask);
    if (answer == MsgAnswer::Yes) outcome_.goTo = hit;
    // No alone lets the search go on; Yes has stored its hit and ends the search as Cancel does.
    return answer == MsgAnswer::No;
}

void cFindProgressBox::Poll() {
    // asking_ keeps the timer and posted calls from taking further news while the question is
    // open.
    if (!job_ || Closed() || asking_) return;
    FindJob::State state = job_->Take();
    if (!state.directory.isEmpty()) ShowDirectory(state.directory);
    if (state.hit) {
        asking_ = true;
        const bool goOn = AskAbout(*state.hit) && !Main().Closed();
        asking_ = false;
        job_->Answer(goOn);
        if (!goOn) outcome_.cancelled = true;
        // News that came while the question was open (the end, after Esc) is looked at again.
        QMetaObject::invokeMethod(
            &receiver_, [this] { Poll(); }, Qt::QueuedConnection);
        return;
    }
    if (state.finished) {
        outcome_.cancelled = outcome_.cancelled || state.cancelled;
        Close();
    }
}
