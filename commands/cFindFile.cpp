/*
 * Searches a directory tree for files whose names match a list of wildcards and reports them
 * through the Find callback. Search opens the root and starts a Walk, which reads the names of a
 * directory once, reports its matching files and then descends into its subdirectories, depth
 * first. Directories are opened relative to their parent's descriptor, while the byte path is
 * carried along for reports and attributes. Tests on the name come before calls to the file
 * system, as they cost less. The walk ends early when SearchCancel is set or when kMaxDirectories
 * is reached, which limitReached_ records.
 */
#include "commands/cFindFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QStringView>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/DirectoryWalk.h"
#include "platform/FileAttributes.h"
#include "platform/NativePath.h"
#include "platform/WildcardMatch.h"

using namespace DirectoryWalk;

namespace {

// The search's patterns, folded once: a walk matches hundreds of thousands of names, so each
// name is folded into a reused buffer and ASCII names never become text at all. Same rules as
// PathMatchSpec.
class Patterns {
  public:
    explicit Patterns(const QString& list) {
        for (QStringView part : QStringView(list).split(QLatin1Char(';'))) {
            part = part.trimmed();
            // Empty parts are dropped, so "*.c; ;*.h" gives two patterns and a stray semicolon
            // matches nothing.
            if (part.isEmpty()) continue;
            // "*.*" also takes names without a dot, which matching it character by character would
            // not.
            if (part == QLatin1String("*.*") || part == QLatin1String("*")) all_ = true;
            std::u32string folded;
            for (char32_t c : part.toUcs4()) folded.push_back(QChar::toCaseFolded(c));
            patterns_.push_back(std::move(folded));
        }
        // Patterns all in ASCII are also kept as bytes, for ASCII names to be matched as bytes.
        asciiPatterns_ = std::all_of(patterns_.begin(), patterns_.end(), [](const auto& p) {
            // Tested after folding, so a pattern whose letters fold into ASCII can use the byte
            // path as well.
            return std::all_of(p.begin(), p.end(), [](char32_t c) { return c < 0x80; });
        });
        if (asciiPatterns_)
            for (const std::u32string& p : patterns_)
                bytePatterns_.emplace_back(p.begin(), p.end());
    }

    // Folds the name into a buffer kept in the object, so one Patterns cannot serve two threads at
    // once. An empty list matches no name.
    bool Matches(const QByteArray& name) {
        if (all_) return true;
        if (patterns_.empty()) return false;
        const char* const begin = name.constData();
        const char* const end = begin + name.size();
        const bool ascii =
            std::none_of(begin, end, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (ascii && asciiPatterns_) {
            bytes_.resize(static_cast<size_t>(end - begin));
            // Adding 32 turns an ASCII capital into its small letter: 'A' is 65 and becomes 97,
            // 'a'. The patterns were folded in the constructor, so both sides agree.
            std::transform(begin, end, bytes_.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
            for (const std::string& p : bytePatterns_)
                if (MatchFoldedPattern<char>(bytes_, p)) return true;
            return false;
        }
        // Outside ASCII a character may fold into ASCII (the Kelvin sign into "k"), so the name
        // is folded and matched as code points.
        name_.clear();
        // An ASCII name comes here too when a pattern has characters outside ASCII.
        for (char32_t c : DecodePath(name).toUcs4()) name_.push_back(QChar::toCaseFolded(c));
        for (const std::u32string& p : patterns_)
            if (MatchFoldedPattern(name_, p)) return true;
        return false;
    }

  private:
    std::vector<std::u32string> patterns_;
    std::vector<std::string> bytePatterns_;
    bool asciiPatterns_ = false;
    std::string bytes_;
    std::u32string name_;
    bool all_ = false;
};

}  // namespace

// The state of one search, shared by all levels of the recursion. The counters and the limit flag
// live in the cFindFile object instead.
struct cFindFile::Walk {
    cFindFile& find;
    FileSystem& fs;
    Patterns patterns;
    // Device of the root directory, filled in by Search before the walk starts; Classify gets it
    // with each name.
    dev_t device = 0;
    bool noXattrs = false;

    // Relaxed order is enough, because the flag only asks the walk to stop and no other data is
    // handed over with it.
    bool Cancelled() const { return find.SearchCancel.load(std::memory_order_relaxed); }

    bool Wanted(uint32_t attrs) const {
        if (!find.SearchHidden && (attrs & Attr::Hidden)) return false;
        if (!find.SearchSystem && (attrs & Attr::System)) return false;
        return true;
    }

