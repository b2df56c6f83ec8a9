#pragma once
// The entries of a listing, packed: a directory of 100,000 files would otherwise hold a string
// allocation (with its header and the allocator's) per name. Each entry is one fixed record and
// every name lives in one shared buffer, as UTF-8. Entries come out as FileEntry values.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "screen/FileEntry.h"

class FileRecords {
  public:
    size_t Size() const { return records_.size(); }
    bool Empty() const { return records_.empty(); }
    // Bytes of name text held, for sizing a copy exactly.
    size_t NameBytes() const { return names_.size(); }
    void Reserve(size_t entries, size_t nameBytes);
    void Append(const FileEntry& entry);
    // Appends entry `index` of another listing.
    void AppendFrom(const FileRecords& other, size_t index);
    // Puts the entries in this order: entry k becomes the one at order[k]. Every index once.
    void Reorder(const std::vector<int>& order);
    // Gives all the memory back.
    void Clear();

    FileEntry At(size_t index) const;
    QString FileName(size_t index) const;
    uint64_t FileSize(size_t index) const { return records_[index].size; }
    uint32_t Attributes(size_t index) const { return records_[index].attributes; }
    bool IsDirectory(size_t index) const { return (Attributes(index) & Attr::Directory) != 0; }
    bool Tag(size_t index) const { return (records_[index].flags & kTag) != 0; }
    void SetTag(size_t index, bool state);
    bool HasRawName(size_t index) const { return records_[index].rawBytes != 0; }

  private:
    enum : uint8_t { kTag = 1, kUtf16 = 2 };
    struct Record {
        uint64_t size;
        int64_t mtimeMs;
        uint32_t nameOffset;  // into names_: the name, then the raw bytes when there are any
        uint32_t attributes;
        uint32_t nameBytes;
        uint16_t rawBytes;  // a name on disk is at most 255 bytes
        uint8_t flags;
    };
    static_assert(sizeof(Record) == 32);

    void AppendNames(Record& r, const char* name, size_t nameBytes, const char* raw,
                     size_t rawBytes);

    std::vector<Record> records_;
    std::vector<char> names_;
};
