/*
 * Checks how program settings travel between a Settings object and an INI file in a temporary
 * directory. Reading tests place raw bytes on disk with Put, let a Settings method parse them
 * through file_, and compare the fields. Writing tests go the other way: Settings writes through
 * file_, then WrittenKeys and Stored inspect the file without using the Settings parser, so a
 * mistake shared by reader and writer can't hide. One test closes the circle by writing, reading
 * back and comparing whole objects. The fixture is built anew for each test, so no file carries
 * over from one test to another.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

#include "config/Settings.h"
#include "config/SettingsFile.h"
#include "config/Version.h"
#include "platform/ProfileFile.h"
#include "support/QtPrinters.h"

namespace {

// Ini() must name the file that file_ works on, since the helpers reach it by path while Settings
// reaches it through file_.
class SettingsTest : public ::testing::Test {
  protected:
    QString Ini() const { return QDir(dir_.path()).filePath(QStringLiteral("Tarvik.Ini")); }
    // Writes a sibling file first and renames it over the INI file, so the new content replaces
    // the old in one step. std::rename is used because QFile::rename refuses to overwrite an
    // existing target. The ASSERT macros return from this helper only; the calling test runs on
    // after a failure here.
    void Put(const QByteArray& bytes) {
        QFile f(Ini() + QStringLiteral(".new"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ASSERT_EQ(std::rename(QFile::encodeName(f.fileName()).constData(),
                              QFile::encodeName(Ini()).constData()),
                  0);
    }
    // Key names in the file's "Tarvik" section, in file order.
    QStringList WrittenKeys() const {
        // Cuts each line at its first '=', so a value such as "-mx=5" can't distort the key.
        // Section headers have no '=' and drop out. A file that can't be opened gives an empty
        // list, the same as one without keys, so callers assert first that the write succeeded.
        QFile f(Ini());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList keys;
        for (const QByteArray& line : f.readAll().split('\n')) {
            int eq = line.indexOf('=');
            if (eq > 0) keys.append(QString::fromUtf8(line.left(eq)));
        }
        return keys;
    }
    // Returns the raw text behind a key. A missing key gives nullopt, which compares unequal to
    // any expected string, even an empty one.
    std::optional<QString> Stored(const char* key) const {
        return ProfileFile::Read(Ini(), QStringLiteral("Tarvik"), QString::fromLatin1(key));
    }
    // Must stay declared before file_, whose initializer calls dir_.path(); members are
    // initialized in declaration order.
    QTemporaryDir dir_;
    SettingsFile file_{dir_.path(), QStringLiteral("Tarvik")};
};

TEST_F(SettingsTest, DefaultsMatchTheTable) {
    const Settings s;
    EXPECT_TRUE(s.Japanese);
    EXPECT_EQ(s.ColumnCount, 2);
    EXPECT_EQ(s.ColorBack, Colors::DarkBlue);
    EXPECT_EQ(s.ColorSystem, Colors::Magenta);
    EXPECT_EQ(s.ColorNomal, Colors::Yellow);
    EXPECT_EQ(s.ColorSubDir, Colors::Cyan);
    EXPECT_EQ(s.FontName, QStringLiteral("MS Gothic"));
    EXPECT_EQ(s.FontSize, 12.0f);
    EXPECT_EQ(s.Editor, QStringLiteral("xdg-open"));
    EXPECT_EQ(s.DosPrompt, QStringLiteral("x-terminal-emulator"));
    EXPECT_EQ(s.SevenZZipPackExOption, QStringLiteral("-mx=5"));
    EXPECT_EQ(s.SevenZipPackExOption, QString());
    EXPECT_EQ(s.AlphaValue, 127);
    EXPECT_EQ(s.ChangeTime, 3);
    EXPECT_EQ(s.Version, QStringLiteral("0"));
    EXPECT_FALSE(s.FormLeft.has_value());

    // A missing file reads as the defaults.
    Settings read;
    // A value other than the default 2 proves that ReadAll without a fallback object resets fields
    // instead of leaving them as they were.
    read.ColumnCount = 5;
    read.ReadAll(file_);
    EXPECT_EQ(read, Settings{});
}

TEST_F(SettingsTest, ReadsTheFileWithItsEdgeCases) {
    Put("[Tarvik]\r\n"
        "ColumnCount=abc\r\n"
        "FormWidth=\r\n"
        "FontSize=10.5\r\n"
        "ColorBack=255\r\n"
        "ColorCmdHeadFont=100\r\n"
        "Japanese=False\r\n"
        "7ZZipPackExOption=-mx=9\r\n"
        "Editor=\"gvim -f\"\r\n"
        "KeepSortOrder=False\r\n"
        "SortOrder=e\r\n");
    Settings s;
    s.ReadAll(file_);
    // "abc" is not a number, so the default 2 stands.
    EXPECT_EQ(s.ColumnCount, 2);
    // An empty value is not treated like a bad one: it reads as 0.
    EXPECT_EQ(s.FormWidth, 0);
    EXPECT_EQ(s.FontSize, 10.5f);
    EXPECT_EQ(s.ColorBack, 255u);
    EXPECT_EQ(s.ColorStatusFont, 255u);  // follows the background just read
    EXPECT_EQ(s.ColorCmdHeadFont, 100u);
    EXPECT_FALSE(s.Japanese);
    // Only the first '=' separates key from value; the second belongs to the option text.
    EXPECT_EQ(s.SevenZZipPackExOption, QStringLiteral("-mx=9"));
    EXPECT_EQ(s.Editor, QStringLiteral("gvim -f"));
    // KeepSortOrder=False overrules the stored order, so "e" is dropped.
    EXPECT_EQ(s.SortOrder, QStringLiteral("X"));  // per-directory orders
}

// The second argument of ReadAll replaces the built-in defaults as the source for absent keys.
// ColumnCount therefore stays 5 instead of going back to 2.
TEST_F(SettingsTest, RereadDefaultsToTheCurrentValues) {
    Settings current;
    current.ColumnCount = 5;
    current.ColorBack = 1;
    current.ColorStatusFont = 2;
    current.KeepSortOrder = false;
    current.SortOrder = QStringLiteral("X");
    current.Use7Zip = false;
    Put("[Tarvik]\r\nColorBack=3\r\nUse7Zip=True\r\nKeepSortOrder=True\r\nSortOrder=d\r\n");
    Settings s = current;
    s.ReadAll(file_, current);
    EXPECT_EQ(s.ColumnCount, 5);
    EXPECT_EQ(s.ColorBack, 3u);
    // Here the status font does not follow the background: the fallback object supplies 2 although
    // ColorBack was just read as 3. Compare the first-read case, where it took over 255.
    EXPECT_EQ(s.ColorStatusFont, 2u);
    EXPECT_TRUE(s.Use7Zip);
    // The flag read from the file decides, not the one in the fallback object: KeepSortOrder is
    // now True, so "d" is accepted in place of "X".
    EXPECT_EQ(s.SortOrder, QStringLiteral("d"));
}

TEST_F(SettingsTest, StartKeysAndWindowPosition) {
    // The stamp is joined to its neighbours by literal concatenation, so the macro has to expand
    // to a string literal. Use7Zip=1 checks that a number works as true besides the word True.
    Put("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
        "\r\nNotDLLVersionCheck=True\r\nUse7Zip=1\r\n"
        "NetServerPath=//server/share\r\nNetDriveLetter=Z:\r\n");
    Settings s;
    s.ReadStartKeys(file_);
    EXPECT_EQ(s.Version, QStringLiteral(TARVIK_SETTINGS_STAMP));
    EXPECT_TRUE(s.NotDLLVersionCheck);
    EXPECT_TRUE(s.Use7Zip);
    EXPECT_EQ(s.NetServerPath, QStringLiteral("//server/share"));
    EXPECT_EQ(s.NetDriveLetter, QStringLiteral("Z:"));

    struct Row {
        const char* line;  // nullptr: no key
        std::optional<float> left;
    } rows[] = {{nullptr, std::nullopt},          {"FormLeft=3825", 3825.0f},
                {"FormLeft=3825.4", 3825.0f},     {"FormLeft=", 0.0f},
                {"FormLeft=40000", std::nullopt}, {"FormLeft=left", std::nullopt}};
    // The same Settings object serves all rows, so a row without a usable position must also clear
    // the earlier result: 40000 has to turn the 0 of the row before it into nullopt. FormTop is
    // read on its own and stays 15 even when FormLeft yields nothing.
    for (const Row& row : rows) {
        Put(QByteArray("[Tarvik]\r\n") + (row.line ? row.line : "") + "\r\nFormTop=15\r\n");
        s.ReadFormPosition(file_);
        EXPECT_EQ(s.FormLeft, row.left) << (row.line ? row.line : "<none>");
        EXPECT_EQ(s.FormTop, 15.0f);
    }
}

// The lists are compared as a whole, so the order of the keys counts as well as their presence.
// The second write lands on the file left by the first: the 14 existing keys must keep their
// places without duplicates, and the position keys follow them.
TEST_F(SettingsTest, WritesAtClose) {
    Settings s;
    s.ColumnCount = 3;
    s.SortOrder = QStringLiteral("X");
    s.FormLeft = 3825.0f;
    s.FormTop = 2010.5f;
    s.FontSize = 9.0f;  // not written at close
    const QStringList always = {
        QStringLiteral("AutoColumn"),   QStringLiteral("ColumnCount"), QStringLiteral("FormWidth"),
        QStringLiteral("FormHeight"),   QStringLiteral("ViewerTab"),   QStringLiteral("SortOrder"),
        QStringLiteral("ArcSortOrder"), QStringLiteral("ArcMode"),     QStringLiteral("MaskFile"),
        QStringLiteral("AppPath"),      QStringLiteral("AlphaMode"),   QStringLiteral("AlphaValue"),
        QStringLiteral("ViewSystem"),   QStringLiteral("ViewHidden")};

    // With false the position stays out although FormLeft and FormTop both hold values.
    ASSERT_TRUE(s.WriteAtClose(file_, false, QStringLiteral("/opt/tarvik")));
    EXPECT_EQ(WrittenKeys(), always);

    ASSERT_TRUE(s.WriteAtClose(file_, true, QStringLiteral("/opt/tarvik")));
    QStringList withPosition = always;
    withPosition.append({QStringLiteral("FormLeft"), QStringLiteral("FormTop")});
    EXPECT_EQ(WrittenKeys(), withPosition);
    // A whole number is written without a fraction, while 2010.5 below keeps its decimal.
    EXPECT_EQ(Stored("FormLeft"), QStringLiteral("3825"));
    EXPECT_EQ(Stored("FormTop"), QStringLiteral("2010.5"));
    EXPECT_EQ(Stored("ColumnCount"), QStringLiteral("3"));
    EXPECT_EQ(Stored("SortOrder"), QStringLiteral("X"));
    EXPECT_EQ(Stored("AppPath"), QStringLiteral("/opt/tarvik"));
    EXPECT_EQ(Stored("AutoColumn"), QStringLiteral("False"));
}

TEST_F(SettingsTest, WritesBeforeTheDialogAndReadsBack) {
    Settings s;
    s.ColumnCount = 5;
    s.FontSize = 10.5f;
    // Differs from the background so that the read back must use the stored colour and not derive
    // it from ColorBack.
    s.ColorStatusFont = 42;
    s.SevenZipPackExOption = QStringLiteral("-mx9");
    s.Use7Zip = true;
    s.FormLeft = 100.0f;
    s.FormTop = 200.0f;
    s.Title = QStringLiteral("Not written");
    ASSERT_TRUE(s.WriteBeforeDialog(file_, QStringLiteral("/opt/tarvik")));

    const QSet<QString> notWritten = {
        QStringLiteral("Title"),          QStringLiteral("NubarTitle"),
        QStringLiteral("ToolTipMode"),    QStringLiteral("GCAPackExOption"),
        QStringLiteral("RKPackExOption"), QStringLiteral("HkiPackExOption"),
        QStringLiteral("RKPath"),         QStringLiteral("ChangeTime")};
    const QStringList written = WrittenKeys();
    for (const QString& key : notWritten) EXPECT_FALSE(written.contains(key)) << key.toStdString();
    for (const char* key : {"Japanese", "ColorStatusFont", "7ZipPackExOption", "Comma", "Use7Zip",
                            "AppPath", "FormLeft", "FormTop", "LzhSfxExOption"})
        EXPECT_TRUE(written.contains(QString::fromLatin1(key))) << key;
    // Gives 79 - 8 + 4 = 75: the main list less the skipped keys, plus four keys written beyond
    // it. Adding a setting to the main list means raising 79, or extending notWritten if it isn't
    // saved.
    EXPECT_EQ(written.size(), 79 - notWritten.size() + 4);  // 79 keys in the main list
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), written.size());

    // What the dialog reads is what the program had.
    Settings back;
    // Keys that were not written fall back to the defaults. Title is the one such field this test
    // changed, so it is evened out before the comparison; the position is copied too, which leaves
    // it outside the equality check.
    back.ReadAll(file_, Settings{});
    s.Title = back.Title;
    back.FormLeft = s.FormLeft;
    back.FormTop = s.FormTop;
    EXPECT_EQ(back, s);

    // Without a known normal window the position stays out.
    QFile::remove(Ini());
    // The old file had to go first, because the earlier write left a FormLeft key in it that would
    // spoil the check.
    s.FormLeft.reset();
    ASSERT_TRUE(s.WriteBeforeDialog(file_, QStringLiteral("/opt/tarvik")));
    EXPECT_FALSE(WrittenKeys().contains(QStringLiteral("FormLeft")));
}

TEST_F(SettingsTest, CloseWriteFailureIsReported) {
    // The parent directory doesn't exist either, so this passes only if the write reports an error
    // instead of creating the path.
    SettingsFile nowhere(dir_.filePath(QStringLiteral("missing/dir")), QStringLiteral("Tarvik"));
    EXPECT_FALSE(Settings{}.WriteAtClose(nowhere, true, QStringLiteral("/opt")).ok());
}

}  // namespace
