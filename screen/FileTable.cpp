/*
 * Reads a directory into a packed, sorted list and answers lookups, tag changes and path requests
 * on it. A read runs in three steps: Request copies the table's settings, List works from that
 * request alone and builds a separate result, and Install replaces the table's contents with it.
 * Sorting compares one text key per entry, made so that plain code unit order gives the wanted
 * order; directories and files are sorted apart and then joined. Callers count entries from 1,
 * while the packed records count from 0.
 */
#include "screen/FileTable.h"

#include <malloc.h>

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <ctime>

#include "platform/DirectoryReader.h"
#include "platform/NativePath.h"
#include "platform/WildcardMatch.h"
#include "screen/QuickSortKeys.h"
#include "screen/SortOrderList.h"
#include "grid/TextCells.h"

namespace {

// Upper case one character at a time, as the keys were always made (no "ß" -> "SS").
void UpperInPlace(QString& s) {
    QChar* p = s.data();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < 0x80) {
            if (c >= u'a' && c <= u'z') p[i] = QChar(static_cast<char16_t>(c - 32));
        } else if (!QChar::isSurrogate(c)) {
            // Surrogate halves are left alone because half a pair has no case of its own;
            // characters outside the 16-bit range therefore keep their case.
            p[i] = QChar(static_cast<char16_t>(QChar::toUpper(c)));
        }
    }
}

// Appends PadCells(text, width): left-justified in width cells, padded or cut. An ASCII text
// (most names) takes one cell a character, so it is cut or padded in place rather than built
// character by character.
void AppendPadded(QString& key, const QString& text, int width) {
    if (width <= 0) return;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    // Other characters may take two cells, so their padding has to be counted in cells, not
    // characters.
    if (!std::all_of(units, units + n, [](char16_t c) { return c < 0x80; })) {
        key += PadCells(text, width);
        return;
    }
    // At width 8, "abc" gets 5 blanks and a 10-character text keeps its first 8.
    const qsizetype kept = std::min<qsizetype>(n, width);
    key.append(QStringView(text).first(kept));
    key.resize(key.size() + (width - kept), QLatin1Char(' '));
}

void AppendTwo(QString& s, int v) {
    // Keeps the last two digits with a leading zero: 7 gives "07".
    s += QLatin1Char(static_cast<char>('0' + v / 10 % 10));
    s += QLatin1Char(static_cast<char>('0' + v % 10));
}

// "yyyy/mm/dd hh:nn:ss"
void AppendDate(QString& s, const QDateTime& d) {
    // Fixed widths with the largest unit first make text order the same as time order; without the
    // zeros, month 10 would sort before month 9.
    const QDate date = d.date();
    const QTime time = d.time();
    s += QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
    s += QLatin1Char('/');
    AppendTwo(s, date.month());
    s += QLatin1Char('/');
    AppendTwo(s, date.day());
    s += QLatin1Char(' ');
    AppendTwo(s, time.hour());
    s += QLatin1Char(':');
    AppendTwo(s, time.minute());
    s += QLatin1Char(':');
    AppendTwo(s, time.second());
}

// The sort keys of one list in one buffer rather than a string each: a byte a character while
// every key is Latin-1 (most names), two bytes once one is not. Compared as QString compares,
// code unit by code unit, so the order is the same.
class SortKeyBuffer {
  public:
    // Room for `count` keys of about `length` characters: reserved once, since a buffer that
    // grows is held twice while it moves. Pages never written are never taken.
    SortKeyBuffer(size_t count, size_t length) {
        starts_.reserve(count + 1);
        // The leading 0 gives key 0 a start, and each Add appends an end, so n keys need n + 1
        // offsets.
        starts_.push_back(0);
        narrow_.reserve(count * length);
    }
    // Keys are known by the order they were added in, which is the index Less expects.
    void Add(const QString& key) {
        const char16_t* text = reinterpret_cast<const char16_t*>(key.utf16());
        const size_t n = static_cast<size_t>(key.size());
        if (!wide_) {
            if (std::all_of(text, text + n, [](char16_t c) { return c < 0x100; })) {
                narrow_.insert(narrow_.end(), text, text + n);
                starts_.push_back(static_cast<uint32_t>(narrow_.size()));
                return;
            }
            // One wider character converts the whole buffer. The offsets stay valid, since a
            // Latin-1 byte and its UTF-16 unit have the same value and both count as one unit.
            wide_ = true;
            wideText_.reserve(narrow_.capacity());
            wideText_.assign(narrow_.begin(), narrow_.end());
            // Swapping with an empty vector frees the memory; clear() would keep the capacity.
            std::vector<unsigned char>().swap(narrow_);
        }
        wideText_.insert(wideText_.end(), text, text + n);
        starts_.push_back(static_cast<uint32_t>(wideText_.size()));
    }
    bool Less(int a, int b) const {
        return wide_ ? Less(wideText_.data(), a, b) : Less(narrow_.data(), a, b);
    }

