#pragma once
// LHA member headers: building level-2 headers and reading headers of every level.
#include <cstdint>
#include <string>
#include <vector>

namespace lzh {

struct HeaderFields {
    std::string method = "-lh5-";
    std::uint64_t compressedSize = 0;
    std::uint64_t originalSize = 0;
    std::uint32_t unixTime = 0;
    std::uint16_t dataCrc = 0;
    std::uint16_t unixMode = 0;  // type and permission bits as in st_mode
    bool isDirectory = false;
    bool largeSizes = false;  // sizes need the 64-bit extension
    std::string path;         // "/"-separated; a directory without the trailing "/"
    std::uint32_t codePage = 65001;  // of the path's bytes, recorded in the header
};

// A complete level-2 header; its length depends only on the path and largeSizes, so a header
// can be written first with provisional values and overwritten in place later.
std::vector<std::uint8_t> BuildLevel2Header(const HeaderFields& fields);

struct ParsedHeader {
    int level = 0;
    std::string method;
    std::string path;  // components joined with "/", directories end with "/"
    std::uint64_t compressedSize = 0;
    std::uint64_t originalSize = 0;
    std::uint64_t headerSize = 0;  // bytes before the compressed data
    bool isDirectory = false;
};

// Reads the header starting at `data` (`available` bytes of it are present). Returns false when
// the bytes do not form a header; `needed` is set when more bytes are required to decide.
bool ParseHeader(const std::uint8_t* data, std::size_t available, ParsedHeader& header,
                 std::size_t& needed);

}  // namespace lzh
