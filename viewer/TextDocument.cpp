/*
 * Splits a text file into screen rows on a worker thread and answers questions about rows, lines
 * and matches while that runs. Open() picks the character set and starts Index(), which counts the
 * rows of one record after another and keeps a mark (file offset, line, row within the record) at
 * each multiple of kRowsPerMark. Readers copy what they need under mutex_, then rescan the file
 * from the nearest mark with a scanner and converter of their own. That works only while
 * RecordRows() gives the same count on both sides. TailRows() reads from the end of the file and
 * needs no marks.
 */
#include "viewer/TextDocument.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "viewer/CharsetDetector.h"
#include "viewer/IcuConverter.h"

namespace {
using Clock = std::chrono::steady_clock;
// The least time between two announcements once the first page is out; Publish() drops those that
// come sooner.
constexpr auto kProgressEvery = std::chrono::milliseconds(100);
// Bytes FindBytes() reads per step, 4 MiB; its stop flag is looked at once per step.
constexpr int64_t kSearchBlock = 4 << 20;

// Records whose 7-bit bytes are plain ASCII in this character set can be counted undecoded.
bool CanCountUndecoded(Charset charset, QByteArrayView content) {
    // In UTF-16 a byte is half a unit. An ISO-2022-JP record with an escape, SO or SI, or a UTF-7
    // record with a plus sign, can use 7-bit bytes for other characters. Elsewhere bytes from 0x80
    // up are left to the counters, which return a negative number when they cannot tell.
    switch (charset) {
        case Charset::Utf16Le:
        case Charset::Utf16Be:
            return false;
        case Charset::Iso2022Jp:
            return std::none_of(content.begin(), content.end(),
                                [](char c) { return c == 0x1B || c == 0x0E || c == 0x0F; });
        case Charset::Utf7:
            return !content.contains('+');
        default:
            return true;
    }
}

// The sample that decides the character set: the head, and where a 7-bit head says nothing,
// the bytes from the first one further on that is not plain 7-bit.
Result<CharsetDetection> DetectFile(const ReadOnlyFile& file, uint64_t size) {
    auto head = file.ReadAt(0, CharsetDetector::kSampleBytes);
    if (!head) return head.error();
    QByteArray later;
    // Looks further only when the file goes on past the head and the head gave no clue; otherwise
    // `later` stays empty.
    if (static_cast<uint64_t>(head->size()) < size && CharsetDetector::IsPlainSevenBit(*head)) {
        uint64_t at = head->size();
        const uint64_t limit = std::min<uint64_t>(size, TextDocument::kFurtherScanBytes);
        while (at < limit && later.isEmpty()) {
            auto block = file.ReadAt(at, 64 * 1024);
            if (!block) return block.error();
            if (block->isEmpty()) break;
            for (qsizetype i = 0; i < block->size(); ++i) {
                const auto b = static_cast<uint8_t>(block->at(i));
                // Escape counts as a clue next to the 8-bit bytes, since ISO-2022 text is 7-bit
                // throughout and shows itself by its escape sequences.
                if (b >= 0x80 || b == 0x1B) {
                    auto sample = file.ReadAt(at + i, CharsetDetector::kSampleBytes);
                    if (!sample) return sample.error();
                    later = *sample;
                    // Leaves the inner loop only; the outer one then ends because `later` is no
                    // longer empty.
                    break;
                }
            }
            at += block->size();
        }
    }
    return CharsetDetector::Detect(*head, later);
}
}  // namespace

