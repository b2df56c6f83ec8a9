/*
 * Turns the user's settings into what a pack command or an error text needs for one archive type,
 * and keeps no state of its own. PackExOption supplies the extra switches, BarePasswordSwitch and
 * HasSwitchWord tell whether those switches ask for a password, and WithPackPassword puts the
 * typed password into them. ZIP depends on a setting as well as on the type, because it can go
 * through either of two libraries whose password switches differ.
 */
#include "archive/ArchiveOptions.h"

#include "archive/ArchiveTypes.h"
#include "config/Settings.h"

QString PackExOption(const Settings& s, ArcType type) {
    if (type == ArcType::Lha) return s.LzhPackExOption;
    if (type == ArcType::Zip) return s.Use7Zip ? s.SevenZZipPackExOption : s.ZipPackExOption;
    if (type == ArcType::Cab) return s.CabPackExOption;
    if (type == ArcType::Tar) return s.TarPackExOption;
    if (type == ArcType::Bga) return s.BgaPackExOption;
    if (type == ArcType::Yz1) return s.Yz1PackExOption;
    if (type == ArcType::SevenZip) return s.SevenZipPackExOption;
    if (type == ArcType::Gca) return s.GCAPackExOption;
    if (type == ArcType::Rk) return s.RKPackExOption;
    if (type == ArcType::Hki) return s.HkiPackExOption;
    return {};
}

// ISH has a table entry but no case here, so it gets an empty library and an empty label, just as
// None does.
ArchiveLibraryName LibraryForType(const Settings& s, ArcType type) {
    const ArchiveTypeInfo* info = FindArchiveType(type);
    const QString label = info ? info->label : QString();
    if (type == ArcType::Lha) return {ArchiverLib::UnLha32, label};
    if (type == ArcType::Zip)
        return {s.Use7Zip ? QStringLiteral("7-Zip32.DLL") : ArchiverLib::UnZip32, label};
    if (type == ArcType::Cab) return {ArchiverLib::Cab32, label};
    if (type == ArcType::Arj) return {ArchiverLib::UnArj32J, label};
    if (type == ArcType::Rar) return {ArchiverLib::UnRar32, label};
    if (type == ArcType::Tar) return {ArchiverLib::Tar32, label};
    if (type == ArcType::Bga) return {ArchiverLib::Bga32, label};
    if (type == ArcType::Yz1) return {QStringLiteral("YZ1.DLL"), label};
    if (type == ArcType::Gca) return {ArchiverLib::UnGCA32, label};
    if (type == ArcType::SevenZip) return {QStringLiteral("7-Zip32.DLL"), label};
    // RK is run as a program, so the path from the settings stands in for a library name, with
    // RK.EXE when none is set.
    if (type == ArcType::Rk)
        return {s.RKPath.isEmpty() ? QStringLiteral("RK.EXE") : s.RKPath, label};
    if (type == ArcType::Ace) return {ArchiverLib::UnAceV2J, label};
    if (type == ArcType::Jak) return {ArchiverLib::Jack32, label};
    if (type == ArcType::Hki) return {ArchiverLib::UnHki32, label};
    if (type == ArcType::Iso) return {QStringLiteral("UnIso32.DLL"), label};
    return {};
}

QString BarePasswordSwitch(ArcType type, bool zipThrough7Zip) {
    if (type == ArcType::SevenZip || (type == ArcType::Zip && zipThrough7Zip))
        return QStringLiteral("-p");
    if (type == ArcType::Zip) return QStringLiteral("-e");
    return {};
}

bool HasSwitchWord(const QString& option, const QString& bareSwitch) {
    // An empty switch has to answer false, since that is how types without a password switch
    // arrive. Whole words are compared with their case: "-e" is not found in "-ex", and "-P" does
    // not count as "-p".
    return !bareSwitch.isEmpty() &&
           option.split(u' ', Qt::SkipEmptyParts).contains(bareSwitch, Qt::CaseSensitive);
}

QString WithPackPassword(const QString& option, ArcType type, bool zipThrough7Zip,
                         const QString& password) {
    // Only the value is quoted, not the switch before it: a b becomes -p"a b", which stays one
    // word.
    const QString value =
        password.contains(u' ') || password.contains(u'\t') ? u'"' + password + u'"' : password;
    const QString bare = BarePasswordSwitch(type, zipThrough7Zip);
    QStringList words = option.split(u' ', Qt::SkipEmptyParts);
    if (bare == u"-e") {
        words << QStringLiteral("-P") + value;
    } else {
        // With password abc, "-r -e" becomes "-r -e -Pabc" above, while "-r -p" becomes "-r -pabc"
        // here. Without a bare "-p" no password goes in; for types with an empty switch no word
        // can match, because the split drops empty parts.
        for (QString& word : words)
            if (word == bare) word = bare + value;
    }
    return words.join(u' ');
}