  private:
    template <typename Unit>
    bool Less(const Unit* text, int a, int b) const {
        const Unit* pa = text + starts_[static_cast<size_t>(a)];
        const Unit* pb = text + starts_[static_cast<size_t>(b)];
        // A key that is the beginning of another sorts first.
        return std::lexicographical_compare(pa, text + starts_[static_cast<size_t>(a) + 1], pb,
                                            text + starts_[static_cast<size_t>(b) + 1]);
    }

    bool wide_ = false;
    // Unsigned, so that "Ä" (0xC4) sorts after "A" as it does in UTF-16; as a signed char it would
    // be negative and come first.
    std::vector<unsigned char> narrow_;
    std::vector<char16_t> wideText_;
    std::vector<uint32_t> starts_;  // key i is [starts_[i], starts_[i + 1])
};

}  // namespace

void FileTable::SetMaskFile(const QString& mask) {
    mask_ = mask;
    patterns_.clear();
    // "*.cpp; *.h" gives the patterns "*.cpp" and "*.h"; empty parts, as in "a;;b", are dropped.
    // mask_ keeps the text as entered.
    for (const QString& part : mask.split(QLatin1Char(';'))) {
        QString p = part.trimmed();
        if (!p.isEmpty()) patterns_.append(p);
    }
}

bool FileTable::MatchesMask(const QString& name, const QStringList& patterns) {
    // One matching pattern is enough; an empty list matches nothing.
    for (const QString& p : patterns)
        if (MatchPattern(name, p)) return true;
    return false;
}

void FileTable::SplitName(const QString& fileName, QString& name, QString& extension) {
    if (fileName == QLatin1String("..")) {
        name = fileName;
        extension.clear();
        return;
    }
    // The last dot counts: "archive.tar.gz" splits into "archive.tar" and "gz", and ".profile"
    // into an empty name and "profile".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        name = fileName;
        extension.clear();
    } else {
        name = fileName.left(dot);
        extension = fileName.mid(dot + 1);
    }
}

QString FileTable::SortKey(const FileEntry& e, QChar order, int nameWidth, int extWidth) {
    QString key;
    const QString name = e.Name();
    const QString extension = e.Extension();
    if (e.IsParent()) {
        // Blanks sort before the letters D and Z that begin the other keys, which puts ".." ahead
        // of them.
        key = QStringLiteral("     ") + PadCells(extension, extWidth) + PadCells(name, nameWidth);
        UpperInPlace(key);
        return key;
    }
    const char16_t o = QChar::toLower(order.unicode());
    // An unknown order gives an empty key, so those entries compare as equal.
    if (o != u'n' && o != u'e' && o != u's' && o != u'd' && o != u'x') return key;
    key.reserve(4 + 20 + nameWidth + extWidth);
    // Each set attribute has a letter below Z, so it sorts ahead of its absence: a system file
    // "ZSZZ" comes before a plain file "ZZZZ", whatever their names. These letters outrank the
    // name, size or date that follows.
    key += QLatin1Char(e.Has(Attr::Directory) ? 'D' : 'Z');
    key += QLatin1Char(e.Has(Attr::System) ? 'S' : 'Z');
    key += QLatin1Char(e.Has(Attr::Hidden) ? 'H' : 'Z');
    key += QLatin1Char(e.Has(Attr::ReadOnly) ? 'R' : 'Z');
    switch (o) {
        case u'n':
            AppendPadded(key, name, nameWidth);
            AppendPadded(key, extension, extWidth);
            break;
        case u'e':
            AppendPadded(key, extension, extWidth);
            AppendPadded(key, name, nameWidth);
            break;
        case u's':
            // Right-justified so that text order is number order: the blank before 900 sorts below
            // the 1 of 1000.
            key += QString::number(e.size).rightJustified(15, QLatin1Char(' '));
            AppendPadded(key, name, nameWidth);
            AppendPadded(key, extension, extWidth);
            break;
        case u'd':
            AppendDate(key, e.Date());
            AppendPadded(key, name, nameWidth);
            AppendPadded(key, extension, extWidth);
            break;
        default:
            break;
    }
    // Makes the order ignore case; the attribute letters are capitals already.
    UpperInPlace(key);
    return key;
}

