/*
 * Watches one directory through an inotify descriptor and turns its queue into change reports.
 * Enabling opens the descriptor and hooks it to the event loop; when it becomes readable, Drain
 * empties the queue and reports at most one change. Switching directories or rearming drains
 * without reporting, so stale events are dropped. The directory may be set before or after
 * enabling, since both paths end in Watch.
 */
#include "platform/InotifyChangeNotify.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

#include "platform/NativePath.h"

namespace {

constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                           IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The order of the tests matters: an overflow means events were lost, so it outranks the rest.
// What falls through to the end is a change of contents, IN_MODIFY or IN_CLOSE_WRITE.
int CodeOf(uint32_t mask) {
    const bool dir = mask & IN_ISDIR;
    if (mask & IN_Q_OVERFLOW) return ChangeNotify::UpdateDirectory;
    if (mask & (IN_DELETE_SELF | IN_MOVE_SELF)) return ChangeNotify::RemoveDirectory;
    if (mask & (IN_CREATE | IN_MOVED_TO))
        return dir ? ChangeNotify::MakeDirectory : ChangeNotify::Create;
    if (mask & (IN_DELETE | IN_MOVED_FROM))
        return dir ? ChangeNotify::RemoveDirectory : ChangeNotify::Delete;
    if (mask & IN_ATTRIB) return ChangeNotify::Attributes;
    return ChangeNotify::UpdateItem;
}

}  // namespace

InotifyChangeNotify::~InotifyChangeNotify() { DisableChangeNotify(); }

void InotifyChangeNotify::SetDirectory(const QString& directory) {
    directory_ = directory;
    if (enabled_) Watch();
}

void InotifyChangeNotify::EnableChangeNotify() {
    if (enabled_) DisableChangeNotify();
    // Non-blocking is required: Drain reads until nothing is left and would otherwise hang on the
    // empty queue.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;  // no notification to be had: the list is refreshed by hand
    enabled_ = true;
    pending_ = false;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(true); });
    Watch();
}

void InotifyChangeNotify::DisableChangeNotify() {
    // The notifier goes before its descriptor is closed, so it never watches a number the system
    // may hand out again.
    notifier_.reset();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    watch_ = -1;
    enabled_ = false;
}

void InotifyChangeNotify::Rearm() {
    if (fd_ >= 0) Drain(false);
    ChangeNotify::Rearm();
}

void InotifyChangeNotify::Watch() {
    if (fd_ < 0) return;
    if (watch_ >= 0) inotify_rm_watch(fd_, watch_);
    watch_ = -1;
    Drain(false);  // what the old directory queued is no news about the new one
    if (!directory_.isEmpty())
        watch_ = inotify_add_watch(fd_, EncodePath(directory_).constData(), kMask);
}

void InotifyChangeNotify::Drain(bool report) {
    alignas(struct inotify_event) char buffer[16384];
    int code = 0;
    QString path;
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t offset = 0; offset < n;) {
            const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + offset);
            // len includes the padding after the name, so header plus len lands on the next
            // record.
            offset += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
            if (code != 0 || (e->mask & IN_IGNORED)) continue;
            // An overflow record belongs to no watch (its wd is -1), so it must pass this check.
            if (e->wd != watch_ && !(e->mask & IN_Q_OVERFLOW)) continue;
            code = CodeOf(e->mask);
            path = directory_;
            if (e->len > 0 && e->name[0] != '\0') {
                if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
                path += DecodePath(QByteArray(e->name));
            }
        }
    }
    if (report && code != 0) Report(code, path);
}
