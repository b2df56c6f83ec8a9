#pragma once
// The path history: the last 45 directories typed as destinations or created, in
// "<program>.PHS" of the settings directory.
#include <QString>
#include <functional>

#include "boxes/cHistoryBox.h"

class FileSystem;
struct BoxServices;

class cPathHistoryBox : public cHistoryBox {
  public:
    // Shift+Enter opens the file with `services`' editor; `files` says which directories exist.
    cPathHistoryBox(BoxHost& main, const ListFilePlaces& places, BoxServices& services,
                    FileSystem& files);

    // Enters an existing directory first in the list.
    void AddDirHistory(const QString& path) { List().AddDirHistory(files_, path); }

    // Shift+Enter edits the history file (the program's editFile service); the editor says
    // whether it changed the file.

  protected:
    void OnShiftEnter() override;
    QString Fit(const QString& entry) const override;

  private:
    BoxServices& services_;
    FileSystem& files_;
};
