/*
 * Works the colour and applications pages of the settings sheet and checks what reaches the
 * settings file. A test writes the file, runs a script on the open sheet and, after OK, reads the
 * stored texts back. ActivePage in the file selects the page: 2 for colours, 3 for applications.
 * Numbers are stored in decimal, so 0x7F0000 is read back as 8323072.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

#include "ostrum/OstrumFixture.h"
#include "settings_dialog/CColourPickerXP.h"

using F = OstrumFixture;

TEST(OstrumColourPage, PickingAColourChangesOnlyTheSelectedName) {
    struct Case {
        // The position in the list of colour names, which must lead to the key beside it.
        int name;
        const char* key;
    } cases[] = {{15, "ColorStatusFont"}, {8, "ColorCmdHeadFont"}, {6, "ColorBack"}};
    for (const Case& c : cases) {
        F f;
        f.WriteIni(QStringLiteral("ActivePage=2\r\nColorSystem=255abc\r\n"));
        f.Run([&](CPropertySheet& s) {
            auto* picker = F::Find<CColourPickerXP>(s, "colourButton");
            // No name has been chosen yet, so the picker shows ColorSystem.
            EXPECT_EQ(picker->Colour(), 255);  // leading digits of the text
            F::Find<QComboBox>(s, "colourNames")->setCurrentIndex(c.name);
            picker->Pick(0x123456);
            F::Ok(s);
        });
        // 0x123456 in decimal.
        EXPECT_EQ(f.Key(QString::fromLatin1(c.key)), "1193046") << c.key;
        // The two names not picked were absent from the file, and OK writes them with their
        // default.
        for (const char* other : {"ColorStatusFont", "ColorCmdHeadFont", "ColorBack"})
            if (QLatin1String(other) != QLatin1String(c.key)) {
                EXPECT_EQ(f.Key(QString::fromLatin1(other)), "8323072");
            }
        // The number that was read is written back, so the letters after 255 are gone.
        EXPECT_EQ(f.Key("ColorSystem"), "255");
        EXPECT_EQ(f.Key("ColorFrame"), "16776960");
    }
}

TEST(OstrumColourPage, DefaultsButtonRestoresEveryColour) {
    F f;
    f.WriteIni(QStringLiteral(
        "ActivePage=2\r\nColorBack=0\r\nColorFrame=1\r\nAlphaMode=True\r\nAlphaValue=300\r\n"));
    f.Run([](CPropertySheet& s) {
        // The stored 300 is above the limit of the field and comes in as 255.
        EXPECT_EQ(F::Find<QSpinBox>(s, "alphaValue")->value(), 255);
        EXPECT_TRUE(F::Find<QSpinBox>(s, "alphaValue")->isEnabled());
        F::Find<QComboBox>(s, "colourNames")->setCurrentIndex(6);
        EXPECT_EQ(F::Find<CColourPickerXP>(s, "colourButton")->Colour(), 0);
        F::Find<QPushButton>(s, "colourDefaults")->click();
        // The picker must follow at once, without the name being selected again.
        EXPECT_EQ(F::Find<CColourPickerXP>(s, "colourButton")->Colour(), 0x7F0000);
        F::Find<QCheckBox>(s, "alphaMode")->click();
        EXPECT_FALSE(F::Find<QSpinBox>(s, "alphaValue")->isEnabled());
        F::Ok(s);
    });
    EXPECT_EQ(f.Key("ColorBack"), "8323072");
    // ColorFrame was 1 in the file and its name was never selected, so this shows that the button
    // resets more than the current colour.
    EXPECT_EQ(f.Key("ColorFrame"), "16776960");
    EXPECT_EQ(f.Key("AlphaMode"), "False");
    EXPECT_EQ(f.Key("AlphaValue"), "255");
}

// Greyed controls change nothing: OK keeps what the file held for a session that can fade.
TEST(OstrumColourPage, WithoutACompositorTranslucencyIsGreyAndKeepsTheStoredValues) {
    F f;
    f.WriteIni(QStringLiteral("ActivePage=2\r\nAlphaMode=True\r\nAlphaValue=100\r\n"));
    // The false after the script reaches COstrumApp as newer, and it is what greys the
    // translucency group.
    f.Run(
        [](CPropertySheet& s) {
            EXPECT_FALSE(F::Find<QCheckBox>(s, "alphaMode")->isEnabled());
            // The box is shown without its tick although the file says True, so OK must not store
            // what the box shows.
            EXPECT_FALSE(F::Find<QCheckBox>(s, "alphaMode")->isChecked());
            EXPECT_FALSE(F::Find<QGroupBox>(s, "alphaGroup")->isEnabled());
            F::Ok(s);
        },
        false);
    EXPECT_EQ(f.Key("AlphaMode"), "True");
    EXPECT_EQ(f.Key("AlphaValue"), "100");
}

TEST(OstrumApplicationsPage, DefaultsEnablingAndValueForms) {
    F f;
    // The expected terminal is the one used when TERMINAL is not set; a value from the machine
    // running the test would change it.
    qunsetenv("TERMINAL");
    f.WriteIni(QStringLiteral("ActivePage=3\r\nViewerTab=6\r\n"));
    f.Run([](CPropertySheet& s) {
        EXPECT_EQ(F::Find<QLineEdit>(s, "dosPrompt")->text(),
                  QStringLiteral("x-terminal-emulator"));
        EXPECT_EQ(F::Find<QLineEdit>(s, "editor")->text(), QStringLiteral("xdg-open"));
        // A tab of 6 is neither of the two choices; the page falls back to 8, and OK stores that.
        EXPECT_TRUE(F::Find<QRadioButton>(s, "tab8")->isChecked());
        EXPECT_TRUE(F::Find<QRadioButton>(s, "tab4")->isEnabled());
        EXPECT_FALSE(F::Find<QLineEdit>(s, "viewer")->isEnabled());
        EXPECT_FALSE(F::Find<QToolButton>(s, "viewerBrowse")->isEnabled());
        EXPECT_EQ(F::Find<QToolButton>(s, "editorBrowse")->toolTip(),
                  QStringLiteral("ファイルの選択"));
        // This click swaps the two groups: the tab choice goes grey and the viewer's program field
        // opens. UseViewer is then stored as False.
        F::Find<QCheckBox>(s, "useViewer")->click();
        EXPECT_FALSE(F::Find<QRadioButton>(s, "tab4")->isEnabled());
        EXPECT_TRUE(F::Find<QLineEdit>(s, "viewer")->isEnabled());
        F::Find<QLineEdit>(s, "viewer")->setText(QStringLiteral("less"));
        F::Find<QCheckBox>(s, "viewerDosEnv")->click();
        F::Find<QLineEdit>(s, "editor")->setText(QStringLiteral("/usr/bin/vi"));
        F::Ok(s);
    });
    EXPECT_EQ(f.Key("ViewerTab"), "8");
    EXPECT_EQ(f.Key("UseViewer"), "False");
    EXPECT_EQ(f.Key("Viewer"), "less");
    EXPECT_EQ(f.Key("ViewerDosEnv"), "True");
    EXPECT_EQ(f.Key("Editor"), "/usr/bin/vi");
    // The prompt was neither in the file nor edited; OK still writes the default that was shown.
    EXPECT_EQ(f.Key("DosPrompt"), "x-terminal-emulator");
}
