// The libraries' listing path on any bytes: open, every member with every per-member query,
// check, count and type; the first byte chooses the library.
#include <cstring>

#include "ArchiverLibraries.h"
#include "FuzzSupport.h"
#include "archivers/core/MemberRecord.h"
#include "archivers/core/SevenZipLayout.h"
#include "archivers/core/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // With seven libraries a first byte of 9 gives index 2, the SevenZip32 entry. The empty input
    // has returned already, so data[0] exists.
    const size_t which = data[0] % fuzz::kLibraryCount;
    arc::ArchiverLibrary& library = fuzz::LibraryFor(which);
    const std::string path = fuzz::InputFile(data + 1, size - 1);
    arc::ThreadUtf8Locale locale;

    (void)library.CheckArchive(path, 0);
    (void)library.FileCount(path);
    (void)library.ArchiveType(path);
    (void)arc::ReadSevenZipLayout(path);

    arc::ListingSession* session = library.OpenListing(path);
    // Bytes that no listing can be opened for are an accepted outcome; there is no session to
    // close then.
    if (session == nullptr) return 0;
    int members = 0;
    // The bound on members keeps an input that yields endless members from running forever.
    for (int r = session->FindFirst("*"); r == 0 && members < 100000; r = session->FindNext()) {
        const arc::MemberInfo& m = session->current();
        ArcIndividualInfo record;
        // The record is filled with non-zero bytes first, so a terminator found in szFileName
        // below was put there by FillRecord and is not a leftover zero.
        std::memset(&record, 0x55, sizeof record);
        arc::FillRecord(m, &record);
        fuzz::Check(std::memchr(record.szFileName, 0, sizeof record.szFileName) != nullptr,
                    "record name without its end");
        ArcIndividualInfoW wide;
        arc::FillRecordW(m, &wide);
        const std::string name = arc::RecordName(m);
        (void)arc::Utf8ToUtf16(name);
        (void)arc::AttributeBits(m);
        (void)arc::AttributeText(m);
        (void)arc::DosDate(m.mtime);
        (void)arc::DosTime(m.mtime);
        (void)arc::FileTimeOf(m);
        // A negative compressed size is left out of the ratio query.
        if (m.compressedSize >= 0) (void)arc::RatioPerMille(m);
        ++members;
    }
    fuzz::Check(library.CloseListing(session), "listing handle not closed");
    return 0;
}
