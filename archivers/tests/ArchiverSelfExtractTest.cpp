// Self-extracting archives: made by each library that makes them, run where they lie, and hostile
// archives appended to the stub.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ArchiverTestSupport.h"
#include "archivers/core/ElfImage.h"
#include "archivers/core/SelfExtractorBuilder.h"

namespace {

using archtest::Exists;
using archtest::ReadFile;
using archtest::WriteFile;

// An even number of seconds, since DOS-style times, as in CAB, count in steps of two and would
// round an odd one.
constexpr time_t kStamp = 1700000000;
// The size checks and the direct calls to WriteSelfExtractor use this path; the ZIP row below
// names the same stub without a folder.
const std::string kStub = std::string(ARCHIVERS_BIN_DIR) + "/sfx32gui.dat";

// The tree mixes what tends to break on the way: names and text beyond ASCII, a nested folder, a
// longer file that compresses, and binary data.
void MakeTree(const std::string& root) {
    WriteFile(root + "/a.txt", "alpha\n");
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "日本語の行 " + std::to_string(i % 31) + "\n";
    WriteFile(root + "/日本語.txt", text);
    // The length is given because the data starts with a zero byte; without it the string would be
    // empty.
    WriteFile(root + "/sub/深い/b.bin", std::string("\0\1\2\3", 4));
    archtest::SetTime(root + "/a.txt", kStamp);
}

// The files of a tree with their contents, for comparing two trees.
std::vector<std::pair<std::string, std::string>> Files(const std::string& root) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& name : archtest::Contents(root)) {
        const std::string path = root + "/" + name;
        // Contents lists folders as well, and they have no bytes to compare. An empty folder
        // therefore makes no difference between two trees.
        if (std::filesystem::is_regular_file(path)) out.emplace_back(name, ReadFile(path));
    }
    return out;
}

