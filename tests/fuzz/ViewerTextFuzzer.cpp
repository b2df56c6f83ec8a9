// The viewer on any bytes: character-set detection, decoding and row splitting of the text view,
// and the dump rows. The rows handed out must be as many as the row count says, and the quick
// row counts of 7-bit and UTF-8 lines must agree with the rows the layout draws.
#include <QByteArray>
#include <QString>
#include <chrono>

#include "FuzzSupport.h"
#include "platform/FileSystem.h"
#include "viewer/CharsetDetector.h"
#include "viewer/DumpDocument.h"
#include "viewer/DumpRow.h"
#include "viewer/LineLayout.h"
#include "viewer/TextDocument.h"

namespace {

// This is the reference for the quick counts: tabs are expanded first, then the line is wrapped at
// the width, and the rows the layout makes are counted.
int DrawnRows(const QString& line, int width, int tab) {
    std::vector<LayoutRow> rows;
    LineLayout::Wrap(LineLayout::Expand(line, tab), width, true, &rows);
    return int(rows.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte is read as settings, and size - 1 on an empty input would wrap round to a
    // huge length.
    if (size < 1) return 0;
    // One byte sets both values: the width runs from 8 to 167, and the top bit picks the tab. For
    // 0x85, which is 133, the width is 141 and the tab 4.
    const int width = 8 + data[0] % 160;
    const int tab = (data[0] & 0x80) ? 4 : 8;
    const QByteArrayView text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    (void)CharsetDetector::Detect(text.first(std::min<qsizetype>(text.size(), 2048)),
                                  text.sliced(std::min<qsizetype>(text.size(), 2048)));
    (void)CharsetDetector::Score(text);
    qsizetype start = 0;
    // The <= lets an empty text, and the empty piece after a last newline, be checked as a line
    // too: "a\n" gives lines starting at 0 and at 2.
    while (start <= text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) end = text.size();
        const QByteArrayView line = text.sliced(start, end - start);
        const int sevenBit = LineLayout::CountSevenBitRows(line, width, tab, true);
        // A negative count means the quick way gives no answer for this line, so there is nothing
        // to compare.
        if (sevenBit >= 0)
            fuzz::Check(sevenBit == DrawnRows(QString::fromLatin1(line), width, tab),
                        "7-bit row count differs from the rows drawn");
        const int utf8 = LineLayout::CountUtf8Rows(line, width, tab, true);
        if (utf8 >= 0)
            fuzz::Check(utf8 == DrawnRows(QString::fromUtf8(line), width, tab),
                        "UTF-8 row count differs from the rows drawn");
        // Without a further newline end is the text size, so start passes it and the loop stops.
        start = end + 1;
    }

    const std::string path = fuzz::InputFile(data + 1, size - 1, "view.txt");
    const QString qpath = QString::fromStdString(path);
    PosixFileSystem files;
    auto document = TextDocument::Open(files, qpath, TextDocument::Layout{width, tab, 23});
    if (document) {
        // Rows are counted after loading has ended, so the count and the rows handed out belong to
        // the finished document.
        fuzz::Check((*document)->WaitLoaded(std::chrono::minutes(1)), "the text view never ends");
        const int64_t count = (*document)->RowCount();
        fuzz::Check(count >= 1, "no rows, not even the end mark");
        // The cap of 1048576 rows keeps the count within an int and bounds the memory; the check
        // below uses the same cap.
        const auto rows = (*document)->Rows(0, int(std::min<int64_t>(count, 1 << 20)));
        fuzz::Check(int64_t(rows.size()) == std::min<int64_t>(count, 1 << 20),
                    "the text view hands out other rows than it counts");
    }
    auto dump = DumpDocument::Open(files, qpath);
    if (dump) {
        const int64_t count = (*dump)->RowCount();
        const auto rows = (*dump)->Rows(0, int(std::min<int64_t>(count, 1 << 20)));
        fuzz::Check(int64_t(rows.size()) == std::min<int64_t>(count, 1 << 20),
                    "the dump hands out other rows than it counts");
        (void)(*dump)->DumpRows(0, int(std::min<int64_t>(count, 4096)));
    }
    return 0;
}