Result<std::unique_ptr<TextDocument>> TextDocument::Open(FileSystem& fs, const QString& path,
                                                         Layout layout,
                                                         std::function<void()> progress) {
    auto file = ReadOnlyFile::Open(fs, path);
    if (!file) return file.error();
    auto size = file->Size();
    if (!size) return size.error();
    CharsetDetection detection;
    // An empty file has nothing to sample and keeps the default detection.
    if (*size > 0) {
        auto detected = DetectFile(*file, *size);
        if (!detected) return detected.error();
        detection = *detected;
    }
    // Tried here so that an unsupported character set fails Open() itself, before a worker depends
    // on it. This converter is not kept: Index() and the readers each open their own.
    auto conv = IcuConverter::Open(detection.charset);
    if (!conv) return conv.error();
    // Two cells let a double-width character fit into a row, and a tab of at least 1 keeps `tab -
    // 1` in the row estimates from going negative.
    layout.width = std::max(layout.width, 2);
    layout.tab = std::max(layout.tab, 1);
    std::unique_ptr<TextDocument> doc(new TextDocument(std::move(*file), detection.charset,
                                                       detection.markBytes, *size, layout,
                                                       std::move(progress)));
    // Started only after the constructor is done, as Index() uses the members at once. The thread
    // holds a bare pointer, so the document must not go away before the join in Cancel().
    doc->worker_ = std::thread([d = doc.get()] { d->Index(); });
    return doc;
}

// `start` is the number of mark bytes at the head, so scanning begins behind them. indexedEnd_
// begins there too, which makes the indexed range empty, not negative, until the worker reports.
TextDocument::TextDocument(ReadOnlyFile file, Charset charset, uint64_t start, uint64_t size,
                           Layout layout, std::function<void()> progress)
    : file_(std::move(file)),
      charset_(charset),
      start_(start),
      size_(size),
      layout_(layout),
      progress_(std::move(progress)),
      indexedEnd_(start) {}

// The worker uses the file, the mutex and the callback, so it has to be joined before they are
// destroyed.
TextDocument::~TextDocument() { Cancel(); }

