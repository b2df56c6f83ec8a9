/*
 * Puts the wrappers of the different archiver libraries behind the one ArcTool interface, so that
 * a caller can extract, pack or move without knowing the wrapper's class. The templates build on
 * each other: the first gives Extract, the next adds Pack, the last adds Move, and an operation
 * that a family lacks ends in the base versions at the bottom, which run nothing. Make chooses the
 * class for a type and gives it a wrapper of its own. The true or false of an operation says just
 * whether the type has it, so callers read ReturnCode and OutPut after the run. Prepare is not
 * part of Make and is left to the caller.
 */
#include "archive/ArcTool.h"

#include "archive/c7zip.h"
#include "archive/cARJ.h"
#include "archive/cBga.h"
#include "archive/cCab.h"
#include "archive/cGCA.h"
#include "archive/cIso.h"
#include "archive/cJack.h"
#include "archive/cLHA.h"
#include "archive/cRAR.h"
#include "archive/cRK.h"
#include "archive/cTar.h"
#include "archive/cUnAce.h"
#include "archive/cUnHki.h"
#include "archive/cYZ1.h"
#include "archive/cZip.h"
#include "config/Settings.h"

namespace {

// A family whose library only extracts (RAR, ARJ, ACE, ISO, GCA): the wrapper's own Extract.
template <typename W>
class ExtractingTool : public ArcTool {
  public:
    ExtractingTool(ArcType type, std::unique_ptr<W> wrapper)
        : ArcTool(type), wrapper_(std::move(wrapper)) {}
    ArchiverWrapper& Wrapper() override { return *wrapper_; }
    bool Extract(const QString& archive, const QString& destination, const QString& members,
                 int option) override {
        // The wrapper's outcome is not looked at: true means that the operation exists, and a
        // failed extraction shows in ReturnCode().
        wrapper_->Extract(archive, destination, members, option);
        return true;
    }

  protected:
    // Gives derived tools the wrapper by its concrete class, where Wrapper() returns it as the
    // base type.
    W& Own() { return *wrapper_; }

  private:
    std::unique_ptr<W> wrapper_;
};

// A family that also packs (TAR, CAB).
template <typename W>
class PackingTool : public ExtractingTool<W> {
  public:
    using ExtractingTool<W>::ExtractingTool;
    bool Pack(const QString& archive, const QString& source, const QString& members, int option,
              const QString& extraOption) override {
        // `this->` is required: Own() belongs to a base class that depends on W, and a plain Own()
        // would not be looked up there and would not compile.
        this->Own().Pack(archive, source, members, option, extraOption);
        return true;
    }
};

// A family that packs and moves files into the archive (LHA, HKI, BGA).
template <typename W>
class MovingTool : public PackingTool<W> {
  public:
    using PackingTool<W>::PackingTool;
    bool Move(const QString& archive, const QString& source, const QString& members, int option,
              const QString& extraOption) override {
        this->Own().Move(archive, source, members, option, extraOption);
        return true;
    }
};

// ZIP: an extractor and a compressor library behind one wrapper.
class ZipTool final : public MovingTool<cZip> {
  public:
    ZipTool(std::unique_ptr<cZip> wrapper, bool through7Zip)
        : MovingTool(ArcType::Zip, std::move(wrapper)) {
        // Own() can be used here because the base constructor has already taken the wrapper. The
        // library choice is thus fixed before the first call on the tool.
        Own().Use7ZipDLL = through7Zip;
    }
    cZip* Zip() override { return &Own(); }
    // Asks about the extractor alone; before packing, ArchiveCommands::Pack asks for the
    // compressor through Zip()->ZipRunning().
    bool Busy() override { return Own().UnZipRunning(); }
    void Command(const QString& line, bool compressor) override {
        compressor ? Own().SetZipCommandLine(line) : Own().SetUnZipCommandLine(line);
    }
};

class SevenZipTool final : public PackingTool<c7zip> {
  public:
    explicit SevenZipTool(std::unique_ptr<c7zip> wrapper)
        : PackingTool(ArcType::SevenZip, std::move(wrapper)) {}
    c7zip* SevenZip() override { return &Own(); }
};

// YZ1 and RK make their listing text themselves.
class Yz1Tool final : public PackingTool<cYZ1> {
  public:
    explicit Yz1Tool(std::unique_ptr<cYZ1> wrapper)
        : PackingTool(ArcType::Yz1, std::move(wrapper)) {}
    std::optional<QString> OwnListing(const QString& archive,
                                      const QDateTime& archiveTime) override {
        // The wrapper's Password field is read at the moment of the call, so a password must be
        // put there before the listing is asked for.
        return Own().Listing(archive, archiveTime, Own().Password);
    }
};

class RkTool final : public PackingTool<cRK> {
  public:
    RkTool(std::unique_ptr<cRK> wrapper, const QString& rkPath)
        : PackingTool(ArcType::Rk, std::move(wrapper)) {
        // An empty path is not passed on, which leaves the wrapper with whatever it uses by
        // itself.
        if (!rkPath.isEmpty()) Own().SetRKPath(rkPath);
    }
    std::optional<QString> OwnListing(const QString& archive,
                                      const QDateTime& archiveTime) override {
        return Own().Listing(archive, archiveTime);
    }
};

// JAK extracts the whole archive: it takes no member list and no option.
class JackTool final : public ArcTool {
  public:
    explicit JackTool(std::unique_ptr<cJack> wrapper)
        : ArcTool(ArcType::Jak), wrapper_(std::move(wrapper)) {}
    ArchiverWrapper& Wrapper() override { return *wrapper_; }
    bool Extract(const QString& archive, const QString& destination, const QString&, int) override {
        wrapper_->Extract(archive, destination);
        return true;
    }

