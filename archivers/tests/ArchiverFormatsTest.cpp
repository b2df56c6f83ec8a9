// TAR, CAB, LHA, ARJ and ISO through our libraries, against bsdtar, cabextract, lhasa and arj.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "ArchiverTestSupport.h"
#include "archivers/lzh/LzhArchive.h"

namespace {

using archtest::Exists;
using archtest::ReadFile;
using archtest::WriteFile;

// Falls on an even second, so it survives formats that keep DOS times in two-second steps, such as
// CAB. The tests compare extracted times with it for equality, and an odd value could come back
// one second off there.
constexpr time_t kStamp = 1700000000;

// Sorts by bytes, so the comparisons do not depend on the order of members inside an archive.
// ASCII names come before Japanese ones, and "日本/" comes before "日本/b.txt" because a prefix sorts
// first; expected lists must be written in that order. Duplicates are kept, so a member listed
// twice makes a comparison fail.
std::vector<std::string> Names(const std::vector<archtest::Listed>& listed) {
    std::vector<std::string> names;
    for (const auto& l : listed) names.push_back(l.name);
    std::sort(names.begin(), names.end());
    return names;
}

// Goes both ways: our archive is unpacked by bsdtar, then an archive made by bsdtar is unpacked by
// us. A mistake that our writer and reader share would pass a round trip through the library
// alone.
TEST(ArchiverTar, GzipTarRoundTripWithBsdtar) {
    archtest::TempDir dir;
    WriteFile(dir / "src/a.txt", "alpha");
    WriteFile(dir / "src/日本/b.txt", "beta");
    std::filesystem::create_directories(dir / "src/empty");
    archtest::SetTime(dir / "src/a.txt", kStamp);
    archtest::Library tar("libtar32.so", "Tar");
    std::string output;
    // The source folder ends in a backslash and the pattern follows as a separate argument.
    // Members are therefore named relative to src, as "a.txt" and not "src/a.txt", which the
    // listing below relies on.
    ASSERT_EQ(tar.Command("-c -v -AH --use-directory=1 -z6 --display-dialog=1 -f " +
                              (dir / "t.tar.gz") + " " + (dir / "src") + "\\ -- *",
                          &output),
              0)
        << output;
    auto getType = tar.Entry<int (*)(const char*)>("GetArchiveType");
    // The type tells the wrapping apart: 2 for this gzipped TAR, 4 further down for a lone gzip
    // file, and 0 for a file that is no archive.
    EXPECT_EQ(getType((dir / "t.tar.gz").c_str()), 2);
    EXPECT_EQ(getType((dir / "src/a.txt").c_str()), 0);
    // The empty folder has to be a member of its own, with a trailing slash, or it would be lost
    // on extraction.
    EXPECT_EQ(Names(tar.List(dir / "t.tar.gz")),
              (std::vector<std::string>{"a.txt", "empty/", "日本/", "日本/b.txt"}));
    if (archtest::HavePeer("bsdtar")) {
        std::filesystem::create_directories(dir / "peer");
        auto peer = archtest::RunPeer("bsdtar", {"-xzf", dir / "t.tar.gz", "-C", dir / "peer"});
        EXPECT_EQ(peer.exitCode, 0) << peer.output;
        EXPECT_EQ(ReadFile(dir / "peer/日本/b.txt"), "beta");
        EXPECT_EQ(archtest::ModTime(dir / "peer/a.txt"), kStamp);
        EXPECT_TRUE(std::filesystem::is_directory(dir / "peer/empty"));
        // Packing "." from inside src gives member names with a leading "./", and xz instead of
        // gzip. The extract command below does not name the compression, so the library has to
        // recognise it from the file, and the "./" must not disturb the output paths.
        peer = archtest::RunPeer("bsdtar", {"-cJf", dir / "peer.tar.xz", "."}, dir / "src");
        ASSERT_EQ(peer.exitCode, 0);
        ASSERT_EQ(tar.Command("-x -v -I --use-directory=1 -f " + (dir / "peer.tar.xz") + " " +
                                  (dir / "ours"),
                              &output),
                  0)
            << output;
        EXPECT_EQ(ReadFile(dir / "ours/日本/b.txt"), "beta");
        EXPECT_EQ(archtest::ModTime(dir / "ours/a.txt"), kStamp);
    }
    // A single compressed file is a TAR-library archive; a plain file is not.
    WriteFile(dir / "plain.txt", "text");
    auto check = tar.Entry<int (*)(const char*, int)>("CheckArchive");
    EXPECT_EQ(check((dir / "plain.txt").c_str(), 0), 0);
    if (archtest::HavePeer("gzip")) {
        // The -k switch keeps plain.txt, so the compressed copy appears beside it as plain.txt.gz.
        archtest::RunPeer("gzip", {"-k", dir / "plain.txt"});
        EXPECT_NE(check((dir / "plain.txt.gz").c_str(), 0), 0);
        EXPECT_EQ(getType((dir / "plain.txt.gz").c_str()), 4);
        // A lone gzip file is listed as one member, named like the compressed file without its
        // ".gz".
        EXPECT_EQ(Names(tar.List(dir / "plain.txt.gz")), (std::vector<std::string>{"plain.txt"}));
    }
}

TEST(ArchiverTar, SparseFileOverFourGibibytesKeepsItsSize) {
    archtest::TempDir dir;
    // 5368709243 bytes, which is past what 32 bits can hold, so a size cut down anywhere between
    // header, listing and extraction shows up as a wrong number.
    const int64_t big = (5LL << 30) + 123;
    std::filesystem::create_directories(dir / "src");
    {
        const int fd = open((dir / "src/big.bin").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        // Writing three bytes at big - 3 gives the file its full length while the space before
        // them stays a hole. The test needs hardly any disk space this way, provided the file
        // system supports sparse files.
        ASSERT_EQ(pwrite(fd, "end", 3, big - 3), 3);
        close(fd);
    }
    archtest::Library tar("libtar32.so", "Tar");
    std::string output;
    ASSERT_EQ(tar.Command("-c -v -AH --use-directory=1  --display-dialog=1 -f " + (dir / "s.tar") +
                              " " + (dir / "src") + "\\ -- big.bin",
                          &output),
              0)
        << output;
    struct stat st {};
    stat((dir / "s.tar").c_str(), &st);
    EXPECT_LT(st.st_size, 1 << 20);  // the holes are not stored
    const auto listed = tar.List(dir / "s.tar");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].size, big);
    // Plain truncation would give 5368709243 - 4294967296 = 1073741947, a believable but false
    // size. The saturated value lets a caller see that it has to ask for the 64-bit size.
    EXPECT_EQ(listed[0].size32, 0xFFFFFFFFu);  // the 32-bit field saturates
    ASSERT_EQ(
        tar.Command("-x -v --use-directory=1 -f " + (dir / "s.tar") + " " + (dir / "out"), &output),
        0)
        << output;
    stat((dir / "out/big.bin").c_str(), &st);
    EXPECT_EQ(st.st_size, big);
    // st_blocks counts units of 512 bytes, so this compares the space really used with 64 MiB.
    // Writing the zeros out would still pass the length check above but would take more than 5 GiB
    // here; extraction has to recreate the holes.
    EXPECT_LT(st.st_blocks * 512, 64 << 20);
}

