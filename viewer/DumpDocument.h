#pragma once
// The dump view of a file of any size: its rows follow from their offsets, so nothing has to
// be read ahead and the last row is as near as the first.
#include <QString>
#include <memory>

#include "platform/ReadOnlyFile.h"
#include "viewer/DumpRow.h"
#include "viewer/ViewerModel.h"

class DumpDocument : public ViewerModel {
  public:
    // The file is read through fs.
    static Result<std::unique_ptr<DumpDocument>> Open(FileSystem& fs, const QString& path);

    int64_t RowCount() const override;
    bool Loading() const override { return false; }
    std::vector<ViewRow> Rows(int64_t first, int count) const override;
    int64_t Find(const QString& text, int64_t from, bool forward,
                 const std::atomic<bool>* stop = nullptr) const override;
    std::optional<Error> Failure() const override { return failure_; }

    // The rows' hexadecimal and character texts, as searched.
    std::vector<DumpRow> DumpRows(int64_t first, int count) const;
    uint64_t FileSize() const { return size_; }

  private:
    DumpDocument(ReadOnlyFile file, uint64_t size);
    int OffsetDigits() const;

    ReadOnlyFile file_;
    uint64_t size_;
    mutable std::optional<Error> failure_;
};
