/*
 * Opens the settings sheet on its archiver or compression page, works the controls and compares
 * the option strings that OK stores. WriteIni and the library files come before Run, because the
 * sheet opens from them; Key reads the outcome afterwards. Behind the archiver page, Parse turns a
 * stored string into list positions and Build turns positions back into a string, which one test
 * checks without the sheet.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "ostrum/OstrumFixture.h"
#include "settings_dialog/ArchiverOptions.h"

using F = OstrumFixture;
namespace A = ArchiverOptions;

namespace {
// Opening for writing creates an empty file, which is enough for the page to treat a library as
// present; the QFile destructor closes it.
void Touch(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}
}  // namespace

TEST(OstrumArchiverPage, DefaultLhaShowsLh5AndWinSfx32MAndWritesTheirOptions) {
    F f;
    // ActivePage=4 makes the sheet open on the archiver page.
    f.WriteIni(QStringLiteral("ActivePage=4\r\n"));
    f.Run([](CPropertySheet& s) {
        EXPECT_EQ(F::Find<QComboBox>(s, "archiver")->currentText(),
                  QStringLiteral("LHA (UnLHA32.DLLが必要)"));
        EXPECT_EQ(F::Find<QComboBox>(s, "list1")->currentText(),
                  QStringLiteral("LHA Ver 2.13互換(lh5)"));
        EXPECT_EQ(F::Find<QComboBox>(s, "list2")->currentText(), QStringLiteral("WinSFX32M"));
        // No UnLHA32 here: the archiver's lists are greyed.
        EXPECT_FALSE(F::Find<QComboBox>(s, "list1")->isEnabled());
        EXPECT_EQ(F::Find<QLineEdit>(s, "ishOption")->text(), QStringLiteral("/s8 /m"));
        F::Ok(s);
    });
    // The defaults are written out although the keys were absent from the settings and the lists
    // were greyed.
    EXPECT_EQ(f.Key("LzhPackExOption"), "-h2 -jm2");
    EXPECT_EQ(f.Key("LzhSfxExOption"), "-gw3");
    EXPECT_EQ(f.Key("7ZipPackExOption"), "-mx5 -ms=off");  // not shown: written back as read
    EXPECT_EQ(f.Key("Use7Zip"), "True");
    EXPECT_EQ(f.Key("ArcMode"), "0");
    EXPECT_EQ(f.Key("EffectiveDir"), "True");
}

TEST(OstrumArchiverPage, SwitchingArchiversBuildsTheirOptionStrings) {
    F f;
    Touch(f.Dir() + QStringLiteral("/7-zip32.DLL"));
    Touch(f.Dir() + QStringLiteral("/Bga32.DLL"));
    f.WriteIni(
        QStringLiteral("ActivePage=4\r\nArcMode=6\r\nZipSfxExOption=sfx16.dat\r\n"
                       "7ZZipPackExOption=-mx=9 -mm=LZMA\r\n"));
    f.Run([](CPropertySheet& s) {
        auto* arc = F::Find<QComboBox>(s, "archiver");
        auto* list1 = F::Find<QComboBox>(s, "list1");
        auto* list2 = F::Find<QComboBox>(s, "list2");
        EXPECT_TRUE(list1->isEnabled());
        // Changes made for one archiver have to survive the switches below: they reach
        // 7ZipPackExOption on OK even though BGA is then selected.
        list2->setCurrentIndex(1);  // 非ソリッド書庫
        F::Find<QCheckBox>(s, "boxEncrypt")->setChecked(true);
        arc->setCurrentIndex(A::ZIP);
        // The stored -mx=9 of 7ZZipPackExOption selects this entry.
        EXPECT_EQ(list1->currentText(), QStringLiteral("9:一番遅い(圧縮率最大)"));
        // The stored -mm=LZMA matches no entry, so nothing is selected and the rebuilt string
        // leaves it out.
        EXPECT_EQ(F::Find<QComboBox>(s, "list3")->currentIndex(), -1);
        EXPECT_EQ(list2->currentText(), QStringLiteral("16bit用自己解凍書庫"));
        // The tick belongs to the archiver it was set for and does not follow to ZIP.
        EXPECT_FALSE(F::Find<QCheckBox>(s, "boxEncrypt")->isChecked());
        arc->setCurrentIndex(A::BGA);
        // Positions count from 0 and the options from 1: position 1 gives -m2, and position 4 in
        // the next list gives -l5.
        list1->setCurrentIndex(1);
        list2->setCurrentIndex(4);
        F::Ok(s);
    });
    // This string was rebuilt from the controls, so the level reads -mx=5, where the untouched
    // default in the test above reads -mx5. The ticked box adds -p.
    EXPECT_EQ(f.Key("7ZipPackExOption"), "-mx=5 -ms=off -p");
    EXPECT_EQ(f.Key("7ZZipPackExOption"), "-mx=9");
    EXPECT_EQ(f.Key("ZipSfxExOption"), "sfx16.dat");
    EXPECT_EQ(f.Key("BgaPackExOption"), "-m2 -l5");
    EXPECT_EQ(f.Key("ArcMode"), "4");
}

TEST(OstrumArchiverPage, TarListsFollowTheirOwnLibraryAndIshToolKeepsItsText) {
    F f;
    // Only the CAB library is present, so the TAR lists start greyed and the CAB lists become
    // usable after the switch.
    Touch(f.Dir() + QStringLiteral("/Cab32.DLL"));
    f.WriteIni(QStringLiteral("ActivePage=4\r\nArcMode=3\r\n"));
    f.Run([](CPropertySheet& s) {
        EXPECT_FALSE(F::Find<QComboBox>(s, "list1")->isEnabled());
        EXPECT_FALSE(F::Find<QComboBox>(s, "list2")->isEnabled());
        F::Find<QComboBox>(s, "archiver")->setCurrentIndex(A::CAB);
        EXPECT_TRUE(F::Find<QComboBox>(s, "list1")->isEnabled());
        EXPECT_FALSE(F::Find<QComboBox>(s, "list2")->isEnabled());  // MSZIP has no level
        // Moving off MSZIP to a method that has levels enables the second list.
        F::Find<QComboBox>(s, "list1")->setCurrentIndex(1);
        EXPECT_TRUE(F::Find<QComboBox>(s, "list2")->isEnabled());
        F::Find<QComboBox>(s, "list2")->setCurrentIndex(6);
        // Each tool has its own option text and key: the edit below goes to AishOption, while
        // IshOption keeps the text of the tool selected before.
        F::Find<QComboBox>(s, "ishTool")->setCurrentIndex(1);
        EXPECT_FALSE(F::Find<QToolButton>(s, "ishDialog")->isEnabled());
        EXPECT_EQ(F::Find<QLineEdit>(s, "ishOption")->text(), QStringLiteral("-s8 -m500"));
        F::Find<QLineEdit>(s, "ishOption")->setText(QStringLiteral("-s7"));
        F::Ok(s);
    });
    EXPECT_EQ(f.Key("IshMode"), "1");
    EXPECT_EQ(f.Key("AishOption"), "-s7");
    EXPECT_EQ(f.Key("IshOption"), "/s8 /m");
    EXPECT_EQ(f.Key("CabPackExOption"), "-ml:21");
    EXPECT_EQ(f.Key("TarPackExOption"), "-z6");
}

TEST(OstrumArchiverOptions, StoredStringsGiveControlsAndBack) {
    struct Case {
        int arc;
        bool rkNormal;
        const char* key;
        const char* stored;
        // -2 means the position is not compared; -1 is a real result, a list with nothing
        // selected.
        int list1, list2, list3;
        // Build need not repeat the stored text: -o0 selects position 3 and comes out as -h2 -jm3,
        // and -ml3 -mm9 gains -me0.
        const char* built;
    } cases[] = {
        {A::LHA, false, "LzhPackExOption", "-o0", 3, -2, -2, "-h2 -jm3"},
        {A::LHA, false, "LzhPackExOption", "-jma", 5, -2, -2, "-h2 -jma"},
        {A::TAR, false, "TarPackExOption", "--bzip2=3", 2, 2, -2, "--bzip2=3"},
        {A::TAR, false, "TarPackExOption", "", 0, -1, -2, ""},
        {A::RK, false, "RKPackExOption", "-mx1", 3, -2, -2, "-mx1"},
        {A::RK, true, "RKPackExOption", "-mn2", 4, -2, -2, "-mn2"},
        {A::HKI, false, "HkiPackExOption", "-ml3 -mm9", 3, 9, 0, "-ml3 -mm9 -me0"},
        {A::ZIP, false, "ZipPackExOption", "-9 -e", 9, -2, -2, "-9 -e"},
    };
    for (const Case& c : cases) {
        A::Strings strings{{QString::fromLatin1(c.key), QString::fromLatin1(c.stored)}};
        const A::State st = A::Parse(c.arc, false, c.rkNormal, strings);
        EXPECT_EQ(st.list1, c.list1) << c.stored;
        if (c.list2 != -2) {
            EXPECT_EQ(st.list2, c.list2) << c.stored;
        }
        if (c.list3 != -2) {
            EXPECT_EQ(st.list3, c.list3) << c.stored;
        }
        // Build writes into the same map that Parse read, so the comparison below sees the new
        // string in place of the stored one.
        A::Build(c.arc, false, c.rkNormal, st, strings);
        EXPECT_EQ(strings.value(QString::fromLatin1(c.key)), QString::fromLatin1(c.built))
            << c.stored;
    }
    // The last flag changes the RK list from 6 to 9 entries, so a position means something only
    // together with that flag.
    EXPECT_EQ(A::LayoutOf(A::RK, false, false).items1.size(), 6);
    EXPECT_EQ(A::LayoutOf(A::RK, false, true).items1.size(), 9);
}

TEST(OstrumCompressionPage, BuildsTheOptionStringAndKeepsAnUntouchedOne) {
    F f;
    f.WriteIni(QStringLiteral("ActivePage=5\r\n"));
    // Pressing OK without a change still stores the full default string.
    f.Run([](CPropertySheet& s) { F::Ok(s); });
    EXPECT_EQ(f.Key("UPXPackExOption"),
              "-8 --compress-icons=2 --compress-exports=1 --no-backup -v --no-color");

    F g;
    g.WriteIni(QStringLiteral(
        "ActivePage=5\r\nUPXPackExOption=--best --compress-icons=0 --compress-exports=0 -f\r\n"));
    g.Run([](CPropertySheet& s) {
        // --best comes after the nine numbered levels, which take positions 0 to 8; position 2
        // chosen below therefore gives -3.
        EXPECT_EQ(F::Find<QComboBox>(s, "upxLevel")->currentIndex(), 9);
        EXPECT_EQ(F::Find<QComboBox>(s, "upxIcons")->currentIndex(), 0);
        EXPECT_FALSE(F::Find<QCheckBox>(s, "upxExports")->isChecked());
        EXPECT_TRUE(F::Find<QCheckBox>(s, "upxForce")->isChecked());
        // The stored string names no backup option, and the box then starts ticked.
        EXPECT_TRUE(F::Find<QCheckBox>(s, "upxNoBackup")->isChecked());
        EXPECT_TRUE(F::Find<QLabel>(s, "upxPacker")->text().startsWith(QStringLiteral("UPX : ")));
        F::Find<QCheckBox>(s, "upxNoBackup")->click();
        // The text follows the click at once, before OK. It is rebuilt in a fixed order, so the
        // stored -f moves behind --backup, and -v is added.
        EXPECT_EQ(F::Find<QLineEdit>(s, "upxOptions")->text(),
                  QStringLiteral("--best --compress-icons=0 --compress-exports=0 --backup -f -v"));
        F::Find<QComboBox>(s, "upxLevel")->setCurrentIndex(2);
        F::Ok(s);
    });
    EXPECT_EQ(g.Key("UPXPackExOption"),
              "-3 --compress-icons=0 --compress-exports=0 --backup -f -v");
}
