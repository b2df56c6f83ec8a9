/*
 * Builds the argument text for each archiver, with one function per type and action, and runs
 * nothing itself. The pack, move and extract functions choose switches from the bits of `o`, add
 * the extra option where there is one, and then append the names in the order that archiver
 * expects. Most of them insert names exactly as given, so quoting and escaping with the helpers at
 * the top must come first. The test, list, delete and self-extract functions pick by type instead,
 * and return no value for a type that has no such line.
 */
#include "archive/ArchiverCommandLines.h"

#include "archive/ArcFile.h"

namespace ArcCommand {
namespace {

// Any bit left after masking counts, so the masks 1, 3 and 7 used below nest: o = 1 passes all
// three tests, o = 2 passes those with 3 and 7, and o = 4 only the one with 7. With o = 0 the
// second text is taken everywhere.
QString Pick(int bits, const char* yes, const char* no) {
    return QString::fromUtf8(bits != 0 ? yes : no);
}

// [X + " "]: the (trimmed) extra option followed by a blank, or nothing.
QString XBlank(const QString& x) {
    // An option of blanks only counts as none, so it leaves no stray gap in the line.
    const QString t = x.trimmed();
    return t.isEmpty() ? QString() : t + u' ';
}

// [" " + X]
QString BlankX(const QString& x) {
    const QString t = x.trimmed();
    return t.isEmpty() ? QString() : u' ' + t;
}

// [" " + F]
QString BlankF(const QString& f) { return f.isEmpty() ? QString() : u' ' + f; }

}  // namespace

// A name that is already quoted and holds a blank would get a second pair of quotes, so unquote it
// first, as PreparedDirectory does. A comma also calls for quotes.
QString Quote(const QString& name) {
    if (name.contains(u' ') || name.contains(u',')) return u'"' + name + u'"';
    return name;
}

QString Unquote(const QString& name) {
    // The length check keeps a lone quote character from being taken as both the opening and the
    // closing one.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        return name.mid(1, name.size() - 2);
    return name;
}

QString EscapeArcName(const QString& name, ArcType archiveType) {
    // A leading "-" would make the name read as a switch. For LHA "-a.txt" becomes "-gb-a.txt",
    // for the other types "./-a.txt".
    if (name.startsWith(u'-')) {
        if (archiveType == ArcType::Lha) return QStringLiteral("-gb") + Quote(name);
        // Quotes only group words: a quoted "-a b.txt" would still be a switch. The libraries
        // drop a leading "./" from a name, so the name stays the same.
        return Quote(QStringLiteral("./") + name);
    }
    return Quote(name);
}

QString ResponseFileArgument(ArcType archiveType, bool zipThrough7Zip, const QString& path) {
    // The place of the "@" matters only when the path needs quotes: for "my list" the ZIP
    // compressor gets @"my list", the others get "@my list".
    if (archiveType == ArcType::Zip && !zipThrough7Zip) return u'@' + Quote(path);
    return Quote(u'@' + path);
}

QString LhaPack(int o, const QString& x, const QString& a, const QString& s, const QString& f) {
    // With o = 4 and no extra option the line starts "u -a0 -r2 -x0 -l1 -jp1", with o = 0 it
    // starts "a -a0 -r2 -x0". The extra option stands before the fixed "-l1 -jp1".
    return Pick(o & 7, "u ", "a ") + Pick(o & 3, "-a1 ", "-a0 ") +
           Pick(o & 1, "-r2 -x1 ", "-r2 -x0 ") + XBlank(x) + "-l1 -jp1 " + a + u' ' + s + u' ' + f;
}

QString LhaMove(int o, const QString& x, const QString& a, const QString& s, const QString& f) {
    // The command letter stays "m" here; the test that chooses between "u" and "a" when packing
    // sets -u1 or -u0 instead.
    return Pick(o & 7, "m -u1 ", "m -u0 ") + Pick(o & 3, "-a1 ", "-a0 ") +
           Pick(o & 1, "-r2 -x1 ", "-r2 -x0 ") + XBlank(x) + "-l1 -jp1 " + a + u' ' + s + u' ' + f;
}

QString LhaExtract(int o, const QString& a, const QString& d, const QString& f) {
    // Here the blanks stand before the switches, not after them. BlankF adds nothing for an empty
    // `f`, so the line then ends with the directory.
    return QStringLiteral("e ") + Pick(o & 3, "-a1", "-a0") + Pick(o & 1, " -x1", " -x0") +
           " -jf0" + Pick(o & 7, " -m1 -c0", " -m0") + " -l1 -jp1 " + a + u' ' + d + BlankF(f);
}

QString ZipPack(int o, const QString& x, const QString& a, const QString& s, const QString& f) {
    // There is no test with 7 here, so o = 4 gives the same line as o = 0.
    return Pick(o & 1, "-r ", "") + Pick(o & 3, "-S ", "") + XBlank(x) + "-v -D " + a + u' ' + s +
           u' ' + f;
}

QString ZipMove(int o, const QString& x, const QString& a, const QString& s, const QString& f) {
    return QStringLiteral("-m ") + ZipPack(o, x, a, s, f);
}

QString ZipExtract(int o, const QString& a, const QString& d, const QString& f) {
    // With o = 0 the line starts "-x -j -s -V -i", with o = 1 "-u --j -s -V -i".
    return Pick(o & 7, "-u", "-x") + Pick(o & 1, " --j", " -j") + " -s -V -i " + a + u' ' + d +
           BlankF(f);
}

QString ZipPackThrough7Zip(const QString& xUntrimmed, const QString& a, const QString& s,
                           const QString& f) {
    // Takes no flags, so the switches are fixed. The extra option must stay before "--", since
    // 7-Zip reads what follows it as names even when it starts with "-".
    return QStringLiteral("u -tzip -r0") + (xUntrimmed.isEmpty() ? QString() : u' ' + xUntrimmed) +
           " -- " + a + u' ' + s + u' ' + f;
}

QString SevenZipPack(int o, const QString& x, const QString& a, const QString& s,
                     const QString& f) {
    return Pick(o & 7, "u ", "a ") + Pick(o & 1, "-r ", "-r- ") + XBlank(x) +
           "-t7z -mhc=on -w -- " + a + u' ' + s + u' ' + f;
}

QString SevenZipExtract(int o, const QString& a, const QString& d, const QString& f) {
    // Without names the directory is given as a switch, so "-o" is joined to it and stands before
    // "--". With names it is a plain word between the archive and the names.
    if (f.isEmpty()) return Pick(o & 1, "x ", "e ") + " -o" + d + " -- " + a;
    return Pick(o & 1, "x ", "e ") + " -- " + a + u' ' + d + u' ' + f;
}

QString TarPack(int o, const QString& xUntrimmed, const QString& a, const QString& s,
                const QString& f, int tarVersion) {
    // The extra option goes in untrimmed between blanks, so an empty one leaves a double blank.
    // From version 229 on, "--" separates the names from the switches; 228 gets just a blank.
    return QStringLiteral("-c -v ") + Pick(o & 3, "-AH ", "-AA ") +
           Pick(o & 1, "--use-directory=1 ", "--use-directory=0 ") + xUntrimmed +
           " --display-dialog=1 -f " + a + u' ' + s +
           (tarVersion >= 229 ? QStringLiteral(" -- ") : QStringLiteral(" ")) + f;
}

QString TarExtract(int o, const QString& a, const QString& d, const QString& f) {
    // "-I" is added when the tested bits are clear, the reverse of most switches here: o = 4 has
    // it, o = 2 does not.
    return QStringLiteral("-x -v ") + Pick(o & 3, "", "-I ") +
           Pick(o & 1, "--use-directory=1 ", "--use-directory=0 ") + "-f " + a + u' ' + d +
           BlankF(f);
}

QString CabPack(int o, const QString& x, const QString& a, const QString& s, const QString& f) {
    return QStringLiteral("-a ") + Pick(o & 1, "-r ", "") + XBlank(x) + a + u' ' + s + u' ' + f;
}

QString CabExtract(int o, const QString& a, const QString& d, const QString& f) {
    // An empty `f` becomes "*" rather than nothing, so this line always ends with a file pattern.
    // With o = 0 it reads "-x -j -k", then the archive, the directory and "*".
    return QStringLiteral("-x ") + Pick(o & 1, "", "-j ") + Pick(o & 7, "-n ", "") + "-k " + a +
           u' ' + d + (f.isEmpty() ? QStringLiteral(" *") : u' ' + f);
}

QString RarExtract(int o, const QString& a, const QString& d, const QString& f) {
    return Pick(o & 1, "-x ", "-e ") + Pick(o & 7, "-u ", "") + a + u' ' + d + BlankF(f);
}

QString ArjExtract(int o, const QString& a, const QString& d, const QString& f) {
    // "-hj" stands for the clear bit, "-a" and "-u" for set ones: o = 0 starts "x -hj -hp+", o = 1
    // starts "x -a -u -hp+".
    return QStringLiteral("x ") + Pick(o & 3, "-a ", "") + Pick(o & 1, "", "-hj ") +
           Pick(o & 7, "-u ", "") + "-hp+ -hk -jyc " + a + u' ' + d + BlankF(f);
}

QString AceExtract(int o, const QString& a, const QString& d, const QString& f) {
    return Pick(o & 1, "x ", "e ") + a + u' ' + d + BlankF(f);
}

QString GcaExtract(int o, const QString& a, const QString& d, const QString& f, int gcaVersion) {
    // The version decides where the switches go: from 9 on they come before the archive, below 9
    // after it. The flags matter only when names are given, because the plain "e" command has no
    // -xx switch.
    if (gcaVersion >= 9) {
        if (f.isEmpty()) return QStringLiteral("e -sx1 ") + a + u' ' + d;
        return QStringLiteral("ex") + Pick(o & 1, " -xx1", " -xx0") + " -sx1 " + a + u' ' + d +
               u' ' + f;
    }
    if (f.isEmpty()) return QStringLiteral("e ") + a + u' ' + d;
    return QStringLiteral("ex ") + a + Pick(o & 1, " -xx1", " -xx0") + " -sx1 " + d + u' ' + f;
}

QString GcaPack(const QString& letter, const QString& a, const QString& f) {
    // A response file is passed through a switch instead of "@": "@list" turns into "-olist" and
    // moves in front of the archive.
    if (f.startsWith(u'@')) return letter + " -o" + f.mid(1) + u' ' + a;
    return letter + u' ' + a + u' ' + f;
}

QString HkiPack(int o, const QString& x, const QString& a, const QString& s, const QString& f) {
    return QStringLiteral("a ") + Pick(o & 3, "-a1 ", "-a0 ") + XBlank(x) + a + u' ' + s + u' ' + f;
}

QString HkiMove(int o, const QString& x, const QString& a, const QString& s, const QString& f) {
    return QStringLiteral("m ") + Pick(o & 3, "-a1 ", "-a0 ") + XBlank(x) + a + u' ' + s + u' ' + f;
}

QString HkiExtract(int o, const QString& a, const QString& d, const QString& f) {
    return Pick(o & 1, "x ", "e ") + u' ' + a + u' ' + d + BlankF(f);
}

QString Yz1Pack(int o, const QString& x, const QString& a, const QString& s, const QString& f) {
    // Each piece brings its own leading blank, so nothing has to be trimmed when the extra option
    // is empty.
    return QStringLiteral("c") + Pick(o & 1, " -r2", " -r0 -x0") + BlankX(x) + u' ' + a + u' ' + s +
           u' ' + f;
}

QString Yz1Extract(int o, const QString& password, const QString& a, const QString& d,
                   const QString& f) {
    // A set bit gives -c0 and a clear one -c1, so o = 0 starts "x -c1 -x0 -ea1". The password is
    // joined to "-p" as it comes, and an empty one leaves the switch out.
    return QStringLiteral("x") + Pick(o & 7, " -c0", " -c1") + Pick(o & 1, " -x1", " -x0") +
           " -ea1" + (password.isEmpty() ? QString() : QStringLiteral(" -p") + password) + u' ' +
           a + u' ' + d + BlankF(f);
}

QString BgaPack(int o, const QString& x, const QString& a, const QString& s, const QString& f) {
    // The command letter carries a trailing blank for the switches after it; trimming drops that
    // blank when none follow. So o = 0 gives "a", o = 4 gives "a -n" and o = 1 gives "a -n -a -r".
    const QString head =
        (Pick(o & 7, "a -n ", "a ") + Pick(o & 3, "-a", "") + Pick(o & 1, " -r", "")).trimmed();
    return head + BlankX(x) + u' ' + a + u' ' + s + u' ' + f;
}

QString BgaMove(int o, const QString& x, const QString& a, const QString& s, const QString& f) {
    // Built like BgaPack but without "-r", so o = 1 and o = 2 give the same line.
    const QString head = (Pick(o & 7, "m -n ", "m ") + Pick(o & 3, "-a", "")).trimmed();
    return head + BlankX(x) + u' ' + a + u' ' + s + u' ' + f;
}

QString BgaExtract(int o, const QString& a, const QString& d, const QString& f) {
    const QString head = (QStringLiteral("x ") + Pick(o & 3, "-a", "") + Pick(o & 1, " -r", " -j") +
                          Pick(o & 7, " -n", ""))
                             .trimmed();
    return head + u' ' + a + u' ' + d + BlankF(f);
}

QString RkPack(int o, const QString& x, const QString& a, const QString& f) {
    // No base directory goes into this line; the names follow the archive directly.
    return Pick(o & 7, "-a ", "-c ") + Pick(o & 1, "-r ", "") + XBlank(x) + "-y -I2 " + a + u' ' +
           f;
}

QString RkExtract(int o, const QString& a, const QString& d, const QString& f) {
    // The quotes come off first so that the separator ends up inside them; added to a quoted
    // directory it would land after the closing quote.
    QString dir = Unquote(d);
    if (!dir.endsWith(kArcSeparator)) dir += kArcSeparator;
    return Pick(o & 1, "-x ", "-e ") + a + u' ' + Quote(dir) + BlankF(f);
}

QString IsoExtract(int o, const QString& a, const QString& d, const QString& f) {
    // As with 7-Zip, the directory is joined to "-o" when no names are given and is a plain word
    // before them otherwise; here it follows the archive both ways.
    return Pick(o & 1, "x ", "e ") + a + u' ' +
           (f.isEmpty() ? QStringLiteral("-o") + d : d + u' ' + f);
}

QString JackExtract(const QString& archive, const QString& directory) {
    // Unlike the other extract lines, this one quotes both names itself, so they must arrive
    // unquoted.
    QString dir = directory;
    if (!dir.endsWith(kArcSeparator)) dir += kArcSeparator;
    return QStringLiteral("-c ") + Quote(archive) + u' ' + Quote(dir);
}

QString PreparedDirectory(const QString& d) {
    // Gives the directory exactly one added separator inside the quotes, whether or not it came
    // with one: a trailing separator is cut off before the new one is put on.
    QString dir = Unquote(d);
    if (dir.endsWith(kArcSeparator) && dir.size() > 1) dir.chop(1);
    return Quote(dir + kArcSeparator);
}

// The types answered here are those with `test` set in ArchiveTypeTable. The two lists are kept by
// hand, so change them together.
std::optional<QString> TestLine(ArcType type, bool zipThrough7Zip, const QString& a) {
    if (type == ArcType::Lha) return "t -jp1 -l1 " + a;
    if (type == ArcType::Zip) return (zipThrough7Zip ? "t " : "-t ") + a;
    if (type == ArcType::Cab || type == ArcType::Rar) return "-t " + a;
    if (type == ArcType::Arj) return "t -hp+ -hk " + a;
    if (type == ArcType::Bga || type == ArcType::SevenZip || type == ArcType::Ace ||
        type == ArcType::Iso || type == ArcType::Hki)
        return "t " + a;
    if (type == ArcType::Rk) return " -i -I2 -y " + a;
    return std::nullopt;
}

// No value does not always mean that `listText` is off in the type table: it is on for YZ1 and RK,
// but off for BGA.
std::optional<QString> ListLine(ArcType type, bool zipThrough7Zip, const QString& a) {
    if (type == ArcType::Lha) return "v -jp1 -l2 " + a;
    if (type == ArcType::Zip) return (zipThrough7Zip ? "l " : "-v ") + a;
    if (type == ArcType::Cab) return "-l " + a;
    if (type == ArcType::Arj) return "lv -hp+ -hk " + a;
    if (type == ArcType::Rar) return "-v " + a;
    if (type == ArcType::Tar) return "-t -v --display-dialog=1 -f " + a;
    if (type == ArcType::Gca || type == ArcType::SevenZip || type == ArcType::Iso) return "l " + a;
    if (type == ArcType::Ace || type == ArcType::Hki) return "v " + a;
    return std::nullopt;  // YZ1 and RK list through their own listing
}

// Covers the types with `remove` set in the type table. For 7-Zip a second "--" stands before the
// entry, so a name with a leading "-" is not read as a switch.
std::optional<QString> DeleteOneLine(ArcType type, bool zipThrough7Zip, const QString& a,
                                     const QString& e) {
    if (type == ArcType::Lha || type == ArcType::Hki) return "d " + a + u' ' + e;
    if (type == ArcType::Zip)
        return zipThrough7Zip ? "d -- " + a + " -- " + e : "-d -v " + a + u' ' + e;
    if (type == ArcType::Bga) return "d -i " + a + u' ' + e;
    if (type == ArcType::SevenZip) return "d -ms=off -- " + a + " -- " + e;
    return std::nullopt;
}

// Handles the same types as DeleteOneLine, so a type added to one needs its line in the other.
// Here LHA also gets "-jp1", and 7-Zip has a single "--".
std::optional<QString> DeleteListLine(ArcType type, bool zipThrough7Zip, const QString& a,
                                      const QString& r) {
    if (type == ArcType::Lha) return "d -jp1 " + a + u' ' + r;
    if (type == ArcType::Zip) return (zipThrough7Zip ? "d -- " : "-d -v ") + a + u' ' + r;
    if (type == ArcType::Bga) return "d -i " + a + u' ' + r;
    if (type == ArcType::SevenZip) return "d -ms=off -- " + a + u' ' + r;
    if (type == ArcType::Hki) return "d " + a + u' ' + r;
    return std::nullopt;
}

// Answers for the types with `selfExtract` set in the type table. LHA alone uses the option text
// and ZIP alone the module, which is joined to "--sfx=" as given.
std::optional<QString> SfxLine(ArcType type, const QString& a, const QString& lzhSfxOption,
                               const QString& zipSfxModule) {
    if (type == ArcType::Lha) return "s " + lzhSfxOption + u' ' + a;
    if (type == ArcType::Cab) return "-f " + a;
    if (type == ArcType::Bga || type == ArcType::Yz1) return "s " + a;
    if (type == ArcType::Zip) return "--sfx=" + zipSfxModule + u' ' + a;
    return std::nullopt;
}

}  // namespace ArcCommand
