// Stored CRCs and packed sizes as the listing calls report them, checked against the peers'
// listings of the same archives (unzip -v, lhasa -v).
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "ArchiverTestSupport.h"

namespace {

using archtest::WriteFile;

// The packed size starts at -1, which no real member can have, so an unset value cannot pass for
// an empty member.
struct Stored {
    uint32_t crc = 0;
    int64_t packed = -1;
};

// Runs of blanks count as one separator, and a blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Name -> CRC and packed size, from a peer's listing: the columns are counted from the line's
// start, and the name is the last word.
std::map<std::string, Stored> PeerListing(const std::string& text, size_t crcColumn,
                                          size_t packedColumn, size_t columns) {
    std::map<std::string, Stored> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto w = Words(line);
        // The word count is tested first, so back() is never called on an empty list. A name with
        // a blank in it would add a word and drop the line, so the sources use names without
        // blanks. Directories are left out here and in OurListing.
        if (w.size() != columns || w.back().back() == '/') continue;
        // Drops the heading, whose "CRC-32" is not a hexadecimal number, and the rules made of
        // dashes. It also keeps std::stoul from throwing on such words.
        if (w[crcColumn].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) continue;
        if (w[packedColumn].find_first_not_of("0123456789") != std::string::npos) continue;
        out[w.back()] = {static_cast<uint32_t>(std::stoul(w[crcColumn], nullptr, 16)),
                         std::stoll(w[packedColumn])};
    }
    return out;
}

// The same through our library: the 558-byte records and the per-member queries agree.
std::map<std::string, Stored> OurListing(const archtest::Library& library,
                                         const std::string& archive) {
    std::map<std::string, Stored> out;
    auto open = library.Entry<ARC_HARC (*)(ARC_HWND, const char*, uint32_t)>("OpenArchive");
    auto first = library.Entry<int (*)(ARC_HARC, const char*, ArcIndividualInfo*)>("FindFirst");
    auto next = library.Entry<int (*)(ARC_HARC, ArcIndividualInfo*)>("FindNext");
    auto close = library.Entry<int (*)(ARC_HARC)>("CloseArchive");
    auto crc = library.Entry<int32_t (*)(ARC_HARC)>("GetCRC");
    auto packed = library.Entry<int (*)(ARC_HARC, int64_t*)>("GetCompressedSizeEx");
    auto ratio = library.Entry<int (*)(ARC_HARC)>("GetRatio");
    ARC_HARC h = open(nullptr, archive.c_str(), 0);
    // An archive that does not open gives an empty map, which ExpectSame then reports as a
    // difference in size.
    if (h == nullptr) return out;
    ArcIndividualInfo info;
    // Zero means a member was found; any other result ends the loop. The queries inside take only
    // the handle and answer for the member found last, so they must run before the next FindNext.
    for (int r = first(h, "*.*", &info); r == 0; r = next(h, &info)) {
        const std::string name = info.szFileName;
        if (name.back() == '/') continue;
        int64_t size = -1;
        EXPECT_EQ(packed(h, &size), 1) << name;
        EXPECT_EQ(static_cast<uint32_t>(crc(h)), info.dwCRC) << name;
        EXPECT_EQ(static_cast<int64_t>(info.dwCompressedSize), size) << name;
        // The ratio is in thousandths, rounded down: 250 packed bytes of 1000 give 250. The
        // division needs members that are not empty, and MakeSource writes none that are.
        EXPECT_EQ(ratio(h), static_cast<int>(size * 1000 / info.dwOriginalSize)) << name;
        out[name] = {info.dwCRC, size};
    }
    close(h);
    return out;
}

void ExpectSame(const std::map<std::string, Stored>& ours,
                const std::map<std::string, Stored>& peer) {
    // Equal sizes, together with each peer name being found in ours, mean that both maps hold the
    // same names. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(ours.size(), peer.size());
    // Without this, two listings that were both read as empty would count as equal.
    ASSERT_FALSE(peer.empty());
    for (const auto& [name, p] : peer) {
        ASSERT_EQ(ours.count(name), 1u) << name;
        EXPECT_EQ(ours.at(name).crc, p.crc) << name;
        EXPECT_EQ(ours.at(name).packed, p.packed) << name;
    }
}

