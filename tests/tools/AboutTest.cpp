/*
 * Checks the about box in layers: the content built from fixed facts, the dialog that shows it,
 * the report on outdated archivers, and the readers of system files and library directories. Fakes
 * supply the system text and the archiver versions, so those strings do not depend on the machine;
 * the Qt, ICU and libarchive rows do. Archiver versions are integers in hundredths, so 267 reads
 * as 2.67, and -1 means found but with no readable version.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "platform/shell/AboutContent.h"
#include "platform/shell/SystemInfo.h"
#include "frontend/qt/frmAbout.h"
#include "tools/ToolTestSupport.h"

namespace {

class FakeSystemInfo : public SystemInfo {
  public:
    SystemDescription Describe() override {
        return {"Debian GNU/Linux 12 (bookworm)", "Linux 6.1.0-18-amd64 x86_64",
                "Test CPU @ 2.00GHz × 4", "7.7 GiB", "X11 (XFCE), :0"};
    }
};

// The values go by position. 0, 69 and 402 come out as "Version 0.69 [Build:402]", and the last
// two as the link's target and the text before it.
AboutFacts Facts() {
    return {"Tarvik Filer",
            0,
            69,
            402,
            "(C) Tarvik developers",
            QString(),
            "/opt/tarvik/share/doc/tarvik/html/ja/index.html",
            "説明書: "};
}

// Gives null for a name that is not listed, which one test relies on. The pointer leads into the
// caller's list, so keep that list in a variable while using it.
const AboutLibraryRow* Row(const QList<AboutLibraryRow>& rows, const QString& name) {
    for (const auto& row : rows)
        if (row.name == name) return &row;
    return nullptr;
}

TEST(AboutContentTest, TitleSystemAndCaption) {
    FakeSystemInfo system;
    TableLibraryProbe probe;
    const AboutContent ja = AboutContent::Build(Facts(), system, probe, true);
    EXPECT_EQ(ja.caption, QString("Tarvik Filerのバージョン情報"));
    EXPECT_EQ(ja.title, QString("Tarvik Filer for Linux Version 0.69 [Build:402]"));
    EXPECT_EQ(ja.systemLines, QStringList({"OS : Debian GNU/Linux 12 (bookworm)",
                                           "Kernel : Linux 6.1.0-18-amd64 x86_64",
                                           "Processor : Test CPU @ 2.00GHz × 4", "Memory : 7.7 GiB",
                                           "Display : X11 (XFCE), :0"}));
    EXPECT_EQ(AboutContent::Build(Facts(), system, probe, false).caption,
              QString("About Tarvik Filer"));
}

TEST(AboutContentTest, LibrariesWithVersionsAndWhetherFound) {
    TableLibraryProbe probe({{"UnLHA32.DLL", 267}, {"Cab32.DLL", -1}, {"LMZip32.DLL", 105}});
    const auto rows = AboutContent::LibraryRows(probe);
    // Stops the test here if the list is short, before the fixed indexes below reach past its end.
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0].name, QString("Qt"));
    EXPECT_EQ(rows[0].version, QString(qVersion()));
    EXPECT_EQ(rows[1].name, QString("ICU"));
    EXPECT_FALSE(rows[1].version.isEmpty());
    EXPECT_EQ(rows[2].name, QString("libarchive"));
    EXPECT_TRUE(rows[2].version.startsWith("3."));
    EXPECT_EQ(Row(rows, "UnLHA32.DLL")->version, QString("2.67"));
    EXPECT_TRUE(Row(rows, "UnLHA32.DLL")->found);
    // Being found and having a version are separate: Cab32 at -1 counts as found, with the word
    // "found" in place of a number, while Tar32 is not in the table at all.
    EXPECT_TRUE(Row(rows, "Cab32.DLL")->found);
    EXPECT_EQ(Row(rows, "Cab32.DLL")->fileVersion, QString("found"));
    EXPECT_FALSE(Row(rows, "Tar32.DLL")->found);
    EXPECT_EQ(Row(rows, "Tar32.DLL")->fileVersion, QString("not found"));
    // UnZip32 missing: its row names LMZip32 instead.
    EXPECT_EQ(Row(rows, "UnZip32.DLL"), nullptr);
    EXPECT_EQ(Row(rows, "LMZip32.DLL")->version, QString("1.05"));
}

TEST(AboutBoxTest, ShowsTheContentAndFillsTheListLater) {
    FakeSystemInfo system;
    TableLibraryProbe probe({{"UnLHA32.DLL", 267}});
    frmAbout box(AboutContent::Build(Facts(), system, probe, true));
    EXPECT_EQ(box.windowTitle(), QString("Tarvik Filerのバージョン情報"));
    EXPECT_EQ(box.lblTitle->text(), QString("Tarvik Filer for Linux Version 0.69 [Build:402]"));
    EXPECT_TRUE(box.lblOSVersion->text().startsWith(
        "OS : Debian GNU/Linux 12 (bookworm)\nKernel : Linux 6.1.0"));
    // No invented address: the mail line is empty and hidden; the link names the manual.
    EXPECT_TRUE(box.lblMail->text().isEmpty());
    // isHidden() tells an explicit hide from a box that has merely not been shown yet; isVisible()
    // would be false for all its labels at this point.
    EXPECT_TRUE(box.lblMail->isHidden());
    EXPECT_TRUE(box.lblHomePage->text().startsWith("説明書: "));
    EXPECT_TRUE(box.lblHomePage->text().contains(
        "href=\"file:///opt/tarvik/share/doc/tarvik/html/ja/index.html\""));
    EXPECT_EQ(box.cmdSysInfo->text(), QString("&System Info..."));
    EXPECT_EQ(box.picListView->headerItem()->text(3), QString("FileVer"));
    // Has to be checked before the wait below, which runs the event loop and with it the timer
    // that fills the list.
    EXPECT_EQ(box.picListView->topLevelItemCount(), 0);
    QSignalSpy fired(&box.tmrAbout, &QTimer::timeout);
    EXPECT_EQ(box.tmrAbout.interval(), 500);
    ASSERT_TRUE(fired.wait(5000));
    // Rows 0 to 2 are Qt, ICU and libarchive, so the first archiver is row 3 and at least four
    // rows are needed.
    ASSERT_GT(box.picListView->topLevelItemCount(), 3);
    EXPECT_EQ(box.picListView->topLevelItem(3)->text(0), QString("UnLHA32.DLL"));
    EXPECT_EQ(box.picListView->topLevelItem(3)->text(1), QString("2.67"));
    box.show();
    const QImage shot = box.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST(AboutBoxTest, TheIconAndTheLinkOpenTheManual) {
    FakeSystemInfo system;
    TableLibraryProbe probe(QHash<QString, int>{});
    frmAbout box(AboutContent::Build(Facts(), system, probe, true));
    QList<QUrl> opened;
    // Replaces the opener, so the test collects the addresses and starts no browser.
    box.openUrl = [&](const QUrl& url) { opened << url; };
    const QPointF at(4, 4);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, box.imgIcon->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.imgIcon, &twice);
    emit box.lblHomePage->linkActivated(QStringLiteral("file:///opt/tarvik/share/doc/tarvik/html/ja/index.html"));
    const QUrl manual = QUrl::fromLocalFile("/opt/tarvik/share/doc/tarvik/html/ja/index.html");
    // Comparing the whole list also shows that each of the two ways opened the manual exactly
    // once.
    EXPECT_EQ(opened, (QList<QUrl>{manual, manual}));
}

TEST(AboutBoxTest, WithoutAnInstalledManualTheLinkLineIsEmpty) {
    FakeSystemInfo system;
    TableLibraryProbe probe(QHash<QString, int>{});
    AboutFacts facts = Facts();
    facts.manual.clear();
    frmAbout box(AboutContent::Build(facts, system, probe, false));
    EXPECT_TRUE(box.lblHomePage->text().isEmpty());
    EXPECT_TRUE(box.lblHomePage->isHidden());
}

TEST(AboutContentTest, ArchiverVersionReport) {
    // A library is reported when it is older than the confirmed version: UnLHA32 at 266 is, at 267
    // it is not. Some count only beside a companion: Zip32J at 35 says nothing alone but is
    // reported when Zip32 is there, and UnRAR32 at 11 needs UnRAR. Each message ends in a carriage
    // return. The table is an unordered hash, so the order of messages comes from the report
    // itself.
    const struct {
        QHash<QString, int> libraries;
        QString report;
    } cases[] = {
        {{}, ""},
        {{{"UnLHA32.DLL", 267}, {"Tar32.DLL", 236}}, ""},
        {{{"UnLHA32.DLL", 266}}, "UnLHA32.DLL は、Version 2.67 で動作確認しました。\r"},
        {{{"Cab32.DLL", 97}, {"UnGCA32.DLL", 10}},
         "Cab32.DLL は、Version 0.98 で動作確認しました。\rUnGCA32.DLL は、Version 0.11 "
         "で動作確認しました。\r"},
        {{{"UnLHA32.DLL", -1}}, ""},  // a version that cannot be read says nothing
        {{{"Zip32J.DLL", 35}, {"Zip32.DLL", 100}},
         "Zip32J.DLL は、Version 0.37 で動作確認しました。\r"},
        {{{"Zip32J.DLL", 35}}, ""},
        {{{"Zip32J.DLL", 20}, {"IZip32J.DLL", 1}},
         "Zip32J.DLL は、Version 0.37 で動作確認しました。\r"},
        {{{"UnRAR32.DLL", 11}}, ""},
        {{{"UnRAR32.DLL", 11}, {"UnRAR.DLL", 1}},
         "UnRAR32.DLL は、Version 0.12 で動作確認しました。\r"},
        {{{"Aish32.DLL", 3}, {"AishMV32.DLL", 3}, {"Ish32.DLL", 1}},
         "Aish32.DLL は、Version 0.04 で動作確認しました。\rAish32mv.DLL は、Version 0.04 "
         "で動作確認しました。\r"},
        {{{"Aish32.DLL", 3}, {"Ish32.DLL", 36}},
         "Ish32.DLL は、Version 0.37 で動作確認しました。\r"},
    };
    for (const auto& c : cases) {
        TableLibraryProbe probe(c.libraries);
        EXPECT_EQ(ArchiverVersionReport(probe), c.report) << c.report.toStdString();
    }
}

TEST(SystemInfoTest, ReadsTheSystemFiles) {
    EXPECT_EQ(LinuxSystemInfo::DistributionFrom(
                  "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              QString("Debian GNU/Linux 12 (bookworm)"));
    // Without PRETTY_NAME the name and version are joined, with single quotes stripped as well as
    // double ones. Empty text falls back to "Linux".
    EXPECT_EQ(LinuxSystemInfo::DistributionFrom("NAME=Fedora\nVERSION='39 (Workstation)'\n"),
              QString("Fedora 39 (Workstation)"));
    EXPECT_EQ(LinuxSystemInfo::DistributionFrom(""), QString("Linux"));
    EXPECT_EQ(
        LinuxSystemInfo::ProcessorFrom(
            "processor\t: 0\nmodel name\t: Test CPU\nprocessor\t: 1\nmodel name\t: Test CPU\n"),
        QString("Test CPU × 2"));
    // 16303184 kB divided by 1048576 is about 15.548, shown as 15.5. MemFree stands first to show
    // that the line is picked by its label, not its place.
    EXPECT_EQ(LinuxSystemInfo::MemoryFrom("MemFree: 1 kB\nMemTotal:       16303184 kB\n"),
              QString("15.5 GiB"));
    QTemporaryDir root;
    QDir().mkpath(root.filePath("etc"));
    QDir().mkpath(root.filePath("proc"));
    QFile os(root.filePath("etc/os-release"));
    os.open(QIODevice::WriteOnly);
    os.write("PRETTY_NAME=\"Fixture OS 1\"\n");
    // Closing writes out the buffered text, which Describe() must find on disk when it opens the
    // file by itself.
    os.close();
    const SystemDescription d = LinuxSystemInfo(root.path()).Describe();
    EXPECT_EQ(d.distribution, QString("Fixture OS 1"));
    // The proc directory of this root is empty, yet kernel and display must still come out with
    // some text.
    EXPECT_FALSE(d.kernel.isEmpty());
    EXPECT_FALSE(d.display.isEmpty());
}

TEST(LibraryProbeTest, FindsLibraryFilesByTheirArchiverName) {
    QTemporaryDir a, b;
    // Opening for writing creates an empty file, and the temporary closes it at once; the names
    // alone matter. They show that a "lib" prefix is optional, that case is ignored and that a
    // number may follow ".so", while "libCab32.so.txt" is no match.
    QFile(a.filePath("libunlha32.so.1")).open(QIODevice::WriteOnly);
    QFile(b.filePath("Tar32.so")).open(QIODevice::WriteOnly);
    QFile(b.filePath("libCab32.so.txt")).open(QIODevice::WriteOnly);
    FileLibraryProbe probe({a.path(), b.path()});
    EXPECT_TRUE(probe.Found("UnLHA32.DLL"));
    EXPECT_TRUE(probe.Found("Tar32.DLL"));
    EXPECT_FALSE(probe.Found("Cab32.DLL"));
    EXPECT_FALSE(probe.Found(".DLL"));
    EXPECT_EQ(probe.PathOf("unlha32.dll"), a.filePath("libunlha32.so.1"));
    // The directory passed in leads the search list, ahead of whatever else it holds.
    EXPECT_TRUE(FileLibraryProbe::SearchDirectories("/opt/x").startsWith("/opt/x"));
}

}  // namespace
