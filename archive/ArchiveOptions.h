#pragma once
// Settings that feed archive commands: the extra option text of each type, and the library and
// label that checks and error texts name for a type.
#include <QString>

#include "archive/ArchiveTypes.h"

struct Settings;

// The type's extra pack option (LzhPackExOption, ZipPackExOption or 7ZZipPackExOption, ...);
// empty for types without one.
QString PackExOption(const Settings& settings, ArcType archiveType);

// The encryption switch that, standing alone in a compressing option, asks for a password: "-e"
// for the ZIP compressor, "-p" for 7-zip32 (7Z, or ZIP with `zipThrough7Zip`); empty for types
// whose options carry no such switch.
QString BarePasswordSwitch(ArcType archiveType, bool zipThrough7Zip);
// Whether `option` holds `bareSwitch` as a word of its own.
bool HasSwitchWord(const QString& option, const QString& bareSwitch);
// The option with the password handed to the library: " -P" + password after the ZIP
// compressor's "-e", the "-p" word replaced by "-p" + password for 7-zip32. Blanks are quoted.
QString WithPackPassword(const QString& option, ArcType archiveType, bool zipThrough7Zip,
                         const QString& password);

struct ArchiveLibraryName {
    QString library;  // "UnLHA32.DLL"; for RK the program named by RKPath
    QString label;    // "Lzh"
};
// The library checked for a type and the label of its error texts.
ArchiveLibraryName LibraryForType(const Settings& settings, ArcType archiveType);
