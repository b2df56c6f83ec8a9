#pragma once
// Registration of the program with the desktop: a desktop entry in the user's applications
// directory offering the program for folders and for each archive type whose archiver library
// is installed, the program's own icons for those types in the user's icon theme (a user MIME
// package points the types at them), and the MIME, desktop and icon databases refreshed.
// Everything written is listed in a manifest with its checksum, so unregistering removes
// exactly that — and the files the database tools generated for it — and nothing else.
// Default applications (mimeapps.list) are never changed.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Result.h"

class HelperRunner;
class LibraryProbe;

struct ShellArchiveType {
    QString type;     // "LZH"
    QString library;  // the archiver library that must be installed; empty for the RK program
    QStringList extensions;
    QString display;  // "LHA"
    int icon = 0;     // the program's icon for the type, 111 to 116
};

class ShellRegistration {
  public:
    // PNG data of one of the program's icons at one pixel size: 111 to 116 are the archive
    // icons, 0 the program's own.
    using IconPainter = std::function<QByteArray(int icon, int size)>;

    struct Setup {
        QString dataHome;         // $XDG_DATA_HOME (usually ~/.local/share)
        QString executable;       // the program's absolute path
        QString title;            // "Tarvik Filer"
        QString rkProgram;        // the RK archiver program (the RKPath setting)
        QStringList programPath;  // where the RK program is looked for (PATH)
    };

    ShellRegistration(Setup setup, LibraryProbe& libraries, HelperRunner& helpers,
                      IconPainter icons);

    static const QList<ShellArchiveType>& ArchiveTypes();
    // The MIME type of an extension ("lzh" -> "application/x-lha"); for an extension the
    // desktop does not know, a type of our own that registration defines.
    static QString MimeTypeOf(const QString& extension, bool* ownType = nullptr);

    // Registers anew (an earlier registration is removed first). Returns the MIME types the
    // desktop entry offers to open.
    Result<QStringList> Register();
    // Removes everything the last registration wrote. Nothing to do is no error.
    Result<void> Unregister();

    QString ManifestPath() const;
    QString DesktopEntryPath() const;
    QString MimePackagePath() const;

    static QString DesktopExecQuote(const QString& argument);

    // What a package installs system-wide: the desktop entry (shown in the application menu,
    // starting `command` from the search path) offering every type, and the MIME package
    // with the icons of every type. Registration writes the same for the types it finds.
    static QString PackageDesktopEntry(const QString& command, const QString& title);
    static QByteArray PackageMimePackage();
    // The icons a package installs: name (without ".png"), folder below the theme's size
    // folder ("apps", "mimetypes") and the program's icon number.
    struct ThemeIcon {
        QString name;
        QString context;
        int number = 0;
    };
    static QList<ThemeIcon> PackageIcons();
    static QList<int> IconSizes();
    static QString EntryFileName();  // "tarvik-filer.desktop"

    // The system-wide desktop entry a package installed in one of `dataDirs` (the
    // $XDG_DATA_DIRS list), or empty when there is none.
    static QString SystemWideEntry(const QStringList& dataDirs);

  private:
    struct Manifest {
        QList<QPair<QString, QByteArray>> files;  // path, SHA-256 of what was written
        QStringList dirs;                         // directories made, parents first
        QStringList generated;                    // files and directories the tools made
    };

    // The MIME types a set of archive types offers, with their icons and the types of our own.
    struct Offer {
        QStringList offered{QStringLiteral("inode/directory")};
        QList<QPair<QString, int>> typeIcons;
        QList<QPair<QString, QString>> ownTypes;
        QHash<QString, QStringList> ownGlobs;
        QList<int> iconsUsed;  // ascending
    };
    static Offer OfferFor(const QList<ShellArchiveType>& types);

    QList<ShellArchiveType> TypesToRegister();
    static QString DesktopEntry(const QString& exec, const QString& tryExec, const QString& title,
                                const QStringList& mimeTypes, bool inMenu);
    static QByteArray MimePackage(const Offer& offer);
    bool WriteOwnFile(const QString& path, const QByteArray& content, Manifest& manifest);
    bool MakeDirs(const QString& dir, Manifest& manifest);
    void RefreshDatabases(Manifest& manifest);
    // Runs `refresh` and records what appeared under `dir` meanwhile.
    void RunRecordingNew(const QString& dir, const std::function<void()>& refresh,
                         QStringList& generated);
    bool Inside(const QString& path) const;
    bool WriteManifest(const Manifest& manifest);
    bool ReadManifest(Manifest& manifest) const;

    Setup setup_;
    LibraryProbe& libraries_;
    HelperRunner& helpers_;
    IconPainter icons_;
};
