#include "archive/NubarTable.h"

#include <utility>
#include <vector>

#include "archive/ArcFiles.h"
#include "grid/TextCells.h"
#include "screen/QuickSortKeys.h"
#include "screen/SizeText.h"

namespace {

// An archive that keeps no time (a single .bz2 or .xz file) shows none, not a made-up one.
QString DateTextOf(const QDateTime& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                          : QString(19, u' ');
}

}  // namespace

// Splits at the last dot, as Extension does: "a.tar.gz" gives "a.tar" and "gz". A name without a
// dot is all base.
QString NubarMember::Base() const {
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString NubarMember::Extension() const {
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString NubarMember::RatioText() const { return QString::number(double(ratio), 'f', 1) + u'%'; }

QString NubarMember::DateText() const { return DateTextOf(date); }

QString NubarMember::CrcText() const {
    if (crcDigits == 0) return {};
    return QString::number(crc, 16).toUpper().rightJustified(8, u'0').right(crcDigits);
}

namespace {

// PadCells for a sort key: printable ASCII (one cell a character) is cut or padded directly,
// which is most names and spares measuring every character of 100,000 of them.
QString PadKey(const QString& text, int cells) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return PadCells(text, cells);
    }
    return text.leftJustified(cells, u' ', true);
}

// The name part of a key (base in 16 cells, extension in 6, or the other way round) for a name
// of printable ASCII, appended upper-cased to `key` without making the pieces PadKey makes;
// false, with nothing appended, for any other name.
bool AppendAsciiNameKey(const QString& fileName, bool extensionFirst, QString& key) {
    const QChar* c = fileName.constData();
    for (qsizetype i = 0; i < fileName.size(); ++i)
        if (c[i].unicode() < 0x20 || c[i].unicode() > 0x7E) return false;
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype baseLength = dot < 0 ? fileName.size() : dot;
    const qsizetype extFrom = dot < 0 ? fileName.size() : dot + 1;
    const qsizetype extLength = fileName.size() - extFrom;
    auto put = [&](qsizetype from, qsizetype length, int cells) {
        for (int i = 0; i < cells; ++i) {
            char16_t u = i < length ? c[from + i].unicode() : u' ';
            if (u >= u'a' && u <= u'z') u = char16_t(u - (u'a' - u'A'));
            key.append(QChar(u));
        }
    };
    if (extensionFirst) put(extFrom, extLength, 6);
    put(0, baseLength, 16);
    if (!extensionFirst) put(extFrom, extLength, 6);
    return true;
}

// Appends the sort key of a member for an order letter ("n", "e", "s", "d", lower case): the
// size or date first where the order asks, then the name part, all in upper case.
void AppendSortKey(const QString& fileName, std::int64_t originalSize, const QDateTime& date,
                   char16_t letter, QString& key) {
    // Sizes and dates are digits, blanks and marks: upper case leaves them as they are.
    if (letter == u's') key += QString::number(originalSize).rightJustified(15, u' ');
    if (letter == u'd') key += DateTextOf(date);
    if (AppendAsciiNameKey(fileName, letter == u'e', key)) return;
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString name = PadKey(dot < 0 ? fileName : fileName.left(dot), 16);
    const QString ext = PadKey(dot < 0 ? QString() : fileName.mid(dot + 1), 6);
    key += (letter == u'e' ? ext + name : name + ext).toUpper();
}

bool IsKeyOrder(char16_t letter) {
    return letter == u'n' || letter == u'e' || letter == u's' || letter == u'd';
}

}  // namespace

QString NubarTable::SortKey(const NubarMember& m, QChar order) {
    const char16_t letter = order.toLower().unicode();
    if (!IsKeyOrder(letter)) return {};
    QString key;
    AppendSortKey(m.name, m.originalSize, m.date, letter, key);
    return key;
}

