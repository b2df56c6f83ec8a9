/*
 * Checks how SettingsFile reads, converts, writes and deletes values in INI files, and which file
 * each operation uses. The fixture supplies a program directory and a data directory; the tests
 * place files there byte by byte and compare what is on disk afterwards. In normal mode reads and
 * writes share one file named after the executable. In per-user mode, set by SetSettingDir or
 * found by ResolveSettingDir, reads and writes go to differently named files, and deletes still go
 * to the program directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <type_traits>

#include "config/SettingsFile.h"
#include "platform/ProfileFile.h"
#include "support/QtPrinters.h"

namespace {

// Serves both as the section name and as the executable's name, which gives the file name
// Tarvik.Ini.
const QString kTarvik = QStringLiteral("Tarvik");

// Both directories lie side by side under one temporary root, so a setting such as ../data leads
// from one to the other.
class SettingsFileTest : public ::testing::Test {
  protected:
    SettingsFileTest() {
        QDir(root_.path()).mkdir(QStringLiteral("prog"));
        QDir(root_.path()).mkdir(QStringLiteral("data"));
    }
    QString ProgramDir() const { return root_.filePath(QStringLiteral("prog")); }
    QString DataDir() const { return root_.filePath(QStringLiteral("data")); }
    // Writes a side file and renames it over the target, so the path never holds half the content.
    // A failed ASSERT leaves only this function, and the test that called it goes on.
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile f(path + QStringLiteral(".new"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ASSERT_EQ(std::rename(QFile::encodeName(f.fileName()).constData(),
                              QFile::encodeName(path).constData()),
                  0);
    }
    static QByteArray Get(const QString& path) {
        QFile f(path);
        // An absent file gives a text of its own, so it cannot be mistaken for an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir root_;
};

// Reads the same text through all four numeric and boolean readers, with defaults that mostly
// differ from the expected values. Text that is no number, or a number out of range for the type,
// gives the default; nothing is clamped. 32768 is therefore 2 as Int16 but 32768 as Int32.
TEST_F(SettingsFileTest, ConversionsFollowVb) {
    SettingsFile file(ProgramDir(), kTarvik);
    const QString ini = QDir(ProgramDir()).filePath(QStringLiteral("Tarvik.Ini"));
    // Some rows show rules that are easy to break. "0.4" rounds to 0 as an integer but is true as
    // a Bool, because the value is tested before rounding. "&HFFFF" is -1 even as Int32, since
    // four hex digits are read as a signed 16-bit number. "3000000000" is too large for Int32 but
    // fits a Single, and "1e40" fits neither. "false" is understood by ReadBool alone.
    struct Row {
        const char* text;  // nullptr: key missing
        int16_t asInt16;   // default 2
        int32_t asInt32;   // default 7
        bool asBool;       // default true
        float asSingle;    // default 1.5
    } rows[] = {
        {nullptr, 2, 7, true, 1.5f},
        {"", 0, 0, false, 0.0f},  // present but empty: not the default
        {"abc", 2, 7, true, 1.5f},
        {"12", 12, 12, true, 12.0f},
        {"  12  ", 12, 12, true, 12.0f},
        {"12.6", 13, 13, true, 12.6f},
        {"12.5", 12, 12, true, 12.5f},  // halves go to even
        {"13.5", 14, 14, true, 13.5f},
        {"-2.5", -2, -2, true, -2.5f},
        {"0", 0, 0, false, 0.0f},
        {"0.4", 0, 0, true, 0.4f},
        {"-1", -1, -1, true, -1.0f},
        {"32767", 32767, 32767, true, 32767.0f},
        {"32768", 2, 32768, true, 32768.0f},
        {"-32769", 2, -32769, true, -32769.0f},
        {"8323072", 2, 8323072, true, 8323072.0f},
        {"3000000000", 2, 7, true, 3e9f},
        {"1e3", 1000, 1000, true, 1000.0f},
        {"1,000", 1000, 1000, true, 1000.0f},
        {"&HFFFF", -1, -1, true, -1.0f},
        {"&h10", 16, 16, true, 16.0f},
        {"&O17", 15, 15, true, 15.0f},
        {"&HG", 2, 7, true, 1.5f},
        {"12abc", 2, 7, true, 1.5f},
        {"1e40", 2, 7, true, 1.5f},
        {"True", 2, 7, true, 1.5f},
        {"false", 2, 7, false, 1.5f},
        {"TRUE", 2, 7, true, 1.5f},
        {"yes", 2, 7, true, 1.5f},
        {"\"5\"", 5, 5, true, 5.0f},  // quotes go before conversion
    };
    // One SettingsFile object serves all rows while the file is replaced beneath it, so its reads
    // must follow the new content.
    for (const Row& row : rows) {
        QByteArray content = "[Tarvik]\r\n";
        // An empty text still writes "K=", which is a key without a value; only nullptr leaves the
        // key out.
        if (row.text) content += QByteArray("K=") + row.text + "\r\n";
        Put(ini, content);
        SCOPED_TRACE(row.text ? row.text : "<missing>");
        EXPECT_EQ(file.ReadInt16(kTarvik, QStringLiteral("K"), 2), row.asInt16);
        EXPECT_EQ(file.ReadInt32(kTarvik, QStringLiteral("K"), 7), row.asInt32);
        EXPECT_EQ(file.ReadBool(kTarvik, QStringLiteral("K"), true), row.asBool);
        // 12.6 and 0.4 have no exact float form, so the comparison allows for tiny differences.
        EXPECT_FLOAT_EQ(file.ReadSingle(kTarvik, QStringLiteral("K"), 1.5f), row.asSingle);
    }
}

TEST_F(SettingsFileTest, TextAndColourReads) {
    SettingsFile file(ProgramDir(), kTarvik);
    Put(QDir(ProgramDir()).filePath(QStringLiteral("Tarvik.Ini")),
        "[Tarvik]\r\nEditor= vim \r\nEmpty=\r\nWhite=16777215\r\nNegative=-1\r\n");
    EXPECT_EQ(file.ReadText(kTarvik, QStringLiteral("Editor"), QStringLiteral("x")),
              QStringLiteral("vim"));
    // A key that is present but empty gives an empty text, not the default.
    EXPECT_EQ(file.ReadText(kTarvik, QStringLiteral("Empty"), QStringLiteral("x")), QString());
    // A missing key gives the default as the file functions pass it: trailing blanks dropped.
    EXPECT_EQ(file.ReadText(kTarvik, QStringLiteral("None"), QStringLiteral(" x  ")),
              QStringLiteral(" x"));
    EXPECT_EQ(file.ReadColor(kTarvik, QStringLiteral("White"), 0), Colors::White);
    // Negative numbers keep their 32 bits, so -1 becomes FFFFFFFF and is not refused.
    EXPECT_EQ(file.ReadColor(kTarvik, QStringLiteral("Negative"), 0), 0xFFFFFFFFu);
    EXPECT_EQ(file.ReadColor(kTarvik, QStringLiteral("None"), Colors::DarkBlue), Colors::DarkBlue);
}

// The type of the default alone decides how a value is read, so a call with a slightly different
// literal could change its meaning. The asserts pin this at compile time; decltype does not run
// the calls, so s and k may stay empty.
TEST_F(SettingsFileTest, TheDefaultsTypePicksTheOverload) {
    const SettingsFile file(ProgramDir(), kTarvik);
    const QString s, k;
    // A plain literal needs an overload of its own: C++ prefers turning a pointer into bool over
    // building a QString, so ReadSetting would otherwise return a bool here.
    static_assert(std::is_same_v<decltype(file.ReadSetting(s, k, "x")), QString>);
    static_assert(std::is_same_v<decltype(file.ReadSetting(s, k, u"x")), QString>);
    static_assert(std::is_same_v<decltype(file.ReadSetting(s, k, QString())), QString>);
    static_assert(std::is_same_v<decltype(file.ReadSetting(s, k, true)), bool>);
    static_assert(std::is_same_v<decltype(file.ReadSetting(s, k, 2)), int32_t>);
    // A bare 2 is an int and selects the 32-bit reader, so a 16-bit setting needs the type spelled
    // out.
    static_assert(std::is_same_v<decltype(file.ReadSetting(s, k, int16_t{2})), int16_t>);
    // A double default is narrowed as well; there is no reader that returns a double.
    static_assert(std::is_same_v<decltype(file.ReadSetting(s, k, 10.5)), float>);
    static_assert(std::is_same_v<decltype(file.ReadSetting(s, k, 10.5f)), float>);
    static_assert(std::is_same_v<decltype(file.ReadSetting(s, k, Colors::White)), Color>);
    EXPECT_EQ(file.ReadSetting(kTarvik, QStringLiteral("Editor"), "xdg-open"),
              QStringLiteral("xdg-open"));
}

TEST_F(SettingsFileTest, WrittenForms) {
    SettingsFile file(ProgramDir(), kTarvik);
    const QString ini = file.WritePath();
    // Reads through ProfileFile, past the conversions of SettingsFile, so that the stored text
    // itself is compared.
    auto stored = [&](const char* key) {
        return ProfileFile::Read(ini, kTarvik, QString::fromLatin1(key)).value_or("<none>");
    };
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("RoundFrame"), true));
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("TagAsterisk"), false));
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("FormWidth"), int16_t{80}));
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("ArcMode"), -3));
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("ColorBack"), Color{8323072}));
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("FontSize"), 10.5));
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("Editor"), "vi"));
    EXPECT_EQ(stored("RoundFrame"), QStringLiteral("True"));
    EXPECT_EQ(stored("TagAsterisk"), QStringLiteral("False"));
    EXPECT_EQ(stored("FormWidth"), QStringLiteral("80"));
    EXPECT_EQ(stored("ArcMode"), QStringLiteral("-3"));
    EXPECT_EQ(stored("ColorBack"), QStringLiteral("8323072"));
    EXPECT_EQ(stored("FontSize"), QStringLiteral("10.5"));
    EXPECT_EQ(stored("Editor"), QStringLiteral("vi"));

    // Singles are written with at most seven significant digits and without an exponent. 12345678
    // is exact as a float and still becomes 12345680, and a third ends after seven digits.
    struct Row {
        float value;
        const char* text;
    } singles[] = {
        {3825.0f, "3825"},      {12.0f, "12"}, {10.5f, "10.5"},   {0.1f, "0.1"},
        {-7.25f, "-7.25"},      {0.0f, "0"},   {0.001f, "0.001"}, {12345678.0f, "12345680"},
        {1.0f / 3, "0.3333333"}};
    for (const Row& row : singles)
        EXPECT_EQ(SettingsFile::SingleText(row.value), QString::fromLatin1(row.text)) << row.text;
}

// With the executable named Foo, only Foo.Ini counts: the 5 in the neighbouring Tarvik.Ini is not
// seen, so the first read gives the default 2. The section keeps the name Tarvik whatever the
// executable is called.
TEST_F(SettingsFileTest, NormalModeUsesTheExecutablesName) {
    SettingsFile file(ProgramDir(), QStringLiteral("Foo"));
    Put(QDir(ProgramDir()).filePath(QStringLiteral("Tarvik.Ini")), "[Tarvik]\r\nColumnCount=5\r\n");
    EXPECT_EQ(file.ReadInt16(kTarvik, QStringLiteral("ColumnCount"), 2), 2);
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("ColumnCount"), int16_t{3}));
    EXPECT_EQ(Get(QDir(ProgramDir()).filePath(QStringLiteral("Foo.Ini"))),
              "[Tarvik]\r\nColumnCount=3\r\n");
    EXPECT_EQ(file.ReadInt16(kTarvik, QStringLiteral("ColumnCount"), 2), 3);
    EXPECT_EQ(Get(QDir(ProgramDir()).filePath(QStringLiteral("Tarvik.Ini"))),
              "[Tarvik]\r\nColumnCount=5\r\n");
}

// Per-user reads try Tarvik.Ini in the settings directory first and then Tarvik.Ini in the program
// directory, whatever the executable's name. An empty value in the first file counts as not set
// there and lets the second one answer.
TEST_F(SettingsFileTest, PerUserModeReadsTarvikIniThenFallsBack) {
    SettingsFile file(ProgramDir(), QStringLiteral("Foo"));
    file.SetSettingDir(DataDir(), true);
    Put(QDir(DataDir()).filePath(QStringLiteral("Tarvik.Ini")),
        "[Tarvik]\r\nOwn=1\r\nEmptyHere=\r\nEmptyBoth=\r\n");
    Put(QDir(ProgramDir()).filePath(QStringLiteral("Tarvik.Ini")),
        "[Tarvik]\r\nOwn=9\r\nEmptyHere=5\r\nShared=7\r\nEmptyBoth=\r\n");
    Put(QDir(ProgramDir()).filePath(QStringLiteral("Foo.Ini")), "[Tarvik]\r\nMissing=8\r\n");
    struct Row {
        const char* key;
        int32_t expected;
    } rows[] = {{"Own", 1}, {"EmptyHere", 5}, {"Shared", 7}, {"EmptyBoth", 0}, {"Missing", 42}};
    for (const Row& row : rows)
        EXPECT_EQ(file.ReadInt32(kTarvik, QString::fromLatin1(row.key), 42), row.expected)
            << row.key;

    // Writes go to the settings directory under the executable's name.
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("Written"), 3));
    EXPECT_EQ(file.WritePath(), QDir(DataDir()).filePath(QStringLiteral("Foo.Ini")));
    EXPECT_EQ(Get(file.WritePath()), "[Tarvik]\r\nWritten=3\r\n");
    // The value went to Foo.Ini while reads look in the two Tarvik.Ini files, so the default comes
    // back.
    EXPECT_EQ(file.ReadInt32(kTarvik, QStringLiteral("Written"), 42), 42);
}

TEST_F(SettingsFileTest, DeleteAlwaysHitsTheProgramDirectory) {
    SettingsFile file(ProgramDir(), kTarvik);
    // The data directory gets the same section and key as the program directory, so a delete in
    // the wrong place would change these bytes.
    const QByteArray data = "[Tarvik]\r\nA=1\r\n";
    Put(QDir(DataDir()).filePath(QStringLiteral("Tarvik.Ini")), data);
    Put(QDir(ProgramDir()).filePath(QStringLiteral("Tarvik.Ini")),
        "[Tarvik]\r\nA=1\r\nB=2\r\n[alice@PC01]\r\nSettingDir=../data\r\n");
    // Resolving does more than return the choice: it also switches the object to per-user mode,
    // which the deletes below must not follow.
    EXPECT_EQ(file.ResolveSettingDir(QStringLiteral("alice"), QStringLiteral("PC01")).perUser,
              true);
    ASSERT_TRUE(file.DeleteSetting(kTarvik, QStringLiteral("B")));
    EXPECT_EQ(Get(QDir(ProgramDir()).filePath(QStringLiteral("Tarvik.Ini"))),
              "[Tarvik]\r\nA=1\r\n[alice@PC01]\r\nSettingDir=../data\r\n");
    // An empty key name removes the whole section; the other section stays untouched.
    ASSERT_TRUE(file.DeleteSetting(kTarvik, QString()));
    EXPECT_EQ(Get(QDir(ProgramDir()).filePath(QStringLiteral("Tarvik.Ini"))),
              "[alice@PC01]\r\nSettingDir=../data\r\n");
    EXPECT_EQ(Get(QDir(DataDir()).filePath(QStringLiteral("Tarvik.Ini"))), data);
}

// Tarvik.Ini in the program directory names the settings directory, either in the main section or
// in one called user@computer. The main section comes first, and only a choice from the user's
// section turns on per-user mode.
TEST_F(SettingsFileTest, ResolvesTheSettingsDirectory) {
    // Resolved paths come back in clean form, as the dropped slash of /srv/tarvik/ shows, so the
    // expected ones must be built from a clean path too.
    const QString program = QDir::cleanPath(ProgramDir());
    struct Row {
        const char* name;
        QByteArray ini;
        const char* user;
        QString dir;
        bool perUser;
    } rows[] = {
        {"nothing set", "", "alice", program, false},
        {"relative, main section", "[Tarvik]\r\nSettingDir=data\r\n", "alice",
         program + QStringLiteral("/data"), false},
        {"per-user section", "[ALICE@pc01]\r\nSettingDir=/srv/tarvik/\r\n", "alice",
         QStringLiteral("/srv/tarvik"), true},
        {"someone else's section", "[alice@PC01]\r\nSettingDir=/srv/tarvik\r\n", "bob", program,
         false},
        {"main section wins", "[Tarvik]\r\nSettingDir=/a\r\n[alice@PC01]\r\nSettingDir=/b\r\n",
         "alice", QStringLiteral("/a"), false},
        {"home", "[Tarvik]\r\nSettingDir=~/.tarvik\r\n", "alice",
         QDir::homePath() + QStringLiteral("/.tarvik"), false},
        {"empty value", "[Tarvik]\r\nSettingDir=\r\n", "alice", program, false},
    };
    for (const Row& row : rows) {
        Put(QDir(ProgramDir()).filePath(QStringLiteral("Tarvik.Ini")), row.ini);
        // A new object for each row, so that no directory or mode is left over from the row
        // before.
        SettingsFile file(ProgramDir(), kTarvik);
        auto choice = file.ResolveSettingDir(QString::fromLatin1(row.user), QStringLiteral("PC01"));
        EXPECT_EQ(choice.dir, row.dir) << row.name;
        EXPECT_EQ(choice.perUser, row.perUser) << row.name;
        // The object must have taken over the same choice that it returned.
        EXPECT_EQ(file.SettingDir(), row.dir) << row.name;
        EXPECT_EQ(file.PerUserMode(), row.perUser) << row.name;
    }
}

TEST_F(SettingsFileTest, FindsAFileWhoseNameDiffersInCase) {
    Put(QDir(ProgramDir()).filePath(QStringLiteral("TARVIK.INI")), "[Tarvik]\r\nColumnCount=5\r\n");
    SettingsFile file(ProgramDir(), kTarvik);
    EXPECT_EQ(file.ReadInt16(kTarvik, QStringLiteral("ColumnCount"), 2), 5);
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("ColumnCount"), int16_t{3}));
    // The write has to reuse the file found under its different spelling; a second file named
    // Tarvik.Ini would appear in this list.
    EXPECT_EQ(QDir(ProgramDir()).entryList(QDir::Files), QStringList{QStringLiteral("TARVIK.INI")});
}

// Between BeginBatch and CommitBatch writes are only collected, so the file does not even exist
// before the commit, which then writes the keys in the order they were set.
TEST_F(SettingsFileTest, BatchWritesOnceAtCommit) {
    SettingsFile file(ProgramDir(), kTarvik);
    file.BeginBatch();
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("A"), 1));
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("B"), "two"));
    EXPECT_FALSE(QFile::exists(file.WritePath()));
    ASSERT_TRUE(file.CommitBatch());
    EXPECT_EQ(Get(file.WritePath()), "[Tarvik]\r\nA=1\r\nB=two\r\n");
    // After the batch, writes go straight to the file again.
    ASSERT_TRUE(file.WriteSetting(kTarvik, QStringLiteral("A"), 3));
    EXPECT_EQ(Get(file.WritePath()), "[Tarvik]\r\nA=3\r\nB=two\r\n");
}

// Without a batch the write itself reports the missing directory. Inside a batch it succeeds,
// because nothing touches the disk yet, and the error appears only in CommitBatch, so a caller has
// to check that result as well.
TEST_F(SettingsFileTest, WriteFailuresAreReported) {
    SettingsFile file(root_.filePath(QStringLiteral("no/such/dir")), kTarvik);
    auto result = file.WriteSetting(kTarvik, QStringLiteral("A"), 1);
    EXPECT_FALSE(result.ok());
    file.BeginBatch();
    EXPECT_TRUE((file.WriteSetting(kTarvik, QStringLiteral("A"), 1)).ok());
    EXPECT_FALSE(file.CommitBatch().ok());
}

}  // namespace
