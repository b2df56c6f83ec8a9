#pragma once
// What a path names, asked through the file-system interface so that a test's fake can answer
// or fail it. Links are followed; a path that cannot be asked about counts as missing.
#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/Result.h"

class FileSystem;

bool PathExists(FileSystem& fs, const QString& path);
bool IsDirectoryPath(FileSystem& fs, const QString& path);
bool IsRegularFile(FileSystem& fs, const QString& path);
// A regular file this user may run.
bool IsExecutableFile(FileSystem& fs, const QString& path);
// The time of the last change of the contents, local time; nothing when it cannot be read.
std::optional<QDateTime> ModificationTime(FileSystem& fs, const QString& path);

// Makes the directory and every missing one above it (a relative path is taken against the
// working directory); one that is there already is no fault, a file in its place is.
Result<void> MakePath(FileSystem& fs, const QString& path);
