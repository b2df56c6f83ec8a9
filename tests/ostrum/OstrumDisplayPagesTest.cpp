/*
 * Works the display page, which is page 0, and the behaviour page, page 1, of the settings sheet.
 * A test usually writes a settings file, changes widgets in a script while the sheet is open,
 * closes it with OK and compares the stored texts. Two things matter throughout: how values out of
 * range or in an unknown form are brought into line, and which keys OK writes or leaves alone.
 */
#include <gtest/gtest.h>

#include <QFontDialog>
#include <QLabel>
#include <QToolButton>

#include "ostrum/OstrumFixture.h"
#include "settings_dialog/CUserPage1.h"

using F = OstrumFixture;

// No settings file is written here, so the values shown are the page's defaults. The script does
// not press OK, and the fixture cancels the sheet when the script returns.
TEST(OstrumDisplayPage, ShowsDefaultsForAnEmptyFile) {
    F f;
    f.Run([](CPropertySheet& s) {
        EXPECT_EQ(F::Find<QLabel>(s, "fontDescription")->text(),
                  QStringLiteral("IPAGothic, 12ポイント"));
        EXPECT_EQ(F::Find<QComboBox>(s, "columnList")->currentText(), QStringLiteral("１列"));
        EXPECT_TRUE(F::Find<QCheckBox>(s, "japanese")->isChecked());
        EXPECT_FALSE(F::Find<QCheckBox>(s, "tagAsterisk")->isChecked());
        EXPECT_EQ(F::Find<QCheckBox>(s, "hiddenSystem")->checkState(), Qt::Unchecked);
        EXPECT_EQ(F::Find<QComboBox>(s, "frameList")->currentText(),
                  QStringLiteral("角が丸いタイプ"));
        EXPECT_EQ(F::Find<QComboBox>(s, "toolTipList")->currentText(), QStringLiteral("詳細表示"));
        EXPECT_EQ(F::Find<QSpinBox>(s, "rows")->value(), 25);
        EXPECT_EQ(F::Find<QSpinBox>(s, "columns")->value(), 80);
    });
}

TEST(OstrumDisplayPage, ReadsTheFileAndWritesItsValueForms) {
    F f;
    // Several values are odd on purpose: a size with a fraction, a lower-case true, a column count
    // the list does not offer, and a height and width beyond their limits.
    f.WriteIni(QStringLiteral(
        "FontName=DejaVu Sans Mono\r\nFontSize=10.5\r\nFontBold=True\r\nFontItalic=true\r\n"
        "FontUnderline=True\r\nColumnCount=4\r\nJapanese=False\r\nViewHidden=True\r\n"
        "ViewSystem=False\r\nRoundFrame=False\r\nToolTipMode=1\r\nFormHeight=10\r\nFormWidth="
        "99999\r\n"));
    f.Run([](CPropertySheet& s) {
        // "true" is not "True": the italic style is off.
        EXPECT_EQ(F::Find<QLabel>(s, "fontDescription")->text(),
                  QStringLiteral("DejaVu Sans Mono, 10ポイント, 太字, 下線"));
        // The list offers 1, 2, 3, 5 and automatic. A count of 4 matches none of them, shows as
        // two columns and is stored as 2.
        EXPECT_EQ(F::Find<QComboBox>(s, "columnList")->currentText(), QStringLiteral("２列"));
        EXPECT_FALSE(F::Find<QCheckBox>(s, "japanese")->isChecked());
        auto* hidden = F::Find<QCheckBox>(s, "hiddenSystem");
        // One box stands for ViewHidden and ViewSystem. With just one of them True it is half
        // checked, and a click from there clears both.
        EXPECT_EQ(hidden->checkState(), Qt::PartiallyChecked);
        hidden->click();
        EXPECT_EQ(hidden->checkState(), Qt::Unchecked);
        EXPECT_EQ(F::Find<QComboBox>(s, "frameList")->currentText(),
                  QStringLiteral("２重線のタイプ"));
        EXPECT_EQ(F::Find<QComboBox>(s, "toolTipList")->currentText(), QStringLiteral("簡易表示"));
        auto* page = static_cast<CUserPage1*>(s.Page(0));
        // The height of 10 is raised to the least allowed, 25, and the width of 99999 is cut to
        // the most that fits. That upper limit is asked of the page, as it is not a fixed number.
        EXPECT_EQ(F::Find<QSpinBox>(s, "rows")->value(), 25);
        EXPECT_EQ(F::Find<QSpinBox>(s, "columns")->value(), page->MaxColumns());
        F::Ok(s);
    });
    EXPECT_EQ(f.Key("ColumnCount"), "2");
    // The file had no AutoColumn; OK adds it together with the column count.
    EXPECT_EQ(f.Key("AutoColumn"), "False");
    EXPECT_EQ(f.Key("ViewHidden"), "False");
    EXPECT_EQ(f.Key("ViewSystem"), "False");
    EXPECT_EQ(f.Key("FontSize"), "10");
    EXPECT_EQ(f.Key("FontBold"), "True");
    EXPECT_EQ(f.Key("FontItalic"), "False");
    EXPECT_EQ(f.Key("RoundFrame"), "False");
    EXPECT_EQ(f.Key("ToolTipMode"), "1");
    EXPECT_EQ(f.Key("FormHeight"), "25");
    EXPECT_EQ(f.Key("Japanese"), "False");
}

