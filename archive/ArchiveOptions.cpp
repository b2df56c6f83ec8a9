/*
 * Turns the settings into what one archive job needs: the extra option text of a type, and the
 * library and label that messages name. The password functions then work on that option text:
 * BarePasswordSwitch picks the word that asks for a password, HasSwitchWord looks for it, and
 * WithPackPassword puts the typed password in. Type names are compared exactly, in upper case.
 */
#include "archive/ArchiveOptions.h"

#include "archive/ArchiveTypes.h"
#include "config/Settings.h"

QString PackExOption(const Settings& s, const QString& type) {
    if (type == u"LHA") return s.LzhPackExOption;
    // BarePasswordSwitch and WithPackPassword need this same Use7Zip value as `zipThrough7Zip`, or
    // they look for the other packer's switch.
    if (type == u"ZIP") return s.Use7Zip ? s.SevenZZipPackExOption : s.ZipPackExOption;
    if (type == u"CAB") return s.CabPackExOption;
    if (type == u"TAR") return s.TarPackExOption;
    if (type == u"BGA") return s.BgaPackExOption;
    if (type == u"YZ1") return s.Yz1PackExOption;
    if (type == u"7Z") return s.SevenZipPackExOption;
    if (type == u"GCA") return s.GCAPackExOption;
    if (type == u"RK") return s.RKPackExOption;
    if (type == u"HKI") return s.HkiPackExOption;
    // The types that end here are the ones the type table marks as not creatable.
    return {};
}

ArchiveLibraryName LibraryForType(const Settings& s, const QString& type) {
    // An unknown type gives a null entry, so the label falls back to empty.
    const ArchiveTypeInfo* info = FindArchiveType(type);
    const QString label = info ? info->label : QString();
    if (type == u"LHA") return {ArchiverLib::UnLha32, label};
    if (type == u"ZIP")
        return {s.Use7Zip ? QStringLiteral("7-Zip32.DLL") : ArchiverLib::UnZip32, label};
    if (type == u"CAB") return {ArchiverLib::Cab32, label};
    if (type == u"ARJ") return {ArchiverLib::UnArj32J, label};
    if (type == u"RAR") return {ArchiverLib::UnRar32, label};
    if (type == u"TAR") return {ArchiverLib::Tar32, label};
    if (type == u"BGA") return {ArchiverLib::Bga32, label};
    if (type == u"YZ1") return {QStringLiteral("YZ1.DLL"), label};
    if (type == u"GCA") return {ArchiverLib::UnGCA32, label};
    if (type == u"7Z") return {QStringLiteral("7-Zip32.DLL"), label};
    if (type == u"RK") return {s.RKPath.isEmpty() ? QStringLiteral("RK.EXE") : s.RKPath, label};
    if (type == u"ACE") return {ArchiverLib::UnAceV2J, label};
    if (type == u"JAK") return {ArchiverLib::Jack32, label};
    if (type == u"HKI") return {ArchiverLib::UnHki32, label};
    if (type == u"ISO") return {QStringLiteral("UnIso32.DLL"), label};
    return {};
}

QString BarePasswordSwitch(const QString& type, bool zipThrough7Zip) {
    // ZIP through 7-zip32 has to be tested first, since the next line takes every ZIP.
    if (type == u"7Z" || (type == u"ZIP" && zipThrough7Zip)) return QStringLiteral("-p");
    if (type == u"ZIP") return QStringLiteral("-e");
    return {};
}

bool HasSwitchWord(const QString& option, const QString& bareSwitch) {
    // Only a whole word counts: "-p" is found in "-p -mx9" but not in "-pabc".
    return !bareSwitch.isEmpty() &&
           option.split(u' ', Qt::SkipEmptyParts).contains(bareSwitch, Qt::CaseSensitive);
}

QString WithPackPassword(const QString& option, const QString& type, bool zipThrough7Zip,
                         const QString& password) {
    const QString value =
        password.contains(u' ') || password.contains(u'\t') ? u'"' + password + u'"' : password;
    const QString bare = BarePasswordSwitch(type, zipThrough7Zip);
    QStringList words = option.split(u' ', Qt::SkipEmptyParts);
    if (bare == u"-e") {
        // The "-e" stays and the password follows at the end: "-e -9" with abc becomes "-e -9
        // -Pabc".
        words << QStringLiteral("-P") + value;
    } else {
        // With an empty `bare` nothing matches, because the split left no empty words.
        for (QString& word : words)
            if (word == bare) word = bare + value;
    }
    return words.join(u' ');
}