void TextDocument::Cancel() {
    // Index() looks at this flag between records, so the join waits for the record in hand. The
    // worker still calls progress_ once on its way out: that callback must not wait for the thread
    // that is in here, or neither goes on.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

// With `rows` null it just counts; otherwise it appends the laid-out rows. A negative knownTabs
// means the caller has not counted them. Each shortcut must return what Wrap() would produce,
// since marks are placed by these counts and Rows() walks the real layout: one row of difference
// shifts what follows it.
int TextDocument::RecordRows(const IcuConverter& conv, QByteArrayView content, bool lineEnds,
                             std::vector<LayoutRow>* rows, int64_t knownTabs) const {
    if (!rows) {
        // No character takes more cells than it has bytes in any of these character sets and a
        // tab at most `tab` cells, so a line whose bytes could not fill the row is one row:
        // most lines are counted without being decoded or measured.
        int64_t tabs = knownTabs;
        // In UTF-16 a 0x09 byte may be half of another character. Counting it too only raises the
        // estimate, which costs time but not correctness.
        if (tabs < 0) {
            tabs = 0;
            const char* end = content.data() + content.size();
            for (const char* p = content.data();
                 (p = static_cast<const char*>(std::memchr(p, '\t', end - p))) != nullptr; ++p)
                ++tabs;
        }
        // With width 80 and tab 8, 50 bytes holding 4 tabs give at most 50 + 4 * 7 = 78 cells: one
        // row. At exactly 80 cells a piece that goes on is still one row here, while a line that
        // ends is passed on to the exact count.
        const int64_t most = static_cast<int64_t>(content.size()) + tabs * (layout_.tab - 1);
        if (most < layout_.width + (lineEnds ? 0 : 1)) return 1;
    }
    if (!rows && CanCountUndecoded(charset_, content)) {
        int n = LineLayout::CountSevenBitRows(content, layout_.width, layout_.tab, lineEnds);
        // A negative count means that this counter cannot handle the content; the next slower way
        // is then tried, down to decoding and wrapping.
        if (n < 0 && charset_ == Charset::Utf8) {
            n = LineLayout::CountUtf8Rows(content, layout_.width, layout_.tab, lineEnds);
        }
        if (n >= 0) return n;
    }
    std::vector<LayoutRow> local;
    std::vector<LayoutRow>* out = rows ? rows : &local;
    // `rows` may already hold rows of the caller, so the result is the growth and not the size.
    const size_t before = out->size();
    LineLayout::Wrap(LineLayout::Expand(conv.Decode(content), layout_.tab), layout_.width, lineEnds,
                     out);
    return static_cast<int>(out->size() - before);
}

void TextDocument::Index() {
    // Below the window's thread: a key (End, a page) never waits for a core the index holds.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
    auto conv = IcuConverter::Open(charset_);
    LineScanner scanner(file_, charset_, start_, size_);
    lastProgress_ = Clock::now();
    // Marks not yet visible to readers. Supposing kRowsPerMark were 100, a record of 210 rows that
    // begins at row 95 gets marks for rows 100, 200 and 300. They share its offset and line and
    // differ in the row within the record: 5, 105 and 205.
    std::vector<Mark> pending;
    // The counters from here on belong to the worker alone; readers see the copies made under the
    // lock.
    int64_t rows = 0;
    int64_t line = 1;
    bool lineStarts = true;
    uint64_t end = start_;
    int64_t nextMark = 0;  // the first multiple of kRowsPerMark at or after `rows`
    // One line (or piece) counted: its marks, and what the window's thread may already see.
    const auto account = [&](uint64_t offset, uint64_t next, bool lineEnds, int n)
        __attribute__((always_inline)) {
        // A mark for every row index that is a multiple of kRowsPerMark.
        for (; nextMark < rows + n; nextMark += kRowsPerMark)
            pending.push_back({offset, line, nextMark - rows});
        // Advanced only after the marks are made, as they measure from the record's first row.
        rows += n;
        end = next;
        lineStarts = lineEnds;
        if (lineStarts) ++line;
        // The lock is taken just for new marks or during the first page, not for each line. Marks,
        // row count and end offset change together, so a reader never sees a row count that runs
        // ahead of its marks.
        if (!pending.empty() || rows <= layout_.pageRows) {
            std::lock_guard lock(mutex_);
            marks_.insert(marks_.end(), pending.begin(), pending.end());
            pending.clear();
            rows_ = rows;
            // After a complete line `line` already names the next one: three finished lines leave
            // it at 4 and lines_ at 3. Within an unfinished line the current one counts too.
            lines_ = lineStarts ? line - 1 : line;
            indexedEnd_ = end;
        }
        // The clock is read only now and then: once per line it cost more than counting.
        if (rows <= layout_.pageRows || (line & 255) == 0) Publish(rows);
    };
    LineRecord rec;
    QByteArrayView content;
    while (!stop_) {
        // Whole lines straight from the scanner's buffer: going through Next() for each line
        // cost as much as counting it.
        uint64_t runOffset = 0;
        // Empty for 16-bit units, and when no suitable line is buffered; the loop then falls
        // through to Next(), which also reads more of the file.
        const QByteArrayView run = scanner.CompleteLines(&runOffset);
        const char* p = run.data();
        const char* const runEnd = p + run.size();
        while (p < runEnd && !stop_) {
            int64_t tabs = 0;
            const char* lf = LineScanner::FindLineFeedCountingTabs(p, runEnd - p, &tabs);
            // A run ends with a line feed, so one is found for each p below runEnd. When a long
            // line stops the loop, the lines before it are consumed first; the next run begins
            // with the long line, nothing is used from it, and Next() takes over.
            if (lf - p > LineScanner::kMaxPieceBytes) break;  // Next() cuts it into pieces
            const uint64_t offset = runOffset + static_cast<uint64_t>(p - run.data());
            // Most lines cannot fill a row even with every tab at its widest: one row each,
            // without asking RecordRows.
            const int64_t length = lf - p;
            // The same bound as in RecordRows() for a line that ends. The tabs are already
            // counted, so they are passed on and not searched for again.
            const int n = length + tabs * (layout_.tab - 1) < layout_.width
                              ? 1
                              : RecordRows(*conv, QByteArrayView(p, length), true, nullptr, tabs);
            // The line end is exactly one byte here, since no CR comes before these line feeds.
            account(offset, offset + static_cast<uint64_t>(length + 1), true, n);
            p = lf + 1;
        }
        // Without Consume() the scanner would hand out the same lines again and they would be
        // counted twice.
        if (p != run.data()) {
            scanner.Consume(p - run.data());
            continue;
        }
        // False means the end of the range or a read error; the two are told apart below by
        // Failure().
        if (!scanner.Next(&rec, &content)) break;
        account(rec.offset, rec.next, rec.lineEnds,
                RecordRows(*conv, content, rec.lineEnds, nullptr));
    }
    {
        // Marks and counts since the last locked update would be lost without this final one.
        std::lock_guard lock(mutex_);
        marks_.insert(marks_.end(), pending.begin(), pending.end());
        rows_ = rows;
        lines_ = lineStarts ? line - 1 : line;
        indexedEnd_ = end;
        failure_ = scanner.Failure();
        // A cancelled or failed run does not count as having reached the end, so no [EOF] row is
        // shown behind a part of the file.
        reachedEnd_ = !stop_ && !failure_;
        loading_ = false;
    }
    // Sent whatever the pace, as waiters must learn that loading is over.
    changed_.notify_all();
    if (progress_) progress_();
}

void TextDocument::Publish(int64_t rows) {
    const auto now = Clock::now();
    // The first page is announced the moment it is full, the rest at a calm pace.
    const bool firstPage = !pageAnnounced_ && rows >= layout_.pageRows;
    // pageAnnounced_ lets the first page past the time limit once; from then on the clock alone
    // decides. Both it and lastProgress_ are used on the worker thread without a lock.
    if (!firstPage && (now - lastProgress_ < kProgressEvery)) return;
    pageAnnounced_ = pageAnnounced_ || firstPage;
    lastProgress_ = now;
    changed_.notify_all();
    if (progress_) progress_();
}

int64_t TextDocument::RowCount() const {
    std::lock_guard lock(mutex_);
    // The additional row is the [EOF] row that Rows() adds once the whole file is indexed.
    return rows_ + (reachedEnd_ ? 1 : 0);
}

int64_t TextDocument::SearchableRows() const {
    std::lock_guard lock(mutex_);
    // Without the [EOF] row, which is not text of the file.
    return rows_;
}

bool TextDocument::Loading() const {
    std::lock_guard lock(mutex_);
    return loading_;
}

bool TextDocument::ReachedEnd() const {
    std::lock_guard lock(mutex_);
    return reachedEnd_;
}

std::optional<Error> TextDocument::Failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

uint64_t TextDocument::BytesRead() const {
    std::lock_guard lock(mutex_);
    // A file offset, so it includes the mark bytes at the head. The locating methods use it as
    // their scan end, which keeps them within what has been counted.
    return indexedEnd_;
}

bool TextDocument::WaitForRows(int64_t rows, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Also true when loading ended with fewer rows, so the caller has to check the count. False
    // means the time ran out.
    return changed_.wait_for(lock, timeout, [&] { return rows_ >= rows || !loading_; });
}

bool TextDocument::WaitLoaded(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return !loading_; });
}

