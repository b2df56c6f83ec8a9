// The owner's callback stops packing and extraction part-way: the command returns 0x8020, no
// new archive is left and an existing one stays as it was.
#include <gtest/gtest.h>

#include "ArchiverTestSupport.h"

namespace {

using archtest::Exists;
using archtest::ReadFile;
using archtest::WriteFile;

using SetOwnerFn = int (*)(ARC_HWND, ARC_OWNER_PROC, uint32_t);
using KillOwnerFn = int (*)(ARC_HWND);

// Lets `allowed` members begin, then says stop.
struct StopAfter {
    int allowed = 0;
    int begun = 0;
};

// The owner handle is really a StopAfter pointer, handed back by the library. With allowed = 2 the
// first two named members raise begun to 1 and 2 and get 1 (go on); the third raises it to 3 and
// gets 0 (stop).
int CountingProc(ARC_HWND owner, uint32_t, uint32_t state, const ArcProgressInfo* info) {
    auto* stop = static_cast<StopAfter*>(owner);
    // A begin without a member name is not counted, and info is tested for null before its name is
    // read.
    if (state != ARC_STATE_BEGIN || info == nullptr || info->memberName[0] == '\0') {
        // Once begun has passed allowed, these other calls answer stop as well, so a refusal is
        // never taken back.
        return stop->begun <= stop->allowed ? 1 : 0;
    }
    return ++stop->begun <= stop->allowed ? 1 : 0;
}

// Any question at all is answered "stop".
int StopAtOnce(ARC_HWND, uint32_t, uint32_t, const ArcProgressInfo*) { return 0; }

// Registers a callback for the length of a block and removes it at the end. It keeps a reference
// to the library, so the library must be declared first; a copy would remove the owner twice.
class OwnerScope {
  public:
    OwnerScope(const archtest::Library& lib, void* owner, ARC_OWNER_PROC proc)
        : lib_(lib), owner_(owner) {
        set_ = lib_.Entry<SetOwnerFn>("SetOwnerWindowEx64")(owner, proc, sizeof(ArcProgressInfo));
    }
    ~OwnerScope() { lib_.Entry<KillOwnerFn>("KillOwnerWindowEx64")(owner_); }
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;
    bool set() const { return set_ != 0; }

  private:
    const archtest::Library& lib_;
    void* owner_;
    int set_ = 0;
};

void MakeFiles(const archtest::TempDir& dir) {
    for (int i = 0; i < 5; ++i) WriteFile(dir / ("src/f" + std::to_string(i) + ".txt"), "data");
}

// One library and how to make it pack dir/src. The lambdas in the table capture nothing, which is
// what lets them convert to this plain function pointer.
struct PackCase {
    const char* file;
    const char* prefix;
    const char* archive;
    std::string (*command)(const archtest::TempDir&, const std::string& archive);
};

const PackCase kPackCases[] = {
    {"libzip32j.so", "Zip", "t.zip",
     [](const archtest::TempDir& d, const std::string& a) {
         return "-r " + (d / a) + " " + (d / "src") + "\\ *";
     }},
    {"lib7-zip32.so", "SevenZip", "t.7z",
     [](const archtest::TempDir& d, const std::string& a) {
         return "u -r -t7z -- " + (d / a) + " " + (d / "src") + "\\ *";
     }},
    {"libunlha32.so", "Unlha", "t.lzh",
     [](const archtest::TempDir& d, const std::string& a) {
         return "u -a1 -r2 -x1 -l1 -jp1 " + (d / a) + " " + (d / "src") + "\\ *";
     }},
};

TEST(ArchiverCancel, StoppedPackingLeavesNoArchiveAndKeepsAnExistingOne) {
    for (const PackCase& c : kPackCases) {
        SCOPED_TRACE(c.file);
        archtest::TempDir dir;
        MakeFiles(dir);
        archtest::Library lib(c.file, c.prefix);
        ASSERT_TRUE(lib.loaded());
        std::string output;
        {
            // The owner may be null because StopAtOnce ignores it. The inner block removes the
            // callback before the next command, which has to succeed.
            OwnerScope owner(lib, nullptr, &StopAtOnce);
            ASSERT_TRUE(owner.set());
            EXPECT_EQ(lib.Command(c.command(dir, c.archive), &output), 0x8020) << output;
        }
        EXPECT_FALSE(Exists(dir / c.archive));

        // An archive that exists stays byte for byte as it was.
        ASSERT_EQ(lib.Command(c.command(dir, c.archive), &output), 0) << output;
        const std::string before = ReadFile(dir / c.archive);
        // Gives the stopped command something to add, so an update that went through by mistake
        // would change the bytes compared below.
        WriteFile(dir / "src/new.txt", "more");
        {
            OwnerScope owner(lib, nullptr, &StopAtOnce);
            EXPECT_EQ(lib.Command(c.command(dir, c.archive), &output), 0x8020) << output;
        }
        EXPECT_EQ(ReadFile(dir / c.archive), before);

        // Once the owner is gone the library runs to the end again.
        EXPECT_EQ(lib.Command(c.command(dir, c.archive), &output), 0) << output;
    }
}

TEST(ArchiverCancel, StoppedExtractionEndsBetweenMembers) {
    archtest::TempDir dir;
    MakeFiles(dir);
    archtest::Library zip("libzip32j.so", "Zip");
    archtest::Library unzip("libunzip32.so", "UnZip");
    std::string output;
    ASSERT_EQ(zip.Command("-r " + (dir / "t.zip") + " " + (dir / "src") + "\\ *", &output), 0);
    StopAfter stop{2, 0};
    {
        // The library gets the address of stop, so stop is declared outside the block and outlives
        // the registration.
        OwnerScope owner(unzip, &stop, &CountingProc);
        ASSERT_TRUE(owner.set());
        EXPECT_EQ(
            unzip.Command("-x --j -s -V -i " + (dir / "t.zip") + " " + (dir / "out"), &output),
            0x8020)
            << output;
    }
    int extracted = 0;
    for (int i = 0; i < 5; ++i) extracted += Exists(dir / ("out/f" + std::to_string(i) + ".txt"));
    // The third member is refused as it begins, so only the two before it reach the disk. Which
    // two does not matter, since the loop just adds one for each file that exists.
    EXPECT_EQ(extracted, 2);
}

TEST(ArchiverCancel, OneOwnerAtATime) {
    archtest::Library lib("libzip32j.so", "Zip");
    // Only the addresses of a and b matter: they serve as two distinct owner handles.
    int a = 0;
    int b = 0;
    auto set = lib.Entry<SetOwnerFn>("SetOwnerWindowEx64");
    auto kill = lib.Entry<KillOwnerFn>("KillOwnerWindowEx64");
    ASSERT_TRUE(set && kill);
    EXPECT_EQ(set(&a, &StopAtOnce, sizeof(ArcProgressInfo)), 1);
    // A second owner is refused while the first is registered, and it cannot remove the first one
    // either.
    EXPECT_EQ(set(&b, &StopAtOnce, sizeof(ArcProgressInfo)), 0);
    EXPECT_EQ(kill(&b), 0);
    EXPECT_EQ(kill(&a), 1);
    // No owner is left at this point, so the 0 comes from the missing callback.
    EXPECT_EQ(set(&b, nullptr, sizeof(ArcProgressInfo)), 0);
}

}  // namespace
