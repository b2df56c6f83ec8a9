#pragma once
// The work behind each command of the libarchive-backed libraries. Each returns its status and
// appends its report to output.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/ArchiveReader.h"
#include "archivers/core/CommandInterpreter.h"

namespace arc {

Status ListArchive(const Request& request, unsigned formats, std::string& output);
Status TestArchive(const Request& request, unsigned formats, std::string& output);
// Asked before each member and within a member's data, with how much of the archive file was
// read (-1 when not known); false stops the command.
using ProgressQuestion =
    std::function<bool(const std::string& member, int64_t archiveRead, int64_t archiveSize)>;
Status ExtractArchive(const Request& request, unsigned formats, std::string& output,
                      const ProgressQuestion& ask = {});
// Pack and Move: a new archive with the files, plus (for "update") the old members that the new
// files do not replace; Move then removes the stored files.
Status PackArchive(const Request& request, unsigned formats, std::string& output);
Status DeleteMembers(const Request& request, unsigned formats, std::string& output);

// One line of a listing, shared with the external archivers' listings.
std::string ListingHeader();
std::string ListingLine(const MemberInfo& m);

}  // namespace arc
