#pragma once
// The program's own information about one file, shown when no desktop file manager answers
// the request for its properties window: name, folder, type, size, time, attributes,
// permissions and owner.
#include <QString>
#include <functional>

#include "platform/Result.h"

class FileSystem;

namespace FileProperties {
// `message` gives the texts of the message table by id. A file that cannot be examined gives
// the system's reason. The file is looked at through fs.
Result<QString> Text(FileSystem& fs, const QString& path,
                     const std::function<QString(int)>& message);
}  // namespace FileProperties
