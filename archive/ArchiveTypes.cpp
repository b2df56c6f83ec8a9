/*
 * Holds the one table of archive types and answers lookups in it by type, by name and by file
 * extension. The table is built on the first call and never changes, so the pointers and
 * references handed out stay valid while the program runs. The lookups walk it from the top and
 * take the first match, and a failed lookup gives nullptr, an empty text or ArcType::None rather
 * than an error.
 */
#include "archive/ArchiveTypes.h"

namespace {

// The six flags are positional: create, move, remove, self-extract, test, list. They are all plain
// bools, so a swapped pair in a table row compiles without complaint.
ArchiveTypeInfo Type(ArcType type, const char* name, const char* label, QStringList extensions,
                     bool create, bool move, bool remove, bool sfx, bool test, bool list, int crc) {
    return ArchiveTypeInfo{type,
                           QString::fromLatin1(name),
                           QString::fromLatin1(label),
                           extensions,
                           create,
                           move,
                           remove,
                           sfx,
                           test,
                           list,
                           crc};
}

}  // namespace

const QList<ArchiveTypeInfo>& ArchiveTypeTable() {
    static const QList<ArchiveTypeInfo> table = {
        Type(ArcType::Lha, "LHA", "Lzh", {"LZH"}, true, true, true, true, true, true, 4),
        Type(ArcType::Zip, "ZIP", "Zip", {"ZIP", "JAR", "WAR"}, true, true, true, true, true, true,
             8),
        Type(ArcType::Cab, "CAB", "Cab", {"CAB"}, true, false, false, true, true, true, 4),
        Type(ArcType::Arj, "ARJ", "ARJ", {"ARJ"}, false, false, false, false, true, true, 8),
        Type(ArcType::Rar, "RAR", "RAR", {"RAR"}, false, false, false, false, true, true, 8),
        Type(ArcType::Tar, "TAR", "Tar",
             {"TAR", "TGZ", "TAZ", "TZ", "Z", "GZ", "RPM", "XZ", "LZMA", "AR", "TXZ", "BZ2"}, true,
             false, false, false, false, true, 8),
        Type(ArcType::Bga, "BGA", "Bga", {"GZA", "BZA"}, true, false, true, true, true, false, 4),
        Type(ArcType::Yz1, "YZ1", "YZ1", {"YZ1"}, true, false, false, true, false, true, 4),
        Type(ArcType::Gca, "GCA", "GCA", {"GCA"}, true, false, false, false, false, true, 8),
        Type(ArcType::SevenZip, "7Z", "7Z", {"7Z"}, true, false, true, false, true, true, 8),
        Type(ArcType::Rk, "RK", "RK", {"RK"}, true, false, false, false, true, true, 8),
        Type(ArcType::Ace, "ACE", "ACE", {"ACE"}, false, false, false, false, true, true, 8),
        Type(ArcType::Jak, "JAK", "JAK", {"JAK"}, false, false, false, false, false, false, 0),
        Type(ArcType::Hki, "HKI", "HKI", {"HKI"}, true, true, true, false, true, true, 8),
        Type(ArcType::Iso, "ISO", "ISO", {"ISO"}, false, false, false, false, true, true, 4),
        Type(ArcType::Ish, "ISH", "", {}, false, false, false, false, false, false, 0),
    };
    return table;
}

const ArchiveTypeInfo* FindArchiveType(ArcType type) {
    for (const ArchiveTypeInfo& info : ArchiveTypeTable())
        if (info.type == type) return &info;
    return nullptr;
}

// The null check covers None, which has no row in the table.
QString ArcTypeName(ArcType type) {
    const ArchiveTypeInfo* info = FindArchiveType(type);
    return info ? info->name : QString();
}

// The comparison is exact, so "7Z" is found but "7z" gives None; callers must pass upper case.
ArcType ArcTypeOfName(const QString& name) {
    for (const ArchiveTypeInfo& info : ArchiveTypeTable())
        if (info.name == name) return info.type;
    return ArcType::None;
}

// For example "jar" becomes "JAR" and gives ZIP, while "gz" gives None because only the TAR row
// lists it. ISH has no extensions and can't be found this way.
ArcType ArchiveTypeOfExtension(const QString& extension) {
    const QString ext = extension.toUpper();
    if (ext.isEmpty()) return ArcType::None;
    // The TAR family shares its extensions with single compressed files: content decides.
    for (const ArchiveTypeInfo& info : ArchiveTypeTable())
        if (info.type != ArcType::Tar && info.extensions.contains(ext)) return info.type;
    return ArcType::None;
}

QString UpperExtension(const QString& fileName) {
    const int slash = fileName.lastIndexOf(u'/');
    const int dot = fileName.lastIndexOf(u'.');
    // A dot before the last slash belongs to a directory: "a.d/file" has its dot at 1 and its
    // slash at 3, so the result is empty. "x.tar.gz" gives "GZ", and ".profile" gives "PROFILE".
    if (dot < 0 || dot < slash) return {};
    return fileName.mid(dot + 1).toUpper();
}
