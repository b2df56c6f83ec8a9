/*
 * Assembles the texts of the About box from the facts passed in, the SystemInfo description and
 * the versions that Qt, ICU, libarchive and the LibraryProbe report. Build fills the plain texts
 * and leaves the table to LibraryRows, which makes rows for missing libraries too.
 * ArchiverVersionReport stands apart from the box and shares only the probe and Hundredths with
 * it. Archiver versions are whole hundredths, compared as numbers and turned into text for
 * display.
 */
#include "platform/shell/AboutContent.h"

#include <unicode/uversion.h>

#include <QtGlobal>

#include "platform/SharedLibrary.h"
#include "platform/shell/LibraryProbe.h"
#include "platform/shell/SystemInfo.h"

namespace {
AboutLibraryRow ArchiverRow(LibraryProbe& probe, const QString& name) {
    AboutLibraryRow row;
    row.name = name;
    row.found = probe.Found(name);
    if (!row.found) {
        row.fileVersion = QStringLiteral("not found");
        return row;
    }
    const auto version = probe.Version(name);
    row.version = version ? AboutContent::Hundredths(*version) : QString();
    // A library can be found without a readable version, as is the case with FileLibraryProbe:
    // version then stays empty and fileVersion says "found".
    row.fileVersion = version ? row.version : QStringLiteral("found");
    row.copyright = QStringLiteral("-");
    return row;
}

// The libarchive the archiver libraries run on, asked when the box is made: the program itself
// does not link it.
AboutLibraryRow LibarchiveRow() {
    AboutLibraryRow row{QStringLiteral("libarchive"), QString(),
                        QStringLiteral("libarchive authors (BSD)"), QStringLiteral("not found"),
                        false};
    auto library = SharedLibrary::Open(QStringLiteral("libarchive.so.13"));
    // The row starts out as "not found" and goes back unchanged when the library or its version
    // function is missing; found is set only once the text has been read.
    if (!library) return row;
    using Text = const char* (*)();
    const auto version = library->Function<Text>("archive_version_string");
    const auto details = library->Function<Text>("archive_version_details");
    if (!version) return row;
    const QString text = QString::fromLatin1(version());
    // Section 1 between blanks is the second word: "libarchive X.Y.Z" gives "X.Y.Z".
    row.version = text.section(QLatin1Char(' '), 1, 1);
    // The details function is optional; without it the plain version text serves.
    row.fileVersion = details ? QString::fromLatin1(details()) : text;
    row.found = true;
    return row;
}
}  // namespace

QString AboutContent::Hundredths(int version) {
    // The padding keeps the hundredths two digits wide: 4 gives "0.04", where "0.4" would mean 40.
    return QString::number(version / 100) + QLatin1Char('.') +
           QString::number(std::abs(version % 100)).rightJustified(2, QLatin1Char('0'));
}

QList<AboutLibraryRow> AboutContent::LibraryRows(LibraryProbe& probe) {
    QList<AboutLibraryRow> rows;
    // ICU and Qt are asked at run time, so their rows show the libraries loaded, not the headers
    // the program was built with.
    UVersionInfo icu{};
    u_getVersion(icu);
    char icuText[U_MAX_VERSION_STRING_LENGTH] = {};
    u_versionToString(icu, icuText);
    rows << AboutLibraryRow{QStringLiteral("Qt"), QString::fromLatin1(qVersion()),
                            QStringLiteral("The Qt Company Ltd. (LGPL 3)"),
                            QString::fromLatin1(qVersion()), true};
    rows << AboutLibraryRow{QStringLiteral("ICU"), QString::fromLatin1(icuText),
                            QStringLiteral("Unicode, Inc. and others (Unicode License)"),
                            QString::fromLatin1(icuText), true};
    rows << LibarchiveRow();
    for (const char* name :
         {"UnLHA32.DLL", "Cab32.DLL", "UnARJ32J.DLL", "Bga32.DLL", "Jack32.DLL", "YZ1.DLL",
          "UnGCA32.DLL", "UnAceV2J.DLL", "7-zip32.DLL", "UnHki32.DLL", "UnIso32.DLL"})
        rows << ArchiverRow(probe, QString::fromLatin1(name));
    // The two share one row. LMZip32.DLL gets it only when it is there and UnZip32.DLL is not;
    // with both missing the row reads UnZip32.DLL, "not found".
    const bool unzip = probe.Found(QStringLiteral("UnZip32.DLL"));
    rows << ArchiverRow(probe, unzip || !probe.Found(QStringLiteral("LMZip32.DLL"))
                                   ? QStringLiteral("UnZip32.DLL")
                                   : QStringLiteral("LMZip32.DLL"));
    for (const char* name :
         {"Zip32J.DLL", "IZip32J.DLL", "Zip32.DLL", "ZCrypt32.DLL", "Tar32.DLL", "BZ2Lib.DLL",
          "UnRAR32.DLL", "UnRAR.DLL", "Aish32.DLL", "AishMV32.DLL", "Ish32.DLL", "TransG32.DLL"})
        rows << ArchiverRow(probe, QString::fromLatin1(name));
    return rows;
}

