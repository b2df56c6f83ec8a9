/*
 * Gives callers one interface over wrapper classes that share no common extract, pack or move
 * method. Make picks the class by type name, hands its ownership to wrapper_ and stores closures
 * for the operations that type has. Later calls go through those closures, and an unset one means
 * the operation is not available. Callers run Prepare before an operation and read ReturnCode and
 * OutPut after it.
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

// Templates are used because Extract, Pack and Move are called on the concrete class, not on
// ArchiverWrapper.
template <typename W>
auto ExtractOf(W* w) {
    // The closure holds a plain pointer. It stays valid because wrapper_ owns the object and lives
    // in the same ArcTool as the closure.
    return [w](const QString& a, const QString& d, const QString& f, int o) {
        w->Extract(a, d, f, o);
    };
}
template <typename W>
auto PackOf(W* w) {
    return [w](const QString& a, const QString& s, const QString& f, int o, const QString& x) {
        w->Pack(a, s, f, o, x);
    };
}
template <typename W>
auto MoveOf(W* w) {
    return [w](const QString& a, const QString& s, const QString& f, int o, const QString& x) {
        w->Move(a, s, f, o, x);
    };
}

}  // namespace

std::unique_ptr<ArcTool> ArcTool::Make(const QString& type, const ArchiverLibraries& libraries,
                                       ArchiveNotifier* notifier, const Settings& settings) {
    auto tool = std::unique_ptr<ArcTool>(new ArcTool);
    tool->type_ = type;
    // Moves the new wrapper into wrapper_ but returns the pointer with its concrete type, which
    // the closures and the type's own settings need. The pointer has to be read before the move
    // empties w.
    auto take = [&](auto w) {
        auto* raw = w.get();
        tool->wrapper_ = std::move(w);
        return raw;
    };
    if (type == u"LHA") {
        auto* w = take(std::make_unique<cLHA>(libraries, notifier));
        tool->extract_ = ExtractOf(w), tool->pack_ = PackOf(w), tool->move_ = MoveOf(w);
    } else if (type == u"ZIP") {
        auto* w = take(std::make_unique<cZip>(libraries, notifier));
        w->Use7ZipDLL = settings.Use7Zip;
        tool->zip_ = w;
        tool->extract_ = ExtractOf(w), tool->pack_ = PackOf(w), tool->move_ = MoveOf(w);
    } else if (type == u"7Z") {
        auto* w = take(std::make_unique<c7zip>(libraries, notifier));
        tool->sevenZip_ = w;
        tool->extract_ = ExtractOf(w), tool->pack_ = PackOf(w);
    } else if (type == u"TAR") {
        auto* w = take(std::make_unique<cTar>(libraries, notifier));
        tool->extract_ = ExtractOf(w), tool->pack_ = PackOf(w);
    } else if (type == u"CAB") {
        auto* w = take(std::make_unique<cCab>(libraries, notifier));
        w->CheckMode = 0;
        tool->extract_ = ExtractOf(w), tool->pack_ = PackOf(w);
    } else if (type == u"RAR") {
        // Types with extract_ alone are read-only here: Pack and Move return false for them.
        tool->extract_ = ExtractOf(take(std::make_unique<cRAR>(libraries, notifier)));
    } else if (type == u"ARJ") {
        tool->extract_ = ExtractOf(take(std::make_unique<cARJ>(libraries, notifier)));
    } else if (type == u"ACE") {
        tool->extract_ = ExtractOf(take(std::make_unique<cUnAce>(libraries, notifier)));
    } else if (type == u"ISO") {
        tool->extract_ = ExtractOf(take(std::make_unique<cIso>(libraries, notifier)));
    } else if (type == u"GCA") {
        tool->extract_ = ExtractOf(take(std::make_unique<cGCA>(libraries, notifier)));
    } else if (type == u"HKI") {
        auto* w = take(std::make_unique<cUnHki>(libraries, notifier));
        tool->extract_ = ExtractOf(w), tool->pack_ = PackOf(w), tool->move_ = MoveOf(w);
    } else if (type == u"BGA") {
        auto* w = take(std::make_unique<cBga>(libraries, notifier));
        tool->extract_ = ExtractOf(w), tool->pack_ = PackOf(w), tool->move_ = MoveOf(w);
    } else if (type == u"YZ1") {
        auto* w = take(std::make_unique<cYZ1>(libraries, notifier));
        tool->extract_ = ExtractOf(w), tool->pack_ = PackOf(w);
        // The password is read when the listing is made, not now, so one set on the wrapper after
        // Make still counts.
        tool->listing_ = [w](const QString& a) { return w->Listing(a, w->Password); };
    } else if (type == u"RK") {
        auto* w = take(std::make_unique<cRK>(libraries, notifier));
        // With no path set the wrapper keeps its own default.
        if (!settings.RKPath.isEmpty()) w->SetRKPath(settings.RKPath);
        tool->extract_ = ExtractOf(w), tool->pack_ = PackOf(w);
        tool->listing_ = [w](const QString& a) { return w->Listing(a); };
    } else if (type == u"JAK") {
        auto* w = take(std::make_unique<cJack>(libraries, notifier));
        // This wrapper takes only the archive and the destination, so the file filter and the
        // option value are dropped.
        tool->extract_ = [w](const QString& a, const QString& d, const QString&, int) {
            w->Extract(a, d);
        };
    } else {
        // The half-built tool is discarded here, so callers must test the result before they use
        // it.
        return nullptr;
    }
    return tool;
}

void ArcTool::Prepare() {
    wrapper_->SetBackGroundMode(false);
    wrapper_->SetCursorMode(true);
}

// For ZIP this covers extraction only. Before packing, ask Zip()->ZipRunning() instead, as
// ArchiveCommands::Pack does.
bool ArcTool::Busy() const { return zip_ ? zip_->UnZipRunning() : wrapper_->Running(); }

// True says only that the operation was run. Whether it worked is in ReturnCode, and the same
// holds for Pack and Move.
bool ArcTool::Extract(const QString& a, const QString& d, const QString& f, int o) {
    if (!extract_) return false;
    extract_(a, d, f, o);
    return true;
}

bool ArcTool::Pack(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    if (!pack_) return false;
    pack_(a, s, f, o, x);
    return true;
}

bool ArcTool::Move(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    if (!move_) return false;
    move_(a, s, f, o, x);
    return true;
}

void ArcTool::Command(const QString& line, bool compressor) {
    // ZIP has separate command lines for its two directions, so `compressor` matters here and is
    // ignored for every other type.
    if (zip_) {
        compressor ? zip_->SetZipCommandLine(line) : zip_->SetUnZipCommandLine(line);
        return;
    }
    wrapper_->SetCommandLine(line);
}

std::optional<QString> ArcTool::OwnListing(const QString& archive) {
    // No value means the type has no listing of its own, which differs from a listing that came
    // out empty.
    if (!listing_) return std::nullopt;
    return listing_(archive);
}