// Mark `index` stands for row index * kRowsPerMark. It is copied under the lock because the worker
// may move the vector's storage when it adds marks.
bool TextDocument::MarkAt(int64_t index, Mark* mark) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int64_t>(marks_.size())) return false;
    *mark = marks_[index];
    return true;
}

std::vector<ViewRow> TextDocument::Rows(int64_t first, int count) const {
    std::vector<ViewRow> out;
    int64_t indexed;
    bool eof;
    uint64_t end;
    {
        // One consistent snapshot; rows indexed after this moment are left to the next call.
        std::lock_guard lock(mutex_);
        indexed = rows_;
        eof = reachedEnd_;
        end = indexedEnd_;
    }
    if (first < 0 || count <= 0) return out;
    if (first < indexed) {
        Mark mark;
        if (!MarkAt(first / kRowsPerMark, &mark)) return out;
        auto conv = IcuConverter::Open(charset_);
        if (!conv) return out;
        LineScanner scanner(file_, charset_, mark.offset, end);
        // The scan begins at the record's first row, which may lie before the mark's row. If
        // kRowsPerMark were 100, first = 250 and a mark 30 rows into its record would give 200 -
        // 30 = 170.
        int64_t row = first / kRowsPerMark * kRowsPerMark - mark.subRow;
        int64_t line = mark.line;
        LineRecord rec;
        QByteArrayView content;
        std::vector<LayoutRow> rows;
        while (static_cast<int>(out.size()) < count && row < indexed &&
               scanner.Next(&rec, &content)) {
            rows.clear();
            RecordRows(*conv, content, rec.lineEnds, &rows);
            for (size_t i = 0; i < rows.size() && static_cast<int>(out.size()) < count; ++i) {
                const int64_t index = row + static_cast<int64_t>(i);
                // Rows between the record's start and `first` are laid out only to keep the count
                // and are dropped here.
                if (index >= first && index < indexed) {
                    out.push_back({rows[i].text, line, rows[i].endsLine, false});
                }
            }
            row += static_cast<int64_t>(rows.size());
            if (rec.lineEnds) ++line;
        }
    }
    // The [EOF] row follows directly on the last indexed row. If the scan broke off early or
    // `first` lies beyond the end, the sum differs and the row is left out.
    if (eof && static_cast<int>(out.size()) < count &&
        first + static_cast<int64_t>(out.size()) == indexed) {
        std::lock_guard lock(mutex_);
        out.push_back({QStringLiteral("[EOF]"), lines_ + 1, false, true});
    }
    return out;
}