AboutContent AboutContent::Build(const AboutFacts& facts, SystemInfo& system, LibraryProbe& probe,
                                 bool japanese) {
    AboutContent c;
    // Only the caption depends on the language.
    c.caption = japanese ? facts.productTitle + QStringLiteral("のバージョン情報")
                         : QStringLiteral("About ") + facts.productTitle;
    // The numbers are not padded: major 1, minor 5, build 12 end the title in "Version 1.5
    // [Build:12]".
    c.title = facts.productTitle + QStringLiteral(" for Linux Version ") +
              QString::number(facts.major) + QLatin1Char('.') + QString::number(facts.minor) +
              QStringLiteral(" [Build:") + QString::number(facts.build) + QLatin1Char(']');
    c.copyright = facts.copyright;
    const SystemDescription d = system.Describe();
    c.systemLines << QStringLiteral("OS : ") + d.distribution
                  << QStringLiteral("Kernel : ") + d.kernel
                  << QStringLiteral("Processor : ") + d.processor
                  << QStringLiteral("Memory : ") + d.memory
                  << QStringLiteral("Display : ") + d.display;
    c.mail = facts.mail;
    c.manual = facts.manual;
    c.manualCaption = facts.manualCaption;
    c.libraries = LibraryRows(probe);
    return c;
}

QString ArchiverVersionReport(LibraryProbe& probe) {
    QString report;
    // Each line ends in "\r" alone, so whoever splits the report has to split there.
    auto line = [&report](const QString& name, int minimum) {
        report += name + QStringLiteral(" は、Version ") + AboutContent::Hundredths(minimum) +
                  QStringLiteral(" で動作確認しました。\r");
    };
    // A library that is missing or whose version cannot be read does not count as older, so a
    // probe that reads no versions leaves the report empty.
    auto older = [&probe](const QString& name, int minimum) {
        if (!probe.Found(name)) return false;
        const auto version = probe.Version(name);
        return version && *version < minimum;
    };
    // Minimums are in hundredths: 267 is 2.67, 98 is 0.98. A version equal to the minimum is not
    // reported.
    const struct {
        const char* name;
        int minimum;
    } simple[] = {{"UnLHA32.DLL", 267}, {"UnARJ32J.DLL", 110}, {"Cab32.DLL", 98},
                  {"Tar32.DLL", 236},   {"UnGCA32.DLL", 11},   {"7-zip32.DLL", 920},
                  {"Bga32.DLL", 37},    {"Yz1.DLL", 31},       {"Jack32.DLL", 20},
                  {"UnIso32.DLL", 457}, {"UnZip32.DLL", 542}};
    for (const auto& s : simple)
        if (older(QString::fromLatin1(s.name), s.minimum))
            line(QString::fromLatin1(s.name), s.minimum);

    const QString zip = QStringLiteral("Zip32J.DLL");
    if (probe.Found(zip)) {
        const auto v = probe.Version(zip);
        const bool izip = probe.Found(QStringLiteral("IZip32J.DLL"));
        const bool zip32 = probe.Found(QStringLiteral("Zip32.DLL"));
        // Which helper libraries are there decides too: 35 is reported with either Zip32.DLL or
        // IZip32J.DLL, 29 only with IZip32J.DLL, and 37 not at all.
        if (v && ((*v >= 30 && (zip32 || izip) && *v < 37) || (*v < 30 && izip))) line(zip, 37);
    }
    // UnRAR32.DLL is judged only when UnRAR.DLL is installed beside it.
    if (probe.Found(QStringLiteral("UnRAR.DLL")) && older(QStringLiteral("UnRAR32.DLL"), 12))
        line(QStringLiteral("UnRAR32.DLL"), 12);
    // With both Aish libraries present only these are checked; Ish32.DLL gets its turn when one of
    // the pair is missing.
    const bool aishPair =
        probe.Found(QStringLiteral("Aish32.DLL")) && probe.Found(QStringLiteral("AishMV32.DLL"));
    if (aishPair) {
        if (older(QStringLiteral("Aish32.DLL"), 4)) line(QStringLiteral("Aish32.DLL"), 4);
        if (older(QStringLiteral("AishMV32.DLL"), 4)) line(QStringLiteral("Aish32mv.DLL"), 4);
    } else if (older(QStringLiteral("Ish32.DLL"), 37)) {
        line(QStringLiteral("Ish32.DLL"), 37);
    }
    return report;
}
