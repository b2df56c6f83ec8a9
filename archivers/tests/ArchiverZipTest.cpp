// ZIP and 7z through our libraries, against Info-ZIP, bsdtar and 7-Zip.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ArchiverTestSupport.h"
#include "archivers/core/TextEncoding.h"

namespace {

using archtest::Exists;
using archtest::ReadFile;
using archtest::WriteFile;

// ZIP's DOS time fields count in steps of two seconds, so an odd second could not come back
// unchanged from them.
constexpr time_t kStamp = 1700000000;  // 2023-11-14 22:13:20 UTC, an even second

// A small tree: Japanese names, a nested file, an empty directory, fixed time stamps.
void MakeTree(const std::string& root) {
    WriteFile(root + "/a.txt", "alpha\n");
    WriteFile(root + "/日本語.txt", std::string(5000, 'j'));
    // The length is given because the data begins with a NUL byte, where a plain C string would
    // end at once.
    WriteFile(root + "/sub/深い/b.bin", std::string("\0\1\2\3", 4));
    std::filesystem::create_directories(root + "/空のフォルダ");
    // Stamps are set after everything has been created, since adding an entry to a folder changes
    // that folder's own modification time.
    for (const char* p :
         {"/a.txt", "/日本語.txt", "/sub/深い/b.bin", "/sub/深い", "/sub", "/空のフォルダ"}) {
        archtest::SetTime(root + p, kStamp);
    }
}

// Compares contents for three files but time stamps only for the two at the top. Folder times are
// not compared. Passing root into each message shows which program's output differed.
void ExpectTree(const std::string& root, bool withEmptyDirectory = true) {
    EXPECT_EQ(ReadFile(root + "/a.txt"), "alpha\n") << root;
    EXPECT_EQ(ReadFile(root + "/日本語.txt"), std::string(5000, 'j')) << root;
    EXPECT_EQ(ReadFile(root + "/sub/深い/b.bin"), std::string("\0\1\2\3", 4)) << root;
    EXPECT_EQ(archtest::ModTime(root + "/a.txt"), kStamp) << root;
    EXPECT_EQ(archtest::ModTime(root + "/日本語.txt"), kStamp) << root;
    if (withEmptyDirectory) {
        EXPECT_TRUE(std::filesystem::is_directory(root + "/空のフォルダ")) << root;
    }
}

// Sorting is by bytes, so expected lists must be written in that order: ASCII names come before
// Japanese ones in UTF-8, and "sub/" before "sub/深い/".
std::vector<std::string> Names(const std::vector<archtest::Listed>& listed) {
    std::vector<std::string> names;
    for (const auto& l : listed) names.push_back(l.name);
    std::sort(names.begin(), names.end());
    return names;
}

// Packs the tree once, then has each available reader extract it to its own folder, so that no
// reader can pass on files left by another.
TEST(ArchiverZip, CreatedZipIsReadByUnzipAndBsdtarAndByUs) {
    archtest::TempDir dir;
    MakeTree(dir / "src");
    archtest::Library zip("libzip32j.so", "Zip");
    archtest::Library unzip("libunzip32.so", "UnZip");
    ASSERT_TRUE(zip.loaded() && unzip.loaded());
    std::string output;
    ASSERT_EQ(
        zip.Command("-r -S -6 -v -D " + (dir / "t.zip") + " " + (dir / "src") + "\\ *", &output), 0)
        << output;

    // The stored names are relative to the base folder given before the backslash, and folders are
    // listed with a trailing slash.
    const auto names = Names(unzip.List(dir / "t.zip"));
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "sub/", "sub/深い/", "sub/深い/b.bin",
                                               "日本語.txt", "空のフォルダ/"}));
    if (archtest::HavePeer("unzip")) {
        const auto peer =
            archtest::RunPeer("unzip", {"-qq", "-o", dir / "t.zip", "-d", dir / "byunzip"});
        EXPECT_EQ(peer.exitCode, 0) << peer.output;
        ExpectTree(dir / "byunzip");
    }
    if (archtest::HavePeer("bsdtar")) {
        // bsdtar changes into the folder given with -C, so it must exist already; unzip creates
        // its -d folder itself.
        std::filesystem::create_directories(dir / "bybsdtar");
        const auto peer =
            archtest::RunPeer("bsdtar", {"-xf", dir / "t.zip", "-C", dir / "bybsdtar"});
        EXPECT_EQ(peer.exitCode, 0) << peer.output;
        ExpectTree(dir / "bybsdtar");
    }
    ASSERT_EQ(
        unzip.Command("-u --j -s -V -i " + (dir / "t.zip") + " " + (dir / "byus") + "\\", &output),
        0)
        << output;
    ExpectTree(dir / "byus");
    EXPECT_EQ(unzip.Command("-t " + (dir / "t.zip"), &output), 0) << output;
}

