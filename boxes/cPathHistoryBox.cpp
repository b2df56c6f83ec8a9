#include "boxes/cPathHistoryBox.h"

#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "host/BoxServices.h"

cPathHistoryBox::cPathHistoryBox(BoxHost& main, const ListFilePlaces& places,
                                 BoxServices& services, FileSystem& files)
    : cHistoryBox(main, places, InputMode::PathHistory, Msg::PathHistoryTitle,
                  QStringLiteral(".PHS"), HistoryList::Kind::Path),
      services_(services),
      files_(files) {
    acceptShift_ = true;
}

void cPathHistoryBox::OnShiftEnter() {
    // The editor gets the list as the box shows it, so an old ANSI file opens as it will be kept.
    // Unwritten, the editor shows the file as it was, which is what is kept.
    (void)List().Save();
    if (services_.editFile(Main(), List().FilePath())) List().Reload();
    Answer(QString());
}

QString cPathHistoryBox::Fit(const QString& entry) const { return ShortenPath(entry, 60); }