void FileTable::Clear() {
    entries_.Clear();
    markCount_ = 0;
    totalSize_ = 0;
    allTagged_ = false;
}

int FileTable::ReadDirectory(const ReadOptions& options) {
    return Install(List(Request(options)));
}

// Order "X" stands for the one stored for this directory. With none stored it stays "X", which
// sorts by the attribute letters alone.
FileTable::ReadRequest FileTable::Request(const ReadOptions& options) const {
    ReadRequest request;
    request.directory = curDir_;
    request.patterns = patterns_;
    request.order = options.sortOrder;
    if (request.order == QLatin1String("X")) {
        QString stored = options.sortOrders ? options.sortOrders->Lookup(curDir_) : QString();
        if (!stored.isEmpty()) request.order = stored;
    }
    request.viewHidden = options.viewHidden;
    request.viewSystem = options.viewSystem;
    request.driveRoot = options.driveRoot;
    request.files = fs_;
    return request;
}

FileTable::ReadResult FileTable::List(const ReadRequest& request) {
    ReadResult result;
    const QString& order = request.order;
    result.order = order;

    DirectoryReadOptions readOptions;
    readOptions.includeParent = !request.driveRoot;
    readOptions.statThreads = request.statThreads;
    const QStringList& patterns = request.patterns;
    // "*.*" counts as everything, including names without a dot, so no filter is set at all.
    const bool everything = patterns.contains(QStringLiteral("*.*")) ||
                            patterns.contains(QStringLiteral("*"));
    if (!everything)
        readOptions.keepFile = [&patterns](const QString& name) { return MatchesMask(name, patterns); };
    // The widths grow to the widest name and extension kept. Keys can only be built after the
    // read, because they compare column by column and must share the final widths.
    int nameWidth = 8, extWidth = 3;
    // Each entry goes straight into its packed list as the directory is read: the read never
    // holds a listing of its own.
    FileRecords& entries = result.entries;
    std::vector<int> dirs, files;  // positions in entries, in the order read
    auto read = ForEachDirectoryItem(
        *request.files, request.directory, readOptions, [&](DirectoryItem& item) {
            const bool parent = item.name == QLatin1String("..");
            // The parent entry stays whatever its attributes, so the way up is not filtered out.
            if (!parent) {
                if (!request.viewSystem && (item.attributes & Attr::System)) return;
                if (!request.viewHidden && (item.attributes & Attr::Hidden)) return;
            }
            FileEntry e;
            e.fileName = std::move(item.name);
            e.rawName = std::move(item.rawName);
            e.size = item.size;
            e.mtimeMs = item.mtimeMs;
            e.attributes = item.attributes;
            nameWidth = std::max(nameWidth, TextCells(e.Name()));
            extWidth = std::max(extWidth, TextCells(e.Extension()));
            (e.IsDirectory() ? dirs : files).push_back(static_cast<int>(entries.Size()));
            // The position stored just above is the size before this append, which is the index
            // the entry now gets.
            entries.Append(e);
        });
    // Entries may have arrived before the failure; they are dropped so that a failed result holds
    // no partial list.
    if (!read) {
        result.failed = true;
        result.error = read.error().message;
        if (result.error.isEmpty())
            result.error = QStringLiteral("Unknown err: %1").arg(read.error().code);
        entries.Clear();
        return result;
    }

    const QChar keyOrder = order.isEmpty() ? QChar() : order[0];
    // Capital letters mean descending. The keys are the same for "n" and "N"; only the joining
    // below differs.
    const bool descending = order == QLatin1String("N") || order == QLatin1String("E") ||
                            order == QLatin1String("S") || order == QLatin1String("D");
    // Sorts one group's positions; the keys live only while it is sorted.
    auto sort = [&](std::vector<int>& group) {
        const size_t n = group.size();
        // A key is 4 letters, the padded name and extension, and a size or date of up to 19.
        SortKeyBuffer keys(n, static_cast<size_t>(4 + nameWidth + extWidth + 19));
        for (int i : group)
            keys.Add(SortKey(entries.At(static_cast<size_t>(i)), keyOrder, nameWidth, extWidth));
        std::vector<int> indices(n);
        for (size_t i = 0; i < n; ++i) indices[i] = static_cast<int>(i);
        QuickSortIndices(indices, [&keys](int a, int b) { return keys.Less(a, b); });
        // The sort worked on places within the group; this turns them back into entry positions. A
        // group {4, 7, 9} with sorted places {2, 0, 1} becomes {9, 4, 7}.
        for (int& i : indices) i = group[static_cast<size_t>(i)];
        group.swap(indices);
    };
    sort(dirs);
    sort(files);

    // The list order: directories, then files; a descending order keeps ".." first.
    std::vector<int> listOrder;
    listOrder.reserve(dirs.size() + files.size());
    auto take = [&](const std::vector<int>& group, bool keepParent) {
        if (!descending) {
            listOrder.insert(listOrder.end(), group.begin(), group.end());
            return;
        }
        size_t stop = 0;
        if (keepParent && !group.empty() &&
            entries.FileName(static_cast<size_t>(group[0])) == QLatin1String("..")) {
            listOrder.push_back(group[0]);
            stop = 1;
        }
        // Walks the ascending group backwards down to stop: "..", A, B becomes "..", B, A.
        for (size_t k = group.size(); k > stop; --k) listOrder.push_back(group[k - 1]);
    };
    take(dirs, true);
    std::vector<int>().swap(dirs);
    take(files, false);
    std::vector<int>().swap(files);
    // Reorder needs every index exactly once, which holds because each entry went into either dirs
    // or files.
    entries.Reorder(listOrder);
    for (size_t i = 0; i < entries.Size(); ++i)
        if (!entries.IsDirectory(i)) result.totalSize += entries.FileSize(i);
    return result;
}