void NubarTable::Load(ArcFiles&& files, const QString& sortOrder, int crcDigits) {
    const int count = files.Count();
    const QChar order = sortOrder.isEmpty() ? QChar(u'x') : sortOrder.at(0);
    const char16_t letter = order.toLower().unicode();
    // Every key in one text, each a span of it: one allocation for the table instead of one a
    // member. The spans compare as the keys' own texts would.
    QString keys;
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    std::vector<int> indices;
    spans.reserve(std::size_t(count));
    indices.reserve(std::size_t(count));
    if (IsKeyOrder(letter)) keys.reserve(qsizetype(count) * 22);
    for (int i = 0; i < count; ++i) {
        const ArcFile& f = files.Item(i + 1);
        const qsizetype from = keys.size();
        if (IsKeyOrder(letter))
            AppendSortKey(f.filename, f.OriginalSize, f.WriteTime, letter, keys);
        spans.emplace_back(from, keys.size() - from);
        indices.push_back(i);
    }
    const QStringView all(keys);
    QuickSortIndices(indices, [&](int a, int b) {
        const auto& x = spans[std::size_t(a)];
        const auto& y = spans[std::size_t(b)];
        return all.sliced(x.first, x.second) < all.sliced(y.first, y.second);
    });
    // The lower-case letters (and "X") ascend; the capitals descend.
    static const QStringList ascending = {"n", "e", "d", "s", "X"};
    const bool reverse = !ascending.contains(sortOrder);
    const QString top = QStringLiteral("/");
    rows_.clear();
    rows_.reserve(count);
    for (std::size_t k = 0; k < indices.size(); ++k) {
        ArcFile& f = files.Item(indices[reverse ? indices.size() - 1 - k : k] + 1);
        NubarMember m;
        m.name = std::move(f.filename);
        m.path = f.Path == top ? QString() : std::move(f.Path);
        m.originalSize = f.OriginalSize;
        m.compressedSize = f.CompressedSize;
        m.ratio = f.Ratio;
        m.date = std::move(f.WriteTime);
        m.attr = std::move(f.Attr);
        m.method = std::move(f.Method);
        m.crc = f.CRC;
        m.crcDigits = std::uint8_t(crcDigits > 0 ? crcDigits : 0);
        rows_.append(std::move(m));
    }
}

int NubarTable::TaggedCount() const {
    int n = 0;
    for (const NubarMember& m : rows_) n += m.tagged ? 1 : 0;
    return n;
}

// Rows count from 1 here, which leaves 0 free to mean not found.
int NubarTable::Find(const QString& storedName) const {
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].StoredName() == storedName) return i + 1;
    return 0;
}

QString NubarTable::ShortLine(const NubarMember& m, int nameCells) {
    return PadCells(m.Base(), nameCells) + u'.' + PadCells(m.Extension(), 3);
}

QString NubarTable::DetailedLine(const NubarMember& m, ArcType type, int w, bool comma) {
    auto size = [comma](std::int64_t value, int width) {
        // Negative: the archive keeps no size, so none is shown.
        if (value < 0) return QString(width, u' ');
        return SizeField(std::uint64_t(value), width, width + 1, comma);
    };
    auto name = [&](int k, int e) {
        return PadCells(m.Base(), std::max(w - k, 1)) + u'.' + PadCells(m.Extension(), e);
    };
    const QString sep = QStringLiteral("  ");
    // One blank before each size: right-aligned, a size keeps its own blanks, and so the line of
    // two sizes ends inside the frame (76 cells from the column after the tag mark).
    const QString one = QStringLiteral(" ");
    const QString date =
        sep + (m.date.isValid() ? m.date.toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss"))
                                : QString(20, u' '));
    if (type == ArcType::Lha)
        return name(72, 3) + one + size(m.originalSize, 11) + one + size(m.compressedSize, 10) +
               date + sep + m.attr + sep + m.method + sep + m.CrcText();
    if (type == ArcType::Cab || type == ArcType::Tar || type == ArcType::Yz1 ||
        type == ArcType::SevenZip || type == ArcType::Iso)
        return name(60, 8) + sep + size(m.originalSize, 15) + date + sep + m.attr;
    if (type == ArcType::Bga)
        return name(70, 3) + one + size(m.originalSize, 11) + one + size(m.compressedSize, 10) +
               sep + QString::number(double(m.ratio), 'f', 1).rightJustified(8, u' ') + date + sep +
               PadCells(m.method, 7);
    QString method = m.method == u"Deflate64" ? QStringLiteral("Defla64") : m.method;
    return name(72, 3) + one + size(m.originalSize, 11) + one + size(m.compressedSize, 10) + date +
           sep + PadCells(method, 7) + sep + m.CrcText();
}