// The first line start at or after `from`, looked for within kMaxPieceBytes; nothing when the read
// fails or no line end is found there.
std::optional<uint64_t> TextDocument::LineStartFrom(uint64_t from) const {
    const int unit = UnitBytes(charset_);
    if (from <= start_) return start_;
    // Moves back to a unit boundary counted from start_, so that a UTF-16 unit is not read from
    // its middle.
    from -= (from - start_) % unit;
    // For one-byte units and from = 100, reading starts at 99. A line feed there gives 100 itself;
    // a CR at 99 with a line feed at 100 gives 101, so the pair is not split.
    const uint64_t at = from - unit;  // the unit before: a line end there makes `from` a start
    auto got = file_.ReadAt(at, LineScanner::kMaxPieceBytes);
    if (!got) return std::nullopt;
    const int lo = charset_ == Charset::Utf16Be ? 1 : 0;
    // The unit at index i as a number: -1 when it does not lie fully in the buffer, and 0x100 for
    // a UTF-16 unit with a high byte, so that U+0A00 is not taken for a line feed.
    auto unitAt = [&](qsizetype i) -> int {
        if (i + unit > got->size()) return -1;
        if (unit == 1) return static_cast<uint8_t>(got->at(i));
        if (got->at(i + 1 - lo) != 0) return 0x100;
        return static_cast<uint8_t>(got->at(i + lo));
    };
    for (qsizetype i = 0; i + unit <= got->size(); i += unit) {
        const int u = unitAt(i);
        if (u == '\n') return at + i + unit;
        if (u == '\r') {
            const int next = unitAt(i + unit);
            if (next < 0) return at + i + unit;  // the file ends with CR
            return at + i + unit * (next == '\n' ? 2 : 1);
        }
    }
    return std::nullopt;
}