int FileTable::Install(ReadResult result) {
    // Runs before the failure check, so a failed read leaves an empty table with its error text
    // and the order tried, and the return value is -1.
    Clear();
    usedOrder_ = std::move(result.order);
    readError_ = std::move(result.error);
    if (result.failed) return -1;
    entries_ = std::move(result.entries);
    totalSize_ = result.totalSize;
    // The read's lists and sort keys are gone: give their pages back to the system rather than
    // hold them for the list's lifetime.
    malloc_trim(0);
    return FileCount();
}

int FileTable::FindEntry(const QString& fileName) const {
    const size_t n = entries_.Size();
    // A name with escaped bytes is compared exactly against entries that have raw names; if none
    // fits, the ordinary search below still runs.
    if (HasEscapedBytes(fileName)) {
        for (size_t i = 0; i < n; ++i)
            if (entries_.HasRawName(i) && entries_.At(i).PathName() == fileName)
                return static_cast<int>(i) + 1;
    }
    // Case is ignored and the first hit in list order wins, so with both "README" and "readme"
    // present the earlier one is returned.
    for (size_t i = 0; i < n; ++i)
        if (entries_.FileName(i).compare(fileName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    return -1;
}

uint64_t FileTable::TaggedSize() const {
    uint64_t sum = 0;
    for (size_t i = 0; i < entries_.Size(); ++i)
        if (entries_.Tag(i)) sum += entries_.FileSize(i);
    return sum;
}

bool FileTable::SetTag(int index, bool state) {
    if (index < 1 || index > FileCount()) return false;
    const size_t i = static_cast<size_t>(index - 1);
    // The count moves only when the tag really changes, so tagging an entry twice counts it once.
    if (entries_.Tag(i) != state) markCount_ += state ? 1 : -1;
    entries_.SetTag(i, state);
    return true;
}

QString FileTable::PathOf(int index) const {
    const QString name = Entry(index).PathName();
    // The root already ends in a slash: "/" and "etc" give "/etc", not "//etc".
    if (curDir_.endsWith(QLatin1Char('/'))) return curDir_ + name;
    return curDir_ + QLatin1Char('/') + name;
}

QByteArray FileTable::NativePathOf(int index) const {
    // Built in bytes, not as a QString, so a name that is not valid UTF-8 reaches the file system
    // with its original bytes.
    QByteArray path = EncodePath(curDir_);
    if (!path.endsWith('/')) path += '/';
    return path + Entry(index).NativeName();
}
