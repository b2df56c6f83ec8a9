/*
 * Turns an archive's file list into sorted rows and formats members as text lines. Load copies the
 * ArcFiles entries into NubarMember records, has SortKey make a key for each, sorts an index list
 * by these keys and fills rows_ in that order. TaggedCount and Find work on the rows, while
 * ShortLine and DetailedLine need just the member they are given.
 */
#include "archive/NubarTable.h"

#include <vector>

#include "archive/ArcFiles.h"
#include "grid/TextCells.h"
#include "screen/QuickSortKeys.h"
#include "screen/SizeText.h"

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

// Makes a string whose text order is the wanted order. Sizes are right-aligned in 15 places, so 90
// comes before 1000 because a blank sorts before a digit; dates run from year to second and need
// no such help. Name and extension settle ties. Other letters give an empty key.
QString NubarTable::SortKey(const NubarMember& m, QChar order) {
    const QString name = PadCells(m.Base(), 16);
    const QString ext = PadCells(m.Extension(), 6);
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
            key = m.dateText + name + ext;
            break;
        default:
            break;
    }
    return key.toUpper();
}

void NubarTable::Load(const ArcFiles& files, const QString& sortOrder, int crcDigits) {
    QList<NubarMember> members;
    for (int i = 1; i <= files.Count(); ++i) {
        const ArcFile& f = files.Item(i);
        NubarMember m;
        m.name = f.filename;
        m.path = f.Path == QStringLiteral("/") ? QString() : f.Path;
        m.originalSize = f.OriginalSize;
        m.compressedSize = f.CompressedSize;
        m.ratioText = QString::number(double(f.Ratio), 'f', 1) + u'%';
        m.date = f.WriteTime;
        m.dateText = f.WriteTime.isValid()
                         ? f.WriteTime.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                         : QStringLiteral("1899/12/30 00:00:00");
        m.attr = f.Attr;
        m.method = f.Method;
        // The CRC is filled up to 8 hex digits before the cut: 0xAB with crcDigits 4 becomes
        // "000000AB", then "00AB".
        if (crcDigits > 0)
            m.crcText =
                QString::number(f.CRC, 16).toUpper().rightJustified(8, u'0').right(crcDigits);
        members << m;
    }
    const QChar order = sortOrder.isEmpty() ? QChar(u'x') : sortOrder.at(0);
    std::vector<QString> keys;
    std::vector<int> indices;
    for (int i = 0; i < members.size(); ++i) {
        keys.push_back(SortKey(members[i], order));
        indices.push_back(i);
    }
    QuickSortKeys(keys, indices);
    // The lower-case letters (and "X") ascend; the capitals descend.
    static const QStringList ascending = {"n", "e", "d", "s", "X"};
    // The whole order string is compared, case included, so "n" ascends and "N" descends although
    // both build the same keys. An empty order counts as descending.
    const bool reverse = !ascending.contains(sortOrder);
    rows_.clear();
    for (std::size_t k = 0; k < indices.size(); ++k)
        rows_ << members[indices[reverse ? indices.size() - 1 - k : k]];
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

QString NubarTable::DetailedLine(const NubarMember& m, const QString& type, int w, bool comma) {
    auto size = [comma](std::int64_t value, int width) {
        return SizeField(std::uint64_t(std::max<std::int64_t>(value, 0)), width, width + 1, comma);
    };
    // The name takes what the fixed columns leave: with w at 100 and k at 72 it gets 28 cells, and
    // at least 1 in a narrow window.
    auto name = [&](int k, int e) {
        return PadCells(m.Base(), std::max(w - k, 1)) + u'.' + PadCells(m.Extension(), e);
    };
    const QString sep = QStringLiteral("  ");
    const QString date =
        sep + (m.date.isValid() ? m.date.toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss"))
                                : QStringLiteral("1899-12-30  00:00:00"));
    if (type == u"LHA")
        return name(72, 3) + sep + size(m.originalSize, 11) + sep + size(m.compressedSize, 10) +
               date + sep + m.attr + sep + m.method + sep + m.crcText;
    if (type == u"CAB" || type == u"TAR" || type == u"YZ1" || type == u"7Z" || type == u"ISO")
        return name(60, 8) + sep + size(m.originalSize, 15) + date + sep + m.attr;
    // The ratio column drops the percent sign, so "45.3%" is shown as "45.3", right-aligned in 8
    // places.
    if (type == u"BGA")
        return name(70, 3) + sep + size(m.originalSize, 11) + sep + size(m.compressedSize, 10) +
               sep + m.ratioText.left(m.ratioText.size() - 1).rightJustified(8, u' ') + date + sep +
               PadCells(m.method, 7);
    // "Deflate64" is shortened by hand to fit the 7-cell column and stay distinct from "Deflate".
    QString method = m.method == u"Deflate64" ? QStringLiteral("Defla64") : m.method;
    return name(72, 3) + sep + size(m.originalSize, 11) + sep + size(m.compressedSize, 10) + date +
           sep + PadCells(method, 7) + sep + m.crcText;
}
