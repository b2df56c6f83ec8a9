/*
 * Drives one archiver library through the C entries it exports: it runs command lines, asks or
 * sets the library's modes, and turns an archive's members into rows of an ArcFiles list. Entries
 * are looked up by name at the time of use and tested for null, so a missing one gives a neutral
 * result such as 0, false or an empty text. A listing opens a handle, asks for the first and next
 * members until a non-zero code, then closes it. ListByRecords reads mainly the record the library
 * fills, while ListByQueries asks a getter for each column. WatchStop registers a callback that
 * carries progress out and a stop request in.
 */
#include "archive/ArchiverWrapper.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveNotifier.h"
#include "archive/IndividualInfo.h"

namespace {

using CommandFn = int (*)(void*, const char*, char*, std::uint32_t);
using IntFn = int (*)();
using VersionFn = std::uint16_t (*)();
using SetModeFn = int (*)(int);
using CheckFn = int (*)(const char*, int);
using OpenFn = void* (*)(void*, const char*, std::uint32_t);
using OpenWFn = void* (*)(void*, const char16_t*, std::uint32_t);
using CloseFn = int (*)(void*);
using FindFirstFn = int (*)(void*, const char*, IndividualInfo*);
using FindFirstWFn = int (*)(void*, const char16_t*, IndividualInfoW*);
using FindNextWFn = int (*)(void*, IndividualInfoW*);
using FindNextFn = int (*)(void*, IndividualInfo*);
using GetTextFn = int (*)(void*, char*, int);
using GetTextWFn = int (*)(void*, char16_t*, int);
using GetIntFn = int (*)(void*);
using GetCrcFn = std::uint32_t (*)(void*);
using GetSizeFn = int (*)(void*, std::int64_t*);
using GetTimeFn = int (*)(void*, std::uint64_t*);
using OwnerProc = int (*)(void*, std::uint32_t, std::uint32_t, const void*);
using SetOwnerFn = int (*)(void*, OwnerProc, std::uint32_t);
using KillOwnerFn = int (*)(void*);

// The record the library tells its questions with; the position came later, so a record
// too short for it has none.
struct ProgressRecord {
    // Read before the position fields: they count only when this size covers the whole struct.
    std::uint32_t structSize;
    std::uint32_t state;
    const char* memberName;
    std::int64_t archiveRead;
    std::int64_t archiveSize;
};

// The owner is the wrapper's watch: the library hands it back with every question.
template <typename Watch>
int AskWatch(void* owner, std::uint32_t, std::uint32_t, const void* info) {
    // The cast must name the same type as the pointer WatchStop registers, which is &watch_.
    const auto* watch = static_cast<const Watch*>(owner);
    const auto* record = static_cast<const ProgressRecord*>(info);
    // The size must be above 0 because it is the divisor. The result is in thousandths: 512 of
    // 2048 bytes read stores 250, and a read count beyond the size is held at 1000.
    if (watch->permille && record && record->structSize >= sizeof(ProgressRecord) &&
        record->archiveRead >= 0 && record->archiveSize > 0) {
        watch->permille->store(
            int(std::min<std::int64_t>(1000, record->archiveRead * 1000 / record->archiveSize)));
    }
    // 0 tells the library to stop and 1 to go on. `stop` is not tested for null here because
    // WatchStop registers the callback only when it has one.
    return watch->stop->load() ? 0 : 1;
}

// A text that mostly repeats from one member to the next (the folder, the method, the
// attribute letters): made once from its bytes and shared while they stay the same, which
// spares 100,000 members most of their allocations and copies.
class RepeatedText {
  public:
    // Only `bytes` decide whether `make` runs again, so equal bytes must always mean equal text
    // for one object; texts made by different rules need separate objects. The reference returned
    // stays good until the next call, which may replace the text.
    template <typename Make>
    const QString& Of(std::string_view bytes, const Make& make) {
        if (!valid_ || bytes != bytes_) {
            bytes_.assign(bytes);
            text_ = make(bytes);
            valid_ = true;
        }
        return text_;
    }

