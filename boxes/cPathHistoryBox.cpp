#include "boxes/cPathHistoryBox.h"

#include "screen/TextCells.h"

cPathHistoryBox::cPathHistoryBox(frmMain& main)
    : cHistoryBox(main, 7, 1160, QStringLiteral(".PHS"), HistoryList::Kind::Path) {
    acceptShift_ = true;
}

cPathHistoryBox::EditFileFn& cPathHistoryBox::EditHook() {
    static EditFileFn hook;
    return hook;
}

void cPathHistoryBox::OnShiftEnter() {
    if (!EditHook()) return;
    // The editor gets the list as the box shows it, so an old ANSI file opens as it will be kept.
    List().Save();
    if (EditHook()(Main(), List().FilePath())) List().Reload();
    Answer(QString());
}

QString cPathHistoryBox::Fit(const QString& entry) const { return ShortenPath(entry, 60); }