// `back` counts rows up from the bottom, where 0 ends the result with the [EOF] row. Since it
// scans to size_ and not to the indexed end, it can answer while the worker is still busy.
std::vector<ViewRow> TextDocument::TailRows(int64_t back, int count) const {
    std::vector<ViewRow> out;
    if (count <= 0 || back < 0) return out;
    auto conv = IcuConverter::Open(charset_);
    if (!conv) return out;
    const int64_t needed = back + count;
    // Read backwards in ever larger windows until they hold the rows asked for.
    for (uint64_t window = 64 * 1024;; window *= 4) {
        // Compares before subtracting, as the unsigned difference would wrap for a file smaller
        // than the window.
        const uint64_t from = size_ - start_ > window ? size_ - window : start_;
        // Wrapping has to begin at a line start, or the rows would break at other places than in
        // Rows().
        auto lineStart = LineStartFrom(from);
        if (!lineStart) return out;
        std::vector<ViewRow> rows;
        LineScanner scanner(file_, charset_, *lineStart, size_);
        LineRecord rec;
        QByteArrayView content;
        std::vector<LayoutRow> layout;
        while (scanner.Next(&rec, &content)) {
            layout.clear();
            RecordRows(*conv, content, rec.lineEnds, &layout);
            // The line number is 0 because it cannot be known without counting from the top.
            for (LayoutRow& r : layout) rows.push_back({std::move(r.text), 0, r.endsLine, false});
        }
        if (scanner.Failure()) return out;
        rows.push_back({QStringLiteral("[EOF]"), 0, false, true});
        const int64_t n = static_cast<int64_t>(rows.size());
        // The windows grow from 64 KiB by fours and stop at 64 MiB, or at the start of the text;
        // the result may then hold fewer rows than asked for.
        if (n >= needed || from == start_ || window >= (64u << 20)) {
            // With n = 200, back = 10 and count = 25, last is 190 and rows 165 to 189 are
            // returned. A `back` beyond the rows at hand gives none.
            const int64_t last = n - back;  // one past the last row wanted
            for (int64_t i = std::max<int64_t>(0, last - count); i < last; ++i) {
                out.push_back(std::move(rows[i]));
            }
            return out;
        }
    }
}

// Finds the record that holds `row` and the number of that record's first row, by counting on from
// the mark at or before it.
std::optional<TextDocument::Located> TextDocument::LocateRow(int64_t row) const {
    Mark mark;
    if (!MarkAt(row / kRowsPerMark, &mark)) return std::nullopt;
    const int64_t first = row / kRowsPerMark * kRowsPerMark - mark.subRow;
    LineScanner scanner(file_, charset_, mark.offset, BytesRead());
    auto conv = IcuConverter::Open(charset_);
    if (!conv) return std::nullopt;
    LineRecord rec;
    QByteArrayView content;
    int64_t at = first;
    while (scanner.Next(&rec, &content)) {
        const int n = RecordRows(*conv, content, rec.lineEnds, nullptr);
        if (row < at + n) return Located{rec, at};
        at += n;
    }
    return std::nullopt;
}

std::optional<TextDocument::Located> TextDocument::LocateByte(uint64_t offset) const {
    int64_t index;
    Mark mark;
    {
        std::lock_guard lock(mutex_);
        if (marks_.empty()) return std::nullopt;
        // The marks are ordered by offset, so the one before the first greater offset is the last
        // that starts at or before the byte.
        auto it = std::upper_bound(marks_.begin(), marks_.end(), offset,
                                   [](uint64_t o, const Mark& m) { return o < m.offset; });
        index = std::max<int64_t>(0, (it - marks_.begin()) - 1);
        mark = marks_[index];
    }
    LineScanner scanner(file_, charset_, mark.offset, BytesRead());
    auto conv = IcuConverter::Open(charset_);
    if (!conv) return std::nullopt;
    LineRecord rec;
    QByteArrayView content;
    // Marks within one record lead to the same row: at intervals of 100, marks 5 and 105 rows into
    // it give 100 - 5 and 200 - 105, both 95.
    int64_t at = index * kRowsPerMark - mark.subRow;
    while (scanner.Next(&rec, &content)) {
        // The line end bytes count as part of their record.
        if (offset < rec.next) return Located{rec, at};
        at += RecordRows(*conv, content, rec.lineEnds, nullptr);
    }
    return std::nullopt;
}