  private:
    std::string bytes_;
    QString text_;
    // Tells "nothing made yet" from a first key that is empty, which would otherwise match the
    // empty bytes_ and skip `make`.
    bool valid_ = false;
};

// A field filled to its last byte may have no NUL, so the scan also ends at `size`. The result is
// a view into the field, not a copy, and changes with it.
std::string_view FixedBytes(const char* field, std::size_t size) {
    std::size_t length = 0;
    while (length < size && field[length] != '\0') ++length;
    return {field, length};
}

QString Utf8(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// A negative size counts as 0 and gives an empty text; cast straight to size_t it would become a
// huge length.
QString FixedText(const char* field, int size) {
    return Utf8(FixedBytes(field, std::size_t(std::max(size, 0))));
}

}  // namespace

ArchiverWrapper::ArchiverWrapper(std::shared_ptr<ArchiverLibrary> library, QByteArray prefix,
                                 ArchiveNotifier* notifier)
    : library_(std::move(library)), prefix_(std::move(prefix)), notifier_(notifier) {}

void ArchiverWrapper::WatchStop(const std::atomic<bool>* stop, std::atomic<int>* permille) {
    // The old registration ends before watch_ is overwritten, since the library was given the
    // address of watch_ itself. For the same reason this object must stay in place while watching_
    // is true.
    if (watching_) {
        if (auto kill = Entry<KillOwnerFn>("KillOwnerWindowEx64")) kill(&watch_);
        watching_ = false;
    }
    watch_ = Watch{};
    // A null `stop` therefore means "end the watch".
    if (!stop) return;
    watch_ = Watch{stop, permille};
    auto set = Entry<SetOwnerFn>("SetOwnerWindowEx64");
    // Only an accepted registration sets watching_, so KillOwnerWindowEx64 is never called for one
    // that was refused.
    if (set && set(&watch_, &AskWatch<Watch>, sizeof(ProgressRecord)) != 0) watching_ = true;
}

void ArchiverWrapper::SetCommandLine(const QString& line) {
    commandLine_ = line;
    // Cleared first, so that the output of an earlier command does not remain when the library is
    // missing.
    output_.clear();
    if (!library_) {
        returnCode_ = kLibraryMissing;
        return;
    }
    returnCode_ = RunEntry(line, output_);
}

// An empty result has two meanings: the entry exists, or there is no library at all. It does not
// by itself say that a command can run.
QString ArchiverWrapper::MissingCommandEntry() const {
    if (!library_ || library_->Symbol(prefix_)) return {};
    return QString::fromLatin1(prefix_);
}

void ArchiverWrapper::ClearCommand() {
    commandLine_.clear();
    output_.clear();
    returnCode_ = 0;
}

int ArchiverWrapper::RunEntry(const QString& line, QString& output) {
    auto command = Entry<CommandFn>("");
    if (!command) return kLibraryMissing;
    // Filled with NULs, so the end of the text can be found even if the library writes nothing.
    std::vector<char> buffer(std::size_t(MaxFileCount * bufferPerFile_ + bufferExtra_), '\0');
    const int code =
        command(hwnd, line.toUtf8().constData(), buffer.data(), std::uint32_t(buffer.size()));
    std::size_t length = 0;
    while (length < buffer.size() && buffer[length] != '\0') ++length;
    output = QString::fromUtf8(buffer.data(), qsizetype(length));
    // No NUL anywhere means the text filled the buffer and was probably cut off, so the mark is
    // added. With 4 bytes, "abc" plus NUL has length 3 and gets no mark, while "abcd" has length 4
    // and does.
    if (length == buffer.size()) output += moreMark_;
    return code;
}

// The same rule as in RunEntry for a buffer already held as a QString: text up to the first NUL,
// or all of it plus the mark when there is none.
QString ArchiverWrapper::TakeOutput(const QString& buffer) const {
    const int nul = buffer.indexOf(QChar(0));
    if (nul >= 0) return buffer.left(nul);
    return buffer + moreMark_;
}

QString ArchiverWrapper::OutPut() const {
    // The line ends are changed in a copy; changing output_ itself would add another "\r" at every
    // call.
    QString text = output_;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

bool ArchiverWrapper::Running() const {
    auto running = Entry<IntFn>("GetRunning");
    return running && running() != 0;
}

int ArchiverWrapper::Version() const {
    auto version = Entry<VersionFn>("GetVersion");
    return version ? version() : 0;
}

bool ArchiverWrapper::BackGroundMode() const {
    auto get = Entry<IntFn>("GetBackGroundMode");
    return get && get() != 0;
}

void ArchiverWrapper::SetBackGroundMode(bool on) {
    if (auto set = Entry<SetModeFn>("SetBackGroundMode")) set(on ? 1 : 0);
}

bool ArchiverWrapper::CursorMode() const {
    auto get = Entry<IntFn>("GetCursorMode");
    return get && get() != 0;
}

void ArchiverWrapper::SetCursorMode(bool on) {
    if (auto set = Entry<SetModeFn>("SetCursorMode")) set(on ? 1 : 0);
}

void ArchiverWrapper::SetUnicodeMode(bool on) const {
    if (auto set = Entry<SetModeFn>("SetUnicodeMode")) set(on ? 1 : 0);
}

// False also when the library has no such entry, so it does not prove that the file is no archive.
bool ArchiverWrapper::CheckArchive(const QString& file) {
    auto check = Entry<CheckFn>("CheckArchive");
    return check && check(file.toUtf8().constData(), CheckMode) != 0;
}

// Made at first use and then kept. Neither listing method empties it, so rows are added after
// those already there and the count they return covers them all.
ArcFiles& ArchiverWrapper::GetArcFiles() {
    if (!arcFiles_) arcFiles_ = std::make_unique<ArcFiles>();
    return *arcFiles_;
}

int ArchiverWrapper::SetArcFile(const QString& file) { return ListByRecords(file, {}); }

void ArchiverWrapper::WarnCannotOpen(const QString& file) {
    if (notifier_)
        notifier_->Warning(u'\'' + file + QStringLiteral("' のﾊﾝﾄﾞﾙの取得に失敗したのサ") + u'\r' +
                           QStringLiteral("ヽ( ´ー｀)丿ﾌｯ"));
}

// Unicode mode is switched on before the archive is opened and must be switched off on both ways
// out, the failed opening and the normal end.
int ArchiverWrapper::ListByRecords(const QString& file, const RecordListing& how) {
    ArcFiles& files = GetArcFiles();
    auto open = Entry<OpenFn>("OpenArchive");
    auto close = Entry<CloseFn>("CloseArchive");
    auto first = Entry<FindFirstFn>("FindFirst");
    auto next = Entry<FindNextFn>("FindNext");
    if (how.unicodeMode) SetUnicodeMode(true);
    void* handle = open ? open(hwnd, file.toUtf8().constData(), 0) : nullptr;
    // All four entries are required. An archive may have been opened although another entry is
    // missing, so its handle is still closed when that is possible.
    if (!handle || !close || !first || !next) {
        if (handle && close) close(handle);
        if (how.unicodeMode) SetUnicodeMode(false);
        WarnCannotOpen(file);
        return 0;
    }
    AfterOpen(handle);
    auto getName = Entry<GetTextFn>("GetFileName");
    auto getMethod = Entry<GetTextFn>("GetMethod");
    auto getAttribute = Entry<GetIntFn>("GetAttribute");
    IndividualInfo info{};
    // Members packed together mostly share their time stamp: a local-time conversion is made
    // once per distinct value, not once per member.
    std::uint32_t lastStamp = 0xFFFFFFFFu;
    // Stays null if the very first stamp is 0xFFFFFFFF, which equals the start value of lastStamp;
    // its month 15 and hour 31 are no DOS date anyway.
    QDateTime lastTime;
    auto getOriginal = Entry<GetSizeFn>("GetOriginalSizeEx");
    auto getCompressed = Entry<GetSizeFn>("GetCompressedSizeEx");
    RepeatedText folder, recordMethod, queriedMethod, recordAttribute, queriedAttribute;
    std::vector<char> longName;
    int found = first(handle, how.pattern, &info);
    // The stop is looked at after a record is fetched and before it is used, so that record is
    // left out and the rows already added remain.
    for (; found == 0 && !ListingStopped(); found = next(handle, &info)) {
        // Date in the upper 16 bits, time in the lower, so one comparison covers both: date 0x5A21
        // and time 0x6000 give 0x5A216000.
        const std::uint32_t stamp = std::uint32_t(info.date) << 16 | info.time;
        if (stamp != lastStamp) {
            lastStamp = stamp;
            lastTime = FromDosDateTime(info.date, info.time);
        }
        // A view into `info`, or into longName further down. Both are overwritten for the next
        // member, so the texts must be made within this round.
        std::string_view member = FixedBytes(info.fileName, sizeof info.fileName);
        QString method = recordMethod.Of(FixedBytes(info.method, sizeof info.method),
                                         [](std::string_view b) { return Utf8(b).left(5); });
        // A negative answer leaves the record's method standing. The queried text has its own
        // cache because it is not cut to 5 characters, so the same bytes can give another text.
        if ((how.nameAndMethodByQuery || how.methodByQuery) && getMethod) {
            char text[64] = {};
            if (getMethod(handle, text, sizeof text) >= 0)
                method = queriedMethod.Of(FixedBytes(text, sizeof text), Utf8);
        }
        if (how.nameAndMethodByQuery && getName) {
            longName.assign(2048, '\0');
            if (getName(handle, longName.data(), int(longName.size())) >= 0)
                member = FixedBytes(longName.data(), longName.size());
        }
        QString attr =
            recordAttribute.Of(FixedBytes(info.attribute, sizeof info.attribute),
                               [](std::string_view b) { return Utf8(b).left(4).toLower(); });
        if (how.attributeByQuery && getAttribute) {
            const int bits = getAttribute(handle);
            // The key is the raw bytes of the integer with an explicit length, so zero bytes
            // within it count in the comparison.
            attr = queriedAttribute.Of(
                std::string_view(reinterpret_cast<const char*>(&bits), sizeof bits),
                [bits](std::string_view) { return AttributeLetters(bits); });
        }
        // The name after the last "/" or "\" (bytes that never occur inside a UTF-8 sequence);
        // the folder before it, shared with the members before while it is the same.
        const std::size_t cut = member.find_last_of("/\\");
        // "src/lib/a.c" is cut at 7: the name is "a.c" and the folder key "src/lib". "src/" leaves
        // an empty name, which marks a directory below.
        const QString name = Utf8(cut == member.npos ? member : member.substr(cut + 1));
        const QString path =
            folder.Of(cut == member.npos ? std::string_view() : member.substr(0, cut),
                      [cut](std::string_view b) {
                          // "a.c" and "/a.c" both give an empty key, and both yield the lone
                          // separator, so sharing one cached text between them is right.
                          if (cut == std::string_view::npos) return QString(kArcSeparator);
                          QString text = Utf8(b);
                          text.replace(u'\\', kArcSeparator);
                          return text + kArcSeparator;
                      });
        // The record's sizes are 32 bits: a member of 4 GiB or more shows its 64-bit sizes.
        std::int64_t original = info.originalSize, compressed = info.compressedSize;
        // If the wide query fails, the record's own value stays. For an original size of 0, only
        // an answer of exactly 0 means "unknown" and gives -1; a negative answer keeps the 0.
        std::int64_t wide = 0;
        if (info.originalSize == 0xFFFFFFFFu && getOriginal && getOriginal(handle, &wide) > 0)
            original = wide;
        // A size of 0 may be no size at all: the library says so, and the list shows none.
        if (info.originalSize == 0 && getOriginal && getOriginal(handle, &wide) == 0)
            original = -1;
        if (info.compressedSize == 0xFFFFFFFFu && getCompressed && getCompressed(handle, &wide))
            compressed = wide;
        // methodFromRecord decides whether the method column is filled at all, even when the text
        // came from the query.
        files.Add(QString(), name, path, compressed, original, RatioFromPerMille(info.ratio),
                  lastTime, attr, how.methodFromRecord ? method : QString(), info.crc);
        const bool directory =
            name.isEmpty() || (how.dropDirectoryAttribute && attr.contains(u'd'));
        // Rows are numbered from 1, so Count() is the row just added.
        if (directory) files.Remove(files.Count());
    }
    // -1 is the end of the list; any other code stopped it part-way (a damaged archive).
    listingError_ = found != -1 && found != 0 && !ListingStopped() ? found : 0;
    close(handle);
    if (how.unicodeMode) SetUnicodeMode(false);
    return files.Count();
}

int ArchiverWrapper::ListByQueries(const QString& file, bool utf16) {
    ArcFiles& files = GetArcFiles();
    auto close = Entry<CloseFn>("CloseArchive");
    auto next = Entry<FindNextFn>("FindNext");
    void* handle = nullptr;
    std::u16string file16 = file.toStdU16String();
    if (utf16) {
        auto open = Entry<OpenWFn>("OpenArchiveW");
        handle = open ? open(hwnd, file16.c_str(), 0) : nullptr;
    } else {
        auto open = Entry<OpenFn>("OpenArchive");
        handle = open ? open(hwnd, file.toUtf8().constData(), 0) : nullptr;
    }
    auto firstW = Entry<FindFirstWFn>("FindFirstW");
    auto nextW = Entry<FindNextWFn>("FindNextW");
    auto first = Entry<FindFirstFn>("FindFirst");
    // Each mode needs only its own first/next pair, but both need CloseArchive.
    if (!handle || !close || (utf16 ? !firstW || !nextW : !first || !next)) {
        if (handle && close) close(handle);
        WarnCannotOpen(file);
        return 0;
    }
    auto getNameW = Entry<GetTextWFn>("GetFileNameW");
    auto getMethodW = Entry<GetTextWFn>("GetMethodW");
    auto getName = Entry<GetTextFn>("GetFileName");
    auto getMethod = Entry<GetTextFn>("GetMethod");
    auto getAttribute = Entry<GetIntFn>("GetAttribute");
    auto getOriginal = Entry<GetSizeFn>("GetOriginalSizeEx");
    auto getCompressed = Entry<GetSizeFn>("GetCompressedSizeEx");
    auto getRatio = Entry<GetIntFn>("GetRatio");
    auto getCrc = Entry<GetCrcFn>("GetCRC");
    auto getTime = Entry<GetTimeFn>("GetWriteTimeEx");

    // `size` counts UTF-16 units for the wide getter and bytes for the narrow one. A missing or
    // failing getter gives an empty text, which for the name makes the row drop out below.
    auto text = [&](GetTextWFn wide, GetTextFn narrow, int size) {
        if (utf16 && wide) {
            std::vector<char16_t> buffer(std::size_t(size), u'\0');
            if (wide(handle, buffer.data(), size) < 0) return QString();
            return QString::fromUtf16(buffer.data());
        }
        if (!utf16 && narrow) {
            std::vector<char> buffer(std::size_t(size), '\0');
            if (narrow(handle, buffer.data(), size) < 0) return QString();
            return FixedText(buffer.data(), size);
        }
        return QString();
    };

    const std::u16string pattern = u"*.*";
    IndividualInfo record{};
    IndividualInfoW recordW{};
    int found = utf16 ? firstW(handle, pattern.c_str(), &recordW) : first(handle, "*", &record);
    for (; found == 0 && !ListingStopped();
         found = utf16 ? nextW(handle, &recordW) : next(handle, &record)) {
        QString name;
        QString path;
        SplitMemberName(text(getNameW, getName, 2048), name, path);
        // The row is added with blank values and filled through this reference, so a query that
        // fails simply leaves its blank. The reference must not be used once the row is removed.
        ArcFile& entry =
            files.Add(QString(), name, path, 0, 0, 0, QDateTime(), QString(), QString(), 0);
        std::int64_t size = 0;
        // Three outcomes: above 0 the size is taken, 0 becomes -1, and a negative answer or
        // missing getter leaves the 0 from Add.
        const int sized = getOriginal ? getOriginal(handle, &size) : -1;
        if (sized > 0) entry.OriginalSize = size;
        if (sized == 0) entry.OriginalSize = -1;  // the archive keeps no size
        size = 0;
        if (getCompressed && getCompressed(handle, &size)) entry.CompressedSize = size;
        entry.Ratio = RatioFromPerMille(getRatio ? getRatio(handle) : -1);
        std::uint64_t fileTime = 0;
        if (getTime && getTime(handle, &fileTime)) entry.WriteTime = FromFileTime(fileTime);
        entry.Method = text(getMethodW, getMethod, 64).left(8);
        entry.Attr = AttributeLetters(getAttribute ? getAttribute(handle) : -1).toLower();
        const std::uint32_t crc = getCrc ? getCrc(handle) : 0xFFFFFFFFu;
        // 0xFFFFFFFF stands for "no checksum" and is stored as 0, so a member whose CRC really has
        // that value also shows 0.
        entry.CRC = crc == 0xFFFFFFFFu ? 0 : crc;
        if (entry.filename.isEmpty()) files.Remove(files.Count());
        else files.ShareTexts(files.Count());
    }
    // A stop asked for by the user is not recorded as a listing error, whatever code came last.
    listingError_ = found != -1 && found != 0 && !ListingStopped() ? found : 0;
    close(handle);
    return files.Count();
}
