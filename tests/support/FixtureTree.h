#pragma once
// A throw-away directory tree for tests: files and directories by relative path, with sizes,
// times, attributes and links set as a case needs them.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>

class FixtureTree {
public:
    FixtureTree();
    // Removes the tree on bytes: QTemporaryDir cannot remove names that are not UTF-8.
    ~FixtureTree();

    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return dir_.path(); }
    QString PathOf(const QString& relative) const;

    // Creates each path with its missing parents: a trailing "/" makes a directory, anything
    // else an empty file. Fails the running test when something cannot be made.
    void CreateFiles(const QStringList& relatives);
    void CreateFile(const QString& relative, const QByteArray& content = {});
    void MakeDir(const QString& relative);
    // A file name given as raw bytes (names that are not UTF-8).
    void CreateRawFile(const QByteArray& relative);
    // Sets the length without writing data (sparse), so sizes beyond 4 GB cost nothing.
    void SetSize(const QString& relative, int64_t size);
    void SetMTime(const QString& relative, const QDateTime& time);
    // Takes away (or gives back) the owner's write permission.
    void SetReadOnly(const QString& relative, bool readOnly);
    void Symlink(const QString& target, const QString& relative);

private:
    QTemporaryDir dir_;
};
