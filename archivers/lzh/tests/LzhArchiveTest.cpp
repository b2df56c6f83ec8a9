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

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Runs a program with arguments in `dir` and gives its exit status.
int RunProgram(const fs::path& dir, std::vector<std::string> args) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        std::FILE* devnull = std::fopen("/dev/null", "w");
        if (devnull) {
            dup2(fileno(devnull), 1);
            dup2(fileno(devnull), 2);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveLha() { return RunProgram("/", {"sh", "-c", "command -v lha"}) == 0; }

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
    std::mt19937 gen(seed);
    std::string text;
    while (text.size() < size) text += vocabulary[gen() % 15];
    text.resize(size);
    return text;
}

class LzhArchiveTest : public ::testing::TestWithParam<lzh::Method> {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/lzhtestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        src_ = root_ / "src";
        fs::create_directories(src_);
        if (!HaveLha()) GTEST_SKIP() << "lha is not installed";
    }
    void TearDown() override { fs::remove_all(root_); }

    // Extracts with lha into a fresh folder and gives that folder.
    fs::path ExtractWithLha(const fs::path& archive) {
        fs::path out = root_ / ("out" + std::to_string(extractions_++));
        fs::create_directories(out);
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
    members.push_back({src_ / "フォルダ", "フォルダ"});

    fs::path archive = root_ / "test.lzh";
    lzh::Options options;
    options.method = GetParam();
    std::uint64_t lastDone = 0;
    auto written =
        lzh::WriteArchive(archive, members, options, [&](std::uint64_t done, std::uint64_t total) {
            EXPECT_LE(done, total);
            lastDone = done;
            return true;
        });
    ASSERT_TRUE(written) << written.error().message.toStdString();
    EXPECT_GT(lastDone, 0u);

    fs::path out = ExtractWithLha(archive);
    for (const Content& c : Contents()) {
        ASSERT_TRUE(fs::exists(out / c.name)) << c.name;
        EXPECT_TRUE(ReadFile(out / c.name) == c.bytes) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(out / "emptydir"));

    auto listed = lzh::ListArchive(archive);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), members.size());
    EXPECT_EQ((*listed)[0].method, "-lh0-");  // empty file
    EXPECT_EQ((*listed)[1].method, "-lh0-");  // one byte does not compress
    EXPECT_EQ((*listed)[3].method, "-lh0-");  // random data is stored
    EXPECT_EQ((*listed)[4].originalSize, 1500000u);
    if (GetParam() != lzh::Method::Stored) {
        EXPECT_LT((*listed)[4].compressedSize, 1500000u / 2);
    }
    EXPECT_EQ((*listed)[5].path, "フォルダ/日本語の名前.txt");
    EXPECT_EQ((*listed)[7].path, "emptydir/");
    EXPECT_TRUE((*listed)[7].isDirectory);
}

INSTANTIATE_TEST_SUITE_P(Methods, LzhArchiveTest,
                         ::testing::Values(lzh::Method::Lh5, lzh::Method::Lh6, lzh::Method::Lh7,
                                           lzh::Method::Stored));

}  // namespace
