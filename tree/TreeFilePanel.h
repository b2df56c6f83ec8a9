#pragma once
// The files of the directory under the tree's cursor: those matching the file mask, without
// directories and without hidden or system files, in the order the file system returns them.
#include <QString>
#include <vector>

#include "platform/Result.h"

class FileSystem;

struct PanelFile {
    QString name;  // as shown
    bool readOnly = false;
};

namespace TreeFilePanel {
// Read through fs.
Result<std::vector<PanelFile>> List(FileSystem& fs, const QString& directory, const QString& mask);
}
