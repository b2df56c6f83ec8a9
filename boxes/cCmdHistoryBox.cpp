/*
 * Ties the shared history list to command lines, each cut to 60 cells for display.
 */
#include "boxes/cCmdHistoryBox.h"

#include "grid/TextCells.h"

cCmdHistoryBox::cCmdHistoryBox(BoxHost& main)
    : cHistoryBox(main, InputMode::CommandHistory, 1161, QStringLiteral(".HIS"), HistoryList::Kind::Command) {}

QString cCmdHistoryBox::Fit(const QString& entry) const { return LeftCells(entry, 60); }
