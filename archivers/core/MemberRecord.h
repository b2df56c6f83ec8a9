#pragma once
// A member as the library's callers see it: the fixed record of FindFirst/FindNext and the
// values of the per-member queries.
#include <cstdint>
#include <string>

#include "archivers/core/ArchiveReader.h"
#include "archivers/include/ArchiverApi.h"

namespace arc {

// Name as handed out: "/" separated, directories with a trailing "/".
std::string RecordName(const MemberInfo& m);
// 0x01 read-only, 0x02 hidden, 0x10 directory, 0x20 archive.
int AttributeBits(const MemberInfo& m);
// Four letters: A (or D for a directory), S, H, then R or W; "-" for a missing flag.
std::string AttributeText(const MemberInfo& m);
uint16_t DosDate(int64_t mtime);
// Both DOS fields of a time, from one local-time conversion.
void DosDateTime(int64_t mtime, uint16_t* date, uint16_t* time);
uint16_t DosTime(int64_t mtime);
uint64_t FileTimeOf(const MemberInfo& m);
int RatioPerMille(const MemberInfo& m);

void FillRecord(const MemberInfo& m, ArcIndividualInfo* record);
void FillRecordW(const MemberInfo& m, ArcIndividualInfoW* record);

}  // namespace arc
