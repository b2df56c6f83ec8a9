// Lists or extracts an archive through one of our archiver libraries, loaded the way the
// program loads it, and prints the time taken.
//   archivers_bench list <library file> <prefix> <archive>
//   archivers_bench command <library file> <prefix> <command line>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "archivers/include/ArchiverApi.h"

namespace {

// Looks up an exported function by name and casts it to F, which must match the library's real
// signature as nothing checks it. A missing name gives null.
template <typename F>
F Entry(void* library, const std::string& name) {
    return reinterpret_cast<F>(dlsym(library, name.c_str()));
}

}  // namespace

// Exits with 2 for wrong arguments or a library that does not load, 1 when the archive does not
// open or the command returns a nonzero code, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s list|command <library> <prefix> <archive|command line>\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string prefix = argv[3];
    void* library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    // The clock starts after dlopen, so loading is not counted, but looking up the entries is.
    const auto start = std::chrono::steady_clock::now();
    long count = 0;
    int code = 0;
    if (mode == "list") {
        auto open =
            Entry<ARC_HARC (*)(ARC_HWND, const char*, uint32_t)>(library, prefix + "OpenArchive");
        auto first = Entry<int (*)(ARC_HARC, const char*, ArcIndividualInfo*)>(
            library, prefix + "FindFirst");
        auto next = Entry<int (*)(ARC_HARC, ArcIndividualInfo*)>(library, prefix + "FindNext");
        auto close = Entry<int (*)(ARC_HARC)>(library, prefix + "CloseArchive");
        ARC_HARC h = open(nullptr, argv[4], 0);
        if (h == nullptr) return 1;
        ArcIndividualInfo info;
        // A return of 0 means a member was found; the first other value ends the count.
        for (int r = first(h, "*.*", &info); r == 0; r = next(h, &info)) ++count;
        close(h);
    } else {
        // The command entry is named by the prefix alone, without a suffix. Any mode other than
        // "list" comes here.
        auto command = Entry<int (*)(ARC_HWND, const char*, char*, uint32_t)>(library, prefix);
        std::vector<char> output(256 * 80 + 320);
        code = command(nullptr, argv[4], output.data(), static_cast<uint32_t>(output.size()));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %.3f s, %ld members, code %d\n", mode.c_str(), seconds, count, code);
    return code == 0 ? 0 : 1;
}
