// Archives we write must be read back byte for byte by an independent extractor (Debian's lha).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "archivers/lzh/LzhArchive.h"
#include "archivers/lzh/LzhHeader.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened, so a test that expects an empty file has
// to check that it exists as well.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates missing parent folders, which lets tests use names such as "deep/a/b/c.dat" directly,
// and replaces earlier content.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Runs a program with arguments in `dir` and gives its exit status.
int RunProgram(const fs::path& dir, std::vector<std::string> args) {
    pid_t pid = fork();
    if (pid == 0) {
        // _exit leaves without the parent's exit handlers and without flushing stdio buffers
        // copied by fork. As in a shell, 126 and 127 stand for a program that could not be
        // started.
        if (chdir(dir.c_str()) != 0) _exit(126);
        std::FILE* devnull = std::fopen("/dev/null", "w");
        if (devnull) {
            dup2(fileno(devnull), 1);
            dup2(fileno(devnull), 2);
        }
        std::vector<char*> argv;
        // execvp wants writable, null-terminated strings and a null pointer at the end; the
        // strings belong to `args`, the function's own copy.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which no exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveLha() { return RunProgram("/", {"sh", "-c", "command -v lha"}) == 0; }

// The same seed gives the same bytes in each run and on each platform, as the standard fixes the
// output of mt19937. Each char takes the low eight bits of a number.
std::string Random(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(gen());
    return bytes;
}

// Text-like data: words drawn from a small vocabulary, as in source code or prose.
std::string Words(std::size_t size, unsigned seed) {
    static const char* vocabulary[] = {"the ",   "archive ", "member ", "header ", "size ",
                                       "of ",    "and ",     "file\n",  "to ",     "window ",
                                       "table ", "code ",    "0x1F ",   "return ", "int "};
    // The plain remainder is used to pick a word because the results of the standard distributions
    // differ between libraries. The 15 has to match the length of the vocabulary.
    std::mt19937 gen(seed);
    std::string text;
    while (text.size() < size) text += vocabulary[gen() % 15];
    // Cuts the last word so that the text has exactly `size` bytes.
    text.resize(size);
    return text;
}

// Gives each test a temporary folder of its own with a "src" folder for input. The parameter is
// the compression method.
class LzhArchiveTest : public ::testing::TestWithParam<lzh::Method> {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/lzhtestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        src_ = root_ / "src";
        fs::create_directories(src_);
        // Comes after root_ is set: TearDown also runs for a skipped test and removes the folder.
        if (!HaveLha()) GTEST_SKIP() << "lha is not installed";
    }
    void TearDown() override { fs::remove_all(root_); }

    // Extracts with lha into a fresh folder and gives that folder.
    fs::path ExtractWithLha(const fs::path& archive) {
        fs::path out = root_ / ("out" + std::to_string(extractions_++));
        fs::create_directories(out);
        // Tests the archive's checksums before extracting. These are EXPECT checks because ASSERT
        // would return without a value, which a function returning a path does not allow.
        EXPECT_EQ(RunProgram(out, {"lha", "t", archive.string()}), 0);
        EXPECT_EQ(RunProgram(out, {"lha", "xq", archive.string()}), 0);
        return out;
    }

    fs::path root_;
    fs::path src_;
    int extractions_ = 0;
};

struct Content {
    const char* name;
    std::string bytes;
};

// The order matters, since the listing checks below use these positions. The set covers no data,
// one byte, a run longer than the encoder's 256 KiB input chunk, random bytes, and text far larger
// than the 64 KiB window, which makes the encoder drop old history. Names include nested folders
// and non-ASCII text.
std::vector<Content> Contents() {
    return {
        {"empty.txt", ""},
        {"one.bin", "x"},
        {"repeat.txt", std::string(300000, 'a') + "tail"},
        {"random.bin", Random(200000, 7)},
        {"words.txt", Words(1500000, 3)},
        {"フォルダ/日本語の名前.txt", Words(20000, 5)},
        {"deep/a/b/c.dat", Random(5000, 9) + std::string(5000, '\0')},
    };
}

TEST_P(LzhArchiveTest, LhaExtractsEveryMemberByteForByte) {
    std::vector<lzh::Member> members;
    for (const Content& c : Contents()) {
        WriteFile(src_ / c.name, c.bytes);
        members.push_back({src_ / c.name, c.name});
    }
    fs::create_directories(src_ / "emptydir");
    members.push_back({src_ / "emptydir", "emptydir"});
    // The folder comes after the file inside it, so the extractor meets one that exists already.
    members.push_back({src_ / "フォルダ", "フォルダ"});

    fs::path archive = root_ / "test.lzh";
    lzh::Options options;
    options.method = GetParam();
    std::uint64_t lastDone = 0;
    auto written =
        lzh::WriteArchive(archive, members, options, [&](std::uint64_t done, std::uint64_t total) {
            // Progress may reach the total but not pass it.
            EXPECT_LE(done, total);
            lastDone = done;
            return true;
        });
    ASSERT_TRUE(written) << written.error().message.toStdString();
    EXPECT_GT(lastDone, 0u);

    fs::path out = ExtractWithLha(archive);
    // Calling Contents again gives the same bytes, as its generators have fixed seeds.
    for (const Content& c : Contents()) {
        ASSERT_TRUE(fs::exists(out / c.name)) << c.name;
        // Compared inside EXPECT_TRUE, so a mismatch names the file instead of printing megabytes
        // of content.
        EXPECT_TRUE(ReadFile(out / c.name) == c.bytes) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(out / "emptydir"));

    auto listed = lzh::ListArchive(archive);
    ASSERT_TRUE(listed);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(listed->size(), members.size());
    EXPECT_EQ((*listed)[0].method, "-lh0-");  // empty file
    EXPECT_EQ((*listed)[1].method, "-lh0-");  // one byte does not compress
    EXPECT_EQ((*listed)[3].method, "-lh0-");  // random data is stored
    EXPECT_EQ((*listed)[4].originalSize, 1500000u);
    if (GetParam() != lzh::Method::Stored) {
        // The text is built from 15 words and has to shrink to less than half with each
        // compressing method.
        EXPECT_LT((*listed)[4].compressedSize, 1500000u / 2);
    }
    EXPECT_EQ((*listed)[5].path, "フォルダ/日本語の名前.txt");
    // The member was given without a slash; the listing adds one for directories.
    EXPECT_EQ((*listed)[7].path, "emptydir/");
    EXPECT_TRUE((*listed)[7].isDirectory);
}

// A level-0 member as old DOS archivers wrote it: stored data, name with a backslash.
std::string Level0Member(const std::string& name, const std::string& data, std::uint16_t crc) {
    std::string h;
    // The size byte leaves out itself and the checksum, so the header has 24 bytes plus the name.
    // As it is one byte, names can have up to 233 characters.
    h += char(22 + name.size());
    h += '\0';  // checksum, set below
    h += "-lh0-";
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) h += char(v >> (8 * i));
    };
    // Compressed and original size are equal because the data is stored.
    put32(std::uint32_t(data.size()));
    put32(std::uint32_t(data.size()));
    put32(0x5A8E6000);  // a DOS date and time
    h += char(0x20);
    h += char(0);
    h += char(name.size());
    h += name;
    h += char(crc & 0xFF);
    h += char(crc >> 8);
    unsigned sum = 0;
    // The checksum is the low byte of the sum of all header bytes after the first two, so it is
    // worked out when the rest is complete.
    for (std::size_t i = 2; i < h.size(); ++i) sum += std::uint8_t(h[i]);
    h[1] = char(sum & 0xFF);
    return h + data;
}

