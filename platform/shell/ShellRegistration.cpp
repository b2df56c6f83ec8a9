/*
 * Registers the program with the user's desktop and takes that registration back. Register turns
 * the archive types found into an Offer (MIME types, icons, globs), renders it as a desktop entry
 * and a MIME package, and writes both, with the icons, through WriteOwnFile. A Manifest passed
 * along the way collects each file, directory and generated database, and is saved last.
 * Unregister reads it back and undoes the steps in an order that lets directories become empty.
 * The static Package functions render the same texts for the complete type table, without probing
 * for libraries.
 */
#include "platform/shell/ShellRegistration.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "platform/shell/HelperRunner.h"
#include "platform/shell/IconCacheRefresher.h"
#include "platform/shell/LibraryProbe.h"

namespace {

// Part of the desktop file, MIME package, icon and manifest paths. With another value,
// ManifestPath would no longer find an earlier registration, so Unregister would leave it in
// place.
const QString kName = QStringLiteral("tarvik-filer");
const int kIconSizes[] = {16, 24, 32, 48, 64, 128};

// Extensions the shared MIME database knows, with its type names.
const QHash<QString, QString>& KnownTypes() {
    // Keys are in lower case, so callers must lower the extension before looking it up.
    static const QHash<QString, QString> types{
        {QStringLiteral("lzh"), QStringLiteral("application/x-lha")},
        {QStringLiteral("zip"), QStringLiteral("application/zip")},
        {QStringLiteral("cab"), QStringLiteral("application/vnd.ms-cab-compressed")},
        {QStringLiteral("arj"), QStringLiteral("application/x-arj")},
        {QStringLiteral("rar"), QStringLiteral("application/vnd.rar")},
        {QStringLiteral("tar"), QStringLiteral("application/x-tar")},
        {QStringLiteral("tgz"), QStringLiteral("application/x-compressed-tar")},
        {QStringLiteral("taz"), QStringLiteral("application/x-tarz")},
        {QStringLiteral("gz"), QStringLiteral("application/gzip")},
        {QStringLiteral("z"), QStringLiteral("application/x-compress")},
        {QStringLiteral("bz2"), QStringLiteral("application/x-bzip")},
        {QStringLiteral("7z"), QStringLiteral("application/x-7z-compressed")},
        {QStringLiteral("ace"), QStringLiteral("application/x-ace")},
    };
    return types;
}

// 0 gives the plain program name; 111 gives "tarvik-filer-archive-111". The MIME package and the
// icon files both take their names from here, which is what makes them match.
QString IconName(int icon) {
    return icon == 0 ? kName : kName + QStringLiteral("-archive-") + QString::number(icon);
}

QByteArray Sha256(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// Gives the same lower-case hex form as Sha256, so the two can be compared directly. A file that
// cannot be opened gives an empty result, which equals no checksum that WriteOwnFile records.
QByteArray FileSha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

QString XmlEscape(QString text) {
    // The ampersand has to go first: replaced later, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"))
        .replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

// Every path below dir (files, links and directories), not following links.
QSet<QString> Snapshot(const QString& dir) {
    // Hidden and System bring in dot files and broken links, which a plain listing would leave out
    // and RunRecordingNew would then miss.
    QSet<QString> paths;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) paths.insert(it.next());
    return paths;
}

// Deepest first, so a directory comes after everything in it.
void SortDeepestFirst(QStringList& paths) {
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        // Depth is the number of slashes: "/a/b/c" (3) comes before "/a/b" (2). Equal depths fall
        // back to reverse text order, so the result does not depend on the input order.
        const auto da = a.count(QLatin1Char('/')), db = b.count(QLatin1Char('/'));
        return da != db ? da > db : a > b;
    });
}

void RemoveEntry(const QString& path) {
    // isDir follows links, so a link to a directory needs the second test: the link itself is
    // removed and its target is left alone.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir().rmdir(path);  // only when empty
    else
        QFile::remove(path);
}

}  // namespace

// The setup and the painter are kept by value, but the probe and the helper runner only by
// reference, so both must outlive this object. An empty painter is allowed; Register then writes
// no icons.
ShellRegistration::ShellRegistration(Setup setup, LibraryProbe& libraries, HelperRunner& helpers,
                                     IconPainter icons)
    : setup_(std::move(setup)),
      libraries_(libraries),
      helpers_(helpers),
      icons_(std::move(icons)) {}

