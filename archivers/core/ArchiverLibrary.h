#pragma once
// One archiver library's state and work: runs command lines, answers CheckArchive, keeps the
// listing handles and refuses a second operation while one runs.
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/LibraryProfile.h"
#include "archivers/core/ListingSession.h"
#include "archivers/core/MemberWriter.h"
#include "archivers/include/ArchiverApi.h"

namespace arc {

class ArchiverLibrary {
  public:
    // writer, when given, creates and changes archives of the library's own format; it must
    // outlive the library.
    explicit ArchiverLibrary(LibraryProfile profile, MemberWriter* writer = nullptr)
        : profile_(std::move(profile)), writer_(writer) {}

    const LibraryProfile& profile() const { return profile_; }
    // Runs one command line; output receives the library's report.
    int Command(std::string_view line, std::string& output);
    bool Running() const { return running_.load(); }
    // False for a library whose archiver program is not installed: it reports version 0 and
    // counts as not found.
    bool Available() const;
    bool CheckArchive(const std::string& path, int mode);
    // Tar32's archive type: > 0 for an archive it reads, 0 for none, -1 on an error.
    int ArchiveType(const std::string& path);
    int FileCount(const std::string& path);

    // Listing handles; a handle this library did not give out (or already closed) is null.
    ListingSession* OpenListing(const std::string& path);
    bool CloseListing(ListingSession* session);
    ListingSession* Find(void* handle);

    // The owner's callback, asked before each member of the commands that follow; one owner at a
    // time. False when another owner is set or `proc` is null.
    bool SetOwner(ARC_HWND owner, ARC_OWNER_PROC proc);
    bool KillOwner(ARC_HWND owner);

    bool backgroundMode = false;
    bool cursorMode = true;
    bool unicodeMode = false;

  private:
    Status Execute(std::string_view line, std::string& output);

    LibraryProfile profile_;
    MemberWriter* writer_ = nullptr;
    std::atomic<bool> running_{false};
    std::mutex ownerMutex_;
    ARC_HWND owner_ = nullptr;
    ARC_OWNER_PROC ownerProc_ = nullptr;
    std::mutex sessionsMutex_;
    std::set<ListingSession*> sessions_;
};

// Holds a library's busy flag for one operation; ok() is false when another one runs.
class BusyGuard {
  public:
    explicit BusyGuard(std::atomic<bool>& flag) : flag_(flag) {
        bool expected = false;
        acquired_ = flag_.compare_exchange_strong(expected, true);
    }
    ~BusyGuard() {
        if (acquired_) flag_.store(false);
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    bool ok() const { return acquired_; }

  private:
    std::atomic<bool>& flag_;
    bool acquired_ = false;
};

}  // namespace arc
