#include "archive/NubarTable.h"

#include <vector>

#include "archive/ArcFiles.h"
#include "grid/TextCells.h"
#include "screen/QuickSortKeys.h"
#include "screen/SizeText.h"

QString NubarMember::Base() const {
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString NubarMember::Extension() const {
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString NubarMember::RatioText() const { return QString::number(double(ratio), 'f', 1) + u'%'; }

QString NubarMember::DateText() const {
    // An archive that keeps no time (a single .bz2 or .xz file) shows none, not a made-up one.
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                          : QString(19, u' ');
}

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

}  // namespace

QString NubarTable::SortKey(const NubarMember& m, QChar order) {
    const char16_t letter = order.toLower().unicode();
    if (letter != u'n' && letter != u'e' && letter != u's' && letter != u'd') return {};
    const QString name = PadKey(m.Base(), 16);
    const QString ext = PadKey(m.Extension(), 6);
    QString key;
    switch (order.toLower().unicode()) {
        case u'n':
            key = name + ext;
            break;
        case u'e':
            key = ext + name;
            break;
        case u's':
            key = QString::number(m.originalSize).rightJustified(15, u' ') + name + ext;
            break;
        case u'd':
            key = m.DateText() + name + ext;
            break;
        default:
            break;
    }
    return key.toUpper();
}

void NubarTable::Load(const ArcFiles& files, const QString& sortOrder, int crcDigits) {
    std::vector<NubarMember> members;
    members.reserve(std::size_t(files.Count()));
    const QString top = QStringLiteral("/");
    for (int i = 1; i <= files.Count(); ++i) {
        const ArcFile& f = files.Item(i);
        NubarMember m;
        m.name = f.filename;
        m.path = f.Path == top ? QString() : f.Path;
        m.originalSize = f.OriginalSize;
        m.compressedSize = f.CompressedSize;
        m.ratio = f.Ratio;
        m.date = f.WriteTime;
        m.attr = f.Attr;
        m.method = f.Method;
        m.crc = f.CRC;
        m.crcDigits = std::uint8_t(crcDigits > 0 ? crcDigits : 0);
        members.push_back(std::move(m));
    }
    rows_.clear();
    rows_.reserve(qsizetype(members.size()));
    const QChar order = sortOrder.isEmpty() ? QChar(u'x') : sortOrder.at(0);
    std::vector<QString> keys;
    std::vector<int> indices;
    keys.reserve(members.size());
    indices.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        keys.push_back(SortKey(members[i], order));
        indices.push_back(int(i));
    }
    QuickSortKeys(keys, indices);
    // The lower-case letters (and "X") ascend; the capitals descend.
    static const QStringList ascending = {"n", "e", "d", "s", "X"};
    const bool reverse = !ascending.contains(sortOrder);
    for (std::size_t k = 0; k < indices.size(); ++k)
        rows_.append(std::move(members[std::size_t(indices[reverse ? indices.size() - 1 - k : k])]));
}

int NubarTable::TaggedCount() const {
    int n = 0;
    for (const NubarMember& m : rows_) n += m.tagged ? 1 : 0;
    return n;
}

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
    if (type == ArcType::Cab || type == ArcType::Tar || type == ArcType::Yz1 || type == ArcType::SevenZip || type == ArcType::Iso)
        return name(60, 8) + sep + size(m.originalSize, 15) + date + sep + m.attr;
    if (type == ArcType::Bga)
        return name(70, 3) + one + size(m.originalSize, 11) + one + size(m.compressedSize, 10) +
               sep + QString::number(double(m.ratio), 'f', 1).rightJustified(8, u' ') + date + sep +
               PadCells(m.method, 7);
    QString method = m.method == u"Deflate64" ? QStringLiteral("Defla64") : m.method;
    return name(72, 3) + one + size(m.originalSize, 11) + one + size(m.compressedSize, 10) + date +
           sep + PadCells(method, 7) + sep + m.CrcText();
}
