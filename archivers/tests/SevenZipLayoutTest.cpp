// Telling solid 7z archives from others by their header, as 7-Zip writes it (packed header or
// not) and as we write it; anything else is not a layout.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <sstream>

#include "ArchiverTestSupport.h"
#include "archivers/core/SevenZipLayout.h"

namespace {

using archtest::WriteFile;

TEST(SevenZipLayout, SolidAndNonSolidArchivesByTheReaderAndTheLibrarysQuery) {
    if (!archtest::HavePeer("7zz")) GTEST_SKIP() << "7zz not installed";
    archtest::TempDir dir;
    // Solid means that several files share one packed stream, so two files with content are needed
    // to tell the layouts apart.
    WriteFile(dir / "a.txt", std::string(3000, 'a'));
    WriteFile(dir / "b.txt", std::string(3000, 'b'));
    // Crosses solid and non-solid with a packed and an open header, because the header has to be
    // unpacked before the layout can be read from it.
    const struct {
        const char* name;
        std::vector<std::string> switches;
        bool solid;
    } cases[] = {
        {"solid.7z", {"-ms=on"}, true},
        {"plain.7z", {"-ms=off"}, false},
        {"open-header.7z", {"-ms=on", "-mhc=off"}, true},
        {"plain-open-header.7z", {"-ms=off", "-mhc=off"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // -bd and -bso0 silence progress and normal output; only the exit code is used.
        std::vector<std::string> args = {"a", "-bd", "-bso0"};
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        args.insert(args.end(), {dir / c.name, "a.txt", "b.txt"});
        ASSERT_EQ(archtest::RunPeer("7zz", args, dir.path()).exitCode, 0);
        const auto layout = arc::ReadSevenZipLayout(dir / c.name);
        // Stops here on failure, because the lines below dereference the optional.
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->solid, c.solid);
        EXPECT_GT(layout->packedSize, 0);
    }

    // Through the library's query, as the program asks it.
    archtest::Library seven("lib7-zip32.so", "SevenZip");
    // List does not offer this query, so the entry points are fetched by hand. The pointers stay
    // valid only while seven is alive.
    auto open = seven.Entry<ARC_HARC (*)(ARC_HWND, const char*, uint32_t)>("OpenArchive");
    auto close = seven.Entry<int (*)(ARC_HARC)>("CloseArchive");
    auto query = seven.Entry<int (*)(ARC_HARC, int64_t*)>("GetArcCompressedSizeEx");
    ASSERT_TRUE(open && close && query);
    for (const char* name : {"solid.7z", "plain.7z"}) {
        ARC_HARC handle = open(nullptr, (dir / name).c_str(), 0);
        ASSERT_NE(handle, nullptr);
        int64_t size = 0;
        EXPECT_EQ(query(handle, &size), 1);
        // The query succeeds for both archives; a solid one is told by the size -1. Comparing the
        // two conditions also catches a non-solid archive that reports -1.
        EXPECT_EQ(size == -1, std::string(name) == "solid.7z") << size;
        close(handle);
    }
}

TEST(SevenZipLayout, OtherFilesAndBrokenHeadersAreNoLayout) {
    archtest::TempDir dir;
    WriteFile(dir / "text.txt", "not an archive at all, but long enough for a start header");
    EXPECT_FALSE(arc::ReadSevenZipLayout(dir / "text.txt"));
    EXPECT_FALSE(arc::ReadSevenZipLayout(dir / "missing.7z"));
    // A start header pointing far past the end.
    std::string bad("7z\xBC\xAF\x27\x1C\x00\x04", 8);
    bad += std::string(4, '\0');
    // Lengths are given throughout because the fields contain NUL bytes. The parts add up to 8 + 4
    // + 8 + 8 + 4 = 32 bytes, while this little-endian offset is 0xFFFFFF, or 16777215, far beyond
    // such a short file.
    bad += std::string("\xFF\xFF\xFF\x00\x00\x00\x00\x00", 8);
    bad += std::string("\x10\x00\x00\x00\x00\x00\x00\x00", 8);
    bad += std::string(4, '\0');
    WriteFile(dir / "bad.7z", bad);
    EXPECT_FALSE(arc::ReadSevenZipLayout(dir / "bad.7z"));
    // Every cut of a real header gives no layout or a layout, never a crash.
    if (!archtest::HavePeer("7zz")) return;
    WriteFile(dir / "a.txt", std::string(3000, 'a'));
    ASSERT_EQ(
        archtest::RunPeer("7zz", {"a", "-bd", "-bso0", dir / "t.7z", "a.txt"}, dir.path()).exitCode,
        0);
    const std::string whole = archtest::ReadFile(dir / "t.7z");
    // The file keeps its length, and each round changes one byte of a fresh copy, working back
    // from the end in steps of 7. For 200 bytes the positions are 199, 192 and so on down to 3.
    for (size_t cut = 1; cut < whole.size(); cut += 7) {
        std::string damaged = whole;
        // XOR with a nonzero value guarantees that the byte really changes.
        damaged[whole.size() - cut] = char(damaged[whole.size() - cut] ^ 0x5A);
        WriteFile(dir / "d.7z", damaged);
        (void)arc::ReadSevenZipLayout(dir / "d.7z");
    }
}

// A 7z file whose header (plain or packed, by its first byte) follows the start header.
std::string SevenZipWith(const std::string& packed, const std::string& header) {
    std::string file("7z\xBC\xAF\x27\x1C\x00\x04", 8);
    file += std::string(4, '\0');  // start header CRC: the reader does not need it
    for (uint64_t v : {uint64_t(packed.size()), uint64_t(header.size())})
        for (int i = 0; i < 8; ++i) file += char(v >> (8 * i));
    file += std::string(4, '\0');
    return file + packed + header;
}

// Runs fn in a child whose address space may grow by at most `bytes`; true when it finished.
template <typename Fn>
bool WithinMemory(size_t bytes, Fn fn) {
    const pid_t pid = fork();
    if (pid == 0) {
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + bytes;
        const struct rlimit rl = {limit, limit};
        setrlimit(RLIMIT_AS, &rl);
        fn();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SevenZipLayout, HostileHeadersAreDamagedArchives) {
    archtest::TempDir dir;
    // File information given twice, the second time for more files than the first said had
    // empty streams: the member loop used to read past the flags.
    const std::string twice = std::string("\x01\x05\x01\x0E\x01\x80\x00", 7) +
                              std::string("\x05\x40\x19\x40", 4) + std::string(64, '\0') +
                              std::string(2, '\0');
    WriteFile(dir / "twice.7z", SevenZipWith("", twice));
    EXPECT_FALSE(arc::ReadSevenZipLayout(dir / "twice.7z"));
    const int fd = open((dir / "twice.7z").c_str(), O_RDONLY);
    EXPECT_TRUE(arc::ReadSevenZipMembers(fd, 0).empty());
    close(fd);

    // Two million files in one folder without their sizes.
    const std::string unsized("\x01\x04\x07\x0B\x01\x00\x01\x01\x21\x0C\x05\x00\x08\x0D\xDF\xFF"
                              "\xFF\x00\x00\x00",
                              20);
    WriteFile(dir / "unsized.7z", SevenZipWith("", unsized));
    EXPECT_FALSE(arc::ReadSevenZipLayout(dir / "unsized.7z"));

    // A packed header that claims 64 MiB of header and a 3 GiB LZMA dictionary, from a file of
    // under a hundred bytes.
    const std::string encoded("\x17\x06\x00\x01\x09\x05\x00\x07\x0B\x01\x00\x01\x23\x03\x01\x01"
                              "\x05\x5D\x00\x00\x00\xC0\x0C\xE3\xFF\xFF\xFF\x00\x00",
                              29);
    WriteFile(dir / "dictionary.7z", SevenZipWith("\x00\x11\x22\x33\x44", encoded));
    // The same claim with the packed bytes beyond the end of the file.
    std::string beyond = encoded;
    beyond[2] = '\x7F';
    WriteFile(dir / "beyond.7z", SevenZipWith("\x00\x11\x22\x33\x44", beyond));
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's shadow memory does not fit an address-space limit; its own allocation
    // checks and the corpus replay watch these files there.
    return;
#endif
    for (const char* name : {"dictionary.7z", "beyond.7z"}) {
        SCOPED_TRACE(name);
        const std::string path = dir / name;
        EXPECT_TRUE(WithinMemory(16u << 20, [&] {
            if (arc::ReadSevenZipLayout(path)) _exit(2);
        }));
    }
}

}  // namespace

namespace {

// "Path", "Size" and "CRC" of each member as 7-Zip's technical listing gives them.
struct PeerMember {
    std::string path;
    int64_t size = 0;
    // Stays empty when the listing gives no CRC for the member.
    std::string crc;
};

// Reads the listing line by line: a "Path = " line starts a member, and the lines after it fill in
// that member.
std::vector<PeerMember> PeerListing(const std::string& archive) {
    const archtest::Peer run = archtest::RunPeer("7zz", {"l", "-slt", archive});
    std::vector<PeerMember> members;
    std::istringstream in(run.output);
    std::string line;
    bool inMembers = false;
    while (std::getline(in, line)) {
        // The archive itself is described above this rule with a "Path = " line of its own, which
        // would otherwise be taken for a member.
        if (line.rfind("----------", 0) == 0) inMembers = true;
        if (!inMembers) continue;
        if (line.rfind("Path = ", 0) == 0) members.push_back({line.substr(7), 0, ""});
        if (members.empty()) continue;
        // The prefix must stand at the start of the line, so "Packed Size = " does not match.
        if (line.rfind("Size = ", 0) == 0) members.back().size = std::stoll(line.substr(7));
        if (line.rfind("CRC = ", 0) == 0) members.back().crc = line.substr(6);
    }
    return members;
}

TEST(SevenZipLayout, MembersCarryTheCrcsAndSizes7ZipLists) {
    if (!archtest::HavePeer("7zz")) GTEST_SKIP() << "7zz not installed";
    archtest::TempDir dir;
    WriteFile(dir / "src/a.txt", std::string(3000, 'a'));
    WriteFile(dir / "src/sub/b.bin", std::string("\x01\x02\x03", 3));
    WriteFile(dir / "src/empty.txt", "");
    for (const char* solid : {"-ms=on", "-ms=off"}) {
        SCOPED_TRACE(solid);
        const std::string archive = dir / (std::string("t") + solid + ".7z");
        // The archive is written outside src, so packing "." cannot pick it up.
        ASSERT_EQ(archtest::RunPeer("7zz", {"a", "-bd", "-bso0", solid, archive, "."}, dir / "src")
                      .exitCode,
                  0);
        const std::vector<PeerMember> peer = PeerListing(archive);
        const int fd = open(archive.c_str(), O_RDONLY);
        const std::vector<arc::StoredMember> ours = arc::ReadSevenZipMembers(fd, 0);
        close(fd);
        // Members are compared by position below, so both lists must have the same length and
        // order. A difference in length ends the test before any indexing.
        ASSERT_EQ(ours.size(), peer.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(peer[i].path);
            EXPECT_EQ(ours[i].original, peer[i].size);
            char crc[16] = "";
            // The listing shows CRCs as eight uppercase hex digits, so 0x1A2B has to become
            // "00001A2B". A member without a CRC leaves both strings empty.
            if (!peer[i].crc.empty()) std::snprintf(crc, sizeof crc, "%08X", ours[i].crc);
            EXPECT_EQ(crc, peer[i].crc);
            // Packed alone only in a non-solid archive.
            EXPECT_EQ(ours[i].packed > 0, std::string(solid) == "-ms=off" && peer[i].size > 0);
        }
    }
}

}  // namespace

namespace {

// Covers creating, then updating: the second command must add a file, keep the earlier ones and
// leave the archive non-solid.
TEST(SevenZipNonSolid, MsOffMakesOneStreamPerFileAndAddsToAnExistingArchive) {
    if (!archtest::HavePeer("7zz")) GTEST_SKIP() << "7zz not installed";
    archtest::TempDir dir;
    WriteFile(dir / "src/a.txt", std::string(3000, 'a'));
    WriteFile(dir / "src/sub/deep/b.txt", std::string(3000, 'b'));
    WriteFile(dir / "src/日本語.txt", "nihongo");
    std::filesystem::create_directories(dir / "src/empty");
    archtest::Library seven("lib7-zip32.so", "SevenZip");
    std::string output;
    const std::string archive = dir / "n.7z";
    ASSERT_EQ(seven.Command("u -r -ms=off -t7z -mhc=on -w -- " + archive + " " + (dir / "src") +
                                "\\ a.txt sub empty",
                            &output),
              0)
        << output;
    auto layout = arc::ReadSevenZipLayout(archive);
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->solid);
    // Added later, the others kept.
    ASSERT_EQ(
        seven.Command("u -r -ms=off -t7z -- " + archive + " " + (dir / "src") + "\\ 日本語.txt",
                      &output),
        0)
        << output;
    ASSERT_EQ(seven.Command("x -o" + (dir / "out") + "\\ -- " + archive, &output), 0) << output;
    EXPECT_EQ(archtest::ReadFile(dir / "out/a.txt"), std::string(3000, 'a'));
    EXPECT_EQ(archtest::ReadFile(dir / "out/sub/deep/b.txt"), std::string(3000, 'b'));
    EXPECT_EQ(archtest::ReadFile(dir / "out/日本語.txt"), "nihongo");
    // An empty folder has no data stream, so it must survive as a bare entry through the update as
    // well.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "out/empty"));
    EXPECT_FALSE(arc::ReadSevenZipLayout(archive)->solid);
    // Without the switch our own writer makes the usual solid archive.
    ASSERT_EQ(
        seven.Command("u -r -t7z -- " + (dir / "s.7z") + " " + (dir / "src") + "\\ *", &output), 0);
    // The contrast shows that the switch made the difference and that non-solid is not simply what
    // the writer does by default.
    EXPECT_TRUE(arc::ReadSevenZipLayout(dir / "s.7z")->solid);
}

}  // namespace

namespace {

// The password contains a space, so each command also tests that the quotes in -p"se cret" are
// understood and removed.
TEST(SevenZipEncrypted, MadeListedExtractedTestedAndDeletedWithThePassword) {
    if (!archtest::HavePeer("7zz")) GTEST_SKIP() << "7zz not installed";
    archtest::TempDir dir;
    WriteFile(dir / "src/a.txt", "alpha\n");
    WriteFile(dir / "src/日本語 name.txt", "nihongo\n");
    archtest::Library seven("lib7-zip32.so", "SevenZip");
    std::string output;
    const std::string archive = dir / "e.7z";
    ASSERT_EQ(seven.Command("a -r -t7z -p\"se cret\" -- " + archive + " " + (dir / "src") + "\\ *",
                            &output),
              0)
        << output;
    // The peer needs the password too; the names are listed without it.
    EXPECT_NE(archtest::RunPeer("7zz", {"t", "-pwrong", archive}).exitCode, 0);
    // RunPeer passes its arguments as a list, so the space needs no quotes here.
    EXPECT_EQ(archtest::RunPeer("7zz", {"t", "-pse cret", archive}).exitCode, 0);
    // The listing gets no password, so the two names must be readable although the contents are
    // encrypted.
    EXPECT_EQ(seven.List(archive).size(), 2u);

    // A missing password and a wrong one give the same code, 0x800A.
    EXPECT_EQ(seven.Command("x -o" + (dir / "none") + "\\ -- " + archive, &output), 0x800A);
    EXPECT_EQ(seven.Command("x -pwrong -o" + (dir / "bad") + "\\ -- " + archive, &output), 0x800A)
        << output;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad/a.txt"));
    ASSERT_EQ(seven.Command("x -p\"se cret\" -o" + (dir / "out") + "\\ -- " + archive, &output), 0)
        << output;
    EXPECT_EQ(archtest::ReadFile(dir / "out/a.txt"), "alpha\n");
    EXPECT_EQ(archtest::ReadFile(dir / "out/日本語 name.txt"), "nihongo\n");
    EXPECT_EQ(seven.Command("t -p\"se cret\" " + archive, &output), 0) << output;
    EXPECT_EQ(seven.Command("t -pwrong " + archive, &output), 0x800A) << output;

    // One member asked for; then deleted.
    ASSERT_EQ(seven.Command("x -p\"se cret\" -o" + (dir / "one") + "\\ -- " + archive + " a.txt",
                            &output),
              0)
        << output;
    EXPECT_TRUE(std::filesystem::exists(dir / "one/a.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "one/日本語 name.txt"));
    // Deleting from an encrypted archive is given the password as well; the count below shows that
    // the other member was kept.
    ASSERT_EQ(seven.Command("d -p\"se cret\" -- " + archive + " -- a.txt", &output), 0) << output;
    EXPECT_EQ(seven.List(archive).size(), 1u);

    // A bare -p has no password to use: nothing is made.
    EXPECT_EQ(
        seven.Command("a -t7z -p -- " + (dir / "n.7z") + " " + (dir / "src") + "\\ *", &output),
        0x800A);
    // The refusal must come without leaving an unencrypted or empty archive behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "n.7z"));
}

}  // namespace
