/*
 * Turns lists of paths into the clipboard's byte forms and back. Build goes through UriList,
 * GnomeCopiedFiles and PlainText, the first two escaping each path with FileUri. Parse tries the
 * stored forms in turn, and its readers share PathFromUri, which undoes the escaping and refuses
 * files of other hosts. A reader gives either its whole list or nothing: one unusable line makes
 * Parse go on to the next form. No state is kept between calls.
 */
#include "platform/ClipboardFormats.h"

#include <QList>

#include "platform/NativePath.h"

namespace ClipboardFormats {

namespace {

// The slash counts as unreserved here so that FileUri keeps the path's separators; bytes of 0x80
// and above match no range and get escaped.
bool Unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Works on bytes, not characters, so escapes that do not form valid UTF-8 come through unchanged:
// "%E9" gives 14 * 16 + 9 = 233, the single byte 0xE9.
std::optional<QByteArray> PercentDecode(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // An escape needs two more bytes: in "a%4" the sign is at 1 and 1 + 2 reaches the size 3,
        // so the text is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // An escaped "%00" shows up only after decoding, so the check is made on the result.
    if (out.contains('\0')) return std::nullopt;
    return out;
}

// The lines of a text, without CR and LF; empty lines dropped.
QList<QByteArray> Lines(const QByteArray& data) {
    QList<QByteArray> lines;
    for (QByteArray line : data.split('\n')) {
        while (line.endsWith('\r') || line.endsWith('\0')) line.chop(1);
        if (!line.isEmpty()) lines << line;
    }
    return lines;
}

// One URI that is not a local file voids the list, so a paste never acts on just a part of what
// was copied. Lines starting with "#" are comments in a URI list and are passed over.
std::optional<QStringList> UrisToPaths(const QList<QByteArray>& lines, const QString& host) {
    QStringList paths;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        auto path = PathFromUri(line, host);
        if (!path) return std::nullopt;
        paths << *path;
    }
    if (paths.isEmpty()) return std::nullopt;
    return paths;
}

std::optional<FileList> FromPlainText(const QByteArray& data, const QString& host) {
    QList<QByteArray> lines = Lines(data);
    FileList list;
    // Text is no file list, even when it holds a path; only Nautilus' marked form, which is
    // its file list put into the text form, counts as one.
    if (lines.isEmpty() || lines.front().trimmed() != "x-special/nautilus-clipboard")
        return std::nullopt;
    lines.removeFirst();
    if (lines.isEmpty()) return std::nullopt;
    // The line after the marker must be the verb; the paths begin only behind it.
    const QByteArray verb = lines.takeFirst().trimmed();
    if (verb != "copy" && verb != "cut") return std::nullopt;
    list.cut = verb == "cut";
    for (const QByteArray& raw : lines) {
        QByteArray line = raw;
        // Blanks around a path belong to the text around it, except inside quotes.
        line = line.trimmed();
        if (line.size() >= 2 && line.startsWith('"') && line.endsWith('"'))
            line = line.mid(1, line.size() - 2);
        // A NUL would cut the name the system is given short of the name that is shown.
        if (line.contains('\0')) return std::nullopt;
        // A bare path is taken as it stands, without percent-decoding: "/a%20b" keeps its "%20".
        // Only the URI branch below unescapes.
        if (line.startsWith('/')) {
            list.paths << DecodePath(line);
        } else if (auto path = PathFromUri(line, host)) {
            list.paths << *path;
        } else {
            return std::nullopt;
        }
    }
    if (list.paths.isEmpty()) return std::nullopt;
    return list;
}

}  // namespace

QByteArray FileUri(const QString& path) {
    const QByteArray bytes = EncodePath(path);
    QByteArray uri("file://");
    uri.reserve(7 + bytes.size() * 3);
    static const char hex[] = "0123456789ABCDEF";
    for (char c : bytes) {
        if (Unreserved(c)) {
            uri += c;
        } else {
            // Unsigned, because a plain char may be negative and the shift would then index before
            // the table. Byte 0xE9 gives hex[14] and hex[9], "%E9".
            const auto b = static_cast<unsigned char>(c);
            uri += '%';
            uri += hex[b >> 4];
            uri += hex[b & 15];
        }
    }
    return uri;
}