// Order matters: OfferFor keeps it in the MIME list. Extensions are in upper case here and lowered
// when MIME types and globs are made. An empty library marks the type that TypesToRegister looks
// up as a program instead, and the type name "TAR" is compared there too. Several types share an
// icon number.
const QList<ShellArchiveType>& ShellRegistration::ArchiveTypes() {
    static const QList<ShellArchiveType> types{
        {QStringLiteral("LZH"),
         QStringLiteral("UnLHA32.DLL"),
         {QStringLiteral("LZH")},
         QStringLiteral("LHA"),
         111},
        {QStringLiteral("ZIP"),
         QStringLiteral("UnZip32.DLL"),
         {QStringLiteral("ZIP")},
         QStringLiteral("Zip"),
         112},
        {QStringLiteral("CAB"),
         QStringLiteral("Cab32.DLL"),
         {QStringLiteral("CAB")},
         QStringLiteral("Cab"),
         113},
        {QStringLiteral("ARJ"),
         QStringLiteral("UnARJ32J.DLL"),
         {QStringLiteral("ARJ")},
         QStringLiteral("ARJ"),
         114},
        {QStringLiteral("RAR"),
         QStringLiteral("UnRAR32.DLL"),
         {QStringLiteral("RAR")},
         QStringLiteral("RAR"),
         115},
        {QStringLiteral("BGA"),
         QStringLiteral("Bga32.DLL"),
         {QStringLiteral("GZA"), QStringLiteral("BZA")},
         QStringLiteral("Bga"),
         116},
        {QStringLiteral("TAR"),
         QStringLiteral("Tar32.DLL"),
         {QStringLiteral("TAR"), QStringLiteral("TGZ"), QStringLiteral("TAZ"), QStringLiteral("GZ"),
          QStringLiteral("Z"), QStringLiteral("BZ2")},
         QStringLiteral("Tar"),
         116},
        {QStringLiteral("GCA"),
         QStringLiteral("UnGCA32.DLL"),
         {QStringLiteral("GCA")},
         QStringLiteral("GCA"),
         115},
        {QStringLiteral("YZ1"),
         QStringLiteral("Yz1.DLL"),
         {QStringLiteral("YZ1")},
         QStringLiteral("YZ1"),
         116},
        {QStringLiteral("7Z"),
         QStringLiteral("7-zip32.DLL"),
         {QStringLiteral("7Z")},
         QStringLiteral("7Zip"),
         112},
        {QStringLiteral("ACE"),
         QStringLiteral("UnAceV2J.DLL"),
         {QStringLiteral("ACE")},
         QStringLiteral("ACE"),
         114},
        {QStringLiteral("RK"), QString(), {QStringLiteral("RK")}, QStringLiteral("RK"), 114},
        {QStringLiteral("HKI"),
         QStringLiteral("UnHki32.DLL"),
         {QStringLiteral("HKI")},
         QStringLiteral("HKI"),
         116},
    };
    return types;
}

QString ShellRegistration::MimeTypeOf(const QString& extension, bool* ownType) {
    // "LZH" becomes "lzh" and is found in the table. "GZA" is not, so it gives
    // "application/x-gza-compressed" and sets *ownType to true. ownType may be null.
    const QString ext = extension.toLower();
    const auto known = KnownTypes().find(ext);
    if (ownType) *ownType = known == KnownTypes().end();
    if (known != KnownTypes().end()) return *known;
    return QStringLiteral("application/x-") + ext + QStringLiteral("-compressed");
}

QString ShellRegistration::ManifestPath() const {
    return setup_.dataHome + QLatin1Char('/') + kName + QStringLiteral("/registration.list");
}
// The file name has to stay the same as the one EntryFileName gives, which SystemWideEntry
// searches for.
QString ShellRegistration::DesktopEntryPath() const {
    return setup_.dataHome + QStringLiteral("/applications/") + kName + QStringLiteral(".desktop");
}
QString ShellRegistration::MimePackagePath() const {
    return setup_.dataHome + QStringLiteral("/mime/packages/") + kName + QStringLiteral(".xml");
}

