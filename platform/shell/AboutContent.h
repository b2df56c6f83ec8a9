#pragma once
// The texts of the About box, gathered without any widget: the program's version, this
// system, and the libraries the program uses with their versions and whether they are there.
#include <QList>
#include <QString>
#include <QStringList>

class LibraryProbe;
class SystemInfo;

struct AboutLibraryRow {
    QString name;     // "UnLHA32.DLL", "Qt", ...
    QString version;  // "2.67"; empty when not found or not readable
    QString copyright;
    QString fileVersion;  // the full version text, or "not found"
    bool found = false;
};

struct AboutFacts {
    QString productTitle;  // "Tarvik Filer"
    int major = 0, minor = 0, build = 0;
    QString copyright;
    QString mail;           // empty: there is no address to name
    QString manual;         // the manual's first page; empty when it is not installed
    QString manualCaption;  // "Manual: "
};

struct AboutContent {
    QString caption;
    QString title;
    QString copyright;
    QStringList systemLines;
    QString mail;
    QString manual;
    QString manualCaption;
    QList<AboutLibraryRow> libraries;

    static AboutContent Build(const AboutFacts& facts, SystemInfo& system, LibraryProbe& libraries,
                              bool japanese);
    // The library rows alone: the system libraries, then every archiver library.
    static QList<AboutLibraryRow> LibraryRows(LibraryProbe& libraries);
    // 267 -> "2.67"
    static QString Hundredths(int version);
};

// The start-up report of archiver libraries older than the versions the program was tested
// with: one line per such library, empty when there is nothing to say.
QString ArchiverVersionReport(LibraryProbe& libraries);