std::optional<QString> PathFromUri(const QByteArray& uri, const QString& localHost) {
    if (uri.size() < 6 || qstrnicmp(uri.constData(), "file:", 5) != 0) return std::nullopt;
    QByteArray rest = uri.mid(5);
    if (rest.startsWith("//")) {
        // The search starts behind the two slashes. In "//pc/a" it finds 4, so the host is "pc"
        // and the rest "/a"; in "///a" it finds 2 and the host is empty, which means this machine.
        const qsizetype slash = rest.indexOf('/', 2);
        if (slash < 0) return std::nullopt;
        const QByteArray host = rest.mid(2, slash - 2);
        if (!host.isEmpty() && qstricmp(host.constData(), "localhost") != 0 &&
            (localHost.isEmpty() ||
             QString::fromUtf8(host).compare(localHost, Qt::CaseInsensitive) != 0))
            return std::nullopt;
        rest = rest.mid(slash);
    }
    if (!rest.startsWith('/')) return std::nullopt;
    const qsizetype cut = rest.indexOf('#') >= 0 ? rest.indexOf('#') : rest.indexOf('?');
    // Cutting comes before decoding, so an escaped "%23" or "%3F" stays part of the file name.
    if (cut >= 0) rest.truncate(cut);
    auto bytes = PercentDecode(rest);
    if (!bytes) return std::nullopt;
    return DecodePath(*bytes);
}

QByteArray UriList(const QStringList& paths) {
    QByteArray out;
    for (const QString& p : paths) out += FileUri(p) + "\r\n";
    return out;
}

QByteArray GnomeCopiedFiles(const QStringList& paths, bool cut) {
    QByteArray out(cut ? "cut" : "copy");
    for (const QString& p : paths) out += '\n' + FileUri(p);
    return out;
}

QByteArray PlainText(const QStringList& paths) {
    QByteArray out;
    for (const QString& p : paths) {
        const QByteArray bytes = EncodePath(p);
        if (bytes.contains(' ') || bytes.contains(','))
            out += '"' + bytes + '"';
        else
            out += bytes;
        out += "\r\n";
    }
    return out;
}

// The cut flag travels only in the GNOME form. The plain text carries no marker line, so Parse
// does not take it back as a file list.
Formats Build(const QStringList& paths, bool cut) {
    Formats formats;
    formats.insert(kUriList, UriList(paths));
    formats.insert(kGnomeCopiedFiles, GnomeCopiedFiles(paths, cut));
    const QByteArray text = PlainText(paths);
    formats.insert(kPlainText, text);
    formats.insert(kPlainTextUtf8, text);
    return formats;
}

std::optional<FileList> Parse(const Formats& formats, const QString& localHost) {
    // A missing entry yields an empty value, which counts as not cut. The GNOME form ignores this
    // flag, since its own verb decides.
    const bool kdeCut = formats.value(kKdeCutSelection).trimmed() == "1";
    if (formats.contains(kGnomeCopiedFiles)) {
        QList<QByteArray> lines = Lines(formats.value(kGnomeCopiedFiles));
        if (!lines.isEmpty()) {
            const QByteArray verb = lines.takeFirst().trimmed();
            if (verb == "copy" || verb == "cut") {
                if (auto paths = UrisToPaths(lines, localHost))
                    return FileList{*paths, verb == "cut"};
            }
        }
    }
    if (formats.contains(kUriList)) {
        if (auto paths = UrisToPaths(Lines(formats.value(kUriList)), localHost))
            return FileList{*paths, kdeCut};
    }
    for (const QString& format : {kPlainTextUtf8, kPlainText, QStringLiteral("UTF8_STRING")}) {
        if (!formats.contains(format)) continue;
        if (auto list = FromPlainText(formats.value(format), localHost)) {
            // Either the verb in the text or the KDE flag is enough to make it a move.
            list->cut = list->cut || kdeCut;
            return list;
        }
    }
    return std::nullopt;
}

}  // namespace ClipboardFormats
