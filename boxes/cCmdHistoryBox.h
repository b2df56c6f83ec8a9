#pragma once
// The command history: the last 45 command lines run, in "<program>.HIS" of the settings
// directory.
#include <QString>

#include "boxes/cHistoryBox.h"

class cCmdHistoryBox : public cHistoryBox {
  public:
    cCmdHistoryBox(BoxHost& main, const ListFilePlaces& places);

    // Enters a command line first in the list; a blank line is not kept.
    void AddCmdHistory(const QString& commandLine) { List().AddCmdHistory(commandLine); }

  protected:
    QString Fit(const QString& entry) const override;
};