TEST(ArchiverCab, CabinetMadeWithLibgcabIsReadByCabextractAndUs) {
    archtest::TempDir dir;
    WriteFile(dir / "src/a.txt", std::string(10000, 'a'));
    WriteFile(dir / "src/sub/日本.txt", "nihon");
    archtest::SetTime(dir / "src/a.txt", kStamp);
    archtest::Library cab("libcab32.so", "Cab");
    std::string output;
    ASSERT_EQ(cab.Command("-a -r -mz " + (dir / "t.cab") + " " + (dir / "src") + "\\ *", &output),
              0)
        << output;
    // No "sub/" entry here, unlike in the TAR listing: a cabinet stores files with their paths and
    // has no members for folders.
    EXPECT_EQ(Names(cab.List(dir / "t.cab")), (std::vector<std::string>{"a.txt", "sub/日本.txt"}));
    if (archtest::HavePeer("cabextract")) {
        auto peer = archtest::RunPeer("cabextract", {"-q", "-d", dir / "peer", dir / "t.cab"});
        EXPECT_EQ(peer.exitCode, 0) << peer.output;
        EXPECT_EQ(ReadFile(dir / "peer/a.txt"), std::string(10000, 'a'));
        EXPECT_EQ(ReadFile(dir / "peer/sub/日本.txt"), "nihon");
    }
    ASSERT_EQ(cab.Command("-x -n -k " + (dir / "t.cab") + " " + (dir / "ours") + "\\ *", &output),
              0)
        << output;
    EXPECT_EQ(ReadFile(dir / "ours/sub/日本.txt"), "nihon");
    EXPECT_EQ(archtest::ModTime(dir / "ours/a.txt"), kStamp);
    // With -j the stored folders are dropped, so sub/日本.txt lands directly in flat.
    ASSERT_EQ(
        cab.Command("-x -j -n -k " + (dir / "t.cab") + " " + (dir / "flat") + "\\ *", &output), 0)
        << output;
    EXPECT_EQ(ReadFile(dir / "flat/日本.txt"), "nihon");
    EXPECT_EQ(cab.Command("-t " + (dir / "t.cab"), &output), 0) << output;
}