// Three members that pack differently: repetitive text, three bytes with nothing to gain, and
// noise in a subdirectory, which also tests a name with a path.
void MakeSource(const std::string& root) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i % 61) + " of some text\n";
    WriteFile(root + "/text.txt", text);
    WriteFile(root + "/tiny.bin", std::string("\x01\x02\x03", 3));
    std::string noise;
    uint32_t x = 12345;
    // A linear congruential generator: x wraps modulo 2^32 and its top byte is used. The fixed
    // seed gives the same bytes on each run.
    for (int i = 0; i < 20000; ++i) noise += static_cast<char>((x = x * 1103515245 + 12345) >> 24);
    WriteFile(root + "/sub/noise.bin", noise);
}

TEST(ArchiverChecksums, ZipCrcAndPackedSizesMatchUnzipsListing) {
    if (!archtest::HavePeer("unzip")) GTEST_SKIP() << "unzip not installed";
    archtest::TempDir dir;
    MakeSource(dir / "src");
    archtest::Library unzip("libunzip32.so", "UnZip");
    archtest::Library zip("libzip32j.so", "Zip");
    std::string output;
    // Made by Info-ZIP and by our Zip32J.
    if (archtest::HavePeer("zip")) {
        ASSERT_EQ(archtest::RunPeer("zip", {"-qr", dir / "peer.zip", "."}, dir / "src").exitCode,
                  0);
    }
    ASSERT_EQ(zip.Command("-r " + (dir / "ours.zip") + " " + (dir / "src") + "\\ *", &output), 0)
        << output;
    for (const char* name : {"peer.zip", "ours.zip"}) {
        // peer.zip is missing when the zip program is not installed; the test then covers our own
        // archive alone.
        if (!archtest::Exists(dir / name)) continue;
        SCOPED_TRACE(name);
        // Length Method Size Cmpr Date Time CRC-32 Name
        const auto peer =
            PeerListing(archtest::RunPeer("unzip", {"-v", dir / name}).output, 6, 2, 8);
        // The peer's columns are counted from zero: CRC-32 is word 6 and Size is word 2 of the 8
        // words in a line.
        ExpectSame(OurListing(unzip, dir / name), peer);
        // The three files of MakeSource; a line for the directory sub/ would not be counted.
        EXPECT_EQ(peer.size(), 3u);
    }
}

TEST(ArchiverChecksums, LhaCrc16AndPackedSizesMatchLhasasListing) {
    if (!archtest::HavePeer("lha")) GTEST_SKIP() << "lhasa not installed";
    archtest::TempDir dir;
    MakeSource(dir / "src");
    archtest::Library lha("libunlha32.so", "Unlha");
    std::string output;
    // Each method gets its own archive, so the second run does not update the first one's file.
    for (const char* method : {"-o5", "-o7"}) {
        SCOPED_TRACE(method);
        const std::string archive = dir / (std::string(method) + ".lzh");
        ASSERT_EQ(lha.Command(std::string("a ") + method + " -r2 -x1 -l1 -jp1 " + archive + " " +
                                  (dir / "src") + "\\ *",
                              &output),
                  0)
            << output;
        // PERMSSN [UID GID] PACKED SIZE RATIO METHOD CRC STAMP(3) NAME, with no owner column.
        const auto listing = archtest::RunPeer("lha", {"-v", archive}).output;
        // Without the owner column the words are permissions 0, packed 1, size 2, ratio 3, method
        // 4, CRC 5, the stamp 6 to 8 and the name 9, which makes 10. An owner column would make 11
        // and drop the line.
        const auto peer = PeerListing(listing, 5, 1, 10);
        EXPECT_EQ(peer.size(), 3u) << listing;
        ExpectSame(OurListing(lha, archive), peer);
        // The text listing shows them too.
        ASSERT_EQ(lha.Command("v -jp1 -l2 " + archive, &output), 0);
        std::ostringstream crc;
        // The number is written without leading zeros. A CRC of 0x0A1B is searched for as "A1B",
        // which is also found inside a padded "0A1B".
        crc << std::uppercase << std::hex << peer.at("text.txt").crc;
        EXPECT_NE(output.find(crc.str()), std::string::npos) << output;
    }
}

}  // namespace
