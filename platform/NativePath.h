#pragma once
// Paths as the file system has them are bytes, and not every name is valid UTF-8. These map
// bytes to text and back without loss: valid UTF-8 decodes as usual, and each byte that is not
// part of a valid sequence becomes the lone surrogate U+DC80 + byte, which EncodePath turns back
// into that byte. Such text is for building paths only; DisplayPath makes it fit to be shown
// or stored.
#include <QByteArray>
#include <QString>

QString DecodePath(const QByteArray& bytes);
QByteArray EncodePath(const QString& path);
// The text with every lone surrogate replaced by U+FFFD.
QString DisplayPath(const QString& path);
// True when the text holds a lone surrogate (a byte DecodePath could not decode).
bool HasEscapedBytes(const QString& path);
