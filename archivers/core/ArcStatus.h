#pragma once
// Outcome of an archiver operation: 0 or one of the archiver-family error codes, with a text for
// the output buffer. Expected failures travel as these values, never as exceptions.
#include <string>
#include <utility>
#include <variant>

namespace arc {

enum ErrorCode : int {
    kOk = 0,
    kErrorDiskSpace = 0x8005,
    kErrorReadOnly = 0x8006,
    kErrorUnknownType = 0x8009,
    kErrorPassword = 0x800A,
    kErrorFileCrc = 0x800C,
    kErrorFileOpen = 0x800D,
    kErrorMoreFresh = 0x800E,
    kErrorMakeDirectory = 0x8012,
    kErrorCannotWrite = 0x8013,
    kErrorHuffmanCode = 0x8014,
    kErrorHeaderBroken = 0x8017,
    kErrorArcFileOpen = 0x8018,
    kErrorNotArcName = 0x8019,
    kErrorCannotRead = 0x801A,
    kErrorNotArcFile = 0x801B,
    kErrorCommandName = 0x801C,
    kErrorMoreHeapMemory = 0x801D,
    kErrorAlreadyRunning = 0x801F,
    kErrorUserCancel = 0x8020,
    kErrorTmpOpen = 0x8025,
    kErrorTmpBack = 0x802C,
    kErrorBrokenData = 0x802D,
    kErrorTmpBackSpace = 0x802F,
    kErrorAccess = 0x8030,
    kErrorFileNotFound = 0x8031,
};

struct Status {
    int code = kOk;
    std::string text;
    bool ok() const { return code == kOk; }
    static Status Ok() { return {}; }
    static Status Fail(int c, std::string t) { return Status{c, std::move(t)}; }
};

// A value or the Status that prevented it.
template <typename T>
class ArcResult {
  public:
    ArcResult(T value) : data_(std::move(value)) {}
    ArcResult(Status failure) : data_(std::move(failure)) {}
    bool ok() const { return data_.index() == 0; }
    T& value() { return std::get<0>(data_); }
    const T& value() const { return std::get<0>(data_); }
    const Status& status() const { return std::get<1>(data_); }

  private:
    std::variant<T, Status> data_;
};

// What an operation stopped by its caller reports.
inline Status CancelledStatus() { return Status::Fail(kErrorUserCancel, "Stopped by the user."); }

}  // namespace arc
