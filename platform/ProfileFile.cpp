#include "platform/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ListFile.h"

namespace {

// ASCII blanks alone count. A wider space such as U+3000 stays part of a name or value, whereas
// QString::trimmed would strip it.
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

QStringView Trim(QStringView s) {
    qsizetype begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin])) ++begin;
    while (end > begin && IsBlank(s[end - 1])) --end;
    return s.sliced(begin, end - begin);
}

// The form in which names are looked up: " Key " and "KEY" both give "key".
QString Fold(QStringView name) { return Trim(name).toString().toCaseFolded(); }

QString CutAtNul(const QString& s) {
    qsizetype nul = s.indexOf(QChar(u'\0'));
    return nul < 0 ? s : s.left(nul);
}

// What a read hands back for a stored value: quotes removed, cut at NUL and at the length limit.
QString ReturnedValue(QStringView stored) {
    // A NUL ends the value as if the line ended there: blanks before it go as at a line end.
    if (const qsizetype nul = stored.indexOf(QChar(u'\0')); nul >= 0) stored = Trim(stored.first(nul));
    if (stored.size() > 1 && (stored.front() == u'"' || stored.front() == u'\'') &&
        stored.back() == stored.front())
        stored = stored.sliced(1, stored.size() - 2);
    QString value = stored.toString();
    if (value.size() > ProfileFile::kMaxValueLength) {
        qsizetype cut = ProfileFile::kMaxValueLength;
        if (value.at(cut - 1).isHighSurrogate()) --cut;
        value.truncate(cut);
    }
    return value;
}

// text is what Serialize writes; name and value are derived from it, so replace a line through
// ParseLine instead of changing one field.
struct Line {
    enum class Kind { Other, Section, Key };
    QString text;
    Kind kind = Kind::Other;
    QString name;   // section or key name, trimmed
    QString value;  // key value, trimmed, as stored
};

Line ParseLine(const QString& text) {
    Line line;
    line.text = text;
    QStringView s = Trim(text);
    if (s.isEmpty() || s.front() == u';') return line;
    if (s.front() == u'[') {
        // The last bracket closes the name, so "[a]b]" names the section "a]b". Without one the
        // line stays Other, even if it contains '='.
        qsizetype close = s.lastIndexOf(u']');
        if (close > 0) {
            line.kind = Line::Kind::Section;
            line.name = Trim(s.sliced(1, close - 1)).toString();
        }
        return line;
    }
    // The first '=' splits the line: "a=b=c" has the key "a" and the value "b=c".
    qsizetype eq = s.indexOf(u'=');
    if (eq < 0) return line;
    line.kind = Line::Kind::Key;
    line.name = Trim(s.first(eq)).toString();
    line.value = Trim(s.sliced(eq + 1)).toString();
    return line;
}

struct Document {
    std::vector<Line> lines;
    // First section of each name: its first value of each key, as a read returns it.
    QHash<QString, QHash<QString, QString>> values;
    QStringList sectionNames;

    static std::shared_ptr<Document> Parse(const QString& text) {
        auto doc = std::make_shared<Document>();
        qsizetype start = 0;
        // CR LF, LF or a lone CR ends a line, as in the list files: a value can never hold a
        // line break that the writer would then refuse.
        while (start < text.size()) {
            qsizetype end = start;
            while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r') ++end;
            doc->lines.push_back(ParseLine(text.mid(start, end - start)));
            if (end + 1 < text.size() && text.at(end) == u'\r' && text.at(end + 1) == u'\n') ++end;
            start = end + 1;
        }
        doc->Index();
        return doc;
    }

