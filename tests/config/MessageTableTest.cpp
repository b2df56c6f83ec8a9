/*
 * Checks the table of Japanese and English texts and the two helpers that shape them, ToFullWidth
 * and FitToCells. LoadMessage picks the language from the options, with each English text stored
 * 1000 above its Japanese one, widens Japanese text on request and puts the configured titles in
 * place of the built-in names. The tests on Raw look at the stored texts themselves and keep both
 * languages complete.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "config/MessageIds.h"
#include "config/MessageTable.h"
#include "support/QtPrinters.h"

namespace {

// One call of LoadMessage: the options that the table is built with, the arguments, and the text
// expected.
struct LoadCase {
    const char* name;
    bool japanese;
    const char* title;
    const char* nubarTitle;
    int id;
    bool fullWidth;
    const char* expected;
};

// googletest finds this by the argument's type, so it must stay in the same namespace as LoadCase.
// Failures then show the case name instead of raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// A title is fitted to six cells before it replaces the name: "FM" gets four blanks, and the
// text's own blank makes five. In "abc漢字" the second wide character would reach cell 7, so a blank
// fills cell 6. Widening comes first, so the widened name is no longer recognised and stays. A
// missing text names the id that was asked for, not the English one, and is not widened.
const LoadCase kLoadCases[] = {
    {"JapaneseText", true, "Tarvik Filer", "Tarvik Nubar", 1047, false, "Tarvikの終了"},
    {"EnglishText", false, "Tarvik Filer", "Tarvik Nubar", 1047, false, "Exit Tarvik"},
    {"DefaultTitleKept", true, "Tarvik Filer", "Tarvik Nubar", 1142, false,
     "Tarvik を終了しますか?"},
    {"LongTitleCut", true, "MyFiler", "Tarvik Nubar", 1142, false, "MyFile を終了しますか?"},
    {"ShortTitlePadded", true, "FM", "Tarvik Nubar", 1142, false, "FM     を終了しますか?"},
    {"TitleInEnglish", false, "FM", "Tarvik Nubar", 1142, false, "Are you sure to end FM     ?"},
    {"FullWidthTitleHalfCut", true, "ab漢字漢", "Tarvik Nubar", 1047, false, "ab漢字の終了"},
    {"FullWidthCutBecomesBlank", true, "abc漢字", "Tarvik Nubar", 1047, false, "abc漢 の終了"},
    {"TitleLeavesNubarAlone", true, "FM", "Tarvik Nubar", 1177, false, "Tarnubの終了"},
    {"NubarTitle", false, "Tarvik Filer", "Nub", 1178, false, "Forced quit Nub   "},
    {"WidenedBeforeReplace", true, "MyFiler", "Tarvik Nubar", 1047, true, "Ｔａｒｖｉｋの終了"},
    {"WidenedKatakana", true, "Tarvik Filer", "Tarvik Nubar", 1021, true, "ファイルの検索"},
    {"WidenedBlanksAndVoiced", true, "Tarvik Filer", "Tarvik Nubar", 1092, true,
     "圧縮ファイル　メンテナンス　プログラム"},
    {"EnglishIgnoresFullWidth", false, "Tarvik Filer", "Tarvik Nubar", 1021, true, "Find file"},
    {"MissingJapanese", true, "Tarvik Filer", "Tarvik Nubar", 1128, true, "**NoResource**1128"},
    {"MissingEnglish", false, "Tarvik Filer", "Tarvik Nubar", 1128, false, "**NoResource**1128"},
    {"MissingBeyondEnglish", false, "Tarvik Filer", "Tarvik Nubar", 2047, false,
     "**NoResource**2047"},
};

class LoadMessageTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadMessageTest, FollowsFetchRule) {
    const LoadCase& c = GetParam();
    MessageTable table({c.japanese, QString::fromUtf8(c.title), QString::fromUtf8(c.nubarTitle)});
    EXPECT_EQ(table.LoadMessage(c.id, c.fullWidth), QString::fromUtf8(c.expected));
}

// The names become part of the test names, so they must be unique and consist of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, LoadMessageTest, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A table without options speaks Japanese, and a change of options affects the very next call.
TEST(MessageTableTest, SetOptionsSwitchesLanguage) {
    MessageTable table;
    EXPECT_EQ(table.LoadMessage(Msg::Edit), QString::fromUtf8("編集"));
    table.SetOptions({.Japanese = false});
    EXPECT_FALSE(table.Options().Japanese);
    EXPECT_EQ(table.LoadMessage(Msg::Edit), "Edit");
}

TEST(MessageTableTest, EveryJapaneseTextHasAnEnglishOne) {
    // The original table (1001-1206) and the program's own texts from 1301 on.
    const auto japaneseId = [](int id) { return (id >= 1001 && id <= 1206) || (id >= 1301 && id <= 1999); };
    int japanese = 0;
    int english = 0;
    // The loop starts below the first id and ends beyond the last English one, so an entry outside
    // both ranges is met too and fails as unexpected.
    for (int id = -1; id <= 3300; ++id) {
        if (!MessageTable::Raw(id)) continue;
        if (japaneseId(id)) {
            ++japanese;
            EXPECT_TRUE(MessageTable::Raw(id + 1000)) << id;
        } else if (japaneseId(id - 1000)) {
            ++english;
            EXPECT_TRUE(MessageTable::Raw(id - 1000)) << id;
        } else {
            ADD_FAILURE() << "unexpected id " << id;
        }
    }
    EXPECT_EQ(japanese, english);
    // The older range covers 206 ids, of which the three checked below have no text, which leaves
    // 203.
    EXPECT_GE(japanese, 203 + 52);
    for (int id : {1127, 1128, 1129, 2127, 2128, 2129}) EXPECT_FALSE(MessageTable::Raw(id)) << id;
}

// The blanks line up columns: 旧 takes two cells plus three blanks, OLD three cells plus two, so
// the second word starts at the same cell in both languages.
TEST(MessageTableTest, BlanksKept) {
    EXPECT_EQ(MessageTable::Raw(1107), QString::fromUtf8("旧   新"));
    EXPECT_EQ(MessageTable::Raw(2107), "OLD  NEW");
    EXPECT_EQ(MessageTable::Raw(2025), " files");
}

// A half-width letter and its sound mark merge into one character where such a character exists.
// In "ｶﾟﾞ" the first mark does not fit the letter, and the second follows a mark instead of a
// letter, so both remain.
TEST(MessageTableTest, ToFullWidth) {
    const std::pair<const char*, const char*> cases[] = {
        {"ｶﾞｷﾞﾄﾞﾊﾞﾊﾟﾎﾟｳﾞ", "ガギドバパポヴ"},
        {"ｰ｡｢｣､･ﾞﾟ", "ー。「」、・゛゜"},
        {"ｱﾞｶﾟﾞ", "ア゛カ゜゛"},  // marks that do not combine stay marks
        {"A1 ~?", "Ａ１　～？"},
        {"漢字ひらがな", "漢字ひらがな"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(ToFullWidth(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
}

// The result fills exactly the cells asked for, counting half-width katakana as one and kanji as
// two; zero or fewer cells give an empty text.
TEST(MessageTableTest, FitToCells) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"", 3, "   "},
        {"ab", 0, ""},
        {"ab", -1, ""},
        {"ｱｲｳｴｵｶｷ", 6, "ｱｲｳｴｵｶ"},
        {"漢字漢字", 6, "漢字漢"},
        {"a漢字漢字", 6, "a漢字 "},
    };
    for (const auto& [in, cells, out] : cases) {
        EXPECT_EQ(FitToCells(QString::fromUtf8(in), cells), QString::fromUtf8(out))
            << in << " " << cells;
    }
}

}  // namespace

// Every named id has its text in both languages: a text removed from the table, or a name
// given to a wrong number, shows here rather than as an empty line on some screen.
TEST(MessageTableTest, EveryNamedIdHasATextInBothLanguages) {
    QFile header(QStringLiteral(TARVIK_SOURCE_DIR "/config/MessageIds.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly | QIODevice::Text));
    // Only lines indented by four blanks and written as "Name = number," count as entries; others
    // are passed over without a failure.
    const QRegularExpression entry(QStringLiteral("^    (\\w+) = (\\d+),"));
    int named = 0;
    for (const QString& line : QString::fromUtf8(header.readAll()).split(u'\n')) {
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch()) continue;
        ++named;
        const int id = m.captured(2).toInt();
        EXPECT_TRUE(MessageTable::Raw(id)) << m.captured(1).toStdString();
        EXPECT_TRUE(MessageTable::Raw(id + 1000)) << m.captured(1).toStdString();
    }
    // Guards against passing for nothing: if the header's layout changed and no line matched, the
    // loop would have checked no id at all.
    EXPECT_GT(named, 200);
}
