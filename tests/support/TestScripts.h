/*
 * Writes small fixture files and reads them back. Both writers replace existing content and return
 * the full path, or an empty string when the file cannot be opened; the reader then returns empty
 * bytes, so a missing file and an empty one look alike.
 */
#pragma once
// Small executable files written by tests: shell scripts with a "#!" line.
#include <QDir>
#include <QFile>
#include <QString>

inline QString WriteScript(const QString& dir, const QString& name, const QByteArray& body) {
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    // Group may also read and run the script; others get no access.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                     QFile::ExeGroup);
    return path;
}

inline QString WriteFile(const QString& dir, const QString& name, const QByteArray& body,
                         bool executable = false) {
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    f.write(body);
    f.close();
    if (executable) f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