    void Index() {
        values.clear();
        sectionNames.clear();
        QString current;
        QHash<QString, QString> keys;
        // False before the first header and inside a repeated section, so keys found there are
        // ignored.
        bool collecting = false;
        auto finish = [&] {
            if (collecting) values.insert(current, keys);
            keys.clear();
        };
        for (const Line& line : lines) {
            if (line.kind == Line::Kind::Section) {
                finish();
                current = line.name.toCaseFolded();
                // finish must run before this test: it stores the section just ended, so a header
                // that repeats that name is recognised as a duplicate.
                collecting = !values.contains(current);
                if (collecting) sectionNames.append(line.name);
            } else if (line.kind == Line::Kind::Key && collecting) {
                QString key = line.name.toCaseFolded();
                if (!keys.contains(key)) keys.insert(key, ReturnedValue(line.value));
            }
        }
        // The last section has no following header to store it.
        finish();
    }

    // Index of the first header of the section, or -1.
    qsizetype FindSection(const QString& folded) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Line::Kind::Section && lines[i].name.toCaseFolded() == folded)
                return static_cast<qsizetype>(i);
        return -1;
    }

    // Index just past the section whose header is at the given index.
    size_t SectionEnd(size_t header) const {
        size_t i = header + 1;
        while (i < lines.size() && lines[i].kind != Line::Kind::Section) ++i;
        return i;
    }

    // Returns whether anything changed.
    bool Set(const QString& section, const QString& key, const QString& value) {
        const QString foldedKey = key.toCaseFolded();
        qsizetype header = FindSection(section.toCaseFolded());
        if (header < 0) {
            // A blank line sets the new section apart, unless the file is empty or already ends
            // with one.
            if (!lines.empty() && !Trim(lines.back().text).isEmpty()) lines.push_back(Line{});
            lines.push_back(ParseLine(QLatin1Char('[') + section + QLatin1Char(']')));
            lines.push_back(ParseLine(key + QLatin1Char('=') + value));
            return true;
        }
        size_t end = SectionEnd(static_cast<size_t>(header));
        for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
            if (lines[i].kind != Line::Kind::Key || lines[i].name.toCaseFolded() != foldedKey)
                continue;
            // The file's own spelling of the key is kept, but blanks around '=' go: "Key = 1"
            // becomes "Key=1" and counts as a change even when the value is the same.
            QString text = lines[i].name + QLatin1Char('=') + value;
            if (text == lines[i].text) return false;
            lines[i] = ParseLine(text);
            return true;
        }
        // New keys go after the section's last non-blank line, keeping blank separators below it.
        size_t at = end;
        while (at > static_cast<size_t>(header) + 1 && Trim(lines[at - 1].text).isEmpty()) --at;
        // With "[A]", "x=1", an empty line and "[B]", end is 3 and at steps back to 2, so the new
        // key lands directly below "x=1".
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                     ParseLine(key + QLatin1Char('=') + value));
        return true;
    }

    // Works on the first section of that name, the one reads use; later sections with the same
    // name keep their keys.
    bool RemoveKey(const QString& section, const QString& key) {
        qsizetype header = FindSection(section.toCaseFolded());
        if (header < 0) return false;
        const QString foldedKey = key.toCaseFolded();
        size_t end = SectionEnd(static_cast<size_t>(header));
        bool changed = false;
        // Going backwards means an erase shifts just the lines already checked.
        for (size_t i = end; i > static_cast<size_t>(header) + 1; --i) {
            const Line& line = lines[i - 1];
            if (line.kind == Line::Kind::Key && line.name.toCaseFolded() == foldedKey) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i - 1));
                changed = true;
            }
        }
        return changed;
    }

    bool RemoveSection(const QString& section) {
        const QString folded = section.toCaseFolded();
        bool changed = false;
        qsizetype header;
        // Every copy has to go: removing just the first would make the next one visible to reads.
        while ((header = FindSection(folded)) >= 0) {
            size_t end = SectionEnd(static_cast<size_t>(header));
            lines.erase(lines.begin() + header, lines.begin() + static_cast<std::ptrdiff_t>(end));
            changed = true;
        }
        return changed;
    }

    // Each line gets CRLF, the last included, so a rewrite can change line ends and encoding even
    // where the text is untouched.
    QByteArray Serialize() const {
        QString text;
        for (const Line& line : lines) {
            text += line.text;
            text += QStringLiteral("\r\n");
        }
        return text.toUtf8();
    }
};

