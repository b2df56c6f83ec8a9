#pragma once
// One wrapper of an archive type with the operations every caller uses, whatever class is
// behind it: extract, pack, move, the maintenance commands and the status queries. Each archiver
// family has its own implementation; a family without an operation answers false to it and runs
// nothing. Created for one operation, as the wrappers are.
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include "archive/ArchiveTypes.h"
#include "archive/ArchiverWrapper.h"

class ArchiverLibraries;
class ArchiveNotifier;
class cZip;
class c7zip;
struct Settings;

class ArcTool {
  public:
    // The tool of `type`, or nullptr for a type without one (ISH, None).
    static std::unique_ptr<ArcTool> Make(ArcType type, const ArchiverLibraries& libraries,
                                         ArchiveNotifier* notifier, const Settings& settings);

    virtual ~ArcTool() = default;
    ArcTool(const ArcTool&) = delete;
    ArcTool& operator=(const ArcTool&) = delete;

    ArcType Type() const { return type_; }
    virtual ArchiverWrapper& Wrapper() = 0;
    // The ZIP and 7Z wrappers for their own queries; null for the other types.
    virtual cZip* Zip() { return nullptr; }
    virtual c7zip* SevenZip() { return nullptr; }

    // Window handle, BackGroundMode FALSE, CursorMode TRUE.
    void Prepare();
    // Busy: UnZipRunning for ZIP extraction and listing, Running otherwise.
    virtual bool Busy() { return Wrapper().Running(); }
    bool CheckArchive(const QString& file) { return Wrapper().CheckArchive(file); }

    // `members` is the member list as the library takes it (names or "@" + response file),
    // `option` the library's mode number, `extraOption` the user's extra switches. False when
    // the type has no such operation (nothing is run then).
    virtual bool Extract(const QString& archive, const QString& destination, const QString& members,
                         int option) = 0;
    virtual bool Pack(const QString& archive, const QString& source, const QString& members,
                      int option, const QString& extraOption);
    virtual bool Move(const QString& archive, const QString& source, const QString& members,
                      int option, const QString& extraOption);
    // A maintenance command: ZIP through the extractor (`compressor` false) or the compressor.
    virtual void Command(const QString& line, bool compressor = false);
    // YZ1 and RK build their own listing text, with the archive's date as given; nullopt for the
    // others.
    virtual std::optional<QString> OwnListing(const QString& archive, const QDateTime& archiveTime);

    QString OutPut() { return Wrapper().OutPut(); }
    int ReturnCode() { return Wrapper().ReturnCode(); }

  protected:
    explicit ArcTool(ArcType type) : type_(type) {}

  private:
    ArcType type_;
};
