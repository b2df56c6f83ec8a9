// The LZH encoder on any bytes, with every method and compression forced: libarchive and our own
// reader must read back exactly what went in.
#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "archivers/lzh/LzhArchive.h"

namespace {

// The one member's name and data as libarchive reads them.
bool ReadWithLibarchive(const std::string& path, std::string& name, std::string& data) {
    archive* a = archive_read_new();
    archive_read_support_format_lha(a);
    // From here ok carries the first failure along: each later step is skipped once it is false,
    // and the handle is still freed at the one exit.
    bool ok = archive_read_open_filename(a, path.c_str(), 1 << 16) == ARCHIVE_OK;
    archive_entry* entry = nullptr;
    ok = ok && archive_read_next_header(a, &entry) == ARCHIVE_OK;
    if (ok) {
        // A null pathname becomes an empty name, which then fails the caller's comparison, because
        // a std::string can't be built from null.
        name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
        char buffer[1 << 16];
        la_ssize_t n;
        while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0) data.append(buffer, size_t(n));
        // Zero is the end of the member's data and a negative value is a read error. The next
        // header must then report the end of the archive, which proves there is no second member.
        ok = n == 0 && archive_read_next_header(a, &entry) == ARCHIVE_EOF;
    }
    archive_read_free(a);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = fuzz::InputFile(data, size, "member.bin");
    const std::string archive = fuzz::WorkFolder() + "/out.lzh";
    const std::string original(reinterpret_cast<const char*>(data), size);
    for (lzh::Method method : {lzh::Method::Stored, lzh::Method::Lh5, lzh::Method::Lh6, lzh::Method::Lh7}) {
        // Together with the methods this makes eight archives per input, each written to the same
        // path from the same source file.
        for (bool storeWhenLarger : {false, true}) {
            auto written = lzh::WriteArchive(archive, {{source, "member.bin"}},
                                             lzh::Options{method, storeWhenLarger});
            fuzz::Check(bool(written), "the encoder failed");
            auto listed = lzh::ListArchive(archive);
            // The order matters: the size is known to be 1 before element 0 is read.
            fuzz::Check(listed && listed->size() == 1 && (*listed)[0].originalSize == size,
                        "our reader disagrees with what was written");
            std::string name;
            // Fresh for each archive, since ReadWithLibarchive appends to it and bytes of the
            // previous round would otherwise remain.
            std::string back;
            fuzz::Check(ReadWithLibarchive(archive, name, back), "libarchive refuses the archive");
            fuzz::Check(name == "member.bin" && back == original, "libarchive reads other bytes");
        }
    }
    return 0;
}
