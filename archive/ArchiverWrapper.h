#pragma once
// What every archiver-library wrapper shares: the command entry and its output, the status
// queries, the validity check and listing an archive into ArcFiles. One object per operation.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>

#include "archive/ArcFiles.h"
#include "archive/ArchiverCommandLines.h"
#include "archive/ArchiverLibrary.h"

class ArchiveNotifier;

class ArchiverWrapper {
  public:
    // `library` may be null (not found): commands then fail with a non-zero code, queries give 0.
    ArchiverWrapper(std::shared_ptr<ArchiverLibrary> library, QByteArray prefix,
                    ArchiveNotifier* notifier);
    virtual ~ArchiverWrapper() = default;
    ArchiverWrapper(const ArchiverWrapper&) = delete;
    ArchiverWrapper& operator=(const ArchiverWrapper&) = delete;

    void* hwnd = nullptr;
    int MaxFileCount = 256;
    int CheckMode = 4;

    bool IsLoaded() const { return library_ != nullptr; }
    // The command entry's name when the library is there without it: a call would be a
    // run-time error rather than an archiver's failure. Empty otherwise.
    QString MissingCommandEntry() const;
    // Assigning runs the library's command entry at once.
    void SetCommandLine(const QString& line);
    const QString& CommandLine() const { return commandLine_; }
    // The last output, with a carriage return put in front of every line feed.
    QString OutPut() const;
    int ReturnCode() const { return returnCode_; }
    bool Running() const;
    int Version() const;
    bool BackGroundMode() const;
    void SetBackGroundMode(bool on);
    bool CursorMode() const;
    void SetCursorMode(bool on);

    // Until called again with null, the library asks before each member whether to go on, and
    // stops (code 0x8020) once `*stop` is true. A library without the entry runs to the end.
    // When `permille` is given, the library's questions also store how far into the archive
    // file it is (0–1000).
    virtual void WatchStop(const std::atomic<bool>* stop, std::atomic<int>* permille = nullptr);

    // While `*stop` is false listing goes on; once it is true SetArcFile ends before the next
    // member (null: never stops).
    void StopListingOn(const std::atomic<bool>* stop) { listStop_ = stop; }

    virtual bool CheckArchive(const QString& file);
    // Lists the archive into ArcFiles and gives the member count.
    virtual int SetArcFile(const QString& file);
    // The library's code when the last listing stopped part-way (a damaged archive), else 0.
    int ListingError() const { return listingError_; }
    ArcFiles& GetArcFiles();
    // Hands the listed members over to another wrapper (cZip delegating its listing).
    std::unique_ptr<ArcFiles> TakeArcFiles() { return std::move(arcFiles_); }

  protected:
    struct RecordListing {
        const char* pattern = "*.*";
        bool methodFromRecord = true;
        bool attributeByQuery = false;
        bool dropDirectoryAttribute = false;
        bool unicodeMode = false;  // names in UTF-8 between SetUnicodeMode 1 and 0
        bool nameAndMethodByQuery = false;
        bool methodByQuery = false;
    };

    template <typename F>
    F Entry(const char* suffix) const {
        return library_ ? library_->Entry<F>(prefix_ + suffix) : nullptr;
    }
    // Called once the archive is open, before the member search (YZ1 hands its password here).
    virtual void AfterOpen(void* handle) { (void)handle; }
    // Runs the command entry; gives the return code and fills `output`.
    virtual int RunEntry(const QString& line, QString& output);
    // Keeps the text before the first NUL, or the whole buffer followed by the overflow mark.
    QString TakeOutput(const QString& buffer) const;
    int ListByRecords(const QString& file, const RecordListing& how);
    int ListByQueries(const QString& file, bool utf16);
    void WarnCannotOpen(const QString& file);
    void SetUnicodeMode(bool on) const;
    void ClearCommand();
    void SetOutputShape(int perFile, int extra, QString moreMark) {
        bufferPerFile_ = perFile;
        bufferExtra_ = extra;
        moreMark_ = std::move(moreMark);
    }

    std::shared_ptr<ArchiverLibrary> library_;
    int listingError_ = 0;
    QByteArray prefix_;
    ArchiveNotifier* notifier_;
    QString commandLine_;
    QString output_;
    int returnCode_ = 0;
    std::unique_ptr<ArcFiles> arcFiles_;
    int bufferPerFile_ = 80;
    int bufferExtra_ = 320;
    QString moreMark_ = QStringLiteral("[more...]");
    // What the library's questions are answered from; handed to it as its owner.
    struct Watch {
        const std::atomic<bool>* stop = nullptr;
        std::atomic<int>* permille = nullptr;
    };
    Watch watch_;
    bool watching_ = false;
    const std::atomic<bool>* listStop_ = nullptr;
    bool ListingStopped() const { return listStop_ && listStop_->load(); }
};

// Has the wrapper's library watch a stop flag for as long as it lives.
class StopWatchScope {
  public:
    StopWatchScope(ArchiverWrapper& wrapper, const std::atomic<bool>* stop,
                   std::atomic<int>* permille = nullptr)
        : wrapper_(wrapper) {
        wrapper_.WatchStop(stop, permille);
    }
    ~StopWatchScope() { wrapper_.WatchStop(nullptr); }
    StopWatchScope(const StopWatchScope&) = delete;
    StopWatchScope& operator=(const StopWatchScope&) = delete;

  private:
    ArchiverWrapper& wrapper_;
};

// Returned when a command is sent to a library that is not there.
inline constexpr int kLibraryMissing = 0x8031;
// Returned by a library that stopped because its stop flag was set.
inline constexpr int kUserCancel = 0x8020;
