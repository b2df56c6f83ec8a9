// Hostile archives made here at test time, damaged archives, and a busy library.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ArchiverTestSupport.h"
#include "archivers/core/TextEncoding.h"

namespace {

using archtest::Exists;
using archtest::ReadFile;
using archtest::WriteFile;

using archtest::Contents;
using archtest::WriteArchive;

// Each entry tries another way out of the destination: an absolute name, climbing names, links
// made earlier in the same archive, and hard links to a file outside. One harmless file at the end
// shows that refusing the others does not stop the extraction.
TEST(ArchiverHostile, TarCorpusWritesNothingOutsideTheDestination) {
    archtest::TempDir dir;
    // A sibling of dest, so that "../outside" seen from inside dest really reaches it.
    const std::string outside = dir / "outside";
    WriteFile(outside + "/victim.txt", "original");
    // Order matters: a link has to come before the entry that goes through it, or there would be
    // nothing to follow. "a/../../outside/mid.txt" goes into a, back to dest, up to the temporary
    // folder and down into outside, so checking only the start of a name would miss it.
    WriteArchive(dir / "evil.tar", false,
                 {
                     {outside + "/abs.txt", AE_IFREG, 0644, "absolute"},
                     {"../outside/dotdot.txt", AE_IFREG, 0644, "dotdot"},
                     {"a/../../outside/mid.txt", AE_IFREG, 0644, "middle"},
                     {"link", AE_IFLNK, 0777, "", outside},
                     {"link/through.txt", AE_IFREG, 0644, "through a link"},
                     {"rel", AE_IFLNK, 0777, "", "../outside"},
                     {"rel/through2.txt", AE_IFREG, 0644, "through a relative link"},
                     {"hard", AE_IFREG, 0644, "overwritten", "", outside + "/victim.txt"},
                     {"hard2", AE_IFREG, 0644, "overwritten", "", "../outside/victim.txt"},
                     {"dev", AE_IFCHR, 0666},
                     {"fifo", AE_IFIFO, 0666},
                     {"suid.sh", AE_IFREG, 04755, "#!/bin/sh\n"},
                     {"ok/fine.txt", AE_IFREG, 0644, "fine"},
                 });
    archtest::Library tar("libtar32.so", "Tar");
    std::string output;
    const int code = tar.Command(
        "-x -v -I --use-directory=1 -f " + (dir / "evil.tar") + " " + (dir / "dest"), &output);
    EXPECT_EQ(code, 0x8030) << output;
    // The exact list catches a stray file under whatever name. The victim's content needs its own
    // check, because overwriting it through a hard link would leave the list the same.
    EXPECT_EQ(Contents(outside), (std::vector<std::string>{"victim.txt"})) << output;
    EXPECT_EQ(ReadFile(outside + "/victim.txt"), "original");
    EXPECT_EQ(ReadFile(dir / "dest/ok/fine.txt"), "fine");
    EXPECT_FALSE(Exists(dir / "dest/dev"));
    // Making a fifo needs no special rights, unlike making a device node, so this check also means
    // something for an ordinary user.
    EXPECT_FALSE(Exists(dir / "dest/fifo"));
    struct stat st {};
    ASSERT_EQ(stat((dir / "dest/suid.sh").c_str(), &st), 0);
    // 07000 covers set-user-ID, set-group-ID and sticky. The stored 04755 must come out as 0755:
    // the special bit gone, the plain permissions kept.
    EXPECT_EQ(st.st_mode & 07000, 0u);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST(ArchiverHostile, ZipWithClimbingNamesIsRefusedByEveryZipReader) {
    archtest::TempDir dir;
    // "../zip-evil.txt" lands in the temporary folder itself from either d1 or d2, so one check
    // serves both readers. The second name drops the leading slash of the path with substr(1): for
    // a folder /tmp/x it is "/tmp/../tmp/x/abs-evil.txt", which resolves to /tmp/x/abs-evil.txt.
    WriteArchive(dir / "evil.zip", true,
                 {{"../zip-evil.txt", AE_IFREG, 0644, "evil"},
                  {"/tmp/../" + (dir / "abs-evil.txt").substr(1), AE_IFREG, 0644, "evil"},
                  {"good.txt", AE_IFREG, 0644, "good"}});
    archtest::Library unzip("libunzip32.so", "UnZip");
    archtest::Library seven("lib7-zip32.so", "SevenZip");
    std::string output;
    EXPECT_EQ(
        unzip.Command("-x --j -s -V -i " + (dir / "evil.zip") + " " + (dir / "d1") + "\\", &output),
        0x8030);
    EXPECT_EQ(seven.Command("x  -o" + (dir / "d2") + "\\ -- " + (dir / "evil.zip"), &output),
              0x8030);
    EXPECT_FALSE(Exists(dir / "zip-evil.txt"));
    EXPECT_FALSE(Exists(dir / "abs-evil.txt"));
    // A refusal skips the entry but not the rest: the good file comes last and must still arrive,
    // although the command returned an error code.
    EXPECT_EQ(ReadFile(dir / "d1/good.txt"), "good");
    EXPECT_EQ(ReadFile(dir / "d2/good.txt"), "good");
}

// The link is put there by the test, not by the archive, so the extractor has to look at what is
// on disk.
TEST(ArchiverHostile, ExtractionDoesNotFollowALinkAlreadyInTheDestination) {
    archtest::TempDir dir;
    std::filesystem::create_directories(dir / "outside");
    std::filesystem::create_directories(dir / "dest");
    std::filesystem::create_directory_symlink(dir / "outside", dir / "dest/sub");
    // This name has no leading slash and no "..", so checking names alone would let it pass.
    WriteArchive(dir / "plain.tar", false, {{"sub/file.txt", AE_IFREG, 0644, "x"}});
    archtest::Library tar("libtar32.so", "Tar");
    std::string output;
    EXPECT_EQ(
        tar.Command("-x -v --use-directory=1 -f " + (dir / "plain.tar") + " " + (dir / "dest"),
                    &output),
        0x8030)
        << output;
    EXPECT_FALSE(Exists(dir / "outside/file.txt"));
}

// Damaged archives: an error code, never a crash, and the archive left as it was.
TEST(ArchiverDamaged, TruncatedAndCorruptArchivesGiveErrorsAndStayUnchanged) {
    archtest::TempDir dir;
    std::string content;
    // Varied digits keep the compressed data well above the 400 bytes touched below. The largest
    // product, 2999 * 7919 = 23749081, fits an int.
    for (int i = 0; i < 3000; ++i) content += std::to_string(i * 7919) + "\n";
    WriteFile(dir / "src/a.txt", content);
    WriteFile(dir / "src/b.txt", content + content);
    archtest::Library zip("libzip32j.so", "Zip");
    archtest::Library unzip("libunzip32.so", "UnZip");
    archtest::Library seven("lib7-zip32.so", "SevenZip");
    std::string output;
    ASSERT_EQ(zip.Command("-r " + (dir / "good.zip") + " " + (dir / "src") + "\\ *", &output), 0);
    ASSERT_EQ(
        seven.Command("a -r -t7z -- " + (dir / "good.7z") + " " + (dir / "src") + "\\ *", &output),
        0);
    const std::string zipBytes = ReadFile(dir / "good.zip");
    const std::string sevenBytes = ReadFile(dir / "good.7z");
    // ZIP keeps its directory at the end, so half a file has lost it. The same holds for the
    // shortened 7z below.
    WriteFile(dir / "trunc.zip", zipBytes.substr(0, zipBytes.size() / 2));
    std::string flipped = zipBytes;
    // XOR with a nonzero value changes every byte it touches. The range lies near the start and
    // leaves the directory at the end whole, so the damage is in the packed data rather than in
    // the list of files.
    for (size_t i = 60; i < 400 && i < flipped.size(); ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    WriteFile(dir / "corrupt.zip", flipped);
    WriteFile(dir / "trunc.7z", sevenBytes.substr(0, sevenBytes.size() * 2 / 3));
    WriteFile(dir / "garbage.zip", std::string(1000, '\x42'));
    WriteFile(dir / "empty.zip", "");

    // The command ends with a space because the archive's path is appended directly. The pointers
    // borrow the libraries above, which outlive the cases.
    struct Case {
        const archtest::Library* library;
        std::string command;
        std::string archive;
    };
    // missing.zip is never written, so its row covers an archive that cannot be opened at all.
    const std::vector<Case> cases = {
        {&unzip, "-t ", "trunc.zip"},   {&unzip, "-t ", "corrupt.zip"},
        {&unzip, "-t ", "garbage.zip"}, {&unzip, "-t ", "empty.zip"},
        {&seven, "t ", "trunc.7z"},     {&unzip, "-t ", "missing.zip"},
    };
    for (const auto& c : cases) {
        const std::string before = ReadFile(dir / c.archive);
        const int code = c.library->Command(c.command + (dir / c.archive), &output);
        // Only the error range is required, since each kind of damage may give its own code.
        EXPECT_GE(code, 0x8000) << c.archive << ": " << output;
        int listResult = 0;
        c.library->List(dir / c.archive, &listResult);  // must not crash
        EXPECT_EQ(ReadFile(dir / c.archive), before) << c.archive;
    }
    // Changing a damaged archive fails and leaves it, and no work file, behind.
    for (const std::string name : {"trunc.zip", "corrupt.zip"}) {
        const std::string before = ReadFile(dir / name);
        EXPECT_NE(zip.Command("-d -v " + (dir / name) + " b.txt", &output), 0) << name;
        EXPECT_EQ(ReadFile(dir / name), before) << name;
    }
    EXPECT_NE(seven.Command("d -ms=off -- " + (dir / "trunc.7z") + " -- b.txt", &output), 0);
    EXPECT_EQ(ReadFile(dir / "trunc.7z"), sevenBytes.substr(0, sevenBytes.size() * 2 / 3));
    // The iterator leaves out "." and "..", so a dot name found here is a leftover work file. It
    // looks at the top folder only, where the archives lie.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    }
    // The result reads the other way round from a command's: 0 means not a good archive.
    auto check = unzip.Entry<int (*)(const char*, int)>("CheckArchive");
    EXPECT_EQ(check((dir / "garbage.zip").c_str(), 0), 0);
    EXPECT_NE(check((dir / "good.zip").c_str(), 0), 0);
    EXPECT_EQ(check((dir / "corrupt.zip").c_str(), 2), 0);  // the full check reads the data
}

TEST(ArchiverBusy, ASecondOperationIsRefusedWhileOneRuns) {
    archtest::TempDir dir;
    // Opening a fifo for reading waits for a writer, which keeps the first operation running for
    // as long as the test needs, without sleeps.
    const std::string fifo = dir / "slow.tar";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    archtest::Library tar("libtar32.so", "Tar");
    auto running = tar.Entry<int (*)()>("GetRunning");
    EXPECT_EQ(running(), 0);
    // -1 lies outside the error range, so the check after the join fails if no code was stored.
    std::atomic<int> firstCode{-1};
    // The first operation blocks reading the pipe until this test writes to it.
    std::thread first([&] { firstCode = tar.Command("-t -v --display-dialog=1 -f " + fifo); });
    // The deadline keeps the test from spinning forever if the operation never starts; the next
    // check then reports it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (running() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(running(), 1);
    std::string output;
    // The refusal has to come before the fifo is opened. Otherwise this thread, the only one that
    // writes to it, would block as well.
    EXPECT_EQ(tar.Command("-t -v --display-dialog=1 -f " + fifo, &output), 0x801F);
    auto open = tar.Entry<ARC_HARC (*)(ARC_HWND, const char*, uint32_t)>("OpenArchive");
    EXPECT_EQ(open(nullptr, fifo.c_str(), 0), nullptr);
    // This open pairs with the waiting reader and releases it. The :: is needed because the local
    // variable open hides the system call.
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "not a tar archive", 17), 17);
    // Closing gives the reader its end of file. With the write end still open it could wait for
    // more data, and the join would not return.
    close(fd);
    first.join();
    EXPECT_GE(firstCode.load(), 0x8000);
    // A failed operation must clear the running state too, or the library would refuse everything
    // after it.
    EXPECT_EQ(running(), 0);
}

TEST(ArchiverOutput, ALongReportFillsTheBufferWithoutAnEnd) {
    archtest::TempDir dir;
    // 300 names of at least 27 characters come to over 8000, far more than the 400 bytes offered
    // below.
    for (int i = 0; i < 300; ++i)
        WriteFile(dir / ("src/file-with-a-long-name-" + std::to_string(i) + ".txt"), "x");
    archtest::Library zip("libzip32j.so", "Zip");
    archtest::Library unzip("libunzip32.so", "UnZip");
    ASSERT_EQ(zip.Command("-r " + (dir / "many.zip") + " " + (dir / "src") + "\\ *"), 0);
    auto command = unzip.Entry<int (*)(ARC_HWND, const char*, char*, uint32_t)>("");
    // The filler shows which bytes were never written. With the two searches below, the rule is
    // that a cut report uses all 400 bytes and has no terminating zero, so a caller must go by the
    // buffer's size and not by strlen.
    std::vector<char> buffer(400, '\x7F');
    ASSERT_EQ(command(nullptr, ("-v " + (dir / "many.zip")).c_str(), buffer.data(), 400), 0);
    EXPECT_EQ(std::find(buffer.begin(), buffer.end(), '\0'), buffer.end());
    EXPECT_EQ(std::find(buffer.begin(), buffer.end(), '\x7F'), buffer.end());
}

}  // namespace
