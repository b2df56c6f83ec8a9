/* The entries our archiver libraries export, for the program that loads them. Every library
 * exports them under its own prefix: the command entry is the prefix itself ("Unlha", "SevenZip",
 * ...), the others are prefix + name ("UnlhaGetVersion"). Narrow texts are UTF-8, the system
 * code page here; the "W" entries take UTF-16 (char16_t). Window handles are accepted and ignored.
 */
#ifndef TARVIK_ARCHIVER_API_H
#define TARVIK_ARCHIVER_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* ARC_HWND;
typedef void* ARC_HARC;

#pragma pack(push, 1)
/* The 558-byte member record of OpenArchive/FindFirst/FindNext. */
typedef struct ArcIndividualInfo {
    uint32_t dwOriginalSize;
    uint32_t dwCompressedSize;
    uint32_t dwCRC;
    uint32_t uFlag;
    uint32_t uOSType;
    uint16_t wRatio; /* per mille */
    uint16_t wDate;  /* DOS date, local time */
    uint16_t wTime;  /* DOS time, local time */
    char szFileName[513];
    char dummy1[3];
    char szAttribute[8];
    char szMode[8];
} ArcIndividualInfo;

/* The same record with UTF-16 texts, for the W entries. */
typedef struct ArcIndividualInfoW {
    uint32_t dwOriginalSize;
    uint32_t dwCompressedSize;
    uint32_t dwCRC;
    uint32_t uFlag;
    uint32_t uOSType;
    uint16_t wRatio;
    uint16_t wDate;
    uint16_t wTime;
    char16_t szFileName[513];
    char16_t dummy1[3];
    char16_t szAttribute[8];
    char16_t szMode[8];
} ArcIndividualInfoW;
#pragma pack(pop)

/* FILETIME: 100-nanosecond intervals since 1601-01-01 UTC. */
typedef struct ArcFileTime {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
} ArcFileTime;

/* What the owner's callback is told about the member at hand. */
typedef struct ArcProgressInfo {
    uint32_t structSize;    /* sizeof(ArcProgressInfo) */
    uint32_t state;         /* ARC_STATE_BEGIN before a member, ARC_STATE_INPROCESS within one */
    const char* memberName; /* UTF-8; empty within a member's data */
    int64_t archiveRead;    /* bytes of the archive file read so far; -1: not known */
    int64_t archiveSize;    /* bytes of the archive file; -1: not known */
} ArcProgressInfo;

/* The size of the record before archiveRead was added; an owner may still ask for it. */
#define ARC_PROGRESS_INFO_SIZE_V1 16

#define ARC_STATE_BEGIN 0
#define ARC_STATE_INPROCESS 1

/* Called on the thread that runs the command; returning 0 stops the command, which then
 * returns 0x8020 and leaves no new archive behind. */
typedef int (*ARC_OWNER_PROC)(ARC_HWND owner, uint32_t message, uint32_t state,
                              const ArcProgressInfo* info);

/* Entry types, shown for the prefix "Prefix":
 *   int      Prefix(ARC_HWND, const char* cmdLine, char* output, uint32_t outputSize);
 *   int      PrefixW(ARC_HWND, const char16_t* cmdLine, char16_t* output, uint32_t outputSize);
 *   uint16_t PrefixGetVersion(void);            version x 100
 *   uint16_t PrefixGetSubVersion(void);
 *   int      PrefixGetRunning(void);            non-zero while an operation runs
 *   int      PrefixCheckArchive(const char* file, int mode);   non-zero: a valid archive
 *   int      PrefixCheckArchiveW(const char16_t* file, int mode);
 *   int      PrefixGetBackGroundMode(void), PrefixSetBackGroundMode(int);
 *   int      PrefixGetCursorMode(void),     PrefixSetCursorMode(int);
 *   int      PrefixSetUnicodeMode(int);      (the narrow entries always take UTF-8 here)
 *   int      PrefixGetArchiveType(const char* file);  Tar32: > 0 for an archive it reads
 *   ARC_HARC PrefixOpenArchive(ARC_HWND, const char* file, uint32_t mode);   0 on failure
 *   ARC_HARC PrefixOpenArchiveW(ARC_HWND, const char16_t* file, uint32_t mode);
 *   int      PrefixCloseArchive(ARC_HARC);
 *   int      PrefixFindFirst(ARC_HARC, const char* pattern, ArcIndividualInfo*);  0: found,
 *   int      PrefixFindNext(ARC_HARC, ArcIndividualInfo*);                       -1: no more
 *   int      PrefixFindFirstW(ARC_HARC, const char16_t*, ArcIndividualInfoW*);
 *   int      PrefixFindNextW(ARC_HARC, ArcIndividualInfoW*);
 *   int      PrefixGetFileCount(const char* file);
 *   Per-member queries on the member last found (-1: unknown or error):
 *   int      PrefixGetFileName(ARC_HARC, char*, int), PrefixGetFileNameW(ARC_HARC, char16_t*, int)
 *   int      PrefixGetMethod(ARC_HARC, char*, int),   PrefixGetMethodW(ARC_HARC, char16_t*, int)
 *   int      PrefixGetAttribute(ARC_HARC);   0x01 read-only, 0x02 hidden, 0x10 dir, 0x20 archive
 *   int      PrefixGetOriginalSizeEx(ARC_HARC, int64_t*), PrefixGetCompressedSizeEx(...)
 *   int      PrefixGetArcCompressedSizeEx(ARC_HARC, int64_t*);  the archive's packed size, -1 for
 *            a solid 7z archive; 0 (failed) where the library cannot tell, 1 otherwise
 *   int32_t  PrefixGetOriginalSize(ARC_HARC), PrefixGetCompressedSize(ARC_HARC)
 *   int      PrefixGetRatio(ARC_HARC);       per mille
 *   int32_t  PrefixGetCRC(ARC_HARC);
 *   int      PrefixGetWriteTimeEx(ARC_HARC, ArcFileTime*);   non-zero on success
 *   uint16_t PrefixGetDate(ARC_HARC), PrefixGetTime(ARC_HARC);
 *   Until killed, the commands run for `owner` ask `proc` before each member:
 *   int      PrefixSetOwnerWindowEx64(ARC_HWND owner, ARC_OWNER_PROC proc, uint32_t structSize);
 *   int      PrefixKillOwnerWindowEx64(ARC_HWND owner);      non-zero on success
 */

#ifdef __cplusplus
}
#endif

#endif
