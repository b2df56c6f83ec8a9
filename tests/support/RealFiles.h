#pragma once
// The real file system, for tests that work on their own temporary folders through the calls
// the program makes.
#include "platform/FileSystem.h"

inline FileSystem& RealFiles() {
    static PosixFileSystem files;
    return files;
}
