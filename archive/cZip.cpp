/*
 * Handles ZIP archives by spreading the work over several libraries behind one object. The base
 * class is the extractor, compressor_ holds the packing library, and a c7zip object is created on
 * demand when Use7ZipDLL sends commands there. Whichever wrapper runs a command, its output and
 * return code end up in this object, so callers read them in one place. Listing picks its own
 * library by version and takes over the member table, or parses printed text when the packing
 * library is too old.
 */
#include "archive/cZip.h"

#include <QStringList>

#include "archive/ArchiveTypes.h"

namespace {

using VersionFn = std::uint16_t (*)();

// A missing library and a missing entry both give 0, so callers can read 0 as "not available".
int VersionOf(const std::shared_ptr<ArchiverLibrary>& library, const char* entry) {
    auto version = library ? library->Entry<VersionFn>(entry) : nullptr;
    return version ? version() : 0;
}

// The compressor: Zip32J when it is complete enough, else LMZip32's Zip entries.
std::shared_ptr<ArchiverLibrary> CompressorLibrary(const ArchiverLibraries& libraries) {
    if (auto zip32j = libraries.Load(ArchiverLib::Zip32J)) {
        const int version = VersionOf(zip32j, "ZipGetVersion");
        const bool izip = libraries.IsFound(ArchiverLib::IZip32J);
        // From version 30 on, either IZip32J or Zip32 will do; below 30 only IZip32J counts.
        // Version 28 with Zip32 alone therefore falls through to LMZip32.
        if ((version >= 30 && (izip || libraries.IsFound(ArchiverLib::Zip32))) ||
            (version < 30 && izip))
            return zip32j;
    }
    return libraries.Load(ArchiverLib::LMZip32);
}

// The prefix goes with the library returned: the two spell their entry names differently, "UnZip"
// against "Unzip", so one must not be used with the other's.
std::shared_ptr<ArchiverLibrary> ExtractorLibrary(const ArchiverLibraries& libraries,
                                                  QByteArray& prefix) {
    if (auto unzip = libraries.Load(ArchiverLib::UnZip32)) {
        prefix = "UnZip";
        return unzip;
    }
    prefix = "Unzip";
    return libraries.Load(ArchiverLib::LMZip32);
}

}  // namespace

static QByteArray ExtractorPrefix(const ArchiverLibraries& libraries) {
    QByteArray prefix;
    ExtractorLibrary(libraries, prefix);
    return prefix;
}