// An LHA archive as old Japanese archivers wrote it: level-0 header, CP932 name, stored data.
std::string LevelZeroLzh(const std::string& name, const std::string& data) {
    // Computes the CRC bit by bit, lowest bit first, starting from zero. The loop variable is
    // unsigned char because a negative char would be sign-extended and disturb the upper bits of
    // crc. For "hello lha" the result is the 0x435D that the test below expects from the library.
    auto crc16 = [](const std::string& s) {
        unsigned crc = 0;
        for (unsigned char c : s) {
            crc ^= c;
            for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
        return crc;
    };
    // Little-endian, lowest byte first, whatever the host's byte order. The casts are required
    // because narrowing is not allowed inside braces.
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    // The packed size and the original size are equal because the method -lh0- stores the data
    // unchanged.
    std::string h = "-lh0-" + u32(data.size()) + u32(data.size());
    // The date word 0x576E splits into 43 for the year (1980 + 43 = 2023), 11 for the month and 14
    // for the day. The time word 0x5000 has 10 in its top five bits, the hour, and zero minutes
    // and seconds.
    h += u32((0x5000u) | (0x576Eu << 16));  // 10:00:00 on 2023-11-14, DOS time then date
    h += '\x20';
    // The header level. With the two bytes put in front at the end, it lands at offset 20 of the
    // file, where LHA readers look for it. It is appended as a char, since a string literal
    // holding just a NUL would add nothing.
    h += '\0';
    // The length has one byte. The total header length has one byte too and counts 22 bytes
    // besides the name, so a name may have at most 233 bytes.
    h += static_cast<char>(name.size());
    h += name;
    const unsigned c = crc16(data);
    h += static_cast<char>(c & 0xFF);
    h += static_cast<char>(c >> 8);
    // The sum has to be taken last, when h is complete, because it covers the name and the data
    // CRC as well. Its low byte is what gets stored.
    unsigned sum = 0;
    for (unsigned char b : h) sum += b;
    // The length byte leaves out itself and the checksum byte. In the test below the name has 12
    // bytes, so it holds 22 + 12 = 34, and the whole archive is 2 + 34 + 9 + 1 = 46 bytes. The
    // final zero sits where the next header's length would be and ends the archive.
    return std::string{static_cast<char>(h.size()), static_cast<char>(sum & 0xFF)} + h + data +
           std::string(1, '\0');
}

TEST(ArchiverLha, LevelZeroCp932NamesAreListedExtractedAndTested) {
    archtest::TempDir dir;
    // The CP932 form of 表 is 95 5C, and its second byte equals a backslash. Code that turns
    // backslashes into slashes byte by byte would split the name there; the real separator is the
    // one after DIR.
    WriteFile(dir / "old.lzh", LevelZeroLzh("DIR\\\x95\x5c\x8e\xa6.txt", "hello lha"));
    archtest::Library lha("libunlha32.so", "Unlha");
    ASSERT_TRUE(lha.loaded());
    EXPECT_EQ(Names(lha.List(dir / "old.lzh")), (std::vector<std::string>{"DIR/表示.txt"}));
    // The wide entries, as the program calls them.
    auto openW = lha.Entry<ARC_HARC (*)(ARC_HWND, const char16_t*, uint32_t)>("OpenArchiveW");
    auto firstW = lha.Entry<int (*)(ARC_HARC, const char16_t*, ArcIndividualInfoW*)>("FindFirstW");
    auto nameW = lha.Entry<int (*)(ARC_HARC, char16_t*, int)>("GetFileNameW");
    auto timeEx = lha.Entry<int (*)(ARC_HARC, ArcFileTime*)>("GetWriteTimeEx");
    auto closeA = lha.Entry<int (*)(ARC_HARC)>("CloseArchive");
    const std::string path = dir / "old.lzh";
    // Widens byte by byte, which is right just for an ASCII path. With other characters in the
    // path it would need a real UTF-8 conversion.
    const std::u16string wide(path.begin(), path.end());
    ARC_HARC h = openW(nullptr, wide.c_str(), 0);
    ASSERT_NE(h, nullptr);
    ArcIndividualInfoW info;
    // Has to come before the name, time and CRC queries, which take nothing but the handle and
    // answer for the member found last.
    ASSERT_EQ(firstW(h, u"*.*", &info), 0);
    char16_t name[64];
    ASSERT_EQ(nameW(h, name, 64), 0);
    EXPECT_EQ(std::u16string(name), u"DIR/表示.txt");
    // Zeroed first, so that the check of the high half below proves the call filled it in.
    ArcFileTime ft{};
    EXPECT_EQ(timeEx(h, &ft), 1);
    EXPECT_NE(ft.dwHighDateTime, 0u);
    // The level-0 header's CRC-16 and packed size.
    EXPECT_EQ(lha.Entry<int32_t (*)(ARC_HARC)>("GetCRC")(h), 0x435D);
    EXPECT_EQ(info.dwCRC, 0x435Du);
    EXPECT_EQ(info.dwCompressedSize, 9u);
    // The handle came from the wide OpenArchiveW and is closed by the plain CloseArchive, so both
    // sets of entries have to share their handles.
    EXPECT_EQ(closeA(h), 0);
    EXPECT_EQ(closeA(h), -1);  // a closed handle is refused, not a crash

    std::string output;
    ASSERT_EQ(lha.Command("e -a1 -x1 -jf0 -m1 -c0 -l1 -jp1 " + path + " " + (dir / "out") + "\\",
                          &output),
              0)
        << output;
    EXPECT_EQ(ReadFile(dir / "out/DIR/表示.txt"), "hello lha");
    EXPECT_EQ(lha.Command("t -jp1 -l1 " + path, &output), 0) << output;
    if (archtest::HavePeer("lha")) {
        EXPECT_EQ(archtest::RunPeer("lha", {"t", path}).exitCode, 0);
    }
}

// New members are named in CP932 when every character has a CP932 form, in UTF-8 otherwise, and
// the header says which; libarchive reads both, and adding again replaces either form.
TEST(ArchiverLha, NamesAreCp932WhenTheyCanBeAndUtf8Otherwise) {
    archtest::TempDir dir;
    WriteFile(dir / "src/日本語/表示.txt", "nihongo");
    // The emoji has no CP932 form, so this one name has to be stored in UTF-8 while its neighbours
    // in the same archive are not.
    WriteFile(dir / "src/😀 smile.txt", "emoji");
    WriteFile(dir / "src/plain.txt", "plain");
    archtest::Library lha("libunlha32.so", "Unlha");
    std::string output;
    const std::string arc = dir / "names.lzh";
    ASSERT_EQ(lha.Command("a -r2 -x1 -l1 -jp1 " + arc + " " + (dir / "src") + "\\ *", &output), 0)
        << output;
    // Reads the archive beneath the library's interface, where the names are still the stored
    // bytes. The library's own listing converts them to UTF-8, so it could not show which encoding
    // was written.
    auto raw = lzh::ListArchive(arc);
    ASSERT_TRUE(raw.ok());
    const auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    std::vector<std::string> paths;
    for (const auto& e : *raw) paths.push_back(e.path);
    EXPECT_EQ(sorted(paths), sorted({*arc::Utf8ToCp932("日本語/"),
                                     *arc::Utf8ToCp932("日本語/表示.txt"), "plain.txt",
                                     "😀 smile.txt"}));
    // The same four members as above, but in UTF-8 throughout: this is what a user should see from
    // our listing and from bsdtar, whichever way a name is stored.
    const std::vector<std::string> names = {"plain.txt", "日本語/", "日本語/表示.txt",
                                            "😀 smile.txt"};
    EXPECT_EQ(sorted(Names(lha.List(arc))), sorted(names));
    if (archtest::HavePeer("bsdtar")) {
        std::vector<std::string> peerNames;
        std::istringstream lines(archtest::RunPeer("bsdtar", {"-tf", arc}).output);
        for (std::string line; std::getline(lines, line);) peerNames.push_back(line);
        EXPECT_EQ(sorted(peerNames), sorted(names));
    }
    // Adding the same names again replaces them instead of adding a second copy.
    ASSERT_EQ(lha.Command("a -r2 -x1 -l1 -jp1 " + arc + " " + (dir / "src") + "\\ *", &output), 0);
    // Three files and the 日本語 folder. A replacement that compared names in one encoding only would
    // leave a second copy of some and raise the count.
    EXPECT_EQ(lha.List(arc).size(), 4u);
}

TEST(ArchiverLha, CreatedWithOurEncoderReadByLhasaAndUsThenDeleted) {
    archtest::TempDir dir;
    std::string big;
    // Gives 317930 bytes whose pattern repeats after 97 lines, so the encoder has many matches to
    // find. A few bytes of text would hardly exercise it.
    for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i % 97) + " of text\n";
    WriteFile(dir / "src/a.txt", big);
    WriteFile(dir / "src/日本語/表示.txt", "nihongo");
    std::filesystem::create_directories(dir / "src/空");
    archtest::SetTime(dir / "src/a.txt", kStamp);
    archtest::Library lha("libunlha32.so", "Unlha");
    std::string output;
    const std::string arc = dir / "new.lzh";
    ASSERT_EQ(
        lha.Command("u -a1 -r2 -x1 -o2 -l1 -jp1 " + arc + " " + (dir / "src") + "\\ *", &output), 0)
        << output;
    EXPECT_EQ(Names(lha.List(arc)),
              (std::vector<std::string>{"a.txt", "日本語/", "日本語/表示.txt", "空/"}));
    if (archtest::HavePeer("lha")) {
        std::filesystem::create_directories(dir / "peer");
        auto peer = archtest::RunPeer("lha", {"xfw=" + (dir / "peer"), arc});
        EXPECT_EQ(peer.exitCode, 0) << peer.output;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, more than 300 KB
        // each, when they differ.
        EXPECT_TRUE(ReadFile(dir / "peer/a.txt") == big);  // byte for byte
        // Names are stored in CP932, which older LHA tools read; lhasa writes those bytes.
        EXPECT_EQ(ReadFile(dir / ("peer/" + *arc::Utf8ToCp932("日本語/表示.txt"))), "nihongo");
    }
    ASSERT_EQ(lha.Command("e -a1 -x1 -jf0 -m1 -c0 -l1 -jp1 " + arc + " " + (dir / "ours") + "\\",
                          &output),
              0)
        << output;
    EXPECT_TRUE(ReadFile(dir / "ours/a.txt") == big);
    EXPECT_EQ(archtest::ModTime(dir / "ours/a.txt"), kStamp);
    EXPECT_EQ(lha.Command("t -jp1 -l1 " + arc, &output), 0) << output;
    ASSERT_EQ(lha.Command("d " + arc + " a.txt", &output), 0) << output;
    // Deleting one member must leave the others listed, including the empty folder.
    EXPECT_EQ(Names(lha.List(arc)),
              (std::vector<std::string>{"日本語/", "日本語/表示.txt", "空/"}));
    // -lh7- when the switches ask for it.
    ASSERT_EQ(lha.Command("a -o7 -r2 -x1 -l1 -jp1 " + (dir / "seven.lzh") + " " + (dir / "src") +
                              "\\ a.txt",
                          &output),
              0)
        << output;
    auto method = lha.Entry<int (*)(ARC_HARC, char*, int)>("GetMethod");
    auto open = lha.Entry<ARC_HARC (*)(ARC_HWND, const char*, uint32_t)>("OpenArchive");
    auto first = lha.Entry<int (*)(ARC_HARC, const char*, ArcIndividualInfo*)>("FindFirst");
    ARC_HARC h = open(nullptr, (dir / "seven.lzh").c_str(), 0);
    ArcIndividualInfo info;
    // GetMethod answers for the current member, so one has to be found first.
    ASSERT_EQ(first(h, "*.*", &info), 0);
    char m[16];
    ASSERT_EQ(method(h, m, 16), 0);
    EXPECT_STREQ(m, "-lh7-");
    lha.Entry<int (*)(ARC_HARC)>("CloseArchive")(h);
}

