/*
 * Gates change reports so that enabled_ and pending_ together let one callback through per burst.
 */
#include "platform/ChangeNotify.h"

ChangeNotify::~ChangeNotify() = default;

void ChangeNotify::Rearm() { pending_ = false; }

void ChangeNotify::Report(int code, const QString& path1, const QString& path2) {
    if (!enabled_ || pending_) return;
    // Set before the callback runs, so a Rearm called from inside FileChange keeps its effect.
    pending_ = true;
    if (FileChange) FileChange(code, path1, path2);
}
