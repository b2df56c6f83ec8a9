#pragma once
// The program's line-oriented data files (histories, jump lists, macros, extension links, sort
// orders, tree caches). They are written as UTF-16 little-endian with a byte-order mark and CRLF
// line ends, the form Windows versions of the program wrote; reading also takes files without a
// mark (UTF-8 when valid, else Shift-JIS) and LF or CR line ends.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/Result.h"

// The file's lines without their line ends. A missing file is an error with code ENOENT, so
// callers can start from an empty list; other failures carry their errno.
Result<QStringList> ReadListFile(const QString& path);

// Replaces the file with the lines, each ended by CRLF, through a temporary file and a rename:
// on failure the old file is left as it was. Lone surrogates are written as U+FFFD.
Result<void> WriteListFile(const QString& path, const QStringList& lines);

// Text of a file's bytes: UTF-16 (either byte order) when a byte-order mark starts it, else UTF-8
// (with or without its mark) when valid, else Shift-JIS. Never fails; broken input gives
// replacement characters.
QString DecodeFileText(const QByteArray& bytes);

// Writes the bytes to the file whole through a temporary file in the same directory and a rename.
Result<void> WriteFileAtomically(const QString& path, const QByteArray& bytes);
