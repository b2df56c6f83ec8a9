/*
 * Tells whether an archiver library is present and which version it reports. The name is looked up
 * in a fixed table of version functions, then the library is loaded and that function called.
 * Found relies on Version, so even a question about presence can load the library and run code in
 * it.
 */
#include "startup/ArchiverLibraryProbe.h"

#include <cstdint>

namespace {
struct VersionEntryOf {
    const char* library;
    const char* entry;
};
// Each library's query prefix, and the probe-only libraries' own version entries.
constexpr VersionEntryOf kEntries[] = {
    {"UnLHA32.DLL", "UnlhaGetVersion"},   {"UnZip32.DLL", "UnZipGetVersion"},
    {"LMZip32.DLL", "UnzipGetVersion"},   {"Zip32J.DLL", "ZipGetVersion"},
    {"Zip32.DLL", "ZipGetVersion"},       {"7-zip32.DLL", "SevenZipGetVersion"},
    {"Tar32.DLL", "TarGetVersion"},       {"Cab32.DLL", "CabGetVersion"},
    {"Bga32.DLL", "BgaGetVersion"},       {"Yz1.DLL", "Yz1GetVersion"},
    {"UnGCA32.DLL", "UnGCAGetVersion"},   {"UnHki32.DLL", "UnHkiGetVersion"},
    {"UnRAR32.DLL", "UnrarGetVersion"},   {"UnRAR.DLL", "RARGetDllVersion"},
    {"UnARJ32J.DLL", "UnarjGetVersion"},  {"UnAceV2J.DLL", "UnAceGetVersion"},
    {"UnIso32.DLL", "UnIsoGetVersion"},   {"Rk32.DLL", "RkGetVersion"},
    {"Jack32.DLL", "JackGetVersion"},     {"Ish32.DLL", "IshGetVersion"},
    {"Aish32.DLL", "AishGetVersion"},     {"AishMV32.DLL", "AishmvGetVersion"},
    {"IZip32J.DLL", "IZipGetVersion"},    {"ZCrypt32.DLL", "ZCryptGetVersion"},
    {"BZ2Lib.DLL", "BZ2GetVersion"},
};
}  // namespace

QByteArray ArchiverLibraryProbe::VersionEntry(const QString& name) {
    // Case is ignored: "unlha32.dll" gives "UnlhaGetVersion" too. An unlisted name gives an empty
    // array, which Version turns into no version.
    for (const VersionEntryOf& e : kEntries)
        if (name.compare(QLatin1String(e.library), Qt::CaseInsensitive) == 0) return e.entry;
    return {};
}

bool ArchiverLibraryProbe::Found(const QString& name) {
    // Our ARJ and ACE libraries answer version 0 while the program behind them is missing.
    const auto version = Version(name);
    // A missing version does not count against a library: one that is found but has no version
    // entry is still present.
    return libraries_.IsFound(name) && (!version || *version > 0);
}

std::optional<int> ArchiverLibraryProbe::Version(const QString& name) {
    const QByteArray entry = VersionEntry(name);
    if (entry.isEmpty()) return std::nullopt;
    const auto library = libraries_.Load(name);
    if (!library) return std::nullopt;
    // The version entries return a 16-bit word.
    auto version = library->Entry<std::uint16_t (*)()>(entry);
    if (!version) return std::nullopt;
    // The unsigned word is widened, so the result lies between 0 and 65535.
    return int(version());
}
