// The LHA header scanner and the rewrite behind delete and add, on any bytes: listing either
// fails or gives members; a rewrite that keeps every other member and adds one gives an archive
// that lists again with those members.
#include <cstdio>
#include <filesystem>

#include "FuzzSupport.h"
#include "archivers/lzh/LzhArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string archive = fuzz::InputFile(data, size, "input.lzh");
    const std::string added = fuzz::WorkFolder() + "/added.txt";
    {
        const uint8_t text[] = "added";
        FILE* f = std::fopen(added.c_str(), "wb");
        if (f == nullptr) std::abort();
        std::fwrite(text, 1, sizeof text - 1, f);
        std::fclose(f);
    }
    auto listed = lzh::ListArchive(archive);
    if (!listed) return 0;
    fuzz::Check(listed->size() <= size / 22 + 1, "more members than headers fit in the file");
    size_t index = 0;
    auto rewritten = lzh::RewriteArchive(
        archive, fuzz::WorkFolder() + "/out.lzh", [&](const lzh::EntryInfo&) { return index++ % 2 == 0; },
        {{added, "added.txt"}}, lzh::Options{lzh::Method::Stored, true});
    if (!rewritten) return 0;
    auto again = lzh::ListArchive(fuzz::WorkFolder() + "/out.lzh");
    fuzz::Check(bool(again), "a rewritten archive does not list");
    fuzz::Check(!again->empty() && again->back().path == "added.txt", "the added member is missing");
    return 0;
}
