/*
 * Finds the type of an archive from its extension and, where that says nothing, by having the
 * archiver libraries look at the file. Apart from that it tells whether an extension can be
 * opened, judged by the libraries and programs that are found. An object keeps its first type
 * answer, so it serves one file; ArchiveCommands::Extract makes a new one for each file.
 */
#include "archive/ArchiveClassifier.h"

#include "archive/ArchiveTypes.h"

namespace {

using GetVersionFn = std::uint16_t (*)();
using TarGetArchiveTypeFn = int (*)(const char*);
using CheckArchiveFn = int (*)(const char*, int);

}  // namespace

ArcType ArchiveClassifier::GetArchiveType(const QString& file) {
    // The name is not compared, so a call with another path gets the first path's type. None is
    // remembered as well, which spares a second probe.
    if (remembered_) return *remembered_;
    ArcType type = ArchiveTypeOfExtension(UpperExtension(file));
    // A known extension wins, and the content is then not looked at.
    if (type == ArcType::None) type = TypeByContent(file);
    remembered_ = type;
    return type;
}

ArcType ArchiveClassifier::TypeByContent(const QString& file) const {
    // The first library present gives the final answer: with Tar32 loaded, a file it does not know
    // is None and the ish libraries are not asked.
    if (auto tar = libraries_.Load(ArchiverLib::Tar32)) {
        // Tar32 names the kind of archive; any positive kind is a TAR family archive.
        auto getType = tar->Entry<TarGetArchiveTypeFn>("TarGetArchiveType");
        if (getType && getType(file.toUtf8().constData()) > 0) return ArcType::Tar;
        return ArcType::None;
    }
    if (libraries_.IsFound(ArchiverLib::Aish32) && libraries_.IsFound(ArchiverLib::AishMV32)) {
        auto aish = libraries_.Load(ArchiverLib::Aish32);
        // Being found does not mean that loading works, so both the library and its entry may be
        // null here; either case ends in None.
        auto check = aish ? aish->Entry<CheckArchiveFn>("AishCheckArchive") : nullptr;
        const QString quoted = u'"' + file + u'"';
        if (check && check(quoted.toUtf8().constData(), 0)) return ArcType::Ish;
        return ArcType::None;
    }
    if (auto ish = libraries_.Load(ArchiverLib::Ish32)) {
        // There are no short path names here: the path is passed as it is.
        auto check = ish->Entry<CheckArchiveFn>("IshCheckArchive");
        if (check && check(file.toUtf8().constData(), 0)) return ArcType::Ish;
    }
    return ArcType::None;
}

bool ArchiveClassifier::IsSupportedArchive(const QString& extension) const {
    const QString ext = extension.toUpper();
    auto found = [&](const QString& library) { return libraries_.IsFound(library); };
    if (ext == u"LZH") return found(ArchiverLib::UnLha32);
    if (ext == u"ZIP" || ext == u"JAR" || ext == u"WAR") {
        if (options_.use7Zip) return found(ArchiverLib::SevenZip32);
        return found(ArchiverLib::UnZip32) || found(ArchiverLib::LMZip32);
    }
    if (ext == u"CAB") return found(ArchiverLib::Cab32);
    if (ext == u"ARJ") return found(ArchiverLib::UnArj32J);
    // RAR needs both files; one alone is not enough.
    if (ext == u"RAR") return found(ArchiverLib::UnRar32) && found(ArchiverLib::UnRar);
    static const QStringList tarFamily = {"TAR", "TGZ", "TAZ",  "TZ", "Z",  "GZ",
                                          "RPM", "XZ",  "LZMA", "AR", "TXZ"};
    if (tarFamily.contains(ext)) return found(ArchiverLib::Tar32);
    if (ext == u"BZ2") {
        // The version decides here, so Tar32 is loaded rather than just looked for: 50 or higher
        // is enough alone, while 49 also needs the BZ2 library.
        auto tar = libraries_.Load(ArchiverLib::Tar32);
        if (!tar) return false;
        auto version = tar->Entry<GetVersionFn>("TarGetVersion");
        if (version && version() >= 50) return true;
        return found(ArchiverLib::BZ2Lib);
    }
    if (ext == u"GZA" || ext == u"BZA") return found(ArchiverLib::Bga32);
    if (ext == u"GCA") return found(ArchiverLib::UnGCA32);
    if (ext == u"YZ1") return found(ArchiverLib::Yz1);
    if (ext == u"7Z") return found(ArchiverLib::SevenZip32);
    if (ext == u"ACE") return found(ArchiverLib::UnAceV2J);
    if (ext == u"HKI") return found(ArchiverLib::UnHki32);
    if (ext == u"ISO") return found(ArchiverLib::UnIso32);
    // RK is a program and not a library, hence the different lookup.
    if (ext == u"RK")
        return libraries_.IsProgramFound(options_.rkPath.isEmpty() ? QStringLiteral("RK.EXE")
                                                                   : options_.rkPath);
    return false;
}