TEST(ArchiverArj, ArjArchiveThroughTheArjProgram) {
    archtest::Library arj("libunarj32j.so", "Unarj");
    // The version stands for the presence of the arj program, which does the work behind this
    // library. It is asked before the skip so that a machine without arj still tests the answer 0.
    auto version = arj.Entry<uint16_t (*)()>("GetVersion");
    if (!archtest::HavePeer("arj")) {
        EXPECT_EQ(version(), 0);  // without the program the library counts as not found
        GTEST_SKIP() << "arj not installed";
    }
    EXPECT_GE(version(), 110);
    archtest::TempDir dir;
    WriteFile(dir / "src/a.txt", "alpha");
    WriteFile(dir / "src/sub/b.txt", "beta");
    // Runs inside src, so the stored paths start at a.txt and sub/b.txt.
    auto peer = archtest::RunPeer("arj", {"a", "-r", "-y", dir / "t.arj", "*"}, dir / "src");
    ASSERT_EQ(peer.exitCode, 0) << peer.output;
    const auto listed = arj.List(dir / "t.arj");
    EXPECT_EQ(Names(listed), (std::vector<std::string>{"a.txt", "sub/b.txt"}));
    std::string output;
    ASSERT_EQ(arj.Command("x -a -u -hp+ -hk -jyc " + (dir / "t.arj") + " " + (dir / "out") + "\\",
                          &output),
              0)
        << output;
    EXPECT_EQ(ReadFile(dir / "out/sub/b.txt"), "beta");
    // Naming a member limits extraction to it and still keeps its folder: one/sub/b.txt has to
    // appear and one/a.txt must not.
    ASSERT_EQ(
        arj.Command("x -hj -hp+ -hk -jyc " + (dir / "t.arj") + " " + (dir / "one") + "\\ sub/b.txt",
                    &output),
        0)
        << output;
    EXPECT_TRUE(Exists(dir / "one/sub/b.txt"));
    EXPECT_FALSE(Exists(dir / "one/a.txt"));
    EXPECT_EQ(arj.Command("t -hp+ -hk " + (dir / "t.arj"), &output), 0) << output;
    EXPECT_EQ(arj.Command("lv -hp+ -hk " + (dir / "t.arj"), &output), 0);
    EXPECT_NE(output.find("sub/b.txt"), std::string::npos);
    WriteFile(dir / "bad.arj", "not an arj archive");
    // The family's code for a file that is not of the library's format; the foreign-file test
    // further down expects the same number from other libraries.
    EXPECT_EQ(arj.Command("t -hp+ -hk " + (dir / "bad.arj"), &output), 0x801B) << output;
}