// CRC-16 worked out bit by bit without the Crc16 class, lowest bit first with the reflected
// polynomial 0xA001 and a start value of 0. The single byte 0x01 gives 0xC0C1.
std::uint16_t Crc16Of(const std::string& data) {
    std::uint16_t crc = 0;
    for (unsigned char c : data) {
        crc ^= c;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

TEST_P(LzhArchiveTest, RewriteDeletesAddsAndReplacesKeepingOtherMembersUnchanged) {
    WriteFile(src_ / "a.txt", Words(50000, 1));
    WriteFile(src_ / "b.txt", Words(60000, 2));
    WriteFile(src_ / "c.txt", Words(70000, 4));
    fs::path archive = root_ / "x.lzh";
    lzh::Options options;
    options.method = GetParam();
    ASSERT_TRUE(lzh::WriteArchive(
        archive, {{src_ / "a.txt", "a.txt"}, {src_ / "b.txt", "sub/b.txt"}}, options));
    const std::string before = ReadFile(archive);

    // Delete a.txt, replace sub/b.txt with other content, add c.txt; written over itself.
    WriteFile(src_ / "b2.txt", "new content of b");
    // The filter turns down a.txt alone. The old sub/b.txt passes it and is dropped because an
    // added member has the same name.
    auto rewritten = lzh::RewriteArchive(
        archive, archive, [](const lzh::EntryInfo& e) { return e.path != "a.txt"; },
        {{src_ / "b2.txt", "sub/b.txt"}, {src_ / "c.txt", "c.txt"}}, options);
    ASSERT_TRUE(rewritten) << rewritten.error().message.toStdString();
    fs::path out = ExtractWithLha(archive);
    EXPECT_FALSE(fs::exists(out / "a.txt"));
    EXPECT_EQ(ReadFile(out / "sub/b.txt"), "new content of b");
    EXPECT_TRUE(ReadFile(out / "c.txt") == Words(70000, 4));

    // Keeping everything copies the members' bytes as they were.
    fs::path copy = root_ / "copy.lzh";
    // An empty `keep` function accepts each member.
    ASSERT_TRUE(lzh::RewriteArchive(root_ / "x.lzh", copy, {}, {}, options));
    EXPECT_TRUE(ReadFile(copy) == ReadFile(archive));
    // Shows that the rewrite above did change the file.
    EXPECT_NE(before, ReadFile(archive));
}

TEST_P(LzhArchiveTest, OlderHeaderLevelsAreCopiedAsTheyAre) {
    const std::string data = "old member data";
    fs::path archive = root_ / "old.lzh";
    // The zero byte behind the member is the mark that ends the archive.
    WriteFile(archive, Level0Member("DIR\\OLD.TXT", data, Crc16Of(data)) + std::string(1, '\0'));
    auto listed = lzh::ListArchive(archive);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    // The listing shows "/" where the header has a backslash; the comparison of raw bytes further
    // down shows that the copied header still has the backslash.
    EXPECT_EQ((*listed)[0].path, "DIR/OLD.TXT");
    EXPECT_EQ((*listed)[0].headerLevel, 0);

    WriteFile(src_ / "new.txt", Words(3000, 8));
    lzh::Options options;
    options.method = GetParam();
    ASSERT_TRUE(
        lzh::RewriteArchive(archive, archive, {}, {{src_ / "new.txt", "new.txt"}}, options));
    const std::string bytes = ReadFile(archive);
    const std::string old = Level0Member("DIR\\OLD.TXT", data, Crc16Of(data));
    // The old member comes first, so the rewritten archive has to begin with its exact bytes,
    // checksum and date included.
    EXPECT_EQ(bytes.substr(0, old.size()), old);
    fs::path out = ExtractWithLha(archive);
    EXPECT_TRUE(ReadFile(out / "new.txt") == Words(3000, 8));
}

TEST_P(LzhArchiveTest, DamagedArchiveIsRefusedAndLeftAlone) {
    WriteFile(src_ / "a.txt", Words(50000, 1));
    fs::path archive = root_ / "x.lzh";
    lzh::Options options;
    options.method = GetParam();
    ASSERT_TRUE(lzh::WriteArchive(archive, {{src_ / "a.txt", "a.txt"}}, options));
    std::string bytes = ReadFile(archive);
    // Half the file ends inside the data of the one member: its header is whole, but the data it
    // announces is not.
    const std::string truncated = bytes.substr(0, bytes.size() / 2);
    WriteFile(archive, truncated);
    auto rewritten =
        lzh::RewriteArchive(archive, archive, {}, {{src_ / "a.txt", "b.txt"}}, options);
    ASSERT_FALSE(rewritten);
    EXPECT_EQ(rewritten.error().code, lzh::kBadArchive);
    // Input and output are the same path here, so a refused rewrite has to leave the damaged file
    // as it was.
    EXPECT_EQ(ReadFile(archive), truncated);

    // Long enough for the fixed part of a header, but its third byte is 'i' where the method has
    // to start with '-'.
    WriteFile(archive, "this is not an archive at all");
    EXPECT_FALSE(lzh::ListArchive(archive));
    EXPECT_FALSE(lzh::ListArchive(root_ / "missing.lzh"));
}

TEST_P(LzhArchiveTest, CancelledOrFailedWriteLeavesNoPartialArchive) {
    WriteFile(src_ / "a.txt", Words(400000, 1));
    fs::path archive = root_ / "x.lzh";
    WriteFile(archive, "previous");
    lzh::Options options;
    options.method = GetParam();
    // The callback refuses at its first call, so the run stops with the old file still in place.
    auto cancelled = lzh::WriteArchive(archive, {{src_ / "a.txt", "a.txt"}}, options,
                                       [](std::uint64_t, std::uint64_t) { return false; });
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().code, lzh::kCancelled);
    EXPECT_EQ(ReadFile(archive), "previous");

    auto missing = lzh::WriteArchive(archive, {{src_ / "nope.txt", "nope.txt"}}, options);
    ASSERT_FALSE(missing);
    EXPECT_EQ(ReadFile(archive), "previous");
    // Looks for temporary files left beside the target by the text ".x.lzh" in their names. The
    // archive itself has no dot in front and does not match. If the naming of temporary files
    // changes, this check has to change too.
    for (const auto& entry : fs::directory_iterator(root_))
        EXPECT_EQ(entry.path().filename().string().find(".x.lzh"), std::string::npos);

    // The target's folder does not exist, and writing has to report that as an error.
    auto noFolder =
        lzh::WriteArchive(root_ / "no/such/dir/y.lzh", {{src_ / "a.txt", "a.txt"}}, options);
    EXPECT_FALSE(noFolder);
}

TEST_P(LzhArchiveTest, LibarchiveReadsOurNamesAndData) {
    // Skipped where bsdtar, the command-line front end of libarchive, is not installed.
    if (RunProgram("/", {"sh", "-c", "command -v bsdtar"}) != 0) GTEST_SKIP();
    WriteFile(src_ / "日本語.txt", Words(100000, 6));
    fs::path archive = root_ / "j.lzh";
    lzh::Options options;
    options.method = GetParam();
    // The stored path has a folder that the source lacks on disk, so the file can only turn up
    // there if the member's name was used.
    ASSERT_TRUE(lzh::WriteArchive(archive, {{src_ / "日本語.txt", "資料/日本語.txt"}}, options));
    fs::path out = root_ / "bsd";
    fs::create_directories(out);
    ASSERT_EQ(RunProgram(out, {"bsdtar", "-xf", archive.string()}), 0);
    EXPECT_TRUE(ReadFile(out / "資料/日本語.txt") == Words(100000, 6));
}

// Members of one to four bytes, compressed although that makes them larger: a block of a single
// symbol must be written so that libarchive reads it as well as lhasa.
TEST_P(LzhArchiveTest, TinyCompressedMembersAreReadByEveryReader) {
    if (GetParam() == lzh::Method::Stored) GTEST_SKIP();
    if (RunProgram("/", {"sh", "-c", "command -v bsdtar"}) != 0) GTEST_SKIP();
    // "x", "aa" and "aaa" use one literal each, as the last two bytes are too short for a match.
    // "aaaa" is a literal and a match of length 3 at distance 1, so it has a single position
    // symbol. The inputs of bytes 0 and 1 lead to the literal table that SendBlock extends to byte
    // 2. "\0\1" needs its explicit length, or the string would end at the zero.
    const std::vector<std::string> inputs = {"x", "aa", "aaa", "xy", "abcd", "aaaa", std::string(3, '\0'), "\1", std::string("\0\1", 2)};
    std::vector<lzh::Member> members;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        WriteFile(src_ / ("t" + std::to_string(i)), inputs[i]);
        members.push_back({src_ / ("t" + std::to_string(i)), "t" + std::to_string(i)});
    }
    lzh::Options options;
    options.method = GetParam();
    // Otherwise these members would be stored and the encoder's tables would not be tested.
    options.storeWhenLarger = false;
    const fs::path archive = root_ / "tiny.lzh";
    ASSERT_TRUE(lzh::WriteArchive(archive, members, options));
    const fs::path byLha = ExtractWithLha(archive);
    const fs::path byLibarchive = root_ / "bsd";
    fs::create_directories(byLibarchive);
    EXPECT_EQ(RunProgram(byLibarchive, {"bsdtar", "-xf", archive.string()}), 0);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadFile(byLha / ("t" + std::to_string(i))), inputs[i]);
        EXPECT_EQ(ReadFile(byLibarchive / ("t" + std::to_string(i))), inputs[i]);
    }
}