TEST(OstrumDisplayPage, ListChoicesBecomeColumnsAndFrame) {
    struct Case {
        // The position in the list, not a number of columns: item 3 means five columns and item 4
        // means automatic.
        int item;
        const char* count;
        const char* autoColumn;
    } cases[] = {{0, "1", "False"},
                 {1, "2", "False"},
                 {2, "3", "False"},
                 {3, "5", "False"},
                 {4, "3", "True"}};
    for (const Case& c : cases) {
        F f;
        f.WriteIni(QStringLiteral("ColumnCount=3\r\n"));
        f.Run([&](CPropertySheet& s) {
            F::Find<QComboBox>(s, "columnList")->setCurrentIndex(c.item);
            F::Find<QComboBox>(s, "frameList")->setCurrentIndex(1);
            F::Find<QComboBox>(s, "toolTipList")->setCurrentIndex(0);
            // Neither key is in the file, so the box starts clear and one click sets both of them
            // to True.
            F::Find<QCheckBox>(s, "hiddenSystem")->click();
            F::Ok(s);
        });
        EXPECT_EQ(f.Key("ColumnCount"), c.count) << c.item;
        EXPECT_EQ(f.Key("AutoColumn"), c.autoColumn) << c.item;
        EXPECT_EQ(f.Key("RoundFrame"), "False");
        EXPECT_EQ(f.Key("ToolTipMode"), "0");
        EXPECT_EQ(f.Key("ViewHidden"), "True");
        EXPECT_EQ(f.Key("ViewSystem"), "True");
    }
}

TEST(OstrumDisplayPage, SizesOutsideTheScreenAreRefusedAndALargerFontLowersTheLimits) {
    F f;
    f.WriteIni(QStringLiteral("FormWidth=100\r\nFormHeight=30\r\nFontSize=8\r\n"));
    f.Run([](CPropertySheet& s) {
        auto* page = static_cast<CUserPage1*>(s.Page(0));
        auto* rows = F::Find<QSpinBox>(s, "rows");
        // Below the least height of 25 the field moves up to it; above MaxRows it stops at
        // MaxRows.
        rows->setValue(5);
        EXPECT_EQ(rows->value(), 25);
        rows->setValue(page->MaxRows() + 50);
        EXPECT_EQ(rows->value(), page->MaxRows());
        // Taken while the 8 point font still applies, to compare with the limit after the font
        // grows.
        const int rowsBefore = page->MaxRows();
        QFont big(QStringLiteral("IPAGothic"));
        big.setPointSize(40);
        // The font is handed to the page directly, with no font dialog. The page then works out
        // its limits again and must also lower a row count that no longer fits.
        page->TakeFont(big);
        // An equal limit is accepted too; the larger font must just not raise it.
        EXPECT_LE(page->MaxRows(), rowsBefore);
        EXPECT_LE(rows->value(), page->MaxRows());
        EXPECT_EQ(F::Find<QLabel>(s, "fontDescription")->text(),
                  QStringLiteral("IPAGothic, 40ポイント"));
        F::Ok(s);
    });
    EXPECT_EQ(f.Key("FontSize"), "40");
}

