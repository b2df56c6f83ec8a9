#pragma once
// Whether an archiver library is installed, and its version. Libraries are named as the
// archiver family names them ("UnLHA32.DLL"); how a name maps to a file is the probe's business.
#include <QString>
#include <QStringList>
#include <optional>

class LibraryProbe {
  public:
    virtual ~LibraryProbe() = default;
    virtual bool Found(const QString& name) = 0;
    // The version in hundredths (267 is 2.67); none when the library is missing or its version
    // cannot be read.
    virtual std::optional<int> Version(const QString& name) = 0;
};

// Looks for the library file itself: "UnLHA32.DLL" is found as libUnLHA32.so or UnLHA32.so
// (any letter case, with or without a version suffix) in the program's directory, then in
// LD_LIBRARY_PATH and the system's library directories. It reads no versions.
class FileLibraryProbe : public LibraryProbe {
  public:
    explicit FileLibraryProbe(QStringList directories);
    // The program directory, LD_LIBRARY_PATH, the directories of /etc/ld.so.conf(.d), and the
    // standard ones.
    static QStringList SearchDirectories(const QString& programDir);

    bool Found(const QString& name) override;
    std::optional<int> Version(const QString&) override { return std::nullopt; }
    // The library's file, empty when it is not found.
    QString PathOf(const QString& name) const;

  private:
    QStringList directories_;
};