// The reverse direction: an outside program writes the archive and UnZip has to list and extract
// it.
TEST(ArchiverZip, ZipMadeByInfoZipIsListedAndExtracted) {
    if (!archtest::HavePeer("zip")) GTEST_SKIP() << "zip not installed";
    archtest::TempDir dir;
    MakeTree(dir / "src");
    // zip runs inside src and packs ".", so the stored names do not carry the temporary folder's
    // path.
    const auto peer = archtest::RunPeer("zip", {"-qr", dir / "peer.zip", "."}, dir / "src");
    ASSERT_EQ(peer.exitCode, 0) << peer.output;
    archtest::Library unzip("libunzip32.so", "UnZip");
    const auto names = Names(unzip.List(dir / "peer.zip"));
    EXPECT_NE(std::find(names.begin(), names.end(), "日本語.txt"), names.end());
    std::string output;
    // Here the target folder is given without a closing backslash and must be accepted all the
    // same.
    ASSERT_EQ(unzip.Command("-x --j -s -V -i " + (dir / "peer.zip") + " " + (dir / "out"), &output),
              0)
        << output;
    ExpectTree(dir / "out");
    // One member by name, without its path.
    ASSERT_EQ(unzip.Command("-x -j -s -V -i " + (dir / "peer.zip") + " " + (dir / "one") +
                                "\\ sub/深い/b.bin",
                            &output),
              0)
        << output;
    // -j drops the stored path, so sub/深い/b.bin lands directly in the target folder, whereas --j
    // in the extraction before kept the tree. The missing a.txt shows that the name limited the
    // selection.
    EXPECT_TRUE(Exists(dir / "one/b.bin"));
    EXPECT_FALSE(Exists(dir / "one/a.txt"));
}

// A ZIP as Japanese Windows archivers write it: CP932 names, no UTF-8 flag.
TEST(ArchiverZip, Cp932NamesWithoutTheUtf8FlagAreDecoded) {
    archtest::TempDir dir;
    {
        // The inner block ends the locale guard before UnZip runs, so the library cannot lean on a
        // locale set up by the test.
        arc::ThreadUtf8Locale locale;
        archive* a = archive_write_new();
        archive_write_set_format_zip(a);
        // The names are handed over in UTF-8 and converted when the header is written. Without
        // this conversion the archive would not contain the CP932 bytes the test is about, so a
        // refusal ends the test.
        ASSERT_EQ(archive_write_set_format_option(a, "zip", "hdrcharset", "CP932"), ARCHIVE_OK);
        archive_write_open_filename(a, (dir / "sjis.zip").c_str());
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, "フォルダ/表示.txt");
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        // Must agree with the three bytes written below, because the header is written before the
        // data.
        archive_entry_set_size(e, 3);
        archive_entry_set_mtime(e, kStamp, 0);
        archive_write_header(a, e);
        archive_write_data(a, "abc", 3);
        archive_entry_free(e);
        archive_write_free(a);
    }
    const std::string bytes = ReadFile(dir / "sjis.zip");
    // Proves that the archive really holds CP932 before anything is read back. The second byte of
    // 表 is 0x5C, the same value as a backslash, so code that split paths before decoding would
    // break this name in two.
    ASSERT_NE(bytes.find("\x95\x5c\x8e\xa6"), std::string::npos);  // 表示 in CP932
    archtest::Library unzip("libunzip32.so", "UnZip");
    EXPECT_EQ(Names(unzip.List(dir / "sjis.zip")), (std::vector<std::string>{"フォルダ/表示.txt"}));
    std::string output;
    ASSERT_EQ(unzip.Command("-x --j -s -V -i " + (dir / "sjis.zip") + " " + (dir / "out"), &output),
              0)
        << output;
    EXPECT_EQ(ReadFile(dir / "out/フォルダ/表示.txt"), "abc");
}

