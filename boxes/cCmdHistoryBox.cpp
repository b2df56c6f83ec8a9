#include "boxes/cCmdHistoryBox.h"

#include "screen/TextCells.h"

cCmdHistoryBox::cCmdHistoryBox(frmMain& main)
    : cHistoryBox(main, 8, 1161, QStringLiteral(".HIS"), HistoryList::Kind::Command) {}

QString cCmdHistoryBox::Fit(const QString& entry) const { return LeftCells(entry, 60); }
