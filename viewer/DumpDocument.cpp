/*
 * Serves the rows of a file on demand: a row's number times 16 is its offset, so a request reads
 * just the bytes around its rows and no row is kept. DumpRows does the reading and lets
 * DumpRow::Make form the texts; Rows adds the offsets for the screen, and Find compares with the
 * same texts. The size is taken once, in Open, and fixes the row count and the width of the
 * offsets from then on. A failed read in DumpRows is kept in failure_, which is mutable so that
 * the const methods can set it.
 */
#include "viewer/DumpDocument.h"

#include <algorithm>
#include <cstring>

namespace {
// Rows per search step, 64 KiB of the file; the stop flag is looked at once per step.
constexpr int64_t kSearchRows = 4096;

// Text that can only be found among the characters, where the file's own bytes show it.
bool IsPlainCharacterText(const QString& text) {
    // A text like "4D" could stand in the hexadecimal column as well, so it gives false and both
    // columns get compared. "PK" has characters outside that set and gives true, as does the
    // lower-case "ff".
    bool hexOnly = true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x21 || u > 0x7E || u == '.') return false;
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || u == '-')) hexOnly = false;
    }
    return !hexOnly;
}
}  // namespace

Result<std::unique_ptr<DumpDocument>> DumpDocument::Open(FileSystem& fs, const QString& path) {
    auto file = ReadOnlyFile::Open(fs, path);
    if (!file) return file.error();
    auto size = file->Size();
    if (!size) return size.error();
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<DumpDocument>(new DumpDocument(std::move(*file), *size));
}

DumpDocument::DumpDocument(ReadOnlyFile file, uint64_t size)
    : file_(std::move(file)), size_(size) {}

// Rounds up: 17 bytes make 2 rows, an empty file none.
int64_t DumpDocument::RowCount() const { return static_cast<int64_t>((size_ + 15) / 16); }

// A digit is added while the size has bits above those covered so far: 0xFFFFFFFF bytes keep 8
// digits, 0x100000000 take 9. The bound of 16 also keeps the shift below 64 bits, where it would
// be undefined.
int DumpDocument::OffsetDigits() const {
    // Eight digits as always; more only when the offsets need them.
    int digits = 8;
    while (digits < 16 && (size_ >> (4 * digits)) != 0) ++digits;
    return digits;
}

std::vector<DumpRow> DumpDocument::DumpRows(int64_t first, int count) const {
    std::vector<DumpRow> out;
    const int64_t total = RowCount();
    if (first < 0 || first >= total || count <= 0) return out;
    const int64_t last = std::min<int64_t>(total, first + count);
    // One row more on each side: a Shift-JIS pair may cross a row's edge.
    const uint64_t from = first > 0 ? (first - 1) * 16 : 0;
    // With first 10 and count 2 this reads bytes 144 to 208, rows 9 to 12, in one go.
    const uint64_t to = std::min<uint64_t>(size_, (last + 1) * 16);
    auto bytes = file_.ReadAt(from, to - from);
    if (!bytes) {
        failure_ = bytes.error();
        return out;
    }
    const QByteArrayView all(*bytes);
    // Gives an empty view for a row outside the bytes read, which is how Make learns that a row
    // has no neighbour.
    auto rowBytes = [&](int64_t row) -> QByteArrayView {
        if (row < 0) return {};
        const int64_t at = row * 16 - static_cast<int64_t>(from);
        if (at < 0 || at >= all.size()) return {};
        return all.sliced(at, std::min<int64_t>(16, all.size() - at));
    };
    for (int64_t row = first; row < last; ++row) {
        const QByteArrayView mine = rowBytes(row);
        if (mine.isEmpty()) break;  // the file shrank
        out.push_back(DumpRow::Make(mine, rowBytes(row - 1), rowBytes(row + 1)));
    }
    return out;
}

