#pragma once
// The clipboard's forms of a list of files, as desktop programs write and read them:
//   text/uri-list                 file URIs, one per line, each ended by CR LF
//   x-special/gnome-copied-files  "copy" or "cut", then one file URI per line
//   text/plain                    the paths, in double quotes when they hold a blank or a
//                                 comma, each followed by CR LF
// Paths are the program's text form of file names (DecodePath), so names that are not UTF-8
// travel as their bytes: percent-escaped in URIs, as they are in plain text.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace ClipboardFormats {

inline const QString kUriList = QStringLiteral("text/uri-list");
inline const QString kGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
inline const QString kPlainText = QStringLiteral("text/plain");
inline const QString kPlainTextUtf8 = QStringLiteral("text/plain;charset=utf-8");
inline const QString kKdeCutSelection = QStringLiteral("application/x-kde-cutselection");

// Format name -> the bytes stored under it.
using Formats = QMap<QString, QByteArray>;

struct FileList {
    QStringList paths;
    bool cut = false;  // the program that put them there meant them to be moved
};

// "file:///..." with every byte but unreserved ones and "/" percent-escaped.
QByteArray FileUri(const QString& path);
// The path of a local file URI ("file:/p", "file:///p", "file://localhost/p" or
// "file://<localHost>/p"); empty for anything else.
std::optional<QString> PathFromUri(const QByteArray& uri, const QString& localHost = {});

QByteArray UriList(const QStringList& paths);
QByteArray GnomeCopiedFiles(const QStringList& paths, bool cut);
QByteArray PlainText(const QStringList& paths);

// Every form at once, as the clipboard is given them.
Formats Build(const QStringList& paths, bool cut = false);

// The file list the formats hold, trying the GNOME form, the URI list, then Nautilus'
// "x-special/nautilus-clipboard" text. Other text is no file list, even when it holds a path.
// Empty when none holds files.
std::optional<FileList> Parse(const Formats& formats, const QString& localHost = {});

}  // namespace ClipboardFormats
