#pragma once
// The text view of a file of any size. A worker thread walks the file once and keeps only an
// index (where every 128th row starts), so the first page is there at once, memory stays small
// however large the file, and any row is found again by decoding at most 128 rows.
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ReadOnlyFile.h"
#include "viewer/Charset.h"
#include "viewer/LineLayout.h"
#include "viewer/LineScanner.h"
#include "viewer/ViewerModel.h"

class TextDocument : public ViewerModel {
  public:
    struct Layout {
        int width = 80;     // cells of a row
        int tab = 8;        // tab width, 4 or 8
        int pageRows = 23;  // rows of one page: progress is announced when they are there
    };
    static constexpr int64_t kRowsPerMark = 128;
    static constexpr qsizetype kFurtherScanBytes = 4 << 20;

    // Detects the character set and starts reading. `progress` is called on the worker thread
    // (first page ready, then now and then, and at the end): post it to the window thread. The
    // file is read through fs.
    static Result<std::unique_ptr<TextDocument>> Open(FileSystem& fs, const QString& path,
                                                      Layout layout,
                                                      std::function<void()> progress = {});
    ~TextDocument() override;

    Charset charset() const { return charset_; }
    const Layout& layout() const { return layout_; }

    int64_t RowCount() const override;
    bool Loading() const override;
    int64_t SearchableRows() const override;
    std::vector<ViewRow> Rows(int64_t first, int count) const override;
    int64_t Find(const QString& text, int64_t from, bool forward,
                 const std::atomic<bool>* stop = nullptr) const override;
    std::optional<Error> Failure() const override;
    bool CanShowTail() const override { return Loading(); }
    std::vector<ViewRow> TailRows(int64_t back, int count) const override;

    // Stops reading (Esc, closing); what was read stays. Returns once the worker has ended.
    void Cancel();
    // Asks the worker to stop without waiting for it.
    void RequestStop() { stop_ = true; }
    bool ReachedEnd() const;
    // Bytes read so far and the file's size, for a progress display.
    uint64_t BytesRead() const;
    uint64_t FileSize() const { return size_; }
    // The first row of file line `line`, -1 when it has not been read (or does not exist).
    int64_t FirstRowOfLine(int64_t line) const override;

    // For tests and tools: wait until `rows` rows exist or loading ended; false on timeout.
    bool WaitForRows(int64_t rows, std::chrono::milliseconds timeout) const;
    bool WaitLoaded(std::chrono::milliseconds timeout) const;

  private:
    struct Mark {
        uint64_t offset;  // the record holding the row
        int64_t line;     // its line number
        int64_t subRow;   // the row's index within the record
    };
    struct Located {
        LineRecord record;
        int64_t firstRow;
    };

    TextDocument(ReadOnlyFile file, Charset charset, uint64_t start, uint64_t size, Layout layout,
                 std::function<void()> progress);
    void Index();
    void Publish(int64_t rows);
    // Rows of one record; `rows` may be null when only the count is wanted. `knownTabs` is the
    // record's tab count where the caller has it, else -1.
    int RecordRows(const class IcuConverter& conv, QByteArrayView content, bool lineEnds,
                   std::vector<LayoutRow>* rows, int64_t knownTabs = -1) const;
    bool MarkAt(int64_t index, Mark* mark) const;
    // The record holding byte `offset` (or row `row` when offset is not given).
    std::optional<Located> LocateByte(uint64_t offset) const;
    std::optional<Located> LocateRow(int64_t row) const;
    // The first line start at or after `from` (within a long line's reach); none when a line
    // runs on too long to find one.
    std::optional<uint64_t> LineStartFrom(uint64_t from) const;
    int64_t FindBytes(const QString& text, const QByteArray& needle, int64_t from, bool forward,
                      const std::atomic<bool>* stop) const;
    int64_t FindByRows(const QString& text, int64_t from, bool forward,
                       const std::atomic<bool>* stop) const;

    ReadOnlyFile file_;
    Charset charset_;
    uint64_t start_;
    uint64_t size_;
    Layout layout_;
    std::function<void()> progress_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Mark> marks_;
    int64_t rows_ = 0;         // rows indexed (without "[EOF]")
    int64_t lines_ = 0;        // lines indexed
    uint64_t indexedEnd_ = 0;  // bytes covered by the indexed rows
    bool loading_ = true;
    bool reachedEnd_ = false;
    std::optional<Error> failure_;
    std::chrono::steady_clock::time_point lastProgress_{};  // worker only
    bool pageAnnounced_ = false;                            // worker only
    std::atomic<bool> stop_{false};
    std::thread worker_;
};
