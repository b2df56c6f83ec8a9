#pragma once
// The archiver libraries the harnesses drive, as their C entries do: one ArchiverLibrary per
// library name. ARJ and ACE run outside programs and are left to their own harness.
#include <cstdint>
#include <memory>
#include <string>

#include "archivers/core/ArchiverLibrary.h"
#include "archivers/lha/LhaMemberWriter.h"

namespace fuzz {

struct LibraryChoice {
    arc::LibraryId id;
    // The extraction command with A for the archive and D for the destination.
    const char* extract;
};

inline constexpr LibraryChoice kLibraries[] = {
    {arc::LibraryId::UnLha32, "e -a1 -x1 -jf0 -m0 -l1 -jp1 A D\\"},
    {arc::LibraryId::UnZip32, "-x --j -s -V -i A D\\"},
    {arc::LibraryId::SevenZip32, "x -oD\\ -- A"},
    {arc::LibraryId::Tar32, "-x -v --use-directory=1 -f A D"},
    {arc::LibraryId::Cab32, "-x -n -k A D\\ *"},
    {arc::LibraryId::UnRar32, "-x A D\\"},
    {arc::LibraryId::UnIso32, "x A -oD\\"},
};
inline constexpr size_t kLibraryCount = sizeof kLibraries / sizeof kLibraries[0];

inline arc::ArchiverLibrary& LibraryFor(size_t index) {
    static arc::LhaMemberWriter writer;
    static std::unique_ptr<arc::ArchiverLibrary> libraries[kLibraryCount];
    auto& library = libraries[index];
    if (!library) {
        const arc::LibraryId id = kLibraries[index].id;
        library = std::make_unique<arc::ArchiverLibrary>(
            arc::ProfileFor(id), id == arc::LibraryId::UnLha32 ? &writer : nullptr);
    }
    return *library;
}

inline std::string Replace(std::string text, const std::string& archive, const std::string& dest) {
    std::string out;
    for (char c : text) {
        if (c == 'A')
            out += archive;
        else if (c == 'D')
            out += dest;
        else
            out += c;
    }
    return out;
}

}  // namespace fuzz