// Two layers of escaping, in this order. For a$b the loop gives a\$b, the quotes make it "a\$b",
// and the last step doubles the backslash: "a\\$b". A single backslash in the path therefore ends
// up as four. The desktop undoes the string layer first, then the quoting.
QString ShellRegistration::DesktopExecQuote(const QString& argument) {
    // Inside double quotes ", `, $ and \ take a backslash; % is doubled as a field code would be.
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += QLatin1Char('\\');
        if (c == u'%') quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // The desktop file's own string escapes come on top.
    return quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// Keeps the types whose library, or for RK whose program, is installed, in table order. Each type
// is taken as a copy, so dropping an extension below leaves the shared static table whole.
QList<ShellArchiveType> ShellRegistration::TypesToRegister() {
    QList<ShellArchiveType> types;
    for (ShellArchiveType type : ArchiveTypes()) {
        bool present = false;
        if (type.library.isEmpty()) {
            QString program = setup_.rkProgram;
            if (program.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) program.chop(4);
            // Named as on Windows ("RK.EXE"); here programs are usually in lower case.
            QString found;
            // For "RK.EXE" the names tried are "RK" and then "rk", and the first hit wins. A name
            // with a slash is tested as a path; others are searched for in programPath. An empty
            // setting finds nothing, so RK is not offered.
            for (const QString& name : {program, program.toLower()}) {
                if (found.isEmpty() && !name.isEmpty())
                    found = name.contains(QLatin1Char('/'))
                                ? (QFileInfo(name).isExecutable() ? name : QString())
                                : QStandardPaths::findExecutable(name, setup_.programPath);
            }
            present = !program.isEmpty() && !found.isEmpty();
        } else {
            present = libraries_.Found(type.library);
        }
        if (!present) continue;
        if (type.type == QStringLiteral("TAR")) {
            // Old Tar32 libraries need BZ2Lib for bzip2.
            const auto version = libraries_.Version(QStringLiteral("Tar32.DLL"));
            // With a version below 50 and no BZ2Lib, TAR keeps TAR, TGZ, TAZ, GZ and Z. When the
            // version cannot be told, BZ2 stays in.
            if (version && *version < 50 && !libraries_.Found(QStringLiteral("BZ2Lib.DLL")))
                type.extensions.removeAll(QStringLiteral("BZ2"));
        }
        types << type;
    }
    return types;
}

// Inserts exec, tryExec and title as they are, so the caller must have escaped them. With inMenu
// the entry gets a category and keywords for the application menu; without it, NoDisplay keeps it
// out of the menu while it can still open its MIME types.
QString ShellRegistration::DesktopEntry(const QString& exec, const QString& tryExec,
                                       const QString& title, const QStringList& mimeTypes,
                                       bool inMenu) {
    QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + title,
    };
    if (inMenu)
        lines << QStringLiteral("GenericName=File Manager")
              << QStringLiteral("GenericName[ja]=ファイルマネージャ")
              << QStringLiteral("Comment=Keyboard-driven file manager on a character-cell screen")
              << QStringLiteral("Comment[ja]=") + title + QStringLiteral("で開く");
    else
        lines << QStringLiteral("Comment=") + title + QStringLiteral("で開く");
    // %f passes one file or directory per start. It stands outside the quoted program path, as a
    // field code must not be inside quotes.
    lines << QStringLiteral("Exec=") + exec + QStringLiteral(" %f")
          << QStringLiteral("TryExec=") + tryExec << QStringLiteral("Icon=") + IconName(0)
          << QStringLiteral("Terminal=false");
    if (inMenu)
        lines << QStringLiteral("Categories=System;FileTools;FileManager;")
              << QStringLiteral("Keywords=files;folders;archives;");
    else
        lines << QStringLiteral("NoDisplay=true");
    lines << QStringLiteral("MimeType=") + mimeTypes.join(QLatin1Char(';')) + QLatin1Char(';');
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A type the shared database knows gets only an icon here, since its description and globs are
// already there. One of our own gets all three: GZA yields the comment "Bga Archive File", the
// glob "*.gza" and the icon "tarvik-filer-archive-116".
QByteArray ShellRegistration::MimePackage(const Offer& offer) {
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const auto& [mime, icon] : offer.typeIcons) {
        xml += QStringLiteral("  <mime-type type=\"") + XmlEscape(mime) + QStringLiteral("\">\n");
        for (const auto& [ownMime, comment] : offer.ownTypes) {
            if (ownMime != mime) continue;
            xml += QStringLiteral("    <comment>") + XmlEscape(comment) +
                   QStringLiteral("</comment>\n");
            for (const QString& glob : offer.ownGlobs.value(mime))
                xml += QStringLiteral("    <glob pattern=\"") + XmlEscape(glob) +
                       QStringLiteral("\"/>\n");
        }
        xml += QStringLiteral("    <icon name=\"") + IconName(icon) +
               QStringLiteral("\"/>\n  </mime-type>\n");
    }
    xml += QStringLiteral("</mime-info>\n");
    return xml.toUtf8();
}