// Identifies one state of a file. Device and inode reveal a file replaced by a rename even if size
// and time happen to match.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t seconds = 0;
    long nanoseconds = 0;
    bool operator==(const Stamp&) const = default;

    static Stamp Of(const struct stat& st) {
        return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    }
};

struct CacheEntry {
    Stamp stamp;
    QByteArray bytes;
    std::shared_ptr<const Document> doc;
    bool settled = false;
};

// Two changes within one tick of the file system's clock can leave the same stamp. Once the
// modification time lies safely in the past when we read, a later change must show in the stamp;
// until then a cached parse is used only if the bytes are still the same.
bool Settled(const Stamp& stamp) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // Whole seconds are compared: a file changed at 100.9 and checked at 102.0 gives 102 - 100 = 2
    // and is settled. A modification time in the future gives a negative number and is not.
    return now.tv_sec - stamp.seconds >= 2;
}

std::mutex cacheLock;
QHash<QString, CacheEntry> cache;
constexpr qsizetype kCacheLimit = 32;

struct Loaded {
    std::shared_ptr<const Document> doc;  // null when the file could not be read
    int error = 0;                        // errno when doc is null
};

// Reads the open file whole; returns errno, or 0.
int ReadAll(int fd, QByteArray& bytes) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.append(buffer, n);
    }
}

// A settled cache entry with the same stamp is returned without opening the file. An unsettled one
// is kept in previous, and its parse is reused if the bytes just read are equal. Otherwise the
// file is parsed afresh.
Loaded Load(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return {nullptr, errno};
    if (S_ISDIR(st.st_mode)) return {nullptr, EISDIR};
    CacheEntry previous;
    {
        // The lock ends with this block so that a slow read does not hold up other threads. Two
        // threads may then load the same file, and the later insert wins.
        std::lock_guard guard(cacheLock);
        auto it = cache.constFind(path);
        if (it != cache.constEnd() && it->stamp == Stamp::Of(st)) {
            if (it->settled) return {it->doc, 0};
            previous = *it;
        }
    }
    int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {nullptr, errno};
    // The stamp of what is actually read, in case the file was replaced since the stat above.
    QByteArray bytes;
    int err = ::fstat(fd, &st) != 0 ? errno : 0;
    if (err == 0) {
        bytes.reserve(static_cast<qsizetype>(st.st_size));
        err = ReadAll(fd, bytes);
    }
    ::close(fd);
    if (err != 0) return {nullptr, err};
    const Stamp stamp = Stamp::Of(st);
    std::shared_ptr<const Document> doc = previous.doc && previous.bytes == bytes
                                              ? previous.doc
                                              : Document::Parse(DecodeFileText(bytes));
    std::lock_guard guard(cacheLock);
    // The whole cache is emptied at the limit; callers still using a document keep it alive
    // through their shared pointer.
    if (cache.size() >= kCacheLimit) cache.clear();
    cache.insert(path, CacheEntry{stamp, bytes, doc, Settled(stamp)});
    return {doc, 0};
}

void Forget(const QString& path) {
    std::lock_guard guard(cacheLock);
    cache.remove(path);
}

Error InvalidName(const QString& path, const QString& what) {
    return Error{path + QStringLiteral(": invalid ") + what, EINVAL};
}

bool HasLineBreak(const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); }

