#pragma once
// F: asks for a file-name pattern, searches the current volume from its mount point and offers
// each hit's directory; `goTo` changes to it with the cursor on the file.
#include <QString>
#include <functional>

#include "boxes/InputBoxRoles.h"

class BoxHost;

namespace FindCommand {
using GoTo = std::function<void(const QString& directory, const QString& fileName)>;
// The search uses what the box the name is asked in uses: the volumes (without them nothing can
// be searched), the file system and the system dialogs.
void Run(BoxHost& main, const InputBoxRoles& roles, const GoTo& goTo);
}  // namespace FindCommand
