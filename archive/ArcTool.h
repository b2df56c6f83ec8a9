#pragma once
// One wrapper of an archive type with the operations every caller uses, whatever class is
// behind it: extract, pack, move, the maintenance commands and the status queries. Created for
// one operation, as the wrappers are.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "archive/ArchiverWrapper.h"

class ArchiverLibraries;
class ArchiveNotifier;
class cZip;
class c7zip;
struct Settings;

class ArcTool {
  public:
    // The wrapper of `type` ("LHA", "ZIP", ...), or nullptr for a type without one.
    static std::unique_ptr<ArcTool> Make(const QString& type, const ArchiverLibraries& libraries,
                                         ArchiveNotifier* notifier, const Settings& settings);

    const QString& Type() const { return type_; }
    ArchiverWrapper& Wrapper() { return *wrapper_; }
    // ZIP only (null for the others).
    cZip* Zip() { return zip_; }
    c7zip* SevenZip() { return sevenZip_; }

    // Window handle, BackGroundMode FALSE, CursorMode TRUE.
    void Prepare();
    // Busy: UnZipRunning for ZIP extraction and listing, Running otherwise.
    bool Busy() const;
    bool CheckArchive(const QString& file) { return wrapper_->CheckArchive(file); }

    // False when the type has no such operation (nothing is run then).
    bool Extract(const QString& a, const QString& d, const QString& f, int o);
    bool Pack(const QString& a, const QString& s, const QString& f, int o, const QString& x);
    bool Move(const QString& a, const QString& s, const QString& f, int o, const QString& x);
    // A maintenance command: ZIP through the extractor (`compressor` false) or the compressor.
    void Command(const QString& line, bool compressor = false);
    // YZ1 and RK build their own listing text; empty for the others.
    std::optional<QString> OwnListing(const QString& archive);

    QString OutPut() const { return wrapper_->OutPut(); }
    int ReturnCode() const { return wrapper_->ReturnCode(); }

  private:
    QString type_;
    std::unique_ptr<ArchiverWrapper> wrapper_;
    cZip* zip_ = nullptr;
    c7zip* sevenZip_ = nullptr;
    std::function<void(const QString&, const QString&, const QString&, int)> extract_;
    std::function<void(const QString&, const QString&, const QString&, int, const QString&)> pack_;
    std::function<void(const QString&, const QString&, const QString&, int, const QString&)> move_;
    std::function<QString(const QString&)> listing_;
};