    void Files(int fd, const QByteArray& dirBytes, const QString& dir,
               const std::vector<Name>& names) {
        for (const Name& name : names) {
            if (Cancelled()) return;
            if (name.type == DT_DIR) continue;
            // A dot name is hidden by convention, so it is dropped before it costs a lookup;
            // hidden entries with other names are sorted out by Wanted.
            if (!find.SearchHidden && name.bytes.startsWith('.')) continue;
            if (!patterns.Matches(name.bytes)) continue;
            const QString fileName = DecodePath(name.bytes);
            struct statx st;
            // The listing may give no type on some file systems, so the directory test is made
            // again on the real mode. A file that vanished since the listing is passed over.
            if (StatEntry(fs, fd, name.bytes.constData(), &st) != 0 || S_ISDIR(st.stx_mode))
                continue;
            // Needs no separator: dirBytes ends in a slash, from SetSearchPath for the root and
            // from Subdirectories below it.
            const QByteArray full = dirBytes + name.bytes;
            const uint32_t attrs =
                EntryAttributes(fs, st, name.bytes.constData(), full.constData(), &noXattrs);
            if (!Wanted(attrs)) continue;
            FindHit hit;
            hit.fileName = fileName;
            hit.directory = dir;
            hit.size = st.stx_size;
            // Seconds and nanoseconds are joined to milliseconds: 5 s and 250000000 ns give 5000 +
            // 250 = 5250.
            const qint64 ms =
                static_cast<qint64>(st.stx_mtime.tv_sec) * 1000 + st.stx_mtime.tv_nsec / 1000000;
            hit.time =
                QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
            hit.attributes = AttributeLetters(attrs).left(5);
            if (find.Find) find.Find(hit);
        }
    }

    void Subdirectories(int fd, const QByteArray& dirBytes, const std::vector<Name>& names) {
        for (const Name& name : names) {
            // limitReached_ is tested here as well so that the outer levels stop too when an inner
            // one hits the limit.
            if (Cancelled() || find.limitReached_) return;
            if (!find.SearchHidden && name.bytes.startsWith('.')) continue;
            if (Classify(fs, fd, name, device) != Kind::Directory) continue;
            Fd child = OpenChild(fs, fd, name.bytes.constData());
            if (!child.Valid()) continue;  // unreadable: nothing to find there
            // The attributes are read only if a filter is on. An unwanted directory is left out
            // with everything below it.
            if ((!find.SearchHidden || !find.SearchSystem) &&
                !Wanted(DosAttributes(fs, child.Get())))
                continue;
            // Tested before counting, so exactly kMaxDirectories subdirectories are entered and
            // the next one sets the flag. The root is not counted.
            if (find.directoryCount_ >= kMaxDirectories) {
                find.limitReached_ = true;
                return;
            }
            ++find.directoryCount_;
            const QByteArray childBytes = dirBytes + name.bytes + '/';
            const QString childPath = DecodePath(childBytes);
            if (find.Searching) find.Searching(childPath);
            std::vector<Name> childNames;
            NameArena arena;
            ReadNames(fs, child.Get(), childNames, arena);
            Files(child.Get(), childBytes, childPath, childNames);
            if (Cancelled()) return;
            // child stays open during the recursion, since the names below are opened relative to
            // it; the walk thus holds one descriptor for each level of depth.
            Subdirectories(child.Get(), childBytes, childNames);
        }
    }
};

void cFindFile::SetSearchPath(const QString& path) {
    searchPath_ = path.trimmed();
    // The walk appends names directly to this path and relies on the final slash. An empty or
    // blank path becomes "/".
    if (!searchPath_.endsWith(QLatin1Char('/'))) searchPath_ += QLatin1Char('/');
}

void cFindFile::Search() {
    // Clears an earlier cancel, so a request to stop counts only once the search has begun.
    SearchCancel.store(false);
    directoryCount_ = 0;
    limitReached_ = false;
    if (Searching) Searching(searchPath_);
    const QByteArray rootBytes = EncodePath(searchPath_);
    Fd root = OpenDirectory(fs_, rootBytes);
    // The patterns are taken from SearchFile once, here; a change during the search has no effect
    // on it.
    Walk walk{*this, fs_, Patterns(SearchFile)};
    // A root that cannot be opened ends the search without hits, though Searching has already been
    // told of it.
    if (!root.Valid() || !DeviceOf(fs_, root.Get(), &walk.device)) return;
    std::vector<Name> names;
    NameArena arena;
    ReadNames(fs_, root.Get(), names, arena);
    walk.Files(root.Get(), rootBytes, searchPath_, names);
    if (SearchCancel.load()) return;
    walk.Subdirectories(root.Get(), rootBytes, names);
}