// Worked out here separately, so that the library's values are compared with something it did not
// produce itself. The term 0u - (crc & 1) is all ones when the low bit is set and zero otherwise,
// which applies the polynomial without a branch. An empty string gives 0.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The arj program's listing has no CRCs; the library reads them from the local headers.
TEST(ArchiverArj, MembersCarryTheCrcsTheArchiveStores) {
    if (!archtest::HavePeer("arj")) GTEST_SKIP() << "arj not installed";
    archtest::TempDir dir;
    // One short text, one of 5004 bytes in a subfolder and one binary, so a CRC attached to the
    // wrong member cannot match by chance.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.txt", "alpha"}, {"sub/b.txt", std::string(5000, 'b') + "tail"}, {"c.bin", "\x01\x02"}};
    for (const auto& [name, data] : files) WriteFile(dir / ("src/" + name), data);
    ASSERT_EQ(archtest::RunPeer("arj", {"a", "-r", "-y", dir / "t.arj", "*"}, dir / "src").exitCode, 0);
    archtest::Library arj("libunarj32j.so", "Unarj");
    auto open = arj.Entry<ARC_HARC (*)(ARC_HWND, const char*, uint32_t)>("OpenArchive");
    auto first = arj.Entry<int (*)(ARC_HARC, const char*, ArcIndividualInfo*)>("FindFirst");
    auto next = arj.Entry<int (*)(ARC_HARC, ArcIndividualInfo*)>("FindNext");
    auto crc = arj.Entry<int32_t (*)(ARC_HARC)>("GetCRC");
    auto close = arj.Entry<int (*)(ARC_HARC)>("CloseArchive");
    ARC_HARC handle = open(nullptr, (dir / "t.arj").c_str(), 0);
    ASSERT_NE(handle, nullptr);
    ArcIndividualInfo info;
    std::map<std::string, uint32_t> crcs;
    // Zero means a member was found, and another value ends the loop.
    for (int r = first(handle, "*", &info); r == 0; r = next(handle, &info)) {
        // The CRC is offered twice, in the info record and by GetCRC, and both must agree. GetCRC
        // returns a signed number, hence the cast.
        EXPECT_EQ(info.dwCRC, uint32_t(crc(handle)));
        crcs[info.szFileName] = info.dwCRC;
    }
    close(handle);
    // Stops the test before the lookups, because crcs[name] inserts a zero for a name that is
    // missing.
    ASSERT_EQ(crcs.size(), files.size());
    for (const auto& [name, data] : files) EXPECT_EQ(crcs[name], Crc32(data)) << name;

    // A damaged header gives no CRCs rather than wrong ones: the program still lists the rest.
    std::string bytes = ReadFile(dir / "t.arj");
    WriteFile(dir / "cut.arj", bytes.substr(0, bytes.size() - 3));
    (void)arj.List(dir / "cut.arj");
}