  private:
    std::unique_ptr<cJack> wrapper_;
};

// Works for a wrapper class whose constructor takes the libraries and the notifier, as those named
// in Make do.
template <typename W>
std::unique_ptr<W> New(const ArchiverLibraries& libraries, ArchiveNotifier* notifier) {
    return std::make_unique<W>(libraries, notifier);
}

}  // namespace

// Use7Zip and RKPath are read at this moment, so a tool made earlier does not follow a later
// change of the settings.
std::unique_ptr<ArcTool> ArcTool::Make(ArcType type, const ArchiverLibraries& libraries,
                                       ArchiveNotifier* notifier, const Settings& settings) {
    switch (type) {
        case ArcType::Lha:
            return std::make_unique<MovingTool<cLHA>>(type, New<cLHA>(libraries, notifier));
        case ArcType::Zip:
            return std::make_unique<ZipTool>(New<cZip>(libraries, notifier), settings.Use7Zip);
        case ArcType::SevenZip:
            return std::make_unique<SevenZipTool>(New<c7zip>(libraries, notifier));
        case ArcType::Tar:
            return std::make_unique<PackingTool<cTar>>(type, New<cTar>(libraries, notifier));
        case ArcType::Cab: {
            auto cab = New<cCab>(libraries, notifier);
            // Set while the wrapper is still at hand under its own type; after the move below it
            // belongs to the tool.
            cab->CheckMode = 0;
            return std::make_unique<PackingTool<cCab>>(type, std::move(cab));
        }
        case ArcType::Rar:
            return std::make_unique<ExtractingTool<cRAR>>(type, New<cRAR>(libraries, notifier));
        case ArcType::Arj:
            return std::make_unique<ExtractingTool<cARJ>>(type, New<cARJ>(libraries, notifier));
        case ArcType::Ace:
            return std::make_unique<ExtractingTool<cUnAce>>(type, New<cUnAce>(libraries, notifier));
        case ArcType::Iso:
            return std::make_unique<ExtractingTool<cIso>>(type, New<cIso>(libraries, notifier));
        case ArcType::Gca:
            return std::make_unique<ExtractingTool<cGCA>>(type, New<cGCA>(libraries, notifier));
        case ArcType::Hki:
            return std::make_unique<MovingTool<cUnHki>>(type, New<cUnHki>(libraries, notifier));
        case ArcType::Bga:
            return std::make_unique<MovingTool<cBga>>(type, New<cBga>(libraries, notifier));
        case ArcType::Yz1:
            return std::make_unique<Yz1Tool>(New<cYZ1>(libraries, notifier));
        case ArcType::Rk:
            return std::make_unique<RkTool>(New<cRK>(libraries, notifier), settings.RKPath);
        case ArcType::Jak:
            return std::make_unique<JackTool>(New<cJack>(libraries, notifier));
        // These leave the switch and give nullptr, so callers test the result before use. With no
        // default label, a compiler that warns of unhandled enumerators points here when a type is
        // added.
        case ArcType::Ish:
        case ArcType::None:
            break;
    }
    return nullptr;
}

// Goes through Wrapper() and so serves each family alike. Pack and TestArchive in ArchiveCommands
// call it before they run anything.
void ArcTool::Prepare() {
    Wrapper().SetBackGroundMode(false);
    Wrapper().SetCursorMode(true);
}

bool ArcTool::Pack(const QString&, const QString&, const QString&, int, const QString&) {
    return false;
}

bool ArcTool::Move(const QString&, const QString&, const QString&, int, const QString&) {
    return false;
}

// The flag is ignored here, as ZipTool is the one class that has two command lines to choose from.
void ArcTool::Command(const QString& line, bool) { Wrapper().SetCommandLine(line); }

std::optional<QString> ArcTool::OwnListing(const QString&, const QDateTime&) {
    // nullopt says that the type makes no listing itself, which a caller can tell from an own
    // listing that came out empty.
    return std::nullopt;
}
