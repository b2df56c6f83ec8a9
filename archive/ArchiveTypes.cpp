/*
 * Holds the fixed table of archive types and the lookups by type name and by file extension.
 * UpperExtension cuts the extension from a file name, ArchiveTypeOfExtension turns an extension
 * into a type name, and FindArchiveType turns that name into its table entry.
 */
#include "archive/ArchiveTypes.h"

namespace {

// The flags are positional and all bool, so a swapped pair in the table still compiles; their
// order is that of the struct's fields.
ArchiveTypeInfo Type(const char* name, const char* label, QStringList extensions, bool create,
                     bool move, bool remove, bool sfx, bool test, bool list, int crc) {
    return ArchiveTypeInfo{QString::fromLatin1(name),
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
    // Built once on first use and constant afterwards, so the pointers FindArchiveType hands out
    // stay valid while the program runs.
    static const QList<ArchiveTypeInfo> table = {
        Type("LHA", "Lzh", {"LZH"}, true, true, true, true, true, true, 4),
        Type("ZIP", "Zip", {"ZIP", "JAR", "WAR"}, true, true, true, true, true, true, 8),
        Type("CAB", "Cab", {"CAB"}, true, false, false, true, true, true, 4),
        Type("ARJ", "ARJ", {"ARJ"}, false, false, false, false, true, true, 8),
        Type("RAR", "RAR", {"RAR"}, false, false, false, false, true, true, 8),
        Type("TAR", "Tar",
             {"TAR", "TGZ", "TAZ", "TZ", "Z", "GZ", "RPM", "XZ", "LZMA", "AR", "TXZ", "BZ2"}, true,
             false, false, false, false, true, 8),
        Type("BGA", "Bga", {"GZA", "BZA"}, true, false, true, true, true, false, 4),
        Type("YZ1", "YZ1", {"YZ1"}, true, false, false, true, false, true, 4),
        Type("GCA", "GCA", {"GCA"}, true, false, false, false, false, true, 8),
        Type("7Z", "7Z", {"7Z"}, true, false, true, false, true, true, 8),
        Type("RK", "RK", {"RK"}, true, false, false, false, true, true, 8),
        Type("ACE", "ACE", {"ACE"}, false, false, false, false, true, true, 8),
        Type("JAK", "JAK", {"JAK"}, false, false, false, false, false, false, 0),
        Type("HKI", "HKI", {"HKI"}, true, true, true, false, true, true, 8),
        Type("ISO", "ISO", {"ISO"}, false, false, false, false, true, true, 4),
        Type("ISH", "", {}, false, false, false, false, false, false, 0),
    };
    return table;
}

const ArchiveTypeInfo* FindArchiveType(const QString& name) {
    // The match is exact and case-sensitive: "ZIP" is found, "zip" gives nullptr.
    for (const ArchiveTypeInfo& info : ArchiveTypeTable())
        if (info.name == name) return &info;
    return nullptr;
}

QString ArchiveTypeOfExtension(const QString& extension) {
    const QString ext = extension.toUpper();
    // These extensions differ from their type name or share a type with others. The table's
    // extension lists are not consulted, so a new extension has to be added here as well.
    if (ext == u"LZH") return QStringLiteral("LHA");
    if (ext == u"ZIP" || ext == u"JAR" || ext == u"WAR") return QStringLiteral("ZIP");
    if (ext == u"GZA" || ext == u"BZA") return QStringLiteral("BGA");
    // For these the extension is the type name itself. TAR is left out on purpose, so "tar" or
    // "tgz" gives an empty result.
    static const QStringList self = {"CAB", "ARJ", "RAR", "YZ1", "7Z", "GCA",
                                     "ACE", "RK",  "HKI", "ISO", "JAK"};
    if (self.contains(ext)) return ext;
    return {};
}

QString UpperExtension(const QString& fileName) {
    const int slash = fileName.lastIndexOf(u'/');
    const int dot = fileName.lastIndexOf(u'.');
    // A dot before the last slash belongs to a directory: "a.b/c" has no extension, while
    // "a.b/c.tar.gz" gives "GZ".
    if (dot < 0 || dot < slash) return {};
    return fileName.mid(dot + 1).toUpper();
}
