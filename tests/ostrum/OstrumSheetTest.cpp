/*
 * Checks the settings sheet as a whole: which page it opens on, which pages it creates, and what
 * OK and Cancel leave on disk. The sheet tests run it in this process through OstrumFixture, where
 * a script works the open dialog. The last test instead loads the built library from a temporary
 * directory and calls ShowDlg, with a queued timer pressing the button. In both ways OK gives 1
 * and Cancel gives 2.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>

#include "ostrum/OstrumFixture.h"
#include "platform/SharedLibrary.h"
#include "settings_dialog/CUserPage.h"

// Page indexes run from 0 to 6. A stored 7 or -1 lies outside and a missing key gives nothing, so
// all three open page 0. Only the opened page may be created.
TEST(OstrumSheet, StartsOnTheStoredPageAndOnlyThatPageReads) {
    struct Case {
        const char* stored;
        int page;
    } cases[] = {
        {"ActivePage=3\r\n", 3}, {"ActivePage=7\r\n", 0}, {"ActivePage=-1\r\n", 0}, {"", 0}};
    for (const Case& c : cases) {
        OstrumFixture f;
        f.WriteIni(QString::fromLatin1(c.stored));
        f.Run([&](CPropertySheet& s) {
            EXPECT_EQ(s.ActiveIndex(), c.page) << c.stored;
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(s.Page(i)->Created(), i == c.page) << c.stored << " page " << i;
            EXPECT_EQ(s.Tabs()->tabText(6), QStringLiteral("拡張子連動"));
        });
    }
}

// Pages that were never opened must not add their keys, nor create the extension list file, so a
// user who only presses OK gets just the keys of the page shown and ActivePage.
TEST(OstrumSheet, OkAfterOnlyTheDisplayPageWritesItsKeysAndActivePage) {
    OstrumFixture f;
    COstrumApp app(true);
    EXPECT_EQ(f.Run(app, [](CPropertySheet& s) { OstrumFixture::Ok(s); }), 1);
    EXPECT_EQ(f.Key("ActivePage"), "0");
    EXPECT_EQ(f.Key("FontName"), "IPAGothic");
    EXPECT_EQ(f.Key("RoundFrame"), "True");
    EXPECT_EQ(f.Key("SkipPath"), "<missing>");
    EXPECT_EQ(f.Key("ColorBack"), "<missing>");
    EXPECT_EQ(f.Key("UPXPackExOption"), "<missing>");
    EXPECT_FALSE(QFileInfo::exists(f.Place().ExtLinkPath()));
}

TEST(OstrumSheet, ActivePageIsTheLastPageShownAndKeptAcrossOpenings) {
    OstrumFixture f;
    // One app object serves both openings. By the second one, both its activePage and the file
    // hold 5.
    COstrumApp app(true);
    f.Run(app, [](CPropertySheet& s) {
        OstrumFixture::Open(s, 2);
        OstrumFixture::Open(s, 5);
        OstrumFixture::Ok(s);
    });
    EXPECT_EQ(f.Key("ActivePage"), "5");
    EXPECT_EQ(app.activePage, 5);
    f.Run(app, [](CPropertySheet& s) { EXPECT_EQ(s.ActiveIndex(), 5); });
}

TEST(OstrumSheet, CancelWritesNothing) {
    OstrumFixture f;
    f.WriteIni(QStringLiteral("ColumnCount=3\r\nActivePage=0\r\n"));
    const QByteArray before = f.IniBytes();
    const int result = f.Run([](CPropertySheet& s) {
        OstrumFixture::Find<QComboBox>(s, "columnList")->setCurrentIndex(0);
        // Opening every page creates them all, so Cancel is tried with each page loaded and two of
        // them edited. The loop ends on page 6, where the extension field is.
        for (int page = 1; page < 7; ++page) OstrumFixture::Open(s, page);
        OstrumFixture::Find<QLineEdit>(s, "extension")->setText(QStringLiteral("TXT"));
        OstrumFixture::Cancel(s);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(f.IniBytes(), before);
    EXPECT_FALSE(QFileInfo::exists(f.Place().ExtLinkPath()));
}

// The library as the program loads it: one entry with C linkage, files beside the library.
TEST(OstrumLibrary, ShowDlgIsTheOnlyEntryAndUsesTheFilesBesideIt) {
    QTemporaryDir dir;
    const QString copy = dir.path() + QStringLiteral("/libOstrum.so");
    // The library looks for its files in its own directory, so a copy beside the test's ini file
    // keeps the build directory out of it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(OSTRUM_LIBRARY), copy));
    {
        // The inner scope closes the file, so that its contents are on disk before the library
        // reads them.
        QFile ini(dir.path() + QStringLiteral("/Tarvik.Ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Tarvik]\r\nActivePage=1\r\n");
    }
    auto library = SharedLibrary::Open(copy, true);
    ASSERT_TRUE(library.ok()) << library.error().message.toStdString();
    using ShowDlg = int32_t (*)(const char*);
    auto show = library->Function<ShowDlg>("ShowDlg");
    ASSERT_NE(show, nullptr);
    // Nothing of the linked-in code is visible from outside.
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), copy});
    ASSERT_TRUE(nm.waitForFinished(30000));
    const QStringList exported =
        QString::fromLatin1(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(exported.size(), 1) << exported.join(u' ').toStdString();
    EXPECT_TRUE(exported[0].endsWith(QStringLiteral(" T ShowDlg")));

    // Must be called before show, which blocks in its own modal loop; the zero timer fires inside
    // that loop. The sheet is found through plain Qt classes, as the library exports nothing but
    // ShowDlg. The pointers are copied into the timer, so caption and tab must outlive the call.
    auto press = [](QDialogButtonBox::StandardButton which, QString* caption, int* tab) {
        QTimer::singleShot(0, [=] {
            QWidget* sheet = QApplication::activeModalWidget();
            if (!sheet) return;
            *caption = sheet->windowTitle();
            *tab = sheet->findChild<QTabWidget*>()->currentIndex();
            sheet->findChild<QDialogButtonBox*>()->button(which)->click();
        });
    };
    QString caption;
    int tab = -1;
    press(QDialogButtonBox::Ok, &caption, &tab);
    EXPECT_EQ(show("Tarvik Filer - カスタマイズ"), 1);
    EXPECT_EQ(caption, QStringLiteral("Tarvik Filer - カスタマイズ"));
    EXPECT_EQ(tab, 1);
    // The library has just written the file, so values cached on this side must be dropped before
    // reading.
    ProfileFile::ClearCache();
    const QString ini = dir.path() + QStringLiteral("/Tarvik.Ini");
    EXPECT_EQ(ProfileFile::Read(ini, QStringLiteral("Tarvik"), QStringLiteral("ActivePage")),
              QStringLiteral("1"));
    // UseNubar was not in the file that the test wrote, so finding it shows that OK stored the
    // keys of page 1.
    EXPECT_EQ(ProfileFile::Read(ini, QStringLiteral("Tarvik"), QStringLiteral("UseNubar")),
              QStringLiteral("True"));
    press(QDialogButtonBox::Cancel, &caption, &tab);
    EXPECT_EQ(show("x"), 2);
}
