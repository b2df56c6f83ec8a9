#include "tree/TreeFilePanel.h"

#include "platform/DirectoryReader.h"
#include "platform/WildcardMatch.h"

namespace TreeFilePanel {

Result<std::vector<PanelFile>> List(const QString& directory, const QString& mask) {
    DirectoryReadOptions options;
    options.includeParent = false;
    options.keepFile = [&](const QString& name) { return PathMatchSpec(name, mask); };
    auto items = ReadDirectoryItems(directory, options);
    if (!items) return items.error();
    std::vector<PanelFile> files;
    for (const DirectoryItem& item : *items) {
        const QString& a = item.attributes;
        if (item.IsDirectory() || a[1] == QLatin1Char('H') || a[2] == QLatin1Char('S')) continue;
        files.push_back(PanelFile{item.name, a[0] == QLatin1Char('R')});
    }
    return files;
}

}  // namespace TreeFilePanel