// The offered list starts with inode/directory, from Offer's default, so folders are offered even
// when no archive type is found. The full table has 19 extensions and so gives 20 MIME types, 6 of
// them our own, and the icons 111 to 116.
ShellRegistration::Offer ShellRegistration::OfferFor(const QList<ShellArchiveType>& types) {
    Offer offer;
    QSet<int> icons;
    for (const ShellArchiveType& type : types) {
        for (const QString& ext : type.extensions) {
            bool own = false;
            const QString mime = MimeTypeOf(ext, &own);
            // The first extension to give a MIME type decides its icon; a later one with the same
            // type adds nothing.
            if (offer.offered.contains(mime)) continue;
            offer.offered << mime;
            offer.typeIcons.append({mime, type.icon});
            icons.insert(type.icon);
            if (own) {
                offer.ownTypes.append({mime, type.display + QStringLiteral(" Archive File")});
                offer.ownGlobs[mime] << QStringLiteral("*.") + ext.toLower();
            }
        }
    }
    offer.iconsUsed = QList<int>(icons.begin(), icons.end());
    // QSet has no fixed order, so sorting is what keeps the icon list the same from run to run.
    std::sort(offer.iconsUsed.begin(), offer.iconsUsed.end());
    return offer;
}

// The command serves as both Exec and TryExec without passing through DesktopExecQuote, so it
// should be a plain program name with nothing to quote.
QString ShellRegistration::PackageDesktopEntry(const QString& command, const QString& title) {
    return DesktopEntry(command, command, title, OfferFor(ArchiveTypes()).offered, true);
}

QByteArray ShellRegistration::PackageMimePackage() { return MimePackage(OfferFor(ArchiveTypes())); }

// One application icon and the six archive icons, seven in all. Number 0 is the program's own and
// goes to "apps" instead of "mimetypes".
QList<ShellRegistration::ThemeIcon> ShellRegistration::PackageIcons() {
    QList<ThemeIcon> icons{{IconName(0), QStringLiteral("apps"), 0}};
    for (int number : OfferFor(ArchiveTypes()).iconsUsed)
        icons.append({IconName(number), QStringLiteral("mimetypes"), number});
    return icons;
}

QList<int> ShellRegistration::IconSizes() { return QList<int>(std::begin(kIconSizes), std::end(kIconSizes)); }

QString ShellRegistration::EntryFileName() { return kName + QStringLiteral(".desktop"); }

