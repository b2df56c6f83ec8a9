/*
 * Finds the end of a 64-bit ELF image by taking the furthest byte that its header tables, segments
 * and sections reach. The path overload opens the file and hands the descriptor to the other one,
 * which does the work with reads at given offsets and so leaves the file position alone. Each
 * range must lie within the file before it can move the end.
 */
#include "archivers/core/ElfImage.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "archivers/core/FileDescriptor.h"

namespace arc {
namespace {

Status NotElf(const char* why) {
    return Status::Fail(kErrorNotArcFile, std::string("ELF: ") + why);
}

}  // namespace

ArcResult<int64_t> ElfImageSize(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return Status::Fail(kErrorArcFileOpen, std::strerror(errno));
    const auto fileSize = static_cast<uint64_t>(st.st_size);
    Elf64_Ehdr h{};
    if (!ReadAt(fd, &h, sizeof h, 0)) return NotElf("too short");
    if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) return NotElf("no ELF signature");
    if (h.e_ident[EI_CLASS] != ELFCLASS64) return NotElf("not a 64-bit image");
    // An entry size of zero is let through for an image without that table. Entries larger than
    // the known struct are accepted too, as the loops step by the declared size.
    if (h.e_phentsize != 0 && h.e_phentsize < sizeof(Elf64_Phdr)) return NotElf("bad header");
    if (h.e_shentsize != 0 && h.e_shentsize < sizeof(Elf64_Shdr)) return NotElf("bad header");
    uint64_t end = h.e_ehsize;
    auto reach = [&](uint64_t offset, uint64_t size) {
        // Written as a subtraction because offset + size could wrap around in 64 bits. With a file
        // of 1000 bytes, offset 900 and size 200 fail, as 200 is more than the 100 left.
        if (offset > fileSize || size > fileSize - offset) return false;
        end = std::max(end, offset + size);
        return true;
    };
    if (!reach(h.e_phoff, uint64_t{h.e_phnum} * h.e_phentsize) ||
        !reach(h.e_shoff, uint64_t{h.e_shnum} * h.e_shentsize)) {
        return NotElf("header tables outside the file");
    }
    for (unsigned i = 0; i < h.e_phnum; ++i) {
        Elf64_Phdr p{};
        if (!ReadAt(fd, &p, sizeof p,
                    static_cast<int64_t>(h.e_phoff + uint64_t{i} * h.e_phentsize)))
            return NotElf("short program header");
        if (!reach(p.p_offset, p.p_filesz)) return NotElf("segment outside the file");
    }
    for (unsigned i = 0; i < h.e_shnum; ++i) {
        Elf64_Shdr s{};
        if (!ReadAt(fd, &s, sizeof s,
                    static_cast<int64_t>(h.e_shoff + uint64_t{i} * h.e_shentsize)))
            return NotElf("short section header");
        // Such a section, .bss for instance, has a size in memory but no bytes in the file, so
        // counting it would push the end too far or reject a good image.
        if (s.sh_type == SHT_NOBITS) continue;
        if (!reach(s.sh_offset, s.sh_size)) return NotElf("section outside the file");
    }
    return static_cast<int64_t>(end);
}

ArcResult<int64_t> ElfImageSize(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Status::Fail(kErrorArcFileOpen, path + ": " + std::strerror(errno));
    auto size = ElfImageSize(fd);
    close(fd);
    return size;
}

}  // namespace arc
