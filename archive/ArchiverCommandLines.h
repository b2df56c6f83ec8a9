#pragma once
// The command lines handed to the archiver libraries, exact to the blank. A = archive, S =
// source directory (ends with "/"), D = destination, F = file list, X = extra option text,
// o = option bits. A, S, D and single names arrive already quoted where needed.
#include <QString>
#include <optional>

#include "archive/ArchiveTypes.h"

namespace ArcCommand {

// The option value when a caller passes none: keep stored paths and never ask (used when one
// member is taken out into the work directory and put back after an edit).
inline constexpr int kNoOption = 1;

// A name in double quotes when it holds a blank or a comma.
QString Quote(const QString& name);
// Removes one pair of surrounding double quotes.
QString Unquote(const QString& name);
// A member or file name for a command line, quoted where it must be; one beginning with "-"
// would read as a switch, so it gets LHA's "-gb" escape or a "./" before it.
QString EscapeArcName(const QString& name, ArcType archiveType);
// "@" + response file as the type's library expects it.
QString ResponseFileArgument(ArcType archiveType, bool zipThrough7Zip, const QString& path);

QString LhaPack(int o, const QString& x, const QString& a, const QString& s, const QString& f);
QString LhaMove(int o, const QString& x, const QString& a, const QString& s, const QString& f);
QString LhaExtract(int o, const QString& a, const QString& d, const QString& f);
QString ZipPack(int o, const QString& x, const QString& a, const QString& s, const QString& f);
QString ZipMove(int o, const QString& x, const QString& a, const QString& s, const QString& f);
QString ZipExtract(int o, const QString& a, const QString& d, const QString& f);
QString ZipPackThrough7Zip(const QString& xUntrimmed, const QString& a, const QString& s,
                           const QString& f);
QString SevenZipPack(int o, const QString& x, const QString& a, const QString& s, const QString& f);
// `d` is the prepared destination: unquoted, one trailing "/" ensured, quoted again.
QString SevenZipExtract(int o, const QString& a, const QString& d, const QString& f);
QString TarPack(int o, const QString& xUntrimmed, const QString& a, const QString& s,
                const QString& f, int tarVersion);
QString TarExtract(int o, const QString& a, const QString& d, const QString& f);
QString CabPack(int o, const QString& x, const QString& a, const QString& s, const QString& f);
QString CabExtract(int o, const QString& a, const QString& d, const QString& f);
QString RarExtract(int o, const QString& a, const QString& d, const QString& f);
QString ArjExtract(int o, const QString& a, const QString& d, const QString& f);
QString AceExtract(int o, const QString& a, const QString& d, const QString& f);
QString GcaExtract(int o, const QString& a, const QString& d, const QString& f, int gcaVersion);
// The gcac program's arguments: letter "a" or "s" (with " -p" + password when one is given).
QString GcaPack(const QString& letter, const QString& a, const QString& f);
QString HkiPack(int o, const QString& x, const QString& a, const QString& s, const QString& f);
QString HkiMove(int o, const QString& x, const QString& a, const QString& s, const QString& f);
QString HkiExtract(int o, const QString& a, const QString& d, const QString& f);
QString Yz1Pack(int o, const QString& x, const QString& a, const QString& s, const QString& f);
QString Yz1Extract(int o, const QString& password, const QString& a, const QString& d,
                   const QString& f);
QString BgaPack(int o, const QString& x, const QString& a, const QString& s, const QString& f);
QString BgaMove(int o, const QString& x, const QString& a, const QString& s, const QString& f);
QString BgaExtract(int o, const QString& a, const QString& d, const QString& f);
QString RkPack(int o, const QString& x, const QString& a, const QString& f);
QString RkExtract(int o, const QString& a, const QString& d, const QString& f);
QString IsoExtract(int o, const QString& a, const QString& d, const QString& f);
QString JackExtract(const QString& archive, const QString& directory);

// A destination directory as c7zip, cUnHki and cRK pass it: unquoted, exactly one trailing
// "/", quoted again.
QString PreparedDirectory(const QString& d);

// Maintenance-mode commands; nullopt where the type has none. E is the member, R the
// response-file argument ("@" + path, quoted as ResponseFileArgument gives it).
std::optional<QString> TestLine(ArcType type, bool zipThrough7Zip, const QString& a);
std::optional<QString> ListLine(ArcType type, bool zipThrough7Zip, const QString& a);
std::optional<QString> DeleteOneLine(ArcType type, bool zipThrough7Zip, const QString& a,
                                     const QString& e);
std::optional<QString> DeleteListLine(ArcType type, bool zipThrough7Zip, const QString& a,
                                      const QString& responseArgument);
// Self-extracting: LHA, CAB, BGA, YZ1 and ZIP through the ZIP compressor ("--sfx=" + module).
std::optional<QString> SfxLine(ArcType type, const QString& a, const QString& lzhSfxOption,
                               const QString& zipSfxModule);

}  // namespace ArcCommand