// The mask can only be read by setting it, so it is replaced for a moment and put back. It belongs
// to the whole process: call this while no other thread is creating files.
mode_t Umask() {
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// Moves the self-extracting file into a folder of its own and runs it from elsewhere.
archtest::Peer RunAlone(const std::string& exe, const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string moved = folder + "/" + std::filesystem::path(exe).filename().string();
    // Moving instead of copying takes the program away from the archive it was made from, so what
    // it extracts has to come from its own bytes. Both paths must be on one file system for the
    // rename.
    std::filesystem::rename(exe, moved);
    // Started from "/", the program can reach its folder only through its own path, not through
    // the current directory.
    auto run = arc::RunProgram(moved, {}, "/");
    if (!run.ok()) return {};
    return {run.value().exitCode, run.value().output};
}

// One row for each library. Both command strings end with a space because paths are appended to
// them directly.
struct MadeBy {
    const char* label;
    const char* file;
    const char* prefix;
    const char* archive;
    const char* pack;  // + archive + source directory
    const char* sfx;   // + archive
};

TEST(ArchiverSelfExtract, EachLibraryMakesAFileThatExtractsBesideItself) {
    const MadeBy cases[] = {
        {"LHA", "libunlha32.so", "Unlha", "t.lzh", "u -a1 -r2 -x1 -o2 -l1 -jp1 ", "s -gw3 -x1 "},
        {"CAB", "libcab32.so", "Cab", "t.cab", "-a -r ", "-f "},
        {"ZIP", "libzip32j.so", "Zip", "t.zip", "-r -S -6 -v -D ", "--sfx=sfx32gui.dat "},
    };
    for (const MadeBy& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each row, since they all make t.exe and extract into run.
        archtest::TempDir dir;
        MakeTree(dir / "src");
        archtest::Library library(c.file, c.prefix);
        ASSERT_TRUE(library.loaded());
        std::string output;
        const std::string archive = dir / c.archive;
        ASSERT_EQ(library.Command(c.pack + archive + " " + (dir / "src") + "\\ *", &output), 0)
            << output;
        ASSERT_EQ(library.Command(c.sfx + archive, &output), 0) << output;
        const std::string exe = dir / "t.exe";
        struct stat st {};
        ASSERT_EQ(stat(exe.c_str(), &st), 0);
        // An ordinary new program file: with a mask of 022 this is 0755. Comparing under 07777
        // also rules out special bits.
        EXPECT_EQ(st.st_mode & 07777, 0777 & ~Umask());
        // The file is exactly the stub followed by the archive, with nothing between or after
        // them.
        EXPECT_EQ(st.st_size,
                  std::filesystem::file_size(kStub) + std::filesystem::file_size(archive));
        EXPECT_TRUE(Exists(archive));  // the archive itself stays

        const auto run = RunAlone(exe, dir / "run");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        auto extracted = Files(dir / "run");
        // The program itself was moved into run, so it is taken out before the trees are compared.
        extracted.erase(std::remove_if(extracted.begin(), extracted.end(),
                                       [](const auto& f) { return f.first == "t.exe"; }),
                        extracted.end());
        EXPECT_EQ(extracted, Files(dir / "src"));
        EXPECT_EQ(archtest::ModTime(dir / "run/a.txt"), kStamp);
    }
}

TEST(ArchiverSelfExtract, SevenZipArchiveAfterTheStubExtractsToo) {
    // The program's own route (stub bytes, then the archive's) for 7z and for ZIP made by 7-zip32.
    for (const char* name : {"t.7z", "t.zip"}) {
        SCOPED_TRACE(name);
        archtest::TempDir dir;
        MakeTree(dir / "src");
        archtest::Library seven("lib7-zip32.so", "SevenZip");
        std::string output;
        // Converted to a string first, because == on two char pointers would compare addresses.
        const std::string type = std::string(name) == "t.7z" ? "-t7z" : "-tzip";
        ASSERT_EQ(
            seven.Command("a -r " + type + " -- " + (dir / name) + " " + (dir / "src") + "\\ *",
                          &output),
            0)
            << output;
        // Calls the builder directly, so the result does not depend on a library's own command for
        // making such files.
        ASSERT_TRUE(arc::WriteSelfExtractor(kStub, dir / name, dir / "t.exe").ok());
        const auto run = RunAlone(dir / "t.exe", dir / "run");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(ReadFile(dir / "run/日本語.txt"), ReadFile(dir / "src/日本語.txt"));
        EXPECT_EQ(ReadFile(dir / "run/sub/深い/b.bin"), std::string("\0\1\2\3", 4));
    }
}

TEST(ArchiverSelfExtract, HostileArchiveAfterTheStubWritesNothingOutside) {
    for (const bool zip : {false, true}) {
        SCOPED_TRACE(zip ? "zip" : "tar");
        archtest::TempDir dir;
        const std::string outside = dir / "outside";
        WriteFile(outside + "/victim.txt", "original");
        // Neither the archive's name nor the program's tells the format, and both are the same in
        // the two rounds, so the stub has to recognise it from the data. The folder run lies
        // beside outside, so "../outside" reaches it.
        archtest::WriteArchive(dir / "evil", zip,
                               {
                                   {outside + "/abs.txt", AE_IFREG, 0644, "absolute"},
                                   {"../outside/dotdot.txt", AE_IFREG, 0644, "dotdot"},
                                   {"link", AE_IFLNK, 0777, "", outside},
                                   {"link/through.txt", AE_IFREG, 0644, "through a link"},
                                   {"hard", AE_IFREG, 0644, "", "", outside + "/victim.txt"},
                                   {"dev", AE_IFCHR, 0666},
                                   {"fifo", AE_IFIFO, 0666},
                                   {"suid.sh", AE_IFREG, 04755, "#!/bin/sh\n"},
                                   {"ok/fine.txt", AE_IFREG, 0644, "fine"},
                               });
        ASSERT_TRUE(arc::WriteSelfExtractor(kStub, dir / "evil", dir / "evil.exe").ok());
        const auto run = RunAlone(dir / "evil.exe", dir / "run");
        EXPECT_NE(run.exitCode, 0) << run.output;  // the refusals are reported
        EXPECT_EQ(archtest::Contents(outside), (std::vector<std::string>{"victim.txt"}));
        EXPECT_EQ(ReadFile(outside + "/victim.txt"), "original");
        EXPECT_EQ(ReadFile(dir / "run/ok/fine.txt"), "fine");
        EXPECT_FALSE(Exists(dir / "run/dev"));
        EXPECT_FALSE(Exists(dir / "run/fifo"));
        // The listing above covers only outside; this looks for a climbing file that stopped one
        // level up, beside run.
        EXPECT_FALSE(Exists(dir / "dotdot.txt"));
        struct stat st {};
        // Must exist: the entry with the special bit is extracted without that bit, not refused.
        ASSERT_EQ(stat((dir / "run/suid.sh").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07000, 0u);
    }
}

TEST(ArchiverSelfExtract, FailuresMakeNoFile) {
    archtest::TempDir dir;
    MakeTree(dir / "src");
    archtest::Library zip("libzip32j.so", "Zip");
    archtest::Library lha("libunlha32.so", "Unlha");
    archtest::Library cab("libcab32.so", "Cab");
    std::string output;
    ASSERT_EQ(zip.Command("-r " + (dir / "z.zip") + " " + (dir / "src") + "\\ a.txt", &output), 0);
    // The library is held by reference, so the rows use the three loaded above.
    struct Row {
        const archtest::Library& library;
        std::string line;
        int code;
    };
    // Each cause has its own exact code. The LHA row passes a perfectly good ZIP file, so only the
    // format is wrong; the two stub rows share one code, whether the stub is missing or is just
    // text.
    const Row rows[] = {
        {zip, "--sfx=nosuch.dat " + (dir / "z.zip"), 0x8031},                   // no such stub
        {zip, "--sfx=" + (dir / "src/a.txt") + " " + (dir / "z.zip"), 0x8031},  // not a program
        {lha, "s -gw3 -x1 " + (dir / "z.zip"), 0x801B},  // not an LHA archive
        {cab, "-f " + (dir / "none.cab"), 0x8018},       // no archive at all
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.library.Command(row.line, &output), row.code) << row.line << "\n" << output;
        // The output takes its name from the archive: z.zip would give z.exe, and none.cab would
        // give none.exe.
        EXPECT_FALSE(Exists(dir / "z.exe")) << row.line;
        EXPECT_FALSE(Exists(dir / "none.exe")) << row.line;
    }
    // The full listing also finds half-written or temporary files under other names, and shows
    // that the source and the ZIP are still there.
    EXPECT_EQ(archtest::Contents(dir.path()),
              (std::vector<std::string>{"src", "src/a.txt", "src/sub", "src/sub/深い",
                                        "src/sub/深い/b.bin", "src/日本語.txt", "z.zip"}));
}

TEST(ArchiverSelfExtract, StubImageAndNames) {
    auto size = arc::ElfImageSize(kStub);
    ASSERT_TRUE(size.ok()) << size.status().text;
    // The size worked out from the image must match the whole file. In a self-extracting file the
    // archive starts at just this offset, so a wrong value would point into the stub or past the
    // archive's start.
    EXPECT_EQ(static_cast<uintmax_t>(size.value()), std::filesystem::file_size(kStub));
    archtest::TempDir dir;
    WriteFile(dir / "text", "not a program");
    EXPECT_FALSE(arc::ElfImageSize(dir / "text").ok());
    // The stub alone has nothing to extract.
    auto run = arc::RunProgram(kStub, {}, dir.path());
    // Starting the program must succeed; the failure expected next is the program's own exit code.
    ASSERT_TRUE(run.ok());
    EXPECT_NE(run.value().exitCode, 0);
    struct Name {
        const char* archive;
        const char* exe;
    };
    // Only the last extension is replaced, so a.b.zip gives a.b.exe. A dot in a folder name does
    // not count: /d.x/arc just gains .exe. A trailing dot is an empty extension, so "a." gives
    // a.exe and not "a..exe".
    for (const Name& n : {Name{"/d/a.lzh", "/d/a.exe"}, Name{"/d/a.b.zip", "/d/a.b.exe"},
                          Name{"/d.x/arc", "/d.x/arc.exe"}, Name{"a.", "a.exe"}}) {
        EXPECT_EQ(arc::SelfExtractorName(n.archive), n.exe);
    }
}

}  // namespace