// Lines count from 1. The result is -1 for a line that is not indexed yet or does not exist.
int64_t TextDocument::FirstRowOfLine(int64_t line) const {
    int64_t index;
    Mark mark;
    int64_t lines;
    int64_t indexed;
    bool eof;
    {
        std::lock_guard lock(mutex_);
        lines = lines_;
        indexed = rows_;
        eof = reachedEnd_;
        if (line < 1) return -1;
        // The [EOF] row bears the number after the last line, as in Rows().
        if (eof && line == lines_ + 1) return rows_;
        if (line > lines_ || marks_.empty()) return -1;
        // A mark on the wanted line may lie well past its first row, so the scan starts from the
        // last mark on an earlier line, or from the first mark if there is none.
        auto it = std::lower_bound(marks_.begin(), marks_.end(), line,
                                   [](const Mark& m, int64_t l) { return m.line < l; });
        index = std::max<int64_t>(0, (it - marks_.begin()) - 1);
        mark = marks_[index];
    }
    (void)lines;
    (void)eof;
    LineScanner scanner(file_, charset_, mark.offset, BytesRead());
    auto conv = IcuConverter::Open(charset_);
    if (!conv) return -1;
    LineRecord rec;
    QByteArrayView content;
    int64_t at = index * kRowsPerMark - mark.subRow;
    int64_t current = mark.line;
    // Tells whether the next record begins a line. Further pieces of a long line have the same
    // line number but do not hold its first row.
    bool starts = mark.subRow == 0;
    while (at < indexed && scanner.Next(&rec, &content)) {
        if (current == line && starts) return at;
        at += RecordRows(*conv, content, rec.lineEnds, nullptr);
        starts = rec.lineEnds;
        if (rec.lineEnds) ++current;
    }
    return -1;
}

// The row of the nearest match from `from` on in the given direction, `from` included, or -1. The
// text must lie within one screen row: a match that wrapping splits is not found.
int64_t TextDocument::Find(const QString& text, int64_t from, bool forward,
                           const std::atomic<bool>* stop) const {
    if (text.isEmpty()) return -1;
    int64_t indexed;
    {
        std::lock_guard lock(mutex_);
        indexed = rows_;
    }
    if (indexed == 0) return -1;
    from = std::clamp<int64_t>(from, 0, indexed - 1);
    // Searching the bytes finds the candidates fast where the text's bytes say what it reads.
    if (IsStateless(charset_) && !text.contains(QLatin1Char('\t')) &&
        !text.contains(QLatin1Char('.'))) {
        auto conv = IcuConverter::Open(charset_);
        if (!conv) return -1;
        // The needle has to be in the file's own character set, as it is compared with raw bytes.
        auto needle = conv->Encode(text);
        if (!needle) return -1;
        return FindBytes(text, *needle, from, forward, stop);
    }
    return FindByRows(text, from, forward, stop);
}

int64_t TextDocument::FindByRows(const QString& text, int64_t from, bool forward,
                                 const std::atomic<bool>* stop) const {
    const int64_t indexed = RowCount() - (ReachedEnd() ? 1 : 0);
    const int chunk = static_cast<int>(kRowsPerMark);
    if (forward) {
        for (int64_t at = from; at < indexed; at += chunk) {
            if (stop && *stop) return -1;
            auto rows = Rows(at, chunk);
            for (size_t i = 0; i < rows.size(); ++i) {
                // The [EOF] label is not file text and must not match.
                if (!rows[i].eof && rows[i].text.contains(text)) return at + i;
            }
        }
        return -1;
    }
    for (int64_t last = from; last >= 0; last -= chunk) {
        if (stop && *stop) return -1;
        // From last = 1000 with a chunk of 100 this reads rows 901 to 1000, and the next round
        // ends at 900. The [EOF] row cannot turn up, since `last` stays below the indexed count.
        const int64_t at = std::max<int64_t>(0, last - chunk + 1);
        auto rows = Rows(at, static_cast<int>(last - at + 1));
        for (int64_t i = static_cast<int64_t>(rows.size()) - 1; i >= 0; --i) {
            if (rows[i].text.contains(text)) return at + i;
        }
    }
    return -1;
}