// The base class is built before libraries_ and compressor_ exist, so its arguments are worked out
// from the constructor's parameter. The extractor is chosen twice, once for the library and once
// for its prefix.
cZip::cZip(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(
          [&] {
              QByteArray prefix;
              return ExtractorLibrary(libraries, prefix);
          }(),
          ExtractorPrefix(libraries), notifier),
      libraries_(libraries),
      compressor_(
          std::make_unique<ArchiverWrapper>(CompressorLibrary(libraries), "Zip", notifier)) {
    SetOutputShape(81, 324, QStringLiteral("[More...]"));
}

// Set Use7ZipDLL before calling this: a c7zip object created later is not given these pointers.
void cZip::WatchStop(const std::atomic<bool>* stop, std::atomic<int>* permille) {
    ArchiverWrapper::WatchStop(stop, permille);
    compressor_->WatchStop(stop, permille);
    if (sevenZip_ || Use7ZipDLL) SevenZip().WatchStop(stop, permille);
}

// The object is made on first use, and the window handle is copied on each call because hwnd may
// have changed since.
c7zip& cZip::SevenZip() {
    if (!sevenZip_) sevenZip_ = std::make_unique<c7zip>(libraries_, notifier_);
    sevenZip_->hwnd = hwnd;
    return *sevenZip_;
}

// Line ends are reduced to a bare LF here, the form in which this object keeps the text.
void cZip::TakeResult(ArchiverWrapper& from) {
    output_ = from.OutPut();
    output_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    returnCode_ = from.ReturnCode();
}

// The packing line is kept in zipCommandLine_, apart from the extractor's commandLine_. Window and
// MaxFileCount are copied just before the run so that the target works with the current values.
void cZip::SetZipCommandLine(const QString& line) {
    zipCommandLine_ = line;
    ArchiverWrapper& target = Use7ZipDLL ? static_cast<ArchiverWrapper&>(SevenZip()) : *compressor_;
    target.hwnd = hwnd;
    target.MaxFileCount = MaxFileCount;
    target.SetCommandLine(line);
    TakeResult(target);
}

void cZip::SetUnZipCommandLine(const QString& line) {
    if (Use7ZipDLL) {
        // The command runs in another object, so the line is recorded here by hand.
        commandLine_ = line;
        SevenZip().SetCommandLine(line);
        TakeResult(SevenZip());
        return;
    }
    SetCommandLine(line);
}

bool cZip::ZipRunning() const { return compressor_->Running(); }
bool cZip::UnZipRunning() const { return Running(); }

// For example 3012 becomes 30, which SetArcFile can compare with its limit of 20, while 1000 is
// returned unchanged.
int cZip::ZipVersion() const {
    const int version = compressor_->Version();
    // Our libraries report small numbers; a packed file version is cut to its major.minor.
    return version <= 1000 ? version : version / 100;
}

int cZip::UnZipVersion() const {
    return VersionOf(libraries_.Load(ArchiverLib::UnZip32), "UnZipGetVersion");
}
int cZip::LMZipVersion() const {
    return VersionOf(libraries_.Load(ArchiverLib::LMZip32), "UnzipGetVersion");
}
int cZip::IZipVersion() const {
    return VersionOf(libraries_.Load(ArchiverLib::IZip32J), "IZipGetVersion");
}
int cZip::ZCryptVersion() const {
    return VersionOf(libraries_.Load(ArchiverLib::ZCrypt32), "ZCryptGetVersion");
}

bool cZip::CheckArchive(const QString& file) {
    if (Use7ZipDLL) return SevenZip().CheckArchive(file);
    const int mode = CheckMode;
    // The base check takes no mode argument, so TestMode stands in for CheckMode during this one
    // call and the old value is put back afterwards.
    CheckMode = TestMode;
    const bool ok = ArchiverWrapper::CheckArchive(file);
    CheckMode = mode;
    return ok;
}

// The order of choice is 7-zip32 if wanted and found, then UnZip32 from version 80, then whatever
// the packing library's version allows. The listers made here are temporary, so their members and
// error are taken over before they go.
int cZip::SetArcFile(const QString& file) {
    if (Use7ZipDLL && libraries_.IsFound(ArchiverLib::SevenZip32)) {
        SevenZip().StopListingOn(listStop_);
        const int count = SevenZip().SetArcFile(file);
        arcFiles_ = SevenZip().TakeArcFiles();
        listingError_ = SevenZip().ListingError();
        return count;
    }
    if (auto unzip = libraries_.Load(ArchiverLib::UnZip32);
        unzip && VersionOf(unzip, "UnZipGetVersion") >= 80) {
        ArchiverWrapper lister(unzip, "UnZip", notifier_);
        lister.hwnd = hwnd;
        lister.StopListingOn(listStop_);
        const int count = lister.SetArcFile(file);
        arcFiles_ = lister.TakeArcFiles();
        listingError_ = lister.ListingError();
        return count;
    }
    const int zipVersion = ZipVersion();
    // Versions 1 to 19 are listed by parsing the text of a "-l" command. From 20 on the packing
    // library is queried, and 0, meaning no version, leads to LMZip32.
    if (zipVersion != 0 && zipVersion < 20) {
        SetUnZipCommandLine(QStringLiteral("-l ") + file);
        GetArcFiles().Clear();
        ParseListing(output_, GetArcFiles());
        return GetArcFiles().Count();
    }
    std::unique_ptr<ArchiverWrapper> lister =
        zipVersion >= 20
            ? std::make_unique<ArchiverWrapper>(CompressorLibrary(libraries_), "Zip", notifier_)
            : std::make_unique<ArchiverWrapper>(libraries_.Load(ArchiverLib::LMZip32), "Unzip",
                                                notifier_);
    lister->hwnd = hwnd;
    lister->StopListingOn(listStop_);
    const int count = lister->SetArcFile(file);
    arcFiles_ = lister->TakeArcFiles();
    listingError_ = lister->ListingError();
    return count;
}

void cZip::ParseListing(const QString& text, ArcFiles& files) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    // Two heading lines are skipped and a dashed line ends the list. At most 257 rows are
    // examined, and rows that are skipped count too.
    for (int i = 2, taken = 0; i < lines.size() && taken < 257; ++i, ++taken) {
        QString line = lines[i];
        if (line.startsWith(QStringLiteral("--------------"))) break;
        QStringList fields;
        // Eight fields are peeled off from the right so that blanks in a member name survive: "my
        // file.txt 100 40 60% 2004-01-02 10:00 A Defl 1f" leaves "my file.txt". A row with too few
        // fields is skipped.
        for (int k = 0; k < 8; ++k) {
            line = line.trimmed();
            const int blank = line.lastIndexOf(u' ');
            if (blank < 0) break;
            fields.prepend(line.mid(blank + 1));
            line.truncate(blank);
        }
        if (fields.size() < 8) continue;
        const QString member = line.trimmed();
        QString name;
        QString path;
        SplitMemberName(member, name, path);
        // Fields: original, compressed, ratio, date, time, attribute, method, CRC.
        const QString stamp = fields[3] + u' ' + fields[4];
        QDateTime when;
        // The first format that fits wins, so 01-02-03 is read year first; if none fits, the time
        // stays invalid.
        for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy/MM/dd HH:mm:ss",
                                   "yyyy/MM/dd HH:mm", "yy-MM-dd HH:mm", "MM-dd-yy HH:mm"}) {
            when = QDateTime::fromString(stamp, QString::fromLatin1(format));
            if (when.isValid()) break;
        }
        QString ratio = fields[2];
        ratio.remove(u'%');
        files.Add(QString(), name, path, fields[1].toLongLong(), fields[0].toLongLong(),
                  ratio.toFloat(), when, fields[5], fields[6].left(8),
                  fields[7].toUInt(nullptr, 16));
        // A member without a file name is taken out again; indexes start at 1, so Count() is the
        // entry just added.
        if (name.isEmpty()) files.Remove(files.Count());
    }
}

// The option o has no effect through 7-zip, whose command is built without it.
void cZip::Pack(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    if (Use7ZipDLL) {
        SetZipCommandLine(ArcCommand::ZipPackThrough7Zip(x, a, s, f));
        return;
    }
    SetZipCommandLine(ArcCommand::ZipPack(o, x, a, s, f));
}

void cZip::Move(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    if (Use7ZipDLL) {
        // 7-zip32 cannot compress and move: nothing is sent.
        zipCommandLine_.clear();
        ClearCommand();
        return;
    }
    SetZipCommandLine(ArcCommand::ZipMove(o, x, a, s, f));
}

void cZip::Extract(const QString& a, const QString& d, const QString& f, int o) {
    if (Use7ZipDLL) {
        SevenZip().Extract(a, d, f, o);
        // c7zip builds the command itself, so the line is read back after the run.
        commandLine_ = SevenZip().CommandLine();
        TakeResult(SevenZip());
        return;
    }
    SetUnZipCommandLine(ArcCommand::ZipExtract(o, a, d, f));
}
