#pragma once
// What the harnesses share: a private work folder per process and the input as a file in it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// A folder of this process's own under TMPDIR, removed at exit.
inline const std::string& WorkFolder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvik-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        static struct Remover {
            std::string path;
            ~Remover() {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        } remover{pattern};
        return pattern;
    }();
    return folder;
}

// Empties the work folder and gives the path of a new file holding the bytes.
inline std::string InputFile(const uint8_t* data, size_t size, const std::string& name = "input") {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(WorkFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    const std::string path = WorkFolder() + "/" + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0) std::abort();
        data += n;
        size -= size_t(n);
    }
    close(fd);
    return path;
}

// A failed property: abort, so the fuzzer saves the input and the replay fails.
[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "property failed: %.*s\n", int(what.size()), what.data());
    std::abort();
}

inline void Check(bool condition, std::string_view what) {
    if (!condition) Fail(what);
}

}  // namespace fuzz
