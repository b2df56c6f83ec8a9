#pragma once
// The archive types the program knows, what each can do, and the archiver libraries behind them.
#include <QString>
#include <QStringList>

// Library names as the user sees them in messages; the loader maps each to its file.
namespace ArchiverLib {
inline const QString UnLha32 = QStringLiteral("UnLHA32.DLL");
inline const QString UnZip32 = QStringLiteral("UnZip32.DLL");
inline const QString LMZip32 = QStringLiteral("LMZip32.DLL");
inline const QString Zip32J = QStringLiteral("Zip32J.DLL");
inline const QString Zip32 = QStringLiteral("Zip32.DLL");
inline const QString IZip32J = QStringLiteral("IZip32J.DLL");
inline const QString ZCrypt32 = QStringLiteral("ZCrypt32.DLL");
inline const QString SevenZip32 = QStringLiteral("7-zip32.dll");
inline const QString Tar32 = QStringLiteral("Tar32.DLL");
inline const QString BZ2Lib = QStringLiteral("BZ2Lib.DLL");
inline const QString Cab32 = QStringLiteral("Cab32.DLL");
inline const QString Bga32 = QStringLiteral("Bga32.DLL");
inline const QString Yz1 = QStringLiteral("Yz1.DLL");
inline const QString UnGCA32 = QStringLiteral("UnGCA32.DLL");
inline const QString UnHki32 = QStringLiteral("UnHki32.DLL");
inline const QString UnRar32 = QStringLiteral("UnRAR32.DLL");
inline const QString UnRar = QStringLiteral("UnRAR.DLL");
inline const QString UnArj32J = QStringLiteral("UnARJ32J.DLL");
inline const QString UnAceV2J = QStringLiteral("UnAceV2J.DLL");
inline const QString UnIso32 = QStringLiteral("UnIso32.dll");
inline const QString Rk32 = QStringLiteral("Rk32.DLL");
inline const QString Jack32 = QStringLiteral("Jack32.DLL");
inline const QString Ish32 = QStringLiteral("Ish32.DLL");
inline const QString Aish32 = QStringLiteral("Aish32.DLL");
inline const QString AishMV32 = QStringLiteral("AishMV32.DLL");
inline const QString EzExt = QStringLiteral("EzExt.DLL");
}  // namespace ArchiverLib

// The archive types of the type table, in its order. The program compares these; the names
// ("LHA", "7Z") are what messages show and what outside texts carry, converted at the edge.
enum class ArcType : unsigned char {
    None,  // not an archive the program knows
    Lha,
    Zip,
    Cab,
    Arj,
    Rar,
    Tar,
    Bga,
    Yz1,
    Gca,
    SevenZip,
    Rk,
    Ace,
    Jak,
    Hki,
    Iso,
    Ish,
};

struct ArchiveTypeInfo {
    ArcType type = ArcType::None;
    QString name;   // "LHA"
    QString label;  // used inside error texts: "Lzh"
    QStringList extensions;
    bool create = false;
    bool move = false;
    bool remove = false;
    bool selfExtract = false;
    bool test = false;
    bool listText = false;
    int crcDigits = 8;  // 0: no CRC shown
};

// Every type in the order of the type table; "ISH" last.
const QList<ArchiveTypeInfo>& ArchiveTypeTable();
// The entry of a type, or nullptr for None.
const ArchiveTypeInfo* FindArchiveType(ArcType type);
// The type's name ("LHA", "7Z"); empty for None.
QString ArcTypeName(ArcType type);
// The type of a name (upper case) as the table spells it; None for any other text.
ArcType ArcTypeOfName(const QString& name);
// The type that an extension (any case, without the dot) names by itself: "LZH" -> LHA,
// "JAR" -> ZIP, "GZA" -> BGA. None for the TAR family and anything else: those are
// recognised by content.
ArcType ArchiveTypeOfExtension(const QString& extension);
// The extension of a file name in upper case (after the last "." of its last component).
QString UpperExtension(const QString& fileName);