// A font name this machine lacks ("MS Gothic" from a settings file written elsewhere): the font
// dialog opens on the face that is really used, upright, and OK there keeps it upright.
TEST(OstrumDisplayPage, TheFontDialogOpensOnTheUsedFaceAndKeepsItUpright) {
    for (const char* name : {"MS Gothic", "DejaVu Sans Mono", "IPAGothic"}) {
        SCOPED_TRACE(name);
        F f;
        f.WriteIni(QStringLiteral("FontName=%1\r\nFontSize=12\r\n").arg(name));
        f.Run([](CPropertySheet& s) {
            // The timer has to be set before the click, because the click opens a modal dialog and
            // does not return until it closes. The timer fires inside that dialog's own loop,
            // finds the visible font dialog and accepts it.
            QTimer::singleShot(0, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QFontDialog*>(w); dialog && dialog->isVisible())
                        dialog->accept();
            });
            F::Find<QToolButton>(s, "fontButton")->click();
            // The description names the italic style with this word, so its absence means the font
            // stayed upright.
            EXPECT_FALSE(F::Find<QLabel>(s, "fontDescription")->text().contains(QStringLiteral("斜体")))
                << F::Find<QLabel>(s, "fontDescription")->text().toStdString();
            F::Ok(s);
        });
        // OK in the font dialog hands a font back to the page, so a slant or weight picked up on
        // the way would be stored here.
        EXPECT_EQ(f.Key("FontItalic"), "False");
        EXPECT_EQ(f.Key("FontBold"), "False");
    }
}

TEST(OstrumBehaviourPage, ReadsDefaultsKeepsGreyedValuesAndWritesEveryKey) {
    F f;
    f.WriteIni(QStringLiteral(
        "ActivePage=1\r\nUseBrowseForFolders=False\r\nTallSize=True\r\nHomeKey=False\r\n"));
    f.Run([](CPropertySheet& s) {
        EXPECT_TRUE(F::Find<QCheckBox>(s, "UseNubar")->isChecked());
        EXPECT_TRUE(F::Find<QCheckBox>(s, "UseTrash")->isChecked());
        EXPECT_FALSE(F::Find<QCheckBox>(s, "SkipPath")->isChecked());
        // TallSize depends on UseBrowseForFolders. While that is off the box is grey but still
        // shows the stored tick.
        auto* tall = F::Find<QCheckBox>(s, "TallSize");
        EXPECT_FALSE(tall->isEnabled());
        EXPECT_TRUE(tall->isChecked());
        EXPECT_FALSE(F::Find<QCheckBox>(s, "TreeViewFile")->isEnabled());
        EXPECT_EQ(F::Find<QComboBox>(s, "homeKey")->currentText(),
                  QStringLiteral("ファイルとディレクトリ"));
        // Two clicks switch the dependent box on and off again and leave UseBrowseForFolders at
        // False, as it was in the file.
        F::Find<QCheckBox>(s, "UseBrowseForFolders")->click();
        EXPECT_TRUE(tall->isEnabled());
        F::Find<QCheckBox>(s, "UseBrowseForFolders")->click();
        EXPECT_FALSE(tall->isEnabled());
        F::Find<QCheckBox>(s, "SkipTitle")->click();
        F::Find<QComboBox>(s, "homeKey")->setCurrentIndex(0);
        F::Ok(s);
    });
    // Being grey at the time of OK does not cost TallSize its stored True.
    EXPECT_EQ(f.Key("TallSize"), "True");
    EXPECT_EQ(f.Key("UseBrowseForFolders"), "False");
    EXPECT_EQ(f.Key("SkipTitle"), "True");
    // The file said False, which the list showed as its other item; item 0 is stored as True.
    EXPECT_EQ(f.Key("HomeKey"), "True");
    // This key and the two after it were not in the file and were not touched; OK writes their
    // defaults.
    EXPECT_EQ(f.Key("LzhUseTempDir"), "False");
    EXPECT_EQ(f.Key("EffectiveReturn"), "True");
    EXPECT_EQ(f.Key("KeepSortOrder"), "True");
    // The sheet opened on the behaviour page and the display page was never shown, so its FontName
    // is not added to the file.
    EXPECT_EQ(f.Key("FontName"), "<missing>");
}