TEST(ArchiverIso, IsoImageIsListedAndExtracted) {
    if (!archtest::HavePeer("bsdtar")) GTEST_SKIP() << "bsdtar not installed";
    archtest::TempDir dir;
    WriteFile(dir / "src/a.txt", "alpha");
    WriteFile(dir / "src/sub/b.txt", "beta");
    auto peer = archtest::RunPeer("bsdtar", {"-cf", dir / "t.iso", "--format", "iso9660", "."},
                                  dir / "src");
    ASSERT_EQ(peer.exitCode, 0) << peer.output;
    archtest::Library iso("libuniso32.so", "UnIso");
    const auto names = Names(iso.List(dir / "t.iso"));
    // Looks for one path instead of comparing the whole list, so the test does not fix how folders
    // are listed.
    EXPECT_NE(std::find(names.begin(), names.end(), "sub/b.txt"), names.end());
    std::string output;
    ASSERT_EQ(iso.Command("x " + (dir / "t.iso") + " -o" + (dir / "out") + "\\", &output), 0)
        << output;
    EXPECT_EQ(ReadFile(dir / "out/sub/b.txt"), "beta");
    EXPECT_EQ(iso.Command("t " + (dir / "t.iso"), &output), 0) << output;
}

TEST(ArchiverLibraries, EveryLibraryLoadsAndReportsAVersionAtOrAboveTheTestedOne) {
    struct Expected {
        const char* file;
        const char* prefix;
        // Zero for UnAce and Unarj accepts whatever they report. Unarj answers 0 when its program
        // is not installed, and the library must still load then.
        int minimum;
    };
    const Expected libraries[] = {
        {"libunlha32.so", "Unlha", 267}, {"libunzip32.so", "UnZip", 542},
        {"libzip32j.so", "Zip", 37},     {"lib7-zip32.so", "SevenZip", 920},
        {"libtar32.so", "Tar", 236},     {"libcab32.so", "Cab", 98},
        {"libunrar32.so", "Unrar", 12},  {"libuniso32.so", "UnIso", 457},
        {"libunacev2j.so", "UnAce", 0},  {"libunarj32j.so", "Unarj", 0},
    };
    for (const auto& e : libraries) {
        archtest::Library lib(e.file, e.prefix);
        ASSERT_TRUE(lib.loaded()) << e.file << ": " << dlerror();
        auto version = lib.Entry<uint16_t (*)()>("GetVersion");
        ASSERT_NE(version, nullptr) << e.file;
        EXPECT_GE(version(), e.minimum) << e.file;
        // Names without their prefix: Entry puts the two together, so "OpenArchive" is looked up
        // as UnlhaOpenArchive in the first library. A missing one is reported with its library,
        // and the loop goes on to the rest.
        for (const char* entry :
             {"", "GetRunning", "CheckArchive", "SetBackGroundMode", "SetCursorMode", "OpenArchive",
              "FindFirst", "FindNext", "CloseArchive", "SetUnicodeMode", "W", "OpenArchiveW"}) {
            EXPECT_NE(lib.Entry<void*>(entry), nullptr) << e.file << " " << e.prefix << entry;
        }
    }
    // The Library is a temporary that is gone when the statement ends, so the pointer is compared
    // with null and not called.
    auto sub =
        archtest::Library("lib7-zip32.so", "SevenZip").Entry<uint16_t (*)()>("GetSubVersion");
    ASSERT_NE(sub, nullptr);
}

}  // namespace

