// Our own readers of stored CRCs and sizes on any bytes: the ZIP central directory, LHA headers
// of every level, ARJ local headers and the 7z header (with its layout query).
#include <fcntl.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "archivers/core/ArchiveReader.h"
#include "archivers/core/SevenZipLayout.h"
#include "archivers/core/StoredChecksums.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::InputFile(data, size);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    for (unsigned family : {arc::kFormatZip, arc::kFormatLha, arc::kFormat7z}) {
        const auto members = arc::ReadStoredMembers(fd, 0, family);
        // Every member takes some bytes of the file.
        fuzz::Check(members.size() <= size, "more members than bytes");
    }
    fuzz::Check(arc::ReadArjMembers(fd).size() <= size, "more ARJ members than bytes");
    (void)arc::ReadSevenZipLayout(path);
    close(fd);
    return 0;
}
