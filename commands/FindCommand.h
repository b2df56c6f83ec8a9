#pragma once
// F: asks for a file-name pattern, searches the current volume from its mount point and offers
// each hit's directory; `goTo` changes to it with the cursor on the file.
#include <QString>
#include <functional>

#include "boxes/InputBoxRoles.h"

class BoxHost;
class FileSystem;
class SystemDialogs;
class VolumeTable;

namespace FindCommand {
using GoTo = std::function<void(const QString& directory, const QString& fileName)>;
// What the search uses besides the box host; no volumes means nothing can be searched.
struct Roles {
    VolumeTable* volumes;
    FileSystem& files;
    SystemDialogs& dialogs;
    // The box the name is asked for in.
    InputBoxRoles input;
};
void Run(BoxHost& main, const Roles& roles, const GoTo& goTo);
}  // namespace FindCommand