// Names and values as a C string would carry them, checked so they cannot break the file's form.
std::optional<Error> Check(const QString& path, QString& section, QString* key, QString* value) {
    section = Trim(CutAtNul(section)).toString();
    if (section.isEmpty() || HasLineBreak(section))
        return InvalidName(path, QStringLiteral("section name"));
    // A section name may contain ']' because ParseLine looks for the last one. A key containing
    // '=' would be split there, and one starting with '[' or ';' would be read back as a header or
    // a comment.
    if (key) {
        *key = Trim(CutAtNul(*key)).toString();
        if (key->isEmpty() || HasLineBreak(*key) || key->contains(u'=') || key->front() == u'[' ||
            key->front() == u';')
            return InvalidName(path, QStringLiteral("key name"));
    }
    // Blanks at the ends of a value are written but trimmed when it is read; a value that must
    // keep them has to be wrapped in quotes by the caller.
    if (value) {
        *value = CutAtNul(*value);
        if (HasLineBreak(*value)) return InvalidName(path, QStringLiteral("value (line break)"));
    }
    return std::nullopt;
}

// Applies an edit to the file's current text and stores the result, unless nothing changed.
template <typename Edit>
Result<void> Modify(const QString& path, bool createMissing, Edit edit) {
    Loaded loaded = Load(path);
    Document doc;
    if (loaded.doc) {
        // The loaded document is shared with the cache and other readers, so the edit works on a
        // copy of its lines.
        doc.lines = loaded.doc->lines;
    } else if (loaded.error != ENOENT) {
        // Never replace a file we could not read with one that lacks its contents.
        return ErrnoError(path, loaded.error);
    } else if (!createMissing) {
        return {};
    }
    // A missing file is written even when the edit reports no change: WriteMany with no entries
    // creates an empty file.
    if (!edit(doc) && loaded.doc) return {};
    Forget(path);
    return WriteFileAtomically(path, doc.Serialize());
}

}  // namespace

std::optional<QString> ProfileFile::Read(const QString& path, const QString& section,
                                         const QString& key) {
    Loaded loaded = Load(path);
    // Any load failure looks the same as a missing key here; the error number is dropped.
    if (!loaded.doc) return std::nullopt;
    auto sec = loaded.doc->values.constFind(Fold(CutAtNul(section)));
    if (sec == loaded.doc->values.constEnd()) return std::nullopt;
    auto value = sec->constFind(Fold(CutAtNul(key)));
    if (value == sec->constEnd()) return std::nullopt;
    return *value;
}

Result<void> ProfileFile::Write(const QString& path, const QString& section, const QString& key,
                                const QString& value) {
    return WriteMany(path, {Entry{section, key, value}});
}

Result<void> ProfileFile::WriteMany(const QString& path, const QList<Entry>& entries) {
    // All entries are checked before the file is touched, so one invalid entry rejects the whole
    // batch.
    QList<Entry> checked = entries;
    for (Entry& e : checked)
        if (auto error = Check(path, e.section, &e.key, &e.value)) return *error;
    return Modify(path, true, [&](Document& doc) {
        bool changed = false;
        // Set stands on the right of |= so that it runs for each entry, even after an earlier one
        // has changed something.
        for (const Entry& e : checked) changed |= doc.Set(e.section, e.key, e.value);
        return changed;
    });
}

Result<void> ProfileFile::DeleteKey(const QString& path, const QString& section,
                                    const QString& key) {
    QString s = section, k = key;
    if (auto error = Check(path, s, &k, nullptr)) return *error;
    return Modify(path, false, [&](Document& doc) { return doc.RemoveKey(s, k); });
}

Result<void> ProfileFile::DeleteSection(const QString& path, const QString& section) {
    QString s = section;
    if (auto error = Check(path, s, nullptr, nullptr)) return *error;
    return Modify(path, false, [&](Document& doc) { return doc.RemoveSection(s); });
}

QStringList ProfileFile::Sections(const QString& path) {
    Loaded loaded = Load(path);
    // Names appear as spelled in their first header, and an unreadable file gives an empty list.
    return loaded.doc ? loaded.doc->sectionNames : QStringList{};
}

void ProfileFile::ClearCache() {
    std::lock_guard guard(cacheLock);
    cache.clear();
}