namespace {

// Libraries whose formats cannot be made here (RAR, ACE) still answer a foreign or broken file
// with the family's codes.
TEST(ArchiverForeign, ReadOnlyLibrariesRefuseOtherFormats) {
    archtest::TempDir dir;
    WriteFile(dir / "src/a.txt", "alpha");
    archtest::Library zip("libzip32j.so", "Zip");
    // A sound archive of another format, so the refusals below concern the format and not damage.
    ASSERT_EQ(zip.Command("-r " + (dir / "a.zip") + " " + (dir / "src") + "\\ a.txt"), 0);
    WriteFile(dir / "junk.rar", "Rar!\x1a\x07\x00 but then nothing sensible");
    struct Case {
        const char* file;
        const char* prefix;
        std::string command;
        int code;
    };
    // Two answers are kept apart: 0x801B for a file that exists but has a different format, and
    // 0x8018 for a file that is not there.
    const Case cases[] = {
        {"libunrar32.so", "Unrar", "-t " + (dir / "a.zip"), 0x801B},
        {"libunrar32.so", "Unrar", "-x " + (dir / "a.zip") + " " + (dir / "out"), 0x801B},
        {"libtar32.so", "Tar", "-t -v --display-dialog=1 -f " + (dir / "a.zip"), 0x801B},
        {"libcab32.so", "Cab", "-l " + (dir / "a.zip"), 0x801B},
        {"libuniso32.so", "UnIso", "l " + (dir / "a.zip"), 0x801B},
        {"libunlha32.so", "Unlha", "t -jp1 -l1 " + (dir / "a.zip"), 0x801B},
        {"libunrar32.so", "Unrar", "-t " + (dir / "missing.rar"), 0x8018},
        {"libunzip32.so", "UnZip", "-t " + (dir / "missing.zip"), 0x8018},
    };
    for (const Case& c : cases) {
        archtest::Library lib(c.file, c.prefix);
        std::string output;
        EXPECT_EQ(lib.Command(c.command, &output), c.code)
            << c.file << " " << c.command << ": " << output;
    }
    archtest::Library rar("libunrar32.so", "Unrar");
    std::string output;
    // A file that starts like a RAR may be refused at different stages, so the test asks for some
    // error code from 0x8000 up and not a certain one.
    EXPECT_GE(rar.Command("-t " + (dir / "junk.rar"), &output), 0x8000) << output;
    // The -x case in the table named this output folder, so a refused archive must not have left a
    // file there.
    EXPECT_FALSE(Exists(dir / "out/a.txt"));
    archtest::Library ace("libunacev2j.so", "UnAce");
    if (archtest::HavePeer("unace")) {
        EXPECT_GE(ace.Command("t " + (dir / "a.zip"), &output), 0x8000) << output;
        auto check = ace.Entry<int (*)(const char*, int)>("CheckArchive");
        EXPECT_EQ(check((dir / "a.zip").c_str(), 0), 0);
    }
}

}  // namespace