// Works in two steps: memmem finds candidate bytes, then check() lays out the record around them
// and looks for the text in its rows. The second step is needed because a byte match may be split
// by wrapping or lie on the wrong side of `from`.
int64_t TextDocument::FindBytes(const QString& text, const QByteArray& needle, int64_t from,
                                bool forward, const std::atomic<bool>* stop) const {
    auto conv = IcuConverter::Open(charset_);
    if (!conv) return -1;
    auto startAt = LocateRow(from);
    if (!startAt) return -1;
    const uint64_t end = BytesRead();
    // Neighbouring blocks share this many bytes so that a match across their border is found. A
    // needle of 5 bytes shares 4: after a full block at 0, the next starts at 4194300.
    const int64_t overlap = needle.size() - 1;
    QByteArray block;
    // Checks the rows of the record holding byte `hit`; the matching row in range or -1.
    auto check = [&](uint64_t hit, uint64_t* skipTo, uint64_t* skipBack) -> int64_t {
        auto loc = LocateByte(hit);
        if (!loc) return -1;
        *skipTo = loc->record.next;
        *skipBack = loc->record.offset;
        LineScanner one(file_, charset_, loc->record.offset, loc->record.next);
        LineRecord rec;
        QByteArrayView content;
        if (!one.Next(&rec, &content)) return -1;
        std::vector<LayoutRow> rows;
        // lineEnds comes from the located record, so the rows come out as the index counted them,
        // whatever a scanner that sees this one record makes of its end.
        RecordRows(*conv, content, loc->record.lineEnds, &rows);
        const int64_t n = static_cast<int64_t>(rows.size());
        for (int64_t k = 0; k < n; ++k) {
            const int64_t i = forward ? k : n - 1 - k;
            const int64_t row = loc->firstRow + i;
            // The first and last record can hold rows on the wrong side of `from`; these are
            // passed over.
            if ((forward ? row >= from : row <= from) && rows[i].text.contains(text)) return row;
        }
        return -1;
    };
    if (forward) {
        // Begins at the start of the record, not at the row, as the row's own byte offset is not
        // known.
        uint64_t pos = startAt->record.offset;
        while (pos < end) {
            if (stop && *stop) return -1;
            const int64_t len = std::min<uint64_t>(kSearchBlock, end - pos);
            auto got = file_.ReadAt(pos, len);
            if (!got || got->size() < needle.size()) return -1;
            const char* base = got->constData();
            const void* hit = memmem(base, got->size(), needle.constData(), needle.size());
            if (!hit) {
                if (pos + got->size() >= end) return -1;
                pos += got->size() - overlap;
                continue;
            }
            uint64_t next = 0;
            uint64_t back = 0;
            const int64_t row = check(pos + (static_cast<const char*>(hit) - base), &next, &back);
            if (row >= 0) return row;
            // check() has looked at the whole record, so further hits in it cannot help and the
            // search goes on behind it.
            pos = next;
        }
        return -1;
    }
    // Includes the whole record of `from`; check() sorts out its later rows.
    uint64_t limit = startAt->record.next;  // search [0, limit)
    while (limit > start_) {
        if (stop && *stop) return -1;
        const uint64_t pos = limit > static_cast<uint64_t>(kSearchBlock) ? limit - kSearchBlock : 0;
        auto got = file_.ReadAt(pos, limit - pos);
        if (!got || got->size() < needle.size()) return -1;
        const char* base = got->constData();
        const char* last = nullptr;
        // memmem only searches forward, so the last hit is found by going through them. Moving on
        // by one byte keeps overlapping hits in view.
        for (const char* p = base; p + needle.size() <= base + got->size();) {
            const void* hit = memmem(p, base + got->size() - p, needle.constData(), needle.size());
            if (!hit) break;
            last = static_cast<const char*>(hit);
            p = last + 1;
        }
        if (!last) {
            if (pos == 0) return -1;
            // The next block reaches `overlap` bytes into this one, for a match that crosses the
            // border.
            limit = pos + overlap;
            continue;
        }
        uint64_t next = 0;
        uint64_t back = 0;
        const int64_t row = check(pos + (last - base), &next, &back);
        if (row >= 0) return row;
        // The record's start becomes the new limit, so each failed candidate moves the search to
        // earlier records.
        limit = back;
    }
    return -1;
}
