/*
 * Reads one directory, testing names against the mask during the read and attributes afterwards.
 */
#include "tree/TreeFilePanel.h"

#include "platform/DirectoryReader.h"
#include "platform/WildcardMatch.h"

namespace TreeFilePanel {

Result<std::vector<PanelFile>> List(FileSystem& fs, const QString& directory, const QString& mask) {
    DirectoryReadOptions options;
    options.includeParent = false;
    options.keepFile = [&](const QString& name) { return PathMatchSpec(name, mask); };
    auto items = ReadDirectoryItems(fs, directory, options);
    // A read error goes to the caller, so an empty vector means that nothing matched, not that the
    // read failed.
    if (!items) return items.error();
    std::vector<PanelFile> files;
    for (const DirectoryItem& item : *items) {
        if (item.IsDirectory() || item.Has(Attr::Hidden) || item.Has(Attr::System)) continue;
        files.push_back(PanelFile{item.name, item.Has(Attr::ReadOnly)});
    }
    return files;
}

}  // namespace TreeFilePanel
