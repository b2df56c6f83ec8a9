/*
 * Packs list entries into fixed-size records plus one shared byte buffer, and unpacks them again
 * on request. A record finds its name by offset, so the buffer may grow and move, and reordering
 * shuffles the records while the name bytes stay put. The raw disk bytes, if there are any,
 * directly follow the name, and a flag tells whether the name is held as UTF-8 or UTF-16.
 */
#include "screen/FileRecords.h"

#include <QStringView>
#include <cstring>

void FileRecords::Reserve(size_t entries, size_t nameBytes) {
    records_.reserve(entries);
    names_.reserve(nameBytes);
}

void FileRecords::AppendNames(Record& r, const char* name, size_t nameBytes, const char* raw,
                              size_t rawBytes) {
    // Taken before the inserts below, while the buffer's end is still where this name will start.
    r.nameOffset = static_cast<uint32_t>(names_.size());
    r.nameBytes = static_cast<uint32_t>(nameBytes);
    r.rawBytes = static_cast<uint16_t>(rawBytes);
    names_.insert(names_.end(), name, name + nameBytes);
    if (rawBytes) names_.insert(names_.end(), raw, raw + rawBytes);
}

void FileRecords::Append(const FileEntry& e) {
    Record r{};
    r.size = e.size;
    r.mtimeMs = e.mtimeMs;
    r.attributes = e.attributes;
    r.flags = e.tag ? kTag : 0;
    const qsizetype rawBytes = std::min<qsizetype>(e.rawName.size(), UINT16_MAX);
    if (QStringView(e.fileName).isValidUtf16()) {
        const QByteArray utf8 = e.fileName.toUtf8();
        AppendNames(r, utf8.constData(), static_cast<size_t>(utf8.size()), e.rawName.constData(),
                    static_cast<size_t>(rawBytes));
    } else {
        // A lone surrogate has no UTF-8 form: keep the UTF-16 as it is.
        r.flags |= kUtf16;
        AppendNames(r, reinterpret_cast<const char*>(e.fileName.constData()),
                    static_cast<size_t>(e.fileName.size()) * sizeof(QChar), e.rawName.constData(),
                    static_cast<size_t>(rawBytes));
    }
    records_.push_back(r);
}

void FileRecords::AppendFrom(const FileRecords& other, size_t index) {
    Record r = other.records_[index];
    const char* from = other.names_.data() + r.nameOffset;
    // The copied record keeps its size, date, tag and encoding; its offset is renewed for this
    // buffer.
    AppendNames(r, from, r.nameBytes, from + r.nameBytes, r.rawBytes);
    records_.push_back(r);
}

void FileRecords::Reorder(const std::vector<int>& order) {
    std::vector<Record> sorted;
    sorted.reserve(order.size());
    for (int i : order) sorted.push_back(records_[static_cast<size_t>(i)]);
    records_.swap(sorted);
}

void FileRecords::Clear() {
    // Swapping with an empty vector frees the storage, which clear() would keep.
    std::vector<Record>().swap(records_);
    std::vector<char>().swap(names_);
}

QString FileRecords::FileName(size_t index) const {
    const Record& r = records_[index];
    const char* from = names_.data() + r.nameOffset;
    if (!(r.flags & kUtf16)) return QString::fromUtf8(from, static_cast<qsizetype>(r.nameBytes));
    QString name(static_cast<qsizetype>(r.nameBytes / sizeof(QChar)), Qt::Uninitialized);
    // Copied as bytes because the name can start at an odd offset, where reading it as 16-bit
    // units would be misaligned.
    std::memcpy(name.data(), from, r.nameBytes);
    return name;
}

FileEntry FileRecords::At(size_t index) const {
    const Record& r = records_[index];
    FileEntry e;
    e.fileName = FileName(index);
    if (r.rawBytes) e.rawName = QByteArray(names_.data() + r.nameOffset + r.nameBytes, r.rawBytes);
    e.size = r.size;
    e.mtimeMs = r.mtimeMs;
    e.attributes = r.attributes;
    e.tag = (r.flags & kTag) != 0;
    return e;
}

void FileRecords::SetTag(size_t index, bool state) {
    uint8_t& flags = records_[index].flags;
    // Only the tag bit may change; losing kUtf16 would make FileName decode the bytes as UTF-8.
    flags = state ? (flags | kTag) : (flags & ~kTag);
}
