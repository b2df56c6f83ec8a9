#pragma once
// The 558-byte member record of the archiver-library interface, as FindFirst/FindNext fill it.
#include <cstdint>

#pragma pack(push, 1)
struct IndividualInfo {
    std::uint32_t originalSize;
    std::uint32_t compressedSize;
    std::uint32_t crc;
    std::uint32_t flag;
    std::uint32_t osType;
    std::uint16_t ratio;  // per mille
    std::uint16_t date;   // DOS date
    std::uint16_t time;   // DOS time
    char fileName[513];
    char pad[3];
    char attribute[8];
    char method[8];
};

// The same record with UTF-16 texts, for the W entries.
struct IndividualInfoW {
    std::uint32_t originalSize;
    std::uint32_t compressedSize;
    std::uint32_t crc;
    std::uint32_t flag;
    std::uint32_t osType;
    std::uint16_t ratio;
    std::uint16_t date;
    std::uint16_t time;
    char16_t fileName[513];
    char16_t pad[3];
    char16_t attribute[8];
    char16_t method[8];
};
#pragma pack(pop)
static_assert(sizeof(IndividualInfo) == 558);
