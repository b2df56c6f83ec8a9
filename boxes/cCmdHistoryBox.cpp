/*
 * Supplies the command history's mode, title and file extension to the shared history box, and
 * cuts entries to 60 cells for display.
 */
#include "boxes/cCmdHistoryBox.h"

#include "config/MessageIds.h"
#include "grid/TextCells.h"

cCmdHistoryBox::cCmdHistoryBox(BoxHost& main, const ListFilePlaces& places)
    : cHistoryBox(main, places, InputMode::CommandHistory, Msg::CommandHistoryTitle,
                  QStringLiteral(".HIS"), HistoryList::Kind::Command) {}

QString cCmdHistoryBox::Fit(const QString& entry) const { return LeftCells(entry, 60); }
