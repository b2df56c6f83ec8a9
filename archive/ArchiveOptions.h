#pragma once
// Settings that feed archive commands: the extra option text of each type, and the library and
// label that checks and error texts name for a type.
#include <QString>

struct Settings;

// The type's extra pack option (LzhPackExOption, ZipPackExOption or 7ZZipPackExOption, ...);
// empty for types without one.
QString PackExOption(const Settings& settings, const QString& archiveType);

struct ArchiveLibraryName {
    QString library;  // "UnLHA32.DLL"; for RK the program named by RKPath
    QString label;    // "Lzh"
};
// The library checked for a type and the label of its error texts.
ArchiveLibraryName LibraryForType(const Settings& settings, const QString& archiveType);