// Checks that the archive is really encrypted by asking unzip with a wrong and a right password,
// then checks the library's own result codes.
TEST(ArchiverZip, EncryptedZipNeedsItsPassword) {
    archtest::TempDir dir;
    MakeTree(dir / "src");
    archtest::Library zip("libzip32j.so", "Zip");
    archtest::Library unzip("libunzip32.so", "UnZip");
    std::string output;
    ASSERT_EQ(zip.Command("-r -e -Psecret " + (dir / "e.zip") + " " + (dir / "src") + "\\ a.txt",
                          &output),
              0)
        << output;
    if (archtest::HavePeer("unzip")) {
        auto wrong =
            archtest::RunPeer("unzip", {"-qq", "-P", "wrong", dir / "e.zip", "-d", dir / "w"});
        // The HavePeer check around this matters: without unzip, RunPeer would return -1 and this
        // line would pass without testing anything.
        EXPECT_NE(wrong.exitCode, 0);
        auto right =
            archtest::RunPeer("unzip", {"-qq", "-P", "secret", dir / "e.zip", "-d", dir / "r"});
        EXPECT_EQ(right.exitCode, 0) << right.output;
        EXPECT_EQ(ReadFile(dir / "r/a.txt"), "alpha\n");
    }
    // A missing password has its own result, 0x800A, rather than a general failure. The password
    // is attached to -P with no space between.
    EXPECT_EQ(unzip.Command("-t " + (dir / "e.zip"), &output), 0x800A) << output;
    EXPECT_EQ(unzip.Command("-t -Psecret " + (dir / "e.zip"), &output), 0) << output;
}