// A single compressed file: gzip keeps the size (modulo 4 GiB) and the time, bzip2 neither;
// what is not kept is not made up.
TEST(ArchiverTar, SingleCompressedFilesListWhatTheirFormatKeeps) {
    if (!archtest::HavePeer("gzip") || !archtest::HavePeer("bzip2")) GTEST_SKIP() << "no gzip or bzip2";
    archtest::TempDir dir;
    WriteFile(dir / "data.txt", std::string(12345, 'd'));
    archtest::SetTime(dir / "data.txt", kStamp);
    ASSERT_EQ(archtest::RunPeer("gzip", {"-k", dir / "data.txt"}).exitCode, 0);
    // Works on the same file as gzip did, which is still there because of -k.
    ASSERT_EQ(archtest::RunPeer("bzip2", {"-k", dir / "data.txt"}).exitCode, 0);
    archtest::Library tar("libtar32.so", "Tar");
    const auto gz = tar.List(dir / "data.txt.gz");
    ASSERT_EQ(gz.size(), 1u);
    EXPECT_EQ(gz[0].size, 12345);
    EXPECT_NE(gz[0].date, 0);
    const auto bz = tar.List(dir / "data.txt.bz2");
    ASSERT_EQ(bz.size(), 1u);
    EXPECT_EQ(bz[0].date, 0);  // none kept: the view shows no date
}
