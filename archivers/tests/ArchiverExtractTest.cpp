// What extraction writes and what it says: data that fails its CRC is named and never left under
// its name, Esc stops within a large member, empty and sticky folders and odd names are made,
// the pass ends after the last member asked for, and program-extracted names are UTF-8.
#include <gtest/gtest.h>

#include <cstring>

#include "ArchiverTestSupport.h"

namespace {

using archtest::Exists;
using archtest::ReadFile;
using archtest::WriteFile;

// No work file of ours (".~tarvik…") or staging folder was left anywhere under dir.
bool NoWorkFilesLeft(const std::string& dir) {
    for (const auto& name : archtest::Contents(dir)) {
        // For a name without "/", find_last_of gives npos, and npos + 1 wraps to 0, so the whole
        // name is the leaf.
        const std::string leaf = name.substr(name.find_last_of('/') + 1);
        // rfind with position 0 can match at the very start alone, which makes it a prefix test. A
        // name that merely contains the text does not count.
        if (leaf.rfind(".~tarvik", 0) == 0 || leaf.rfind(".arc-staging", 0) == 0) return false;
    }
    return true;
}

// Members are written in the order given. A name ending in "/" makes a folder, any other name a
// regular file, so callers need no separate type.
void WriteZip(const std::string& path, bool stored,
              const std::vector<std::pair<std::string, std::string>>& members) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    // The compression must be chosen after the format is set and before the archive is opened.
    // Stored and deflated data are both needed because they reach the reader's CRC check by
    // different routes.
    archive_write_set_format_option(a, "zip", "compression", stored ? "store" : "deflate");
    archive_write_open_filename(a, path.c_str());
    for (const auto& [name, data] : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.c_str());
        const bool dir = !name.empty() && name.back() == '/';
        archive_entry_set_filetype(e, dir ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(e, dir ? 0755 : 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
        archive_write_header(a, e);
        if (!data.empty()) archive_write_data(a, data.data(), data.size());
        archive_entry_free(e);
    }
    // Freeing also closes the archive, and closing is what writes the central directory. Before
    // this line the file is not a complete ZIP.
    archive_write_free(a);
}

// Changes the stored CRC of `member` in both the local and the central header.
void BreakZipCrc(const std::string& path, const std::string& member) {
    std::string bytes = ReadFile(path);
    // Each row holds a signature and, counted from it, where the name length, the name and the CRC
    // lie. A local header has them at 26, 30 and 14, a central one at 28, 46 and 16. Both copies
    // are changed, so it does not matter which one a reader compares with.
    for (const auto& [sig, nameLengthAt, nameAt, crcAt] :
         {std::tuple<std::string, size_t, size_t, size_t>{"PK\x03\x04", 26, 30, 14},
          std::tuple<std::string, size_t, size_t, size_t>{"PK\x01\x02", 28, 46, 16}}) {
        for (size_t i = bytes.find(sig); i != std::string::npos; i = bytes.find(sig, i + 4)) {
            // The length is little-endian. The casts to unsigned char keep bytes above 7F from
            // being widened as negative numbers, and the shift binds tighter than the "|".
            const size_t length = static_cast<unsigned char>(bytes[i + nameLengthAt]) |
                                  static_cast<unsigned char>(bytes[i + nameLengthAt + 1]) << 8;
            // Compares the full stored name, so "bad.txt" does not match a longer name that starts
            // the same way. XOR with a nonzero value is sure to change the byte, but a second call
            // for the same member would put it back.
            if (bytes.compare(i + nameAt, length, member) == 0) bytes[i + crcAt] ^= 0x5A;
        }
    }
    WriteFile(path, bytes);
}

// The CRC an LZH member stores, worked out bit by bit with the lowest bit first and a start value
// of 0. Empty data gives 0, and the single byte 01 gives C0C1.
uint16_t Crc16(const std::string& data) {
    uint16_t crc = 0;
    for (const unsigned char c : data) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// A level-0 header with a stored (-lh0-) member; `crc` as given, so it can be wrong.
std::string LzhMember(const std::string& name, const std::string& data, uint16_t crc) {
    // Collects the header without its first two bytes, the length and the checksum, since both are
    // worked out from what is gathered here.
    std::string h;
    auto put32 = [&h](uint32_t v) {
        // Least significant byte first, as the header stores its numbers.
        for (int i = 0; i < 4; ++i) h += static_cast<char>(v >> (8 * i));
    };
    h += "-lh0-";
    // Packed size, then original size. They are equal because the data is stored as it is.
    put32(static_cast<uint32_t>(data.size()));
    put32(static_cast<uint32_t>(data.size()));
    put32(0x5A210000);  // a DOS date and time
    h += '\x20';
    h += '\0';  // level 0
    // One byte for the name length. The header length below is one byte too and counts 22 bytes
    // besides the name, so a name can have at most 233 bytes.
    h += static_cast<char>(name.size());
    h += name;
    h += static_cast<char>(crc & 0xFF);
    h += static_cast<char>(crc >> 8);
    // Summed after the CRC has been added, so the header checksum is right even when the caller
    // passes a wrong `crc`. The fault then shows in the data and not in the header.
    unsigned sum = 0;
    for (const unsigned char c : h) sum += c;
    // Length byte, checksum byte, header, data. For "bad.txt" the length is 22 + 7 = 29; the two
    // leading bytes are not counted.
    return std::string(1, static_cast<char>(h.size())) + static_cast<char>(sum & 0xFF) + h + data;
}

// One archive kind and the library that reads it. The label also selects how MakeBrokenArchive
// builds the file, and the two function pointers build the command lines, because each library
// words them differently.
struct CrcCase {
    const char* label;
    const char* file;
    const char* prefix;
    const char* archive;
    std::string (*extract)(const std::string& archive, const std::string& out);
    std::string (*test)(const std::string& archive);
};

// Paths go in without quotes, so the temporary folder must have no blanks in its name. The closing
// back slash marks the output folder as a directory.
std::string UnZipExtract(const std::string& a, const std::string& o) {
    return "-x --j -s -V -i " + a + " " + o + "\\";
}
std::string UnZipTest(const std::string& a) { return "-t " + a; }
// Ends with the output folder, so a caller can append " name" to ask for single members, as the
// test of named members does.
std::string LhaExtract(const std::string& a, const std::string& o) {
    return "x -a1 -x1 -jf0 -m1 -c0 -l1 -jp1 " + a + " " + o + "\\";
}
std::string LhaTest(const std::string& a) { return "t -jp1 -l1 " + a; }
// The output folder is joined to "-o" and must stand before the "--", which ends the switches.
std::string SevenExtract(const std::string& a, const std::string& o) {
    return "x -o" + o + "\\ -- " + a;
}
std::string SevenTest(const std::string& a) { return "t -- " + a; }

const std::string kGood = "good data\n";
// The long run of "x" gives the 7z case a pattern to search for that kGood does not contain.
const std::string kBad = std::string(3000, 'x') + "tail\n";

// Makes the archive of the case with good.txt and a bad.txt whose bytes fail its stored CRC;
// false when a peer program it needs is missing.
bool MakeBrokenArchive(const std::string& label, const archtest::TempDir& dir,
                       const std::string& path) {
    // Labels are compared as text and must match the table in the test exactly. Any other label
    // falls through to the 7z branch.
    if (label == "zip stored" || label == "zip deflated") {
        WriteZip(path, label == "zip stored", {{"good.txt", kGood}, {"bad.txt", kBad}});
        BreakZipCrc(path, "bad.txt");
        return true;
    }
    if (label == "lzh lh0") {
        // The good member comes first with its true CRC; the bad one has its CRC altered by XOR,
        // so it cannot be right by chance. The final zero byte stands where the next header length
        // would be and ends the archive.
        WriteFile(path, LzhMember("good.txt", kGood, Crc16(kGood)) +
                            LzhMember("bad.txt", kBad, Crc16(kBad) ^ 0x1111) + std::string(1, '\0'));
        return true;
    }
    // Non-solid, stored 7z: its packed stream is the data itself, starting after the 32-byte
    // signature header, so one changed byte there fails the member's CRC.
    if (!archtest::HavePeer("7zz")) return false;
    WriteFile(dir / "src/good.txt", kGood);
    WriteFile(dir / "src/bad.txt", kBad);
    auto peer = archtest::RunPeer("7zz", {"a", "-mx0", "-ms=off", path, "good.txt", "bad.txt"},
                                  dir / "src");
    if (peer.exitCode != 0) return false;
    std::string bytes = ReadFile(path);
    // The search runs on a copy without the first 32 bytes, so 32 is added back to get a position
    // in the file. good.txt has no "xxxx", so the first hit lies in the data of bad.txt.
    const size_t at = 32 + bytes.substr(32).find("xxxx");
    // Replaces one byte by another, so sizes and offsets in the archive stay true and just the CRC
    // fails.
    bytes[at] = 'y';
    WriteFile(path, bytes);
    return true;
}

TEST(ArchiverExtract, DataFailingItsCrcIsNamedAndNotLeftUnderItsName) {
    const CrcCase cases[] = {
        {"zip stored", "libunzip32.so", "UnZip", "t.zip", UnZipExtract, UnZipTest},
        {"zip deflated", "libunzip32.so", "UnZip", "t.zip", UnZipExtract, UnZipTest},
        {"lzh lh0", "libunlha32.so", "Unlha", "t.lzh", LhaExtract, LhaTest},
        {"7z non-solid", "lib7-zip32.so", "SevenZip", "t.7z", SevenExtract, SevenTest},
    };
    for (const CrcCase& c : cases) {
        SCOPED_TRACE(c.label);
        archtest::TempDir dir;
        const std::string path = dir / c.archive;
        // A case whose archive cannot be made here is passed over and the rest still run.
        if (!MakeBrokenArchive(c.label, dir, path)) continue;
        archtest::Library lib(c.file, c.prefix);
        ASSERT_TRUE(lib.loaded());
        std::string output;
        // Testing and extracting must report the same code, 800C, for data that fails its CRC. The
        // output also has to name the member and must not claim success.
        EXPECT_EQ(lib.Command(c.test(path), &output), 0x800C) << output;
        EXPECT_NE(output.find("bad.txt"), std::string::npos) << output;
        EXPECT_EQ(output.find("No errors"), std::string::npos) << output;

        EXPECT_EQ(lib.Command(c.extract(path, dir / "out"), &output), 0x800C) << output;
        EXPECT_NE(output.find("Failed bad.txt"), std::string::npos) << output;
        // One bad member does not cost the others: good.txt is written although the command as a
        // whole returns an error.
        EXPECT_EQ(ReadFile(dir / "out/good.txt"), kGood);
        EXPECT_FALSE(Exists(dir / "out/bad.txt"));
        EXPECT_TRUE(NoWorkFilesLeft(dir / "out"));

        // An older good file under that name stays as it was.
        WriteFile(dir / "out/bad.txt", "older");
        // Extracts once more over the older file. The new data may take its name only after the
        // CRC has been checked, so the five bytes "older" must survive the failed attempt.
        EXPECT_EQ(lib.Command(c.extract(path, dir / "out"), &output), 0x800C) << output;
        EXPECT_EQ(ReadFile(dir / "out/bad.txt"), "older");
    }
}

// Says go on before every member and stops at the first question within a member's data.
struct StopWithinData {
    // Questions that announced a named member; each was answered with go on.
    int begun = 0;
    // All other questions. The first one is answered with stop, so a count above 1 means the
    // library asked again after being told to stop.
    int within = 0;
};

// The owner handle is not a window here but the address of the StopWithinData given at
// registration. Returning 1 lets the pass go on, 0 stops it.
int StopInsideProc(ARC_HWND owner, uint32_t, uint32_t state, const ArcProgressInfo* info) {
    auto* s = static_cast<StopWithinData*>(owner);
    // `info` may only be read once it is known not to be null, so the order of these conditions
    // matters.
    if (state == ARC_STATE_BEGIN && info != nullptr && info->memberName[0] != '\0') {
        ++s->begun;
        return 1;
    }
    ++s->within;
    return 0;
}

TEST(ArchiverExtract, StopWithinALargeMemberLeavesNoPartOfIt) {
    using SetOwnerFn = int (*)(ARC_HWND, ARC_OWNER_PROC, uint32_t);
    using KillOwnerFn = int (*)(ARC_HWND);
    struct Case {
        const char* file;
        const char* prefix;
        bool zip;
        std::string (*extract)(const std::string& archive, const std::string& out);
    };
    // Lambdas without captures turn into plain function pointers, so they fit the same field as
    // UnZipExtract.
    const Case cases[] = {
        {"libtar32.so", "Tar", false,
         [](const std::string& a, const std::string& o) {
             return "-x --use-directory=1 -f " + a + " " + o;
         }},
        {"libunzip32.so", "UnZip", true, UnZipExtract},
    };
    // 64 MiB of zeros packs small, and its data asks about 64 times whether to go on.
    const std::string big(64u << 20, '\0');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        archtest::TempDir dir;
        const std::string path = dir / (c.zip ? "big.zip" : "big.tar.gz");
        if (c.zip) {
            WriteZip(path, false, {{"small.txt", "s"}, {"big.bin", big}});
        } else {
            // Built here by hand because WriteZip makes only ZIP files. In the list below a null
            // data pointer stands for the one-byte member "s".
            archive* a = archive_write_new();
            archive_write_set_format_pax_restricted(a);
            archive_write_add_filter_gzip(a);
            archive_write_open_filename(a, path.c_str());
            for (const auto& [name, data] :
                 {std::pair<std::string, const std::string*>{"small.txt", nullptr},
                  std::pair<std::string, const std::string*>{"big.bin", &big}}) {
                archive_entry* e = archive_entry_new();
                archive_entry_set_pathname(e, name.c_str());
                archive_entry_set_filetype(e, AE_IFREG);
                archive_entry_set_perm(e, 0644);
                // A tar header comes before the data and holds its size, so the size must be set
                // before archive_write_header.
                archive_entry_set_size(e, data ? static_cast<la_int64_t>(data->size()) : 1);
                archive_write_header(a, e);
                if (data) archive_write_data(a, data->data(), data->size());
                else archive_write_data(a, "s", 1);
                archive_entry_free(e);
            }
            archive_write_free(a);
        }
        archtest::Library lib(c.file, c.prefix);
        ASSERT_TRUE(lib.loaded());
        StopWithinData stop;
        std::string output;
        // Hands over the address of `stop`, which comes back as `owner` in each question, and the
        // size of the record the callback expects. It returns 1 when the owner is accepted.
        ASSERT_EQ(lib.Entry<SetOwnerFn>("SetOwnerWindowEx64")(&stop, &StopInsideProc,
                                                             sizeof(ArcProgressInfo)),
                  1);
        // 8020 is the code for a pass stopped by the owner, distinct from the CRC failure above.
        EXPECT_EQ(lib.Command(c.extract(path, dir / "out"), &output), 0x8020) << output;
        // Must come before `stop` goes out of scope at the end of this round, or the library would
        // keep the address of a dead object.
        lib.Entry<KillOwnerFn>("KillOwnerWindowEx64")(&stop);
        // Two members were announced, small.txt and big.bin, and the first question after that
        // ended the pass. This shows that the stop fell inside the large member and not between
        // the two.
        EXPECT_EQ(stop.begun, 2);
        EXPECT_EQ(stop.within, 1);
        // What was finished before the stop stays; the member that was cut short leaves neither
        // its name nor a work file.
        EXPECT_EQ(ReadFile(dir / "out/small.txt"), "s");
        EXPECT_FALSE(Exists(dir / "out/big.bin"));
        EXPECT_TRUE(NoWorkFilesLeft(dir / "out"));
    }
}

// Records how far into the archive file each question says the pass is.
struct Positions {
    // One entry for each question that carried a full record, in the order asked.
    std::vector<int64_t> read;
    int64_t size = 0;
};

int RecordingProc(ARC_HWND owner, uint32_t, uint32_t, const ArcProgressInfo* info) {
    auto* p = static_cast<Positions*>(owner);
    // The two position fields are read only if the record is at least as long as this structure. A
    // shorter one may not contain them.
    if (info != nullptr && info->structSize >= sizeof(ArcProgressInfo)) {
        p->read.push_back(info->archiveRead);
        p->size = info->archiveSize;
    }
    return 1;
}

TEST(ArchiverExtract, QuestionsTellHowFarIntoTheArchiveThePassIs) {
    using SetOwnerFn = int (*)(ARC_HWND, ARC_OWNER_PROC, uint32_t);
    using KillOwnerFn = int (*)(ARC_HWND);
    archtest::TempDir dir;
    std::vector<std::pair<std::string, std::string>> members;
    // Twenty members of 200,000 bytes, stored without packing, make an archive of just over 4 MB,
    // so the position has room to move on from member to member.
    for (int i = 0; i < 20; ++i) {
        std::string data(200000, '\0');
        // Gives values from 0 to 250 that depend on place and member: in f0 byte 0 is 0 and byte 1
        // is 7919 % 251 = 138, while f1 starts with 1.
        for (size_t j = 0; j < data.size(); ++j) data[j] = char((j * 7919 + i) % 251);
        members.push_back({"f" + std::to_string(i), data});
    }
    WriteZip(dir / "t.zip", true, members);
    archtest::Library unzip("libunzip32.so", "UnZip");
    Positions positions;
    // An owner asking for the older, shorter record is still accepted.
    EXPECT_EQ(unzip.Entry<SetOwnerFn>("SetOwnerWindowEx64")(&positions, &RecordingProc, 16), 1);
    // Takes the short registration away again before the same owner is set with the full record
    // size.
    unzip.Entry<KillOwnerFn>("KillOwnerWindowEx64")(&positions);
    ASSERT_EQ(unzip.Entry<SetOwnerFn>("SetOwnerWindowEx64")(&positions, &RecordingProc,
                                                           sizeof(ArcProgressInfo)),
              1);
    std::string output;
    EXPECT_EQ(unzip.Command(UnZipExtract(dir / "t.zip", dir / "out"), &output), 0) << output;
    unzip.Entry<KillOwnerFn>("KillOwnerWindowEx64")(&positions);
    EXPECT_EQ(positions.size, static_cast<int64_t>(std::filesystem::file_size(dir / "t.zip")));
    // At least one question for each of the 20 members.
    ASSERT_GE(positions.read.size(), 20u);
    // The position may stand still between two questions but must never go back, since a progress
    // bar would jump.
    EXPECT_TRUE(std::is_sorted(positions.read.begin(), positions.read.end()));
    EXPECT_GE(positions.read.front(), 0);
    EXPECT_LE(positions.read.back(), positions.size);
    // Without this check, a library that reported 0 every time would pass all the others.
    EXPECT_GT(positions.read.back(), positions.size / 2);
}

TEST(ArchiverExtract, EmptyAndStickyFoldersAndNamesWithANewLineAreMade) {
    archtest::TempDir dir;
    // The folders have no files in them, so they can exist afterwards only if extraction makes
    // them for their own entries and not as parents of a file.
    archtest::WriteArchive(dir / "t.tar", false,
                           {{"empty_dir", AE_IFDIR, 0755},
                            {"sticky", AE_IFDIR, 01777},
                            {"new\nline.txt", AE_IFREG, 0644, "nl"}});
    WriteZip(dir / "t.zip", false, {{"empty_dir/", ""}, {"new\nline.txt", "nl"}});
    archtest::Library tar("libtar32.so", "Tar");
    archtest::Library unzip("libunzip32.so", "UnZip");
    std::string output;
    ASSERT_EQ(tar.Command("-x --use-directory=1 -f " + (dir / "t.tar") + " " + (dir / "tar"),
                          &output),
              0)
        << output;
    ASSERT_EQ(unzip.Command(UnZipExtract(dir / "t.zip", dir / "zip"), &output), 0) << output;
    for (const std::string out : {"tar", "zip"}) {
        SCOPED_TRACE(out);
        EXPECT_TRUE(std::filesystem::is_directory(dir / (out + "/empty_dir")));
        EXPECT_EQ(ReadFile(dir / (out + "/new\nline.txt")), "nl");
    }
    struct stat st {};
    // Must succeed before st_mode is looked at, as a failed stat leaves `st` without an answer.
    ASSERT_EQ(stat((dir / "tar/sticky").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The archive holds 01777, whose part under the mask 07000 is 01000. On disk that part must be
    // 0.
    EXPECT_EQ(st.st_mode & 07000, 0u);  // set-id and sticky bits are dropped
}

TEST(ArchiverExtract, NamedMembersEndThePassAtTheLastOneAskedFor) {
    // The member after the one asked for has a broken header: reading on would fail.
    archtest::TempDir dir;
    std::string broken = LzhMember("next.txt", "n", Crc16("n"));
    // Byte 0 of a member is the header length and byte 1 the checksum. Adding 1 makes it disagree
    // with the header while the length and the data stay as they were.
    broken[1] = static_cast<char>(broken[1] + 1);  // its header checksum
    WriteFile(dir / "t.lzh", LzhMember("first.txt", kGood, Crc16(kGood)) + broken + '\0');
    archtest::Library lha("libunlha32.so", "Unlha");
    std::string output;
    // Returns 0 because the pass ends once first.txt, the only name asked for, has been written.
    // The broken header behind it is not reached.
    EXPECT_EQ(lha.Command(LhaExtract(dir / "t.lzh", dir / "one") + " first.txt", &output), 0)
        << output;
    EXPECT_EQ(ReadFile(dir / "one/first.txt"), kGood);
    // The counterpart: asked for everything, the library does meet the broken header and fails.
    // This proves that the success above came from stopping early and not from a header that was
    // still readable.
    EXPECT_NE(lha.Command(LhaExtract(dir / "t.lzh", dir / "all"), &output), 0) << output;
}

TEST(ArchiverExtract, ArjNamesInCp932AreWrittenAsTheListingShowsThem) {
    if (!archtest::HavePeer("arj")) GTEST_SKIP() << "arj not installed";
    archtest::TempDir dir;
    const std::string nihon = "\x93\xfa\x96\x7b.txt";  // 日本.txt in CP932
    const std::string kan = "\x8a\xbf.txt";              // 漢.txt
    // The file names on disk are the raw CP932 bytes, so arj stores them in that form.
    WriteFile(dir / ("src/" + nihon), "nihon");
    WriteFile(dir / ("src/" + kan), "kan");
    // Run inside src with bare names, so the archive has no folder part in its names.
    auto peer = archtest::RunPeer("arj", {"a", "-y", dir / "t.arj", nihon, kan}, dir / "src");
    ASSERT_EQ(peer.exitCode, 0) << peer.output;
    archtest::Library arj("libunarj32j.so", "Unarj");
    const auto listed = arj.List(dir / "t.arj");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "日本.txt");
    std::string output;
    ASSERT_EQ(arj.Command("x -a -u -hp+ -hk -jyc " + (dir / "t.arj") + " " + (dir / "out") + "\\",
                          &output),
              0)
        << output;
    EXPECT_EQ(ReadFile(dir / "out/日本.txt"), "nihon");
    // Comparing the whole folder also shows that no second copy was left under the undecoded
    // bytes.
    EXPECT_EQ(archtest::Contents(dir / "out"), (std::vector<std::string>{"日本.txt", "漢.txt"}));

    // A member asked for by its listed name is found although the archive stores CP932.
    ASSERT_EQ(arj.Command("x -hp+ -hk -jyc " + (dir / "t.arj") + " " + (dir / "one") + "\\ 漢.txt",
                          &output),
              0)
        << output;
    // The name was given in UTF-8, so it has to be compared with the decoded member name. 日本.txt
    // must not appear, as it was not asked for.
    EXPECT_EQ(archtest::Contents(dir / "one"), std::vector<std::string>{"漢.txt"});
}

}  // namespace
