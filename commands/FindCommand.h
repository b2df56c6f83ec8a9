#pragma once
// F: asks for a file-name pattern, searches the current volume from its mount point and offers
// each hit's directory; `goTo` changes to it with the cursor on the file.
#include <QString>
#include <functional>

class BoxHost;

namespace FindCommand {
using GoTo = std::function<void(const QString& directory, const QString& fileName)>;
void Run(BoxHost& main, const GoTo& goTo);
}  // namespace FindCommand