// A level-2 header whose 64-bit size extension makes header size + packed size wrap to 0 used
// to keep the scanner on the same member for ever, adding an entry per pass.
TEST(LzhHostileHeaders, SizesThatWrapAroundAreADamagedArchive) {
    char pattern[] = "/tmp/lzhwrapXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    lzh::HeaderFields fields;
    fields.method = "-lh0-";
    fields.path = "a.txt";
    fields.largeSizes = true;
    // The length does not depend on the sizes, so it can be measured before they are chosen.
    const std::size_t headerSize = lzh::BuildLevel2Header(fields).size();
    // Added to the header size, the first value wraps to 0 and the second to 1. The third is
    // negative when read as a signed number. The last does not wrap but is more than the five
    // bytes that follow the header.
    for (std::uint64_t packed : {std::uint64_t(0) - headerSize, std::uint64_t(0) - headerSize + 1,
                                 std::uint64_t(1) << 63, std::uint64_t(1000)}) {
        SCOPED_TRACE(packed);
        fields.compressedSize = packed;
        const auto header = lzh::BuildLevel2Header(fields);
        const fs::path archive = root / "wrap.lzh";
        WriteFile(archive, std::string(header.begin(), header.end()) + "data" + '\0');
        auto listed = lzh::ListArchive(archive);
        ASSERT_FALSE(listed);
        EXPECT_EQ(listed.error().code, lzh::kBadArchive);
        WriteFile(root / "new.txt", "new");
        // The added source file is valid, so the error has to come from the archive.
        auto rewritten = lzh::RewriteArchive(archive, archive, {}, {{root / "new.txt", "new.txt"}},
                                             lzh::Options{});
        ASSERT_FALSE(rewritten);
        EXPECT_EQ(rewritten.error().code, lzh::kBadArchive);
    }
    fs::remove_all(root);
}

std::string MethodName(const ::testing::TestParamInfo<lzh::Method>& info) {
    // Indexed by the enum's value, so the order has to be that of lzh::Method. GoogleTest allows
    // letters, digits and underscores in these names.
    static const char* const names[] = {"Stored", "Lh5", "Lh6", "Lh7"};
    return names[int(info.param)];
}

// Runs each TEST_P above once per method, under names such as
// Methods/LzhArchiveTest.DamagedArchiveIsRefusedAndLeftAlone/Lh5. A method added to the enum needs
// an entry here and in MethodName.
INSTANTIATE_TEST_SUITE_P(Methods, LzhArchiveTest,
                         ::testing::Values(lzh::Method::Lh5, lzh::Method::Lh6, lzh::Method::Lh7,
                                           lzh::Method::Stored),
                         MethodName);

}  // namespace
