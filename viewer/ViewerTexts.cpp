#include "viewer/ViewerTexts.h"

namespace {
struct HelpLine {
    const char* label;
    const char* japanese;
    const char* english;
};
// clang-format off
constexpr HelpLine kHelp[] = {
    {"Shift+Enter : ", "エディタを起動します。", "Activate the editor."},
    {"PgDn        : ", "次頁へジャンプします。", "Jump to the next page."},
    {"PgUp        : ", "前頁へジャンプします。", "Jump to the previous page."},
    {"Home        : ", "先頭頁へジャンプします。", "Jump to the top page."},
    {"Shift+Home  : ", "最終頁へジャンプします。", "Jump to the last page."},
    {"Tab         : ", "テキスト表示とダンプ表示を切り換えます。", "TEXT <-> HEX dump"},
    {"4, 8        : ", "タブのカラム数を変更します。", "Tab column setting."},
    {"J           : ", "指定された行へジャンプします。", "Jump to the specified line."},
    {"F           : ", "前(↓)方向の文字列検索を行います。", "Search strings to forward."},
    {"B           : ", "後(↑)方向の文字列検索を行います。", "Search strings to backward."},
    {"L           : ", "前回の検索文字列を前(↓)方向に再検索します。", "Re-search previous strings to forward."},
    {"H           : ", "前回の文字列検索を後(↑)方向に再検索します。", "Re-search previous strings to backward."},
    {"Space       : ", "前回の検索文字列を前回検索した方向に再検索します。", "Re-search the strings to the previous direction."},
};
// clang-format on

QString Pick(bool japanese, const char* j, const char* e) {
    return QString::fromUtf8(japanese ? j : e);
}
}  // namespace

QString ViewerTexts::NotFound() const {
    return Pick(Japanese(), "指定された検索文字列は見つかりませんでした.",
                "Strings specified cannot found.");
}

QString ViewerTexts::SearchForwardTitle() const {
    return Pick(Japanese(), "文字列の前方 ↓ 検索", "Search strings forward");
}

QString ViewerTexts::SearchBackwardTitle() const {
    return Pick(Japanese(), "文字列の後方 ↑ 検索", "Search strings backword");
}

QString ViewerTexts::SearchPrompt() const {
    return Pick(Japanese(), "検索する文字列を指定して下さい.", "Specify the strings to search.");
}

QString ViewerTexts::JumpTitle() const { return Pick(Japanese(), "指定行ジャンプ", "Jump"); }

QStringList ViewerTexts::HelpLines() const {
    QStringList lines;
    for (const HelpLine& line : kHelp) {
        lines << QString::fromLatin1(line.label) + Pick(Japanese(), line.japanese, line.english);
    }
    return lines;
}

QString ViewerTexts::ViewError(int number, const QString& description, const QString& path) const {
    return QString::number(number) + QStringLiteral(" : ") + description + QStringLiteral("\r\r") +
           QString::fromUtf8("以上の理由でビュアーできませんでした。m(_ _)m") +
           QStringLiteral("\rFileName: ") + path;
}

QString ViewerTexts::PictureInvalid() const { return QString::fromUtf8("ピクチャが不正です。"); }

QString ViewerTexts::PngError(const QString& reason) const {
    return QString::fromUtf8("PNGファイルが以下の理由で読み込めませんでした。") +
           QStringLiteral("\r") + reason;
}