// Every entry of a folder, hidden work files included.
std::vector<std::string> Entries(const std::string& root) {
    // Unlike Names, this reads the disk, so folders have no trailing slash. With the error_code
    // overload a folder that was never created gives an empty list instead of an exception.
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
        out.push_back(e.path().lexically_relative(root).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the same steps for both encryption methods. They detect a wrong password differently:
// traditional ZIP encryption has only a very short check value, so a wrong password can pass it by
// chance and show up only once the data has been decrypted. The wrong-password checks therefore
// ask for a nonzero result and not for one particular code.
TEST(ArchiverZip, WrongPasswordLeavesNothingUnderTheMembersName) {
    struct Case {
        const char* label;
        const char* packSwitches;  // through Zip32J
    };
    for (const Case& c : {Case{"zipcrypto", "-e -Psecret"}, Case{"aes", "-e -Psecret --aes256"}}) {
        SCOPED_TRACE(c.label);
        archtest::TempDir dir;
        MakeTree(dir / "src");
        archtest::Library zip("libzip32j.so", "Zip");
        archtest::Library unzip("libunzip32.so", "UnZip");
        std::string output;
        ASSERT_EQ(zip.Command("-r " + std::string(c.packSwitches) + " " + (dir / "e.zip") + " " +
                                  (dir / "src") + "\\ a.txt 日本語.txt sub",
                              &output),
                  0)
            << output;
        // Into an empty folder: nothing at all is left.
        EXPECT_NE(unzip.Command(
                      "-x --j -s -V -i -Pwrong " + (dir / "e.zip") + " " + (dir / "empty") + "\\",
                      &output),
                  0);
        // Folders may have been created before the failure, so only entries that are not folders
        // count as leftovers.
        for (const auto& e : Entries(dir / "empty")) {
            EXPECT_TRUE(std::filesystem::is_directory(dir / ("empty/" + e))) << e;
        }
        // Over an existing file: it stays as it was.
        WriteFile(dir / "kept/a.txt", "old contents");
        EXPECT_NE(unzip.Command("-x --j -s -V -i -Pwrong " + (dir / "e.zip") + " " +
                                    (dir / "kept") + "\\ a.txt",
                                &output),
                  0);
        EXPECT_EQ(ReadFile(dir / "kept/a.txt"), "old contents");
        // The content check alone would miss a work file left beside a.txt; the full listing
        // catches it.
        EXPECT_EQ(Entries(dir / "kept"), std::vector<std::string>{"a.txt"});
        // Without a password, the same.
        EXPECT_EQ(
            unzip.Command("-x --j -s -V -i " + (dir / "e.zip") + " " + (dir / "none") + "\\ a.txt",
                          &output),
            0x800A)
            << output;
        // Holds whether the target folder was never made or was made and left empty.
        EXPECT_EQ(Entries(dir / "none"), std::vector<std::string>{});
        // The right one extracts everything and leaves no work file.
        ASSERT_EQ(unzip.Command(
                      "-x --j -s -V -i -Psecret " + (dir / "e.zip") + " " + (dir / "right") + "\\",
                      &output),
                  0)
            << output;
        // The exact list makes an additional file fail the test, including a temporary one with a
        // hidden name.
        EXPECT_EQ(
            Entries(dir / "right"),
            (std::vector<std::string>{"a.txt", "sub", "sub/深い", "sub/深い/b.bin", "日本語.txt"}));
        EXPECT_EQ(ReadFile(dir / "right/日本語.txt"), std::string(5000, 'j'));
    }
}

// Follows one archive from two members to none. Each deletion depends on the state left by the one
// before, so the order of the commands matters.
TEST(ArchiverZip, DeleteWritesANewArchiveAndTheLastMemberTakesTheArchive) {
    archtest::TempDir dir;
    MakeTree(dir / "src");
    archtest::Library zip("libzip32j.so", "Zip");
    archtest::Library unzip("libunzip32.so", "UnZip");
    std::string output;
    ASSERT_EQ(
        zip.Command("-r " + (dir / "d.zip") + " " + (dir / "src") + "\\ a.txt 日本語.txt", &output),
        0);
    ASSERT_EQ(zip.Command("-d -v " + (dir / "d.zip") + " a.txt", &output), 0) << output;
    EXPECT_EQ(Names(unzip.List(dir / "d.zip")), (std::vector<std::string>{"日本語.txt"}));
    if (archtest::HavePeer("unzip")) {
        EXPECT_EQ(archtest::RunPeer("unzip", {"-tqq", dir / "d.zip"}).exitCode, 0);
    }
    // A name that matches no member gives 0x8031. The archive must survive this, since the next
    // command still deletes from it.
    EXPECT_EQ(zip.Command("-d -v " + (dir / "d.zip") + " nothing.txt", &output), 0x8031);
    ASSERT_EQ(zip.Command("-d -v " + (dir / "d.zip") + " 日本語.txt", &output), 0) << output;
    // Deleting the last member removes the archive file too. Only src then remains in the folder,
    // which is the count of 1 expected below.
    EXPECT_FALSE(Exists(dir / "d.zip"));
    // No work file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Only what was stored may disappear: sub goes with everything under it, while a.txt, which was
// not named, stays.
TEST(ArchiverZip, MoveRemovesTheStoredFiles) {
    archtest::TempDir dir;
    MakeTree(dir / "src");
    archtest::Library zip("libzip32j.so", "Zip");
    std::string output;
    ASSERT_EQ(zip.Command("-m -r -S -6 -v -D " + (dir / "m.zip") + " " + (dir / "src") + "\\ sub",
                          &output),
              0)
        << output;
    EXPECT_FALSE(Exists(dir / "src/sub"));
    EXPECT_TRUE(Exists(dir / "src/a.txt"));
}

TEST(ArchiverSevenZip, RoundTripWith7zzBothWays) {
    archtest::TempDir dir;
    MakeTree(dir / "src");
    archtest::Library seven("lib7-zip32.so", "SevenZip");
    std::string output;
    ASSERT_EQ(
        seven.Command("a -r -t7z -mhc=on -w -- " + (dir / "t.7z") + " " + (dir / "src") + "\\ *",
                      &output),
        0)
        << output;
    EXPECT_EQ(Names(seven.List(dir / "t.7z")),
              (std::vector<std::string>{"a.txt", "sub/", "sub/深い/", "sub/深い/b.bin",
                                        "日本語.txt", "空のフォルダ/"}));
    // The target folder is attached to -o here, while the extraction of the peer's archive further
    // down gives it as a separate argument after the archive. Both forms are covered.
    ASSERT_EQ(seven.Command("x  -o" + (dir / "ours") + "\\ -- " + (dir / "t.7z"), &output), 0)
        << output;
    ExpectTree(dir / "ours");
    EXPECT_EQ(seven.Command("t " + (dir / "t.7z"), &output), 0) << output;
    // The library's own round trip has been checked by this point, so only the exchange with 7zz
    // is skipped.
    if (!archtest::HavePeer("7zz")) GTEST_SKIP() << "7zz not installed";
    auto peer = archtest::RunPeer("7zz", {"x", "-y", "-o" + (dir / "by7zz"), dir / "t.7z"});
    EXPECT_EQ(peer.exitCode, 0) << peer.output;
    ExpectTree(dir / "by7zz");
    // The other way round: 7zz's archive through us, then a member deleted.
    peer = archtest::RunPeer("7zz", {"a", "-ms=off", dir / "peer.7z", "."}, dir / "src");
    ASSERT_EQ(peer.exitCode, 0) << peer.output;
    ASSERT_EQ(
        seven.Command("x  -- " + (dir / "peer.7z") + " " + (dir / "frompeer") + "\\", &output), 0)
        << output;
    ExpectTree(dir / "frompeer");
    // The second -- separates the archive from the members to delete.
    ASSERT_EQ(seven.Command("d -ms=off -- " + (dir / "peer.7z") + " -- a.txt", &output), 0)
        << output;
    auto names = Names(seven.List(dir / "peer.7z"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "a.txt"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "日本語.txt"), 1);
    // Lets 7zz verify the archive after the library has rewritten it, so the result is not judged
    // by the library alone.
    peer = archtest::RunPeer("7zz", {"t", dir / "peer.7z"});
    EXPECT_EQ(peer.exitCode, 0) << peer.output;
}

// Uses the 7z-style command line but asks for a ZIP with -tzip, and names the encryption with
// -mem. The library's own round trip runs even where 7zz is absent.
TEST(ArchiverSevenZip, ZipThroughSevenZipWithAes) {
    archtest::TempDir dir;
    MakeTree(dir / "src");
    archtest::Library seven("lib7-zip32.so", "SevenZip");
    std::string output;
    ASSERT_EQ(seven.Command("u -tzip -r0 -psecret -mem=AES256 -- " + (dir / "a.zip") + " " +
                                (dir / "src") + "\\ a.txt",
                            &output),
              0)
        << output;
    ASSERT_EQ(seven.Command("x  -psecret -o" + (dir / "out") + "\\ -- " + (dir / "a.zip"), &output),
              0)
        << output;
    EXPECT_EQ(ReadFile(dir / "out/a.txt"), "alpha\n");
    if (!archtest::HavePeer("7zz")) return;
    auto peer = archtest::RunPeer("7zz", {"t", "-psecret", dir / "a.zip"});
    EXPECT_EQ(peer.exitCode, 0) << peer.output;
}

}  // namespace
