/*
 * Turns change reports for the listed directory into a pending mark on the screen frame and reads
 * the list again when the frame calls back. A report enters through Changed, which either sets the
 * mark or rearms the notifier; the frame's callback runs Reread. Between Enable and Disable, a
 * timer moves the watch along when the list shows another directory.
 */
#include "startup/ChangeWatch.h"

#include <QString>
#include <algorithm>

#include "platform/ChangeNotify.h"
#include "platform/Clock.h"
#include "platform/VolumeTable.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/frmMain.h"

namespace {
// How often the watch checks that it still watches the list's directory.
constexpr int kFollowMs = 1000;
}  // namespace

ChangeWatch::ChangeWatch(frmMain& main, std::unique_ptr<ChangeNotify> notify)
    : main_(main), notify_(std::move(notify)) {
    notify_->FileChange = [this](int, const QString& path1, const QString& path2) {
        Changed(path1, path2);
    };
    main_.Frame().SetRefresh([this] { Reread(); });
}

ChangeWatch::~ChangeWatch() { Disable(); }

bool ChangeWatch::GivesNoEvents(const QString& fsType) {
    static const QStringList network = {
        QStringLiteral("nfs"),   QStringLiteral("nfs4"),       QStringLiteral("cifs"),
        QStringLiteral("smb3"),  QStringLiteral("smbfs"),      QStringLiteral("9p"),
        QStringLiteral("afs"),   QStringLiteral("ceph"),       QStringLiteral("fuse.sshfs"),
        QStringLiteral("davfs"), QStringLiteral("fuse.rclone")};
    // Whole names are compared: "nfs4" matches because it is listed itself, not because of "nfs".
    return network.contains(fsType);
}

void ChangeWatch::Enable() {
    notify_->SetDirectory(main_.ListDirectory());
    notify_->EnableChangeNotify();
    follow_ = main_.Context().clock->StartTimer(kFollowMs, [this] { Follow(); });
}

void ChangeWatch::Disable() {
    // The timer goes first, so Follow is not called on a stopped notifier.
    follow_.reset();
    notify_->DisableChangeNotify();
}

void ChangeWatch::Follow() {
    const QString directory = main_.ListDirectory();
    if (!notify_->Enabled() || directory.isEmpty() || directory == notify_->Directory()) return;
    notify_->SetDirectory(directory);
}

void ChangeWatch::Activated(bool active) {
    if (!active || !notify_->Enabled() || main_.Closed()) return;
    Follow();
    VolumeTable* volumes = main_.Context().volumes;
    const QString directory = main_.ListDirectory();
    if (!volumes || directory.isEmpty()) return;
    const auto volume = volumes->VolumeOf(directory);
    // No report will come from such a file system, so getting the focus counts as a change.
    if (volume && GivesNoEvents(volume->fsType)) main_.Frame().MarkChangePending();
}

void ChangeWatch::Changed(const QString& path1, const QString& path2) {
    // The waiting mark already covers this report, and the Reread it leads to rearms the notifier.
    if (main_.Frame().ChangePending()) return;
    // Only the list's directory is watched, but a report about another one (the watch not yet
    // moved along) is no reason to read this one.
    const QString directory = main_.ListDirectory();
    // The closing slash keeps neighbours out: for /home/a, the path /home/a/x is inside but
    // /home/ab is not. The root already ends in a slash and gets no second one.
    auto inList = [&directory](const QString& path) {
        const QString p = path.trimmed();
        return !p.isEmpty() && !directory.isEmpty() &&
               (p == directory ||
                p.startsWith(directory.endsWith(QLatin1Char('/')) ? directory
                                                                  : directory + QLatin1Char('/')));
    };
    // Without a mark no Reread follows, so the notifier has to be rearmed here.
    if (inList(path1) || inList(path2))
        main_.Frame().MarkChangePending();
    else
        notify_->Rearm();
}

void ChangeWatch::Reread() {
    // Rearmed before the read, so that a change made during it can still be reported.
    notify_->Rearm();
    FileList& list = main_.List();
    FileTable& table = main_.Table();
    const int cursor = std::max(list.ActiveFile(), 1);
    // The name is copied before the refresh, which may put another entry at this index.
    const QString name = cursor <= table.FileCount() ? table.Entry(cursor).fileName : QString();
    main_.Directory().Refresh(cursor);
    if (name.isEmpty() || main_.Closed()) return;
    // Entries created or removed above it move the cursor entry; the cursor follows it.
    const int index = table.FindEntry(name);
    if (index >= 1 && index != list.ActiveFile()) list.SetActiveFile(index);
}