std::vector<ViewRow> DumpDocument::Rows(int64_t first, int count) const {
    std::vector<ViewRow> out;
    const int digits = OffsetDigits();
    int64_t row = first;
    for (const DumpRow& r : DumpRows(first, count)) {
        out.push_back({r.ScreenText(static_cast<uint64_t>(row) * 16, digits), 0, false, false});
        ++row;
    }
    return out;
}

int64_t DumpDocument::Find(const QString& text, int64_t from, bool forward,
                           const std::atomic<bool>* stop) const {
    const int64_t total = RowCount();
    if (text.isEmpty() || total == 0) return -1;
    // The starting row is itself searched, in both directions.
    from = std::clamp<int64_t>(from, 0, total - 1);
    auto matches = [&](int64_t row) {
        auto rows = DumpRows(row, 1);
        return !rows.empty() && (rows[0].hex.contains(text) || rows[0].chars.contains(text));
    };
    if (IsPlainCharacterText(text)) {
        // The characters of such text are the file's own bytes: look for those first.
        const QByteArray needle = text.toLatin1();
        const int64_t block = kSearchRows * 16;
        if (forward) {
            for (uint64_t pos = from * 16; pos < size_;) {
                if (stop && *stop) return -1;
                auto got = file_.ReadAt(pos, block);
                if (!got || got->size() < needle.size()) return -1;
                const char* base = got->constData();
                for (const char* p = base;;) {
                    const void* hit =
                        memmem(p, base + got->size() - p, needle.constData(), needle.size());
                    if (!hit) break;
                    // A hit in the raw bytes is only a candidate: it may run over the row's edge
                    // or begin inside a Shift-JIS pair. The finished row decides.
                    const int64_t row = (pos + (static_cast<const char*>(hit) - base)) / 16;
                    if (matches(row)) return row;
                    p = static_cast<const char*>(hit) + 1;
                }
                if (pos + got->size() >= size_) return -1;
                // Steps back by one byte less than the text, so a match cut by the block's end is
                // found whole in the next one: after 65536 bytes and a text of 3, the next block
                // starts 65534 further on.
                pos += got->size() - (needle.size() - 1);
            }
            return -1;
        }
        for (uint64_t limit = std::min<uint64_t>(size_, (from + 1) * 16); limit > 0;) {
            if (stop && *stop) return -1;
            const uint64_t pos = limit > static_cast<uint64_t>(block) ? limit - block : 0;
            auto got = file_.ReadAt(pos, limit - pos);
            if (!got) return -1;
            const char* base = got->constData();
            // memmem only searches forward, so the block's hits are collected in rising order and
            // then tried from the last.
            std::vector<int64_t> rows;
            for (const char* p = base;;) {
                const void* hit =
                    memmem(p, base + got->size() - p, needle.constData(), needle.size());
                if (!hit) break;
                rows.push_back((pos + (static_cast<const char*>(hit) - base)) / 16);
                p = static_cast<const char*>(hit) + 1;
            }
            for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
                if (*it <= from && matches(*it)) return *it;
            }
            if (pos == 0) return -1;
            // The next block down reaches into this one by one byte less than the text, for
            // matches that lie across the border.
            limit = pos + needle.size() - 1;
        }
        return -1;
    }
    const int64_t step = forward ? kSearchRows : -kSearchRows;
    for (int64_t at = from; forward ? at < total : at >= 0; at += step) {
        if (stop && *stop) return -1;
        // Going back from row 5000, the first step covers rows 905 to 5000 and the next starts at
        // 904.
        const int64_t first = forward ? at : std::max<int64_t>(0, at - kSearchRows + 1);
        const int count =
            static_cast<int>(forward ? std::min(kSearchRows, total - at) : at - first + 1);
        auto rows = DumpRows(first, count);
        for (int64_t k = 0; k < static_cast<int64_t>(rows.size()); ++k) {
            const int64_t i = forward ? k : static_cast<int64_t>(rows.size()) - 1 - k;
            if (rows[i].hex.contains(text) || rows[i].chars.contains(text)) return first + i;
        }
    }
    return -1;
}
