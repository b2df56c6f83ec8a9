#pragma once
// Initialisation files ("[Section]" headers, "Key=Value" lines) with the lookup rules the
// Windows private-profile functions follow, so files shared with Windows tools behave alike:
// - section and key names compare case-insensitively; the first matching section and the
//   first matching key in it win;
// - blanks around names and values are ignored; a value wrapped in matching double or single
//   quotes loses them; a value read is cut at its first NUL and at 512 characters;
// - lines starting with ';' are comments; comments, unknown lines and everything not written
//   survive a rewrite.
// Files are read as UTF-16 with a byte-order mark, else UTF-8 when valid, else Shift-JIS, and
// always written as UTF-8 with CRLF line ends, whole, through a temporary file and a rename.
// Parsed files are cached by path, inode, size and modification time (a file changed in the last
// two seconds is also compared byte for byte), so reading many keys costs one parse.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Result.h"

class ProfileFile {
  public:
    // Longest value a read returns.
    static constexpr int kMaxValueLength = 512;

    struct Entry {
        QString section;
        QString key;
        QString value;
    };

    // The key's value; nullopt when the file, the section or the key is missing (or unreadable).
    static std::optional<QString> Read(const QString& path, const QString& section,
                                       const QString& key);

    // Sets the key, creating the file, the section or the key as needed.
    static Result<void> Write(const QString& path, const QString& section, const QString& key,
                              const QString& value);
    // Several keys in one rewrite of the file, applied in order.
    static Result<void> WriteMany(const QString& path, const QList<Entry>& entries);

    // Removes the key from the section (every copy of it, so a later read finds none).
    // A missing file, section or key is no error.
    static Result<void> DeleteKey(const QString& path, const QString& section, const QString& key);
    // Removes the section with all its lines (every section of that name).
    static Result<void> DeleteSection(const QString& path, const QString& section);

    // Section names in file order, each name once.
    static QStringList Sections(const QString& path);

    // Forgets every cached parse (the cache notices changes by itself; this is for tests).
    static void ClearCache();
};