QString ShellRegistration::SystemWideEntry(const QStringList& dataDirs) {
    for (const QString& dir : dataDirs) {
        // The XDG base directory rules have relative entries ignored. The list is in order of
        // precedence, so the first match is the one returned.
        if (!QDir::isAbsolutePath(dir)) continue;
        const QString path =
            QDir::cleanPath(dir + QStringLiteral("/applications/") + EntryFileName());
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

// Guards removal against manifest lines that point elsewhere. Both sides are cleaned first, so
// ".." cannot lead out, and the added slash keeps "/home/u/share2" from counting as inside
// "/home/u/share". The data directory itself does not count as inside.
bool ShellRegistration::Inside(const QString& path) const {
    const QString root = QDir::cleanPath(setup_.dataHome);
    const QString clean = QDir::cleanPath(path);
    return !root.isEmpty() && clean.startsWith(root + QLatin1Char('/'));
}

// Climbs from dir to the nearest existing ancestor, then makes the missing levels from the top
// down. Each is recorded as soon as it is made, so a failure halfway still leaves the earlier ones
// in the manifest for Unregister.
bool ShellRegistration::MakeDirs(const QString& dir, Manifest& manifest) {
    QStringList missing;
    for (QString at = QDir::cleanPath(dir); !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        if (at == QStringLiteral("/") || at.isEmpty()) return false;
        missing.prepend(at);
    }
    for (const QString& path : missing) {
        if (!QDir().mkdir(path)) return false;
        manifest.dirs << path;
    }
    // The path may exist and yet be a file; then nothing was made and the answer is false.
    return QFileInfo(dir).isDir();
}

bool ShellRegistration::WriteOwnFile(const QString& path, const QByteArray& content,
                                     Manifest& manifest) {
    // Something already there is someone else's: it stays as it is.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) return false;
    if (!MakeDirs(QFileInfo(path).path(), manifest)) return false;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no partial file at path. Only a committed file gets into the manifest.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return false;
    manifest.files.append({path, Sha256(content)});
    return true;
}

// Compares the listing before and after. If the tool creates mime.cache, it is recorded and goes
// with the registration; if the user already had one, the tool merely updates it, so it is not
// recorded and stays.
void ShellRegistration::RunRecordingNew(const QString& dir, const std::function<void()>& refresh,
                                        QStringList& generated) {
    const QSet<QString> before = Snapshot(dir);
    refresh();
    QStringList appeared;
    for (const QString& path : Snapshot(dir))
        if (!before.contains(path) && !generated.contains(path)) appeared << path;
    appeared.sort();
    generated << appeared;
}

// Used after writing and again after removing files, so that the databases match what is on disk.
// Each tool runs only if its directory exists, and its outcome does not stop the others.
void ShellRegistration::RefreshDatabases(Manifest& manifest) {
    const QString mime = setup_.dataHome + QStringLiteral("/mime");
    if (QFileInfo(mime).isDir())
        RunRecordingNew(
            mime, [&] { helpers_.Run(QStringLiteral("update-mime-database"), {mime}); },
            manifest.generated);
    const QString apps = setup_.dataHome + QStringLiteral("/applications");
    if (QFileInfo(apps).isDir())
        RunRecordingNew(
            apps,
            [&] {
                helpers_.Run(QStringLiteral("update-desktop-database"),
                             {QStringLiteral("-q"), apps});
            },
            manifest.generated);
    const QString icons = setup_.dataHome + QStringLiteral("/icons");
    if (QFileInfo(icons).isDir())
        RunRecordingNew(
            icons,
            [&] {
                IconCacheRefresher(setup_.dataHome, helpers_).Refresh(QStringLiteral("hicolor"));
            },
            manifest.generated);
}

Result<QStringList> ShellRegistration::Register() {
    if (setup_.dataHome.isEmpty() || !setup_.dataHome.startsWith(QLatin1Char('/')))
        return Error{QStringLiteral("no data directory to register in"), 0};
    // Without this, WriteOwnFile would take the files of the last registration for someone else's
    // and leave them unchanged.
    if (QFileInfo::exists(ManifestPath())) {
        auto removed = Unregister();
        if (!removed) return removed.error();
    }
    Manifest manifest;
    const Offer offer = OfferFor(TypesToRegister());
    // TryExec is a plain path rather than a command line: it takes the string escape for
    // backslashes but none of Exec's quoting.
    const QString tryExec = QString(setup_.executable).replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // The results of these writes are not checked. A file that was already there stays out of the
    // manifest, and the other files are still written.
    WriteOwnFile(DesktopEntryPath(),
                 DesktopEntry(DesktopExecQuote(setup_.executable), tryExec, setup_.title,
                              offer.offered, false)
                     .toUtf8(),
                 manifest);
    if (!offer.typeIcons.isEmpty()) WriteOwnFile(MimePackagePath(), MimePackage(offer), manifest);
    if (icons_) {
        QList<int> numbers = offer.iconsUsed;
        // The program's own icon is written even when no archive type was found.
        numbers.prepend(0);
        for (int number : numbers) {
            for (int size : kIconSizes) {
                const QByteArray png = icons_(number, size);
                // The painter returns no data when it has no image for this size; that size is
                // then left out of the theme.
                if (png.isEmpty()) continue;
                const QString dir =
                    setup_.dataHome + QStringLiteral("/icons/hicolor/") + QString::number(size) +
                    QLatin1Char('x') + QString::number(size) +
                    (number == 0 ? QStringLiteral("/apps/") : QStringLiteral("/mimetypes/"));
                WriteOwnFile(dir + IconName(number) + QStringLiteral(".png"), png, manifest);
            }
        }
    }
    // Must come after all the files are written, for the tools to see them, and before
    // WriteManifest, so that what the tools generate is listed too.
    RefreshDatabases(manifest);
    if (!WriteManifest(manifest)) return Error{QStringLiteral("cannot write ") + ManifestPath(), 0};
    return offer.offered;
}

// The order is files, databases, generated files, manifest, directories: each step empties what a
// later one removes. Without a manifest it succeeds and changes nothing.
Result<void> ShellRegistration::Unregister() {
    Manifest manifest;
    if (!ReadManifest(manifest)) return {};
    for (const auto& [path, sum] : manifest.files) {
        // A file changed since we wrote it is no longer only ours: it stays.
        if (Inside(path) && FileSha256(path) == sum) QFile::remove(path);
    }
    Manifest refreshed;
    // Databases that existed before the registration remain, so they have to be rebuilt without
    // our entries. Anything the tools create in this run is recorded and removed along with the
    // earlier generated files.
    RefreshDatabases(refreshed);
    QStringList leftovers = manifest.generated + refreshed.generated;
    leftovers.removeDuplicates();
    SortDeepestFirst(leftovers);
    for (const QString& path : leftovers)
        if (Inside(path)) RemoveEntry(path);
    // The manifest's own directory can be in the list below, and rmdir would fail while the
    // manifest is still in it.
    QFile::remove(ManifestPath());
    QStringList dirs = manifest.dirs;
    SortDeepestFirst(dirs);
    // Directories we made, the data directory and its parents among them, go only when empty.
    const QString root = QDir::cleanPath(setup_.dataHome);
    for (const QString& dir : dirs) {
        const QString clean = QDir::cleanPath(dir);
        // For the data directory /home/u/.local/share this accepts paths below it, the directory
        // itself, and parents such as /home/u/.local. Other paths in the manifest are ignored.
        if (Inside(clean) || clean == root || root.startsWith(clean + QLatin1Char('/')))
            QDir().rmdir(clean);
    }
    return {};
}

bool ShellRegistration::WriteManifest(const Manifest& manifest) {
    // A copy, so that the manifest's own directory, if it has to be made here, is listed as well.
    Manifest own = manifest;
    if (!MakeDirs(QFileInfo(ManifestPath()).path(), own)) return false;
    QByteArray text =
        "# Written by " + setup_.title.toUtf8() + " when it registered with the desktop.\n";
    // Encoding turns spaces and line breaks into %20 and %0A, so a path is always one field on one
    // line; slashes stay readable.
    auto encode = [](const QString& path) { return QUrl::toPercentEncoding(path, "/"); };
    for (const auto& [path, sum] : own.files) text += "file " + sum + ' ' + encode(path) + '\n';
    for (const QString& dir : own.dirs) text += "dir " + encode(dir) + '\n';
    for (const QString& path : own.generated) text += "generated " + encode(path) + '\n';
    QSaveFile file(ManifestPath());
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

bool ShellRegistration::ReadManifest(Manifest& manifest) const {
    QFile file(ManifestPath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    auto decode = [](const QByteArray& text) { return QUrl::fromPercentEncoding(text); };
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Lines are told apart by first word and field count. The heading and the empty piece
        // after the last line break match none of these and are skipped.
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 3 && parts[0] == "file")
            manifest.files.append({decode(parts[2]), parts[1]});
        else if (parts.size() == 2 && parts[0] == "dir")
            manifest.dirs << decode(parts[1]);
        else if (parts.size() == 2 && parts[0] == "generated")
            manifest.generated << decode(parts[1]);
    }
    return true;
}
