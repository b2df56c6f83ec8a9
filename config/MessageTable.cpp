/*
 * Looks up the program's texts by number in Japanese or English and adapts them for display. The
 * texts sit in one constant array sorted by id, each entry holding both languages; an English text
 * is addressed by its id plus 1000. LoadMessage picks the number for the current language, Raw
 * finds and decodes the entry, and LoadMessage then widens the text if asked and puts custom
 * titles in place of the built-in names. The options are the only state and are read anew at each
 * call. A number without a text gives a visible marker, not an empty string.
 */
#include "config/MessageTable.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "grid/TextCells.h"

namespace {

// One text in both languages. A new entry must go in at its id's place, or the sort check below
// stops the build. That check lets two equal ids through, and the binary search would then find
// the first and never the second, so ids must also be unique. They must lie above 1000 and below
// 2000: Raw takes numbers above 2000 for English ones, and LoadMessage finds nothing from 2000 up
// when the language is English.
struct Message {
    // The base number of the text, the same for both languages. Gaps are allowed, such as 1127 to
    // 1129; a number in a gap counts as having no text.
    int id;
    // Both pointers refer to string literals, so there is nothing to free. The bytes must be
    // UTF-8, since Raw decodes them as such. Control characters and placeholders such as %1 are
    // part of the text; filling them in is the caller's task.
    const char* japanese;
    // Some entries repeat the Japanese text here, as 1401 does, so English mode shows Japanese for
    // them. In 1772 each column names the other language.
    const char* english;  // stored at id + 1000
};

// Runs of blanks are part of the layout of some texts; keep them as they are.
// clang-format off
constexpr Message kMessages[] = {
    {1001, "編集", "Edit"},
    {1002, "実行", "Run"},
    {1003, "ツリー", "Tree"},
    {1004, "装置", "Log disk"},
    {1005, "複写", "Copy"},
    {1006, "移動", "Move"},
    {1007, "削除", "Del"},
    {1008, "名前", "Name"},
    {1009, "属性", "Attr"},
    {1010, "終了", "Quit"},
    {1011, "しばらくお待ちください.", "Wait for a second."},
    {1012, "ディレクトリ検索中...", "Now searching directory..."},
    {1013, "ファイルがありません.", "Cannot find the file."},
    {1014, "ﾍﾙﾌﾟ", "Help"},
    {1015, "頁", "Page"},
    {1016, "ESC:中断", "Esc:Cancel"},
    {1017, "ﾌｧｲﾙの属性変更", "Change attributes"},
    {1018, "ﾌｧｲﾙの複写", "Copy files"},
    {1019, "ﾌｧｲﾙの削除", "Delete files"},
    {1020, "ﾌｧｲﾙの編集", "Edit files"},
    {1021, "ﾌｧｲﾙの検索", "Find file"},
    {1022, "ﾃﾞｨﾚｸﾄﾘの変更", "Change directory"},
    {1023, "ish", "Create ish"},
    {1024, "/maj", "/maj"},
    {1025, "ﾌｧｲﾙの作成", " files"},
    {1026, "ﾃﾞｨﾚｸﾄﾘ･ｼﾞｬﾝﾌﾟ", "Directory jump"},
    {1027, "ﾃﾞｨﾚｸﾄﾘの作成", "Make directory"},
    {1028, "ﾄﾞﾗｲﾌﾞの変更", "Change disk drive"},
    {1029, "ﾌｧｲﾙの移動", "Move file"},
    {1030, "ﾌｧｲﾙ名の変更", "Change file name"},
    {1031, "ﾌｧｲﾙの圧縮", "Compress files"},
    {1032, "Tarvikの強制終了", "Forced quit Tarvik"},
    {1033, "ﾌﾟﾛｸﾞﾗﾑの実行", "Run program"},
    {1034, "ﾌｧｲﾙ名のｿｰﾄ", "Sort files"},
    {1035, "ﾃﾞｨﾚｸﾄﾘ・ﾂﾘｰの表示", "Show directory trees"},
    {1036, "ﾌｧｲﾙの解凍", "Extract files"},
    {1037, "ﾌｧｲﾙの表示", "View file"},
    {1038, "ｿｰﾄ結果の書き込み", "Write sorted files"},
    {1039, "ｺﾏﾝﾄﾞの実行", "Excute command"},
    {1040, "ﾜｲﾙﾄﾞ･ｶｰﾄﾞの変更", "Change wild card"},
    {1041, "COM/EXE/DLLﾌｧｲﾙの圧縮", "Compress COM/EXE/DLL"},
    {1042, "頁の先頭/最後に移動", "To first/last of page"},
    {1043, "ﾎｰﾑ/ﾙｰﾄ･ﾃﾞｨﾚｸﾄﾘに移動", "To home/root directory"},
    {1044, "親ﾃﾞｨﾚｸﾄﾘに移動", "To parent directory"},
    {1045, "前頁", "Previos page"},
    {1046, "次頁", "Next page"},
    {1047, "Tarvikの終了", "Exit Tarvik"},
    {1048, "ｶﾚﾝﾄ・ﾌｧｲﾙの選択", "Select current file"},
    {1049, "全ﾌｧｲﾙの選択/削除", "Select all file ON/OFF"},
    {1050, "ﾃﾞｨﾚｸﾄﾘ内のﾌｧｲﾙ移動", "Move in the directory"},
    {1051, "大文字/小文字変換", "Upper/l.c. letters"},
    {1052, "ﾌｧｲﾙの選択", "Select file"},
    {1053, "ﾌｧｲﾙの圧縮・移動", "Compress files(Move)"},
    {1054, "ﾀｲﾑｽﾀﾝﾌﾟの変更", "Change time stamp"},
    {1055, "ﾎﾞﾘｭｰﾑ名の登録/変更", "Change volume name"},
    {1056, "反転選択", "Reverse tag files"},
    {1057, "ﾏｸﾛの実行", "Run macro"},
    {1058, "DOSｼｪﾙ", "DOS shell"},
    {1059, "表示の更新", "Refresh"},
    {1060, "Tarvikの環境設定", "Environment settings"},
    {1061, "ﾌｧｲﾙの1列表示", "1 file on each line"},
    {1062, "ﾌｧｲﾙの2列表示", "2 file on each line"},
    {1063, "ﾌｧｲﾙの3列表示", "3 file on each line"},
    {1064, "ﾌｧｲﾙの5列表示", "5 file on each line"},
    {1065, "ﾌｧｲﾙの自動表示", "Auto display files"},
    {1066, "先頭頁の先頭に移動", "To top of first page"},
    {1067, "最終頁の最後に移動", "To last of last page"},
    {1068, "実行ﾌｧｲﾙ圧縮ﾂｰﾙの変更", "Change compress tool of EXE"},
    {1069, "ﾊﾞｲﾅﾘ/ﾃｷｽﾄ変換ﾂｰﾙの変更", "Change convert tool of B/T"},
    {1070, "ﾊﾟｽ入力画面ｽｷｯﾌﾟ", "Skip path input window"},
    {1071, "ﾃﾞｨｽｸ情報の表示", "Disk information"},
    {1072, "圧縮ｱｰｶｲﾊﾞの変更", "Change compress archiver"},
    {1073, "表示属性の変更", "Change show attribute"},
    {1074, "ﾊﾟｽ入力画面ｽｷｯﾌﾟ", "Skip path input window"},
    {1075, "コマンドの説明", "Command description"},
    {1076, "戻り", "Return"},
    {1077, "次頁", "Next"},
    {1078, "前頁", "Prev"},
    {1079, "ﾎﾞﾘｭｰﾑ情報", "Volume Info"},
    {1080, "ﾊﾟｽ", "Path"},
    {1081, "ﾌｧｲﾙ情報", "File Info"},
    {1082, "ﾌｧｲﾙ属性", "File Attr"},
    {1083, "空き", "Free"},
    {1084, "ｶﾚﾝﾄ", "Curr"},
    {1085, "ﾀｸﾞ", "Mark"},
    {1086, "個", "Fs"},
    {1087, "ﾌｧｲﾙ", "File"},
    {1088, "日付", "Date"},
    {1089, "ｻｲｽﾞ", "Size"},
    {1090, "時間", "Time"},
    {1091, "ﾏｽｸ", "Mask"},
    {1092, "圧縮ﾌｧｲﾙ ﾒﾝﾃﾅﾝｽ ﾌﾟﾛｸﾞﾗﾑ", "Compress file maintence program"},
    {1093, "圧縮ﾌｧｲﾙ", "Pack file"},
    {1094, "ｱｰｶｲﾊﾞ", "Archiver"},
    {1095, "圧縮ﾌｧｲﾙ数", "File count"},
    {1096, "ﾌｧｲﾙ", "file"},
    {1097, "ﾀｸﾞﾌｧｲﾙ数", "Mark count"},
    {1098, "ﾌｧｲﾙｻｲｽﾞ", "File size"},
    {1099, "ﾊﾞｲﾄ", "byte"},
    {1100, "実行", "Exec"},
    {1101, "表示", "View"},
    {1102, "削除", "Delete"},
    {1103, "自解", "Self-extract"},
    {1104, "解凍", "Unpack"},
    {1105, "圧縮ﾊﾟｽ", "Pack Path"},
    {1106, "何かキーを押してください...", "Hit any key..."},
    {1107, "旧   新", "OLD  NEW"},
    {1108, "リードオンリー", "Read only"},
    {1109, "隠しファイル", "Hidden"},
    {1110, "システムファイル", "System"},
    {1111, "アーカイブ", "Archive"},
    {1112, "登録", "Register"},
    {1113, "マクロの登録", "Register macro"},
    {1114, "マクロ・パラメータを指定して下さい.", "Specify the macro parameters."},
    {1115, "マクロを削除しますか?", "Are you sure to delete macro ?"},
    {1116, "マクロ命令", "Macro command"},
    {1117, "ｶﾚﾝﾄﾃﾞｨﾚｸﾄﾘのﾊﾟｽと置換します。", "Replace to current directory path."},
    {1118, "ｶﾚﾝﾄﾃﾞｨﾚｸﾄﾘのﾊﾟｽと置換します。(DOSﾌｧｲﾙ名)", "Replace to current directory path.(DOS file name)"},
    {1119, "ｶﾚﾝﾄﾄﾞﾗｲﾌﾞと置換します。", "Replace to current drive."},
    {1120, "ｶﾚﾝﾄﾌｧｲﾙ(拡張子を含む)と置換します。", "Replace to current file with extension."},
    {1121, "ｶﾚﾝﾄﾌｧｲﾙ(拡張子を含む)と置換します。(DOSﾌｧｲﾙ名)", "Replace to current file with extension.(DOS file name)"},
    {1122, "ｶﾚﾝﾄﾌｧｲﾙ(拡張子を含まない)と置換します。", "Replace to current file w/o extension."},
    {1123, "ｶﾚﾝﾄﾌｧｲﾙ(拡張子を含まない)と置換します。(DOSﾌｧｲﾙ名)", "Replace to current file w/o extension.(DOS file name)"},
    {1124, "ｳｨﾝﾄﾞｳﾊﾝﾄﾞﾙと置換します。", "Replace to window handle."},
    {1125, "日付と置換します。(YYYYMMDD形式)", "Replace to current date.(YYYYMMDD)"},
    {1126, "時刻と置換します。(HHMMSS形式)", "Replace to current time.(HHMMSS)"},
    {1130, "中断", "Cancel"},
    {1131, "先頭", "Top"},
    {1132, "最後", "Bottom"},
    {1133, "書き込み", "Write"},
    {1134, "再検索", "Re-search"},
    {1135, "ファイルの一覧", "List of files"},
    {1136, "装置の変更", "Change drive"},
    {1137, "装置名を指定して下さい.", "Specify the drive name."},
    {1138, "ﾀｸﾞﾌｧｲﾙ", "Tag files"},
    {1139, "パス入力画面をスキップしますか?", "Skip path input window ?"},
    {1140, "ボリューム名を指定して下さい.", "Specify the new volume name."},
    {1141, "ｶﾚﾝﾄﾌｧｲﾙ", "Current file"},
    {1142, "Tarvik を終了しますか?", "Are you sure to end Tarvik ?"},
    {1143, "複写先のパスを指定してください.", "Specify the directory to copy."},
    {1144, "複写先のパスを指定してください. (RET ｷｰのみでツリー表示)", "Specify the path to copy. (Press Enter to show directory trees.)"},
    {1145, "ファイルを削除しますか?", "Are you sure to delete files ?"},
    {1146, "編集するファイルを指定して下さい.", "Specify the file name to edit."},
    {1147, "検索ファイル名を指定してください.", "Specify the file name to search."},
    {1148, "カレント・ディレクトリの変更", "Change current directory"},
    {1149, "ディレクトリ名を指定して下さい. (RET ｷｰのみでツリー表示)", "Specify the directory. (Press Enter to show directory trees.)"},
    {1150, "ｉｓｈファイルの作成", "Create ish files"},
    {1151, "出力先のパスを指定して下さい.", "Specify the directory to output."},
    {1152, "出力先のパスを指定して下さい. (RET ｷｰのみでツリー表示)", "Specify the path to output. (Press Enter to show directory tress.)"},
    {1153, "移動先のパスを指定してください.", "Specify the directory to move."},
    {1154, "移動先のパスを指定してください. (RET ｷｰのみでツリー表示)", "Specify the path to move. (Press Enter to show directory trees.)"},
    {1155, "新ファイル名を指定してください.", "Specify the new file name."},
    {1156, "実行するコマンドを指定して下さい.", "Specify the command name to be executed."},
    {1157, "ディレクトリ・ツリーの表示", "View directory trees"},
    {1158, "ファイルの解凍／ｉｓｈファイルの復元", "Extraction files/Extraction ish files"},
    {1159, "ワイルド・カードを指定してください.", "Specify the wild card."},
    {1160, "ﾊﾟｽ･ﾋｽﾄﾘｰ", "Path history"},
    {1161, "ｺﾏﾝﾄﾞ･ﾋｽﾄﾘｰ", "Command history"},
    {1162, "ﾌｧｲﾙが見つかりました。ｶﾚﾝﾄ･ﾃﾞｨﾚｸﾄﾘを変更しますか?", "File found. Do you change current directory ?"},
    {1163, "装置の準備ができていません.", "Drive not ready."},
    {1164, "エラー", "Error"},
    {1165, "はい", "Yes"},
    {1166, "いいえ", "No"},
    {1167, "ファイル削除中...", "Now deleting files..."},
    {1168, "ドライブ名を指定して下さい.", "Specify the drive name."},
    {1169, "終了", "End"},
    {1170, "ﾍﾙﾌﾟ画面の表示", "Show Help"},
    {1171, "圧縮ﾌｧｲﾙの実行", "Execute program"},
    {1172, "圧縮ﾌｧｲﾙの表示", "View Files"},
    {1173, "圧縮ﾌｧｲﾙの編集", "Edit Files"},
    {1174, "圧縮ﾌｧｲﾙの削除", "Delete Files"},
    {1175, "自己解凍ﾌｧｲﾙの作成", "Create self-extract file"},
    {1176, "圧縮ﾌｧｲﾙの解凍", "Extract files"},
    {1177, "Tarnubの終了", "Exit Tarnub"},
    {1178, "Tarnubの強制終了", "Forced quit Tarnub"},
    {1179, "親ﾌｧｲﾙに戻る", "To parent file"},
    {1180, "全ﾌｧｲﾙの選択/解除", "Select all files ON/OFF"},
    {1181, "自己解凍ファイルを作成しますか?", "Want to create self-extract file ?"},
    {1182, "圧縮ファイルを削除しますか?", "Are you sure to Delete files ?"},
    {1183, "圧縮ファイルを編集しますか?", "Are you sure to Edit files ?"},
    {1184, "パラメータを指定してください.", "Specify the parameters."},
    {1185, "解凍先のディレクトリを指定して下さい.", "Specify the directory to extract."},
    {1186, "解凍先のディレクトリを指定して下さい. (RET ｷｰのみでツリー表示)", "Specify the directory to extract. (Press Enter to show dir trees.)"},
    {1187, "Tarnub を終了しますか?", "Are you sure to end Tarnub ?"},
    {1188, "ファイルを解凍します...", "Extract files..."},
    {1189, "ファイルを圧縮します...", "Compress files..."},
    {1190, "ファイルを圧縮・移動します...", "Compress files..."},
    {1191, "圧縮ファイル名を指定してください.", "Specify the compression files."},
    {1192, "ファイルは既に存在します。複写しますか?", "File already exists. Are you sure to Copy ?"},
    {1193, "ﾀｲﾑｽﾀﾝﾌﾟが新しい時に複写する", "Copy if the time stamp is later."},
    {1194, "上書きで複写する", "Copy by Overwrite."},
    {1195, "名前を変更して複写する", "Copy by changing file name."},
    {1196, "複写しない", "Not Copy."},
    {1197, "一括設定", "All"},
    {1198, "ファイルは既に存在します。移動しますか?", "File already exists. Are you sure to Move ?"},
    {1199, "ﾀｲﾑｽﾀﾝﾌﾟが新しい時に移動する", "Move if the time stamp is later."},
    {1200, "上書きで移動する", "Move by Overwrite."},
    {1201, "名前を変更して移動する", "Move by changing file name."},
    {1202, "移動しない", "Not Move."},
    {1203, "ファイル名を大文字に変更", "Change upper case file name."},
    {1204, "ファイル名を小文字に変更", "Change lower case file name."},
    {1205, "ディレクトリ名を指定してください. (RET ｷｰのみでツリー表示)", "Specify the directory."},
    {1206, "ソート結果を書き込みますか?", "Write the sorted files ?"},
    // The program's own texts beyond the original table.
    {1301, "ﾘﾑｰﾊﾞﾌﾞﾙ", "Removable"},
    {1302, "固定", "Fixed"},
    {1303, "ﾘﾓｰﾄ", "Remote"},
    {1304, "はい", "Yes"},
    {1305, "いいえ", "No"},
    {1306, "ディスク装置名               :", "Disk Drive             :"},
    {1307, "ディスクの種類               :", "Drive Type             :"},
    {1308, "ファイルシステム             :", "File system            :"},
    {1309, "ボリュームラベル             :", "Volumn Label           :"},
    {1310, "ボリュームシリアル           :", "Volumn Serial          :"},
    {1311, "全ディスク容量               :", "Total disk space       :"},
    {1312, "使用可能ディスク容量         :", "Available on disk      :"},
    {1313, "１クラスタあたりのセクタ数   :", "Sector per cluster     :"},
    {1314, "１セクタあたりのバイト数     :", "Byte per sector        :"},
    {1315, "総クラスタ数                 :", "Total cluster          :"},
    {1316, "圧縮サポート                 :", "File Compression       :"},
    {1317, "暗号サポート                 :", "File Encryption        :"},
    {1318, " ﾄﾞﾗｲﾌﾞ", " drive"},
    {1319, " ﾊﾞｲﾄ", " byte"},
    {1320, " ｾｸﾀ/ｸﾗｽﾀ", " sectors/cluster"},
    {1321, " ﾊﾞｲﾄ/ｾｸﾀ", " byte/sector"},
    {1322, " ｸﾗｽﾀ", " clustor"},
    {1323, "ファイルのソート", "Sort files"},
    {1324, "U:昇順", "U:Ascend"},
    {1325, "D:降順", "D:Descend"},
    {1326, "N:名前", "N:Name"},
    {1327, "E:拡張子", "E:Extension"},
    {1328, "S:サイズ", "S:Size"},
    {1329, "D:日付", "D:Date"},
    {1330, "X:なし", "X:None"},
    {1331, "拡張子連動実行・プログラム選択", "Program select"},
    {1332, "親 ﾃﾞｨﾚｸﾄﾘ", ".."},
    {1333, "ファイル表示  [", "View file  ["},
    {1334, "は実行できませんでした。", "has not been performed."},
    {1335, "移動先ディレクトリを作成しますか?", "Do you makeing new directory ?"},
    {1336, "複写先ディレクトリを作成しますか?", "Do you makeing new directory ?"},
    {1337, "パスが見つかりません.", "Cannot find the path."},
    {1338, "ファイル移動中... ", "Move files... "},
    {1339, "ファイル複写中... ", "Copy files... "},
    {1340, "ディレクトリです。削除しますか?", "Directory ! Are you sure delete ?"},
    {1341, "しばらくお待ちください...", "Just moment please..."},
    {1342, "作成日時(&C)", "&Create Time"},
    {1343, "更新日時(&W)", "&Write Time"},
    {1344, "アクセス日時(&A)", "&Access Time"},
    {1345, "キャンセル", "Cancel"},
    {1346, "作成日時に合わせる", "Fit Create Time"},
    {1347, "更新日時に合わせる", "Fit Write Time"},
    {1348, "作成日時はこのシステムでは変更できません.", "The creation time cannot be changed on this system."},
    {1349, "このファイルシステムは作成日時を記録しません.", "This file system does not record it."},
    {1350, "同じファイルには上書きできません", "A file cannot overwrite itself"},
    {1351, "ファイル名が正しくありません", "Invalid file name"},
    {1352, "ごみ箱が使えません", "No trash can is available"},
    {1360, "ツリー構造をクリップボードへコピー(&C)", "&Copy the tree to the clipboard"},
    {1361, "ディレクトリ数が上限に達しました: ", "Directory limit reached: "},
    {1362, "読めないディレクトリ: ", "Directories not readable: "},
    {1363, "検索を中断しました.", "Search stopped."},
    {1364, "ツリー・キャッシュ・ファイルが読めません: ", "Cannot read the tree cache file: "},
    {1365, "正しくない行: ", "Bad line: "},
    {1380, "指定された検索文字列は見つかりませんでした.", "Strings specified cannot found."},
    {1381, "文字列の前方 ↓ 検索", "Search strings forward"},
    {1382, "文字列の後方 ↑ 検索", "Search strings backword"},
    {1383, "検索する文字列を指定して下さい.", "Specify the strings to search."},
    {1384, "指定行ジャンプ", "Jump"},
    {1385, "以上の理由でビュアーできませんでした。m(_ _)m", "The file could not be viewed for the reason above. m(_ _)m"},
    {1386, "ピクチャが不正です。", "Invalid picture."},
    {1387, "エディタを起動します。", "Activate the editor."},
    {1388, "次頁へジャンプします。", "Jump to the next page."},
    {1389, "前頁へジャンプします。", "Jump to the previous page."},
    {1390, "先頭頁へジャンプします。", "Jump to the top page."},
    {1391, "最終頁へジャンプします。", "Jump to the last page."},
    {1392, "テキスト表示とダンプ表示を切り換えます。", "TEXT <-> HEX dump"},
    {1393, "タブのカラム数を変更します。", "Tab column setting."},
    {1394, "指定された行へジャンプします。", "Jump to the specified line."},
    {1395, "前(↓)方向の文字列検索を行います。", "Search strings to forward."},
    {1396, "後(↑)方向の文字列検索を行います。", "Search strings to backward."},
    {1397, "前回の検索文字列を前(↓)方向に再検索します。", "Re-search previous strings to forward."},
    {1398, "前回の文字列検索を後(↑)方向に再検索します。", "Re-search previous strings to backward."},
    {1399, "前回の検索文字列を前回検索した方向に再検索します。", "Re-search the strings to the previous direction."},
    {1400, "検索中です...", "検索中です..."},
    {1401, "指定のファイルは見つかりませんでした.", "指定のファイルは見つかりませんでした."},
    {1402, "エラー", "エラー"},
    {1403, "クリップボードにファイルをコピーするのを失敗しました。", "クリップボードにファイルをコピーするのを失敗しました。"},
    {1404, "クリップボードにコピー - ", "クリップボードにコピー - "},
    {1405, "ファイル(&F)", "&File"},
    {1406, "開く(&O)", "&Open"},
    {1407, "タグを付ける(&T)", "Select &Tag file"},
    {1408, "タグを解除(&T)", "Cancel &Tag file"},
    {1409, "閲覧(&V)", "&Viewer"},
    {1410, "クリップボードへコピー(&C)", "&Copy for Clipboard"},
    {1411, "クリップボードから張り付け(&P)", "&Past from Clipboard"},
    {1412, "プロパティ(&R)...", "P&roperty..."},
    {1413, "終了(&X)...", "E&xit..."},
    {1414, "表示(&V)", "&View"},
    {1415, "Shift+1\t1列表示(&1)", "Shift+1\t&1 file on each line"},
    {1416, "Shift+2\t2列表示(&2)", "Shift+2\t&2 files on each line"},
    {1417, "Shift+3\t3列表示(&3)", "Shift+3\t&3 files on each line"},
    {1418, "Shift+5\t5列表示(&5)", "Shift+5\t&5 files on each line"},
    {1419, "Shift+9\t自動(&A)", "Shift+9\tAuto display files"},
    {1420, "F5\t最新の情報に更新(&F)", "F5\tRe&fresh"},
    {1421, "F10\tカスタマイズ(&C)...", "F10\t&Customize..."},
    {1422, "ヘルプ(&H)", "&Help"},
    {1423, "目次とキーワード(&C)", "&Contents"},
    {1424, "作者のホームページ(&W)", "Author's &Web page"},
    {1425, "バージョン情報(&A)...", "&About..."},
    {1426, "ここへコピー(&C)", "&Copy to"},
    {1427, "ここへ移動(&M)", "&Move to"},
    {1428, "ｻｲｽﾞ： ", "Size: "},
    {1429, "日付： ", "Date: "},
    {1430, "時間： ", "Time: "},
    {1431, "属性： ", "Attr: "},
    {1440, "が見つかりません。", " was not found."},
    {1441, "が動作中です。", " is busy."},
    {1442, "レスポンスファイルの作成に失敗しました。", "Could not make the response file."},
    {1443, "は、%1圧縮ファイルではありません。", "is not a %1 archive."},
    {1444, "は、JAK 分割ファイルではありません。", "is not a JAK split file."},
    {1445, "この圧縮ファイル内のファイルは削除できません.", "Files in this archive cannot be deleted."},
    {1446, "7Zipソリッド書庫はファイルの削除はできません。", "Files cannot be deleted from a solid 7z archive."},
    {1447, "このアーカイブではテストは出来ません。", "This archive cannot be tested."},
    {1448, "このアーカイブではリスト表示は出来ません。", "This archive cannot be listed."},
    {1449, "この書庫形式では、編集したファイルを再格納出来ません。", "Edited files cannot be stored back into this kind of archive."},
    {1450, "7-Zip32.DLL では、編集したファイルを再格納出来ません。", "7-Zip32.DLL cannot store edited files back."},
    {1451, "編集された一時ファイルは、削除されちゃいます。m(_ _)m", "The edited temporary file is deleted. m(_ _)m"},
    {1452, "この形式の書庫の自己展開ファイル作成はサポートしていません。", "Self-extracting files of this archive type are not supported."},
    {1453, "Tarファイルは現バージョンの%1ではＳＦＸファイルに変換できません.", "This version of %1 cannot turn TAR files into self-extracting files."},
    {1454, "自己解凍ファイル作成を失敗したかも...。", "Making the self-extracting file may have failed..."},
    {1455, "自己解凍ファイルを作成するには、%1が必要です。", "%1 is needed to make a self-extracting file."},
    {1456, "7Zipソリッド書庫には追加できません。", "Files cannot be added to a solid 7z archive."},
    {1457, "作業ディレクトリを作成できません。", "The work directory cannot be made."},
    {1458, "が見つからないので、圧縮できません。", " was not found: cannot compress."},
    {1459, "この形式での圧縮は現バージョンでは出来ません。", "This version cannot compress to this format."},
    {1460, "この形式での圧縮・移動は現バージョンでは出来ません。", "This version cannot compress and move to this format."},
    {1461, "7-zip32.dllでの圧縮・移動は現バージョンでは出来ません。", "This version cannot compress and move with 7-zip32.dll."},
    {1462, "出力先ディレクトリを作成しますか?", "Do you making new directory ?"},
    {1463, "解凍先ディレクトリを作成しますか?", "Do you makeing new directory ?"},
    {1464, "CAB作成エラー", "CAB creation error"},
    {1465, "CABファイルはすでに存在します.", "The CAB file already exists."},
    {1466, "CABファイルを一旦削除して作成しますか？", "Delete it first and create it again?"},
    {1467, "7zソリッド書庫は追加できません。", "Nothing can be added to a solid 7z archive."},
    {1468, "GCA書庫は追加できません。", "Nothing can be added to a GCA archive."},
    {1469, "は、Ishファイルではありません。", "is not an ish file."},
    {1470, "パスワード入力", "Input Password"},
    {1471, "パスワード：", "Password: "},
    {1472, "確認：", "Confirm:"},
    {1473, "半角スペースはパスワードとして使用できません。", "A blank cannot be part of a password."},
    {1474, "パスワードを入力してください。", "Please enter the password."},
    {1475, "確認用にパスワードを入力してください。", "Please enter the password again to confirm it."},
    {1476, "確認用パスワードが、パスワードと異なります。", "The confirmation differs from the password."},
    {1477, "Zip32J.DLLまたは、IZip32J.DLLまたは、Zip32.DLLまたは、両方のDLLが見つからないので、圧縮できません。", "Zip32J.DLL, IZip32J.DLL or Zip32.DLL was not found: cannot compress."},
    {1478, "Zip32J.DLLまたは、IZip32J.DLLまたは、Zip32.DLLまたは、その両方のファイルが見つかりません。", "Zip32J.DLL, IZip32J.DLL or Zip32.DLL was not found."},
    {1479, "LMZip32.DLLも見つかりません。", "LMZip32.DLL was not found either."},
    {1480, "書庫の作成を中断しました。元のファイルはそのままです。", "Compression was stopped. The original files are kept."},
    {1481, "書庫のテストに失敗したので、元のファイルは削除しません。", "The new archive did not test good: the original files are kept."},
    {1482, "解凍を中断しました。", "Extraction was stopped."},
    {1483, "パスワードが違うか、書庫が壊れています。", "The password is wrong or the archive is damaged."},
    {1520, "Tarnubの終了(&Q)", "&Quit Tarnub"},
    {1521, "DLL エントリ ポイント %1 が %2 内に見つかりません。", "Can't find DLL entry point %1 in %2"},
    {1560, "Zip32J.DLLまたは、IZip32J.DLLまたは、Zip32.DLLまたは、両方のファイルが見つかりません。", "Zip32J.DLL, IZip32J.DLL or Zip32.DLL was not found."},
    {1561, "このバージョンのZip32J.DLLは自己解凍ファイルを作成できません。", "This version of Zip32J.DLL cannot make self-extracting files."},
    {1562, "Zip32J.DLLで自己解凍ファイルを作成するには、%1が必要です。", "%1 is needed to make a self-extracting file with Zip32J.DLL."},
    {1563, "パスワードに \" は使えません。", "A password cannot contain \"."},
    {1700, "OK", "OK"},
    {1701, "キャンセル", "Cancel"},
    {1702, "はい", "Yes"},
    {1703, "いいえ", "No"},
    {1704, "中止", "Abort"},
    {1705, "再試行", "Retry"},
    {1706, "無視", "Ignore"},
    {1707, "今後このメッセージを表示しない", "Do not show this message again"},
    {1708, "この端末では画像を表示できません", "This terminal cannot show pictures"},
    {1709, "設定ダイアログにはグラフィカルな画面が必要です (DISPLAY がありません)", "The settings dialog needs a graphical display (no DISPLAY is set)"},
    {1710, "作成日時", "Created"},
    {1711, "更新日時", "Modified"},
    {1712, "アクセス日時", "Accessed"},
    {1713, "日時は yyyy/MM/dd HH:mm:ss の形で入力してください", "Enter the times as yyyy/MM/dd HH:mm:ss"},
    // The manual's key tables, the greeting, shell registration beside a package.
    {1750, "開く", "Open"},
    {1751, "ｶｰｿﾙの移動", "Move the cursor"},
    {1752, "ﾄﾞﾗｲﾌﾞ A: ～ I: に移動", "To drive A: to I:"},
    {1753, "ﾎｰﾑ･ﾃﾞｨﾚｸﾄﾘに移動", "To the home directory"},
    {1754, "ﾎﾟｯﾌﾟｱｯﾌﾟﾒﾆｭｰ", "Pop-up menu"},
    {1755, "別の方法で開く", "Open the other way"},
    {1756, "Shiftﾏｸﾛの表示", "Show the Shift macros"},
    {1757, "ﾌｧｲﾙ名のｽｸﾛｰﾙ", "Scroll the file name"},
    {1758, "実行ﾌｧｲﾙの展開", "Decompress an executable"},
    {1759, "ﾙｰﾄ･ﾃﾞｨﾚｸﾄﾘに移動", "To the root directory"},
    {1760, "ﾌｧﾝｸｼｮﾝｷｰ･ﾏｸﾛの実行", "Run a function-key macro"},
    {1761, "直接実行", "Run directly"},
    {1762, "Ctrlﾏｸﾛの表示", "Show the Ctrl macros"},
    {1763, "ﾌｧｲﾙの分割", "Split the file"},
    {1765, "キー", "Key"},
    {1766, "機能", "Command"},
    {1767, "設定名", "Setting"},
    {1768, "既定値", "Default"},
    {1769, "(空)", "(empty)"},
    {1770, "テンキー", "Keypad"},
    {1771, "目次", "Contents"},
    {1772, "English", "日本語"},
    {1773, "%1 説明書", "%1 manual"},
    {1774, "%1を初めて起動しましたね？", "This is the first start of %1."},
    {1775, "説明書は、\r%1\rにあります。", "The manual is at\r%1"},
    {1776, "%1 はパッケージによって、このコンピュータの全ユーザーに登録済みです:\r%2\rホーム フォルダには何も書き込みません。", "%1 is already registered for every user of this computer by its package:\r%2\rNothing is written to your home folder."},
    {1777, "説明書: ", "Manual: "},
    {1800, "%1 は、パイプ、ソケットまたは装置なので表示できません。", "%1 is a pipe, socket or device and cannot be viewed."},
    {1801, "装置 %1: はありません.", "There is no drive %1:."},
    {1802, "名前 : %1\n場所 : %2\n種類 : %3\nサイズ : %4\n更新日時 : %5\n属性 : %6\nアクセス権 : %7\n所有者 : %8", "Name : %1\nFolder : %2\nType : %3\nSize : %4\nModified : %5\nAttributes : %6\nPermissions : %7\nOwner : %8"},
    {1803, "ディレクトリ", "Directory"},
    {1804, "シンボリックリンク", "Symbolic link"},
    {1805, "ファイル", "File"},
    {1806, "特殊ファイル", "Special file"},
    {1807, "設定ファイルに書き込めませんでした. 今回の変更は保存されません.", "The settings file could not be written; this session's changes are not kept."},
    {1808, "設定ファイルに書き込めないため、カスタマイズできません.", "The settings file cannot be written, so the settings cannot be changed."},
    {1809, "圧縮ファイルが壊れています. 一覧は読めたところまでです. (%1)", "The archive is damaged; the list shows what could be read. (%1)"},
    {1880, "クリップボードを読み取れません (端末が答えません)", "The clipboard cannot be read (the terminal does not answer)"},
    {1881, "端末から届いたクリップボードの内容が正しくないため読み取れません", "The clipboard the terminal sent is not valid text"},
    {1882, "クリップボードの内容が大きすぎるため読み取れません", "The clipboard is too large to be read"},
    {1900, "移動元と移動先が同じディレクトリです: ", "Cannot move a directory onto itself: "},
    {1901, "複写元と複写先が同じディレクトリです: ", "Cannot copy a directory onto itself: "},
    {1902, "ディレクトリをそれ自身の中へは移動できません: ", "Cannot move a directory into itself: "},
    {1903, "ディレクトリをそれ自身の中へは複写できません: ", "Cannot copy a directory into itself: "},
    {1904, "移動", "移動"},
    {1905, "コピー", "コピー"},
    {1906, "%1に失敗\nファイル: %2\n%1先: %3", "%1に失敗\nファイル: %2\n%1先: %3"},
    {1907, "このアプリは、コンソールアプリケーションです。", "This file is a console application."},
    {1908, "実行しますか？", "Does it perform?"},
    {1909, "ファイル表示属性の変更", "Change show of attributes"},
    {1910, "システムファイル : ", "System file  : "},
    {1911, "隠しファイル     : ", "Hidden file  : "},
    {1912, "ESC:中断", "ESC:Cancel"},
    {1913, "表示　", "ON "},
    {1914, "非表示", "OFF"},
    {1915, "ジャンプ・ディレクトリの登録", "ジャンプ・ディレクトリの登録"},
    {1916, "ディレクトリ名を指定してください.", "ディレクトリ名を指定してください."},
    {1917, " - カスタマイズ", " - カスタマイズ"},
    {1920, "フルパスのファイル名.", "フルパスのファイル名."},
    {1921, "フルパス.", "フルパス."},
    {1922, "フルパスの圧縮ファイル名.", "フルパスの圧縮ファイル名."},
    {1923, ": このダイアログの表示.", ": このダイアログの表示."},
    {1924, ": レジストリの情報を削除.", ": レジストリの情報を削除."},
    {1925, ": バージョン情報のダイアログだけを表示.", ": バージョン情報のダイアログだけを表示."},
    {1926, ": カスタマイズのダイアログだけを表示.", ": カスタマイズのダイアログだけを表示."},
    {1927, ": フォルダおよび圧縮ファイルを関連付け.", ": フォルダおよび圧縮ファイルを関連付け."},
    {1928, ": タイトル画面をスキップ.", ": タイトル画面をスキップ."},
    {1929, "設定ファイル保存ディレクトリ%1が作成できませんでした。", "設定ファイル保存ディレクトリ%1が作成できませんでした。"},
    {1930, "%1は、新しいバージョンの可能性があります。\r前のバージョンの設定を削除しますか？\r別にそのままでも問題ないですが、潔癖症の人は「はい」を押しますよね？", "%1は、新しいバージョンの可能性があります。\r前のバージョンの設定を削除しますか？\r別にそのままでも問題ないですが、潔癖症の人は「はい」を押しますよね？"},
    {1931, "%1\rこれ未満のバージョンでの動作には、支障があるかもしれません。", "%1\rこれ未満のバージョンでの動作には、支障があるかもしれません。"},
    {1932, "使用DLLのバージョンについて - ", "使用DLLのバージョンについて - "},
    {1933, "%1で作成されたレジストリの情報をすべて削除しますか？", "%1で作成されたレジストリの情報をすべて削除しますか？"},
    {1934, "%1を使いやすいようにフォルダやファイルと関連付けますか？", "%1を使いやすいようにフォルダやファイルと関連付けますか？"},
    {1935, "レジストリの情報削除 - ", "レジストリの情報削除 - "},
    {1936, "レジストリへの登録 - ", "レジストリへの登録 - "},
    {1937, "ネットワークドライブの接続に失敗しました。\rPath : %1\rDrive : %2", "ネットワークドライブの接続に失敗しました。\rPath : %1\rDrive : %2"},
    {1938, "ネットワークドライブの接続 - ", "ネットワークドライブの接続 - "},
    {1939, "ファイルリスト表示モード以外で終了させると、作業ディレクトリにゴミが残る可能性があります。\r\n強制終了しますか？", "ファイルリスト表示モード以外で終了させると、作業ディレクトリにゴミが残る可能性があります。\r\n強制終了しますか？"},
};
// clang-format on

static_assert(std::ranges::is_sorted(kMessages, {}, &Message::id), "lookup needs ids in order");

// Distance between an entry's id and the number of its English text: 1113 is "マクロの登録" and 2113 is
// "Register macro". LoadMessage adds it and Raw takes it off again, so both must use the same
// value. Twice the offset is the border above which Raw switches to English.
constexpr int kEnglishOffset = 1000;
// The title that counts as unchanged. It is compared as a whole with the option, while the texts
// contain only its first word, and that word is what LoadMessage replaces. As long as the option
// equals this value the texts keep "Tarvik"; a different title, even an empty one, takes its
// place.
const QString kDefaultTitle = QStringLiteral("Tarvik Filer");
// The same test for the second title, whose word in the texts is "Tarnub". The two are judged
// separately, so either can be changed alone.
const QString kDefaultNubarTitle = QStringLiteral("Tarvik Nubar");

// Full-width forms of U+FF61-U+FF9F, in order.
constexpr char16_t kFullWidthKana[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
    u"ハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
// The table is indexed by code minus 0xFF61 without a bounds check, so it needs one character for
// each of the 63 codes. The size counts the closing null, hence the 1 taken off. A character
// dropped or added would shift all kana after it.
static_assert(std::size(kFullWidthKana) - 1 == 0xFF9F - 0xFF61 + 1);

// In half-width text the sound marks are characters of their own that follow the kana they change,
// so one full-width letter such as ガ arrives as the two characters ｶ and ﾞ.
constexpr char16_t kVoicedMark = 0xFF9E;
constexpr char16_t kSemiVoicedMark = 0xFF9F;

// The voiced form of a half-width kana followed by `mark`, or 0 when they do not combine.
char16_t CombinedKana(char16_t kana, char16_t mark) {
    // Both ranges are unbroken runs in which each kana has a voiced form. The five from ﾅ to ﾉ
    // between them have none and are left out; otherwise ﾅ with a mark would turn into ニ, the
    // character after ナ.
    const bool ka_to = kana >= 0xFF76 && kana <= 0xFF84;  // ｶ .. ﾄ
    const bool ha_ho = kana >= 0xFF8A && kana <= 0xFF8E;  // ﾊ .. ﾎ
    // kana must lie in 0xFF61 to 0xFF9F. The caller tests that first; the index is not checked
    // here.
    const char16_t base = kFullWidthKana[kana - 0xFF61];
    if (mark == kVoicedMark) {
        // In Unicode the voiced form comes right after the plain one: カ is 0x30AB and ガ 0x30AC.
        // This holds for the whole range, even near the small ッ, which stands before ツ and not
        // between ツ and ヅ.
        if (ka_to || ha_ho) return base + 1;
        // ウ is 0x30A6 but ヴ is 0x30F4, far from it; adding 1 would give the small ェ.
        if (kana == 0xFF73) return u'ヴ';
    } else if (mark == kSemiVoicedMark && ha_ho) {
        // The semi-voiced form follows the voiced one: ハ 0x30CF, バ 0x30D0, パ 0x30D1.
        return base + 2;
    }
    // Zero can mean "no" because no combined kana has that code. It is reached for pairs such as ｱ
    // with ﾞ or ｶ with ﾟ, and for a kana at the end of the text, where mark is 0; the caller then
    // converts the kana alone.
    return 0;
}

}  // namespace

// The table holds its own copy of the options, so later changes to the caller's settings need
// SetOptions to take effect.
MessageTable::MessageTable(MessageOptions options) : options_(std::move(options)) {}

// Replaces all options at once. Nothing is cached, so the next LoadMessage uses them, but texts
// already handed out keep the old language and titles until they are loaded again. options_ has no
// lock: do not call this while another thread may be loading a text.
void MessageTable::SetOptions(const MessageOptions& options) { options_ = options; }

// Gives a reference to the live options, not a snapshot: it shows what a later SetOptions puts in,
// and it must not be used after the table is gone.
const MessageOptions& MessageTable::Options() const { return options_; }

// Adapts the text in a fixed order: lookup, widening, titles. The result is a new string each
// time, so a caller may change it freely, for instance to fill in %1. Do not ask for fullWidth on
// a text whose %1 is still to be filled: widening turns it into ％１, which QString::arg does not
// recognise. With English options fullWidth has no effect.
QString MessageTable::LoadMessage(int id, bool fullWidth) const {
    std::optional<QString> text;
    if (options_.Japanese) {
        // The id goes in unchanged, so in Japanese mode a number above 2000 still gives the
        // English text: 2113 gives "Register macro".
        text = Raw(id);
    } else if (id < 2 * kEnglishOffset) {  // larger ids have no English entry (and no overflow)
        text = Raw(id + kEnglishOffset);
    }
    // A number without a text becomes visible on the screen instead of leaving an empty line. The
    // number shown is the one passed in, without the English offset, so 1500 reads the same in
    // both languages.
    if (!text) return QStringLiteral("**NoResource**") + QString::number(id);

    // A widened text can take up to twice the cells: "ish" goes from three to six. Whoever lays it
    // out must measure the returned text, not the table entry.
    if (options_.Japanese && fullWidth) *text = ToFullWidth(*text);
    // Widening comes first, so a widened "Tarvik" is no longer found here.
    if (options_.Title != kDefaultTitle) {
        // Six is the cell width of "Tarvik", so with a shorter title padded to that width the rest
        // of a laid-out line keeps its columns: "Files", five cells wide, gets one blank. The
        // replacement covers all occurrences and distinguishes capitals from small letters.
        text->replace(QStringLiteral("Tarvik"), FitToCells(options_.Title, 6));
    }
    if (options_.NubarTitle != kDefaultNubarTitle) {
        // "Tarnub" is six cells wide as well. No entry of the table holds both names, so a table
        // text has a word for at most one of the two replacements.
        text->replace(QStringLiteral("Tarnub"), FitToCells(options_.NubarTitle, 6));
    }
    return *text;
}

// Finds the text of a number in either language without looking at the options; the number alone
// decides the language. A number without an entry, including a negative one, gives nullopt, and
// LoadMessage turns that into its marker. The text comes back as stored, neither widened nor with
// titles replaced.
std::optional<QString> MessageTable::Raw(int id) {
    // The test is "above 2000", not "from 2000 up": 2000 would be the English number of 1000, and
    // ids start at 1001.
    const bool english = id > 2 * kEnglishOffset;
    // 2113 searches for 1113. The subtraction is made only above 2000, so it cannot overflow;
    // lower ids are searched as they are.
    const int key = english ? id - kEnglishOffset : id;
    // Finds the first entry whose id is not below key by halving the range, about nine comparisons
    // for the few hundred entries. It relies on the id order that the static_assert checks.
    const auto* it = std::ranges::lower_bound(kMessages, key, {}, &Message::id);
    // A key in a gap lands on the next entry, 1127 on 1130, so the id must be compared. The end
    // test comes first because a key above 1939 leaves no entry to read.
    if (it == std::end(kMessages) || it->id != key) return std::nullopt;
    return QString::fromUtf8(english ? it->english : it->japanese);
}

// Turns half-width letters, digits, signs and kana into full-width ones in one pass from left to
// right. Running it on its own output changes nothing, since no character it writes falls into a
// range it converts. "ﾎﾞﾘｭｰﾑ" has six characters and becomes the five of "ボリューム".
QString ToFullWidth(const QString& text) {
    QString result;
    // Enough room from the start: each round adds one character and takes one or two, so the
    // result is never longer than the input.
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Works on 16-bit units. A character outside the basic plane is two surrogate units, which
        // match none of the ranges and pass through in order, so the pair stays whole.
        const char16_t c = text[i].unicode();
        // The blank needs its own case: the shift used for the other signs would make it 0xFF00,
        // which is not a character, whereas the full-width blank is 0x3000.
        if (c == u' ') {
            result += QChar(0x3000);
        } else if (c > 0x20 && c < 0x7F) {
            // 0x21 to 0x7E map in the same order to 0xFF01 to 0xFF5E: "A", 0x41, becomes "Ａ",
            // 0xFF21. The "&" of a menu text and the "%" of a placeholder are widened too and lose
            // their special meaning.
            result += QChar(c + 0xFEE0);
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            // Looks one character ahead for a sound mark. At the last character 0 stands in for
            // it, so nothing past the end is read and nothing combines.
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            if (const char16_t combined = CombinedKana(c, next)) {
                result += QChar(combined);
                // Skips the mark that has been used up; without this ﾎﾞ would become ボ followed by
                // a loose ゛.
                ++i;
            } else {
                // Also takes a mark that fits nothing before it: ｱﾞ becomes ア and then ゛, as the
                // marks have their own places at the end of the table.
                result += QChar(kFullWidthKana[c - 0xFF61]);
            }
        } else {
            // The rest stays as it is: kanji, characters already full-width, and the line breaks
            // and tabs some texts contain.
            result += QChar(c);
        }
    }
    return result;
}

// The width is counted in cells, not characters: a full-width character takes two cells, so three
// of them already fill the six that LoadMessage asks for. Counting characters would shift whatever
// stands to the right of the name.
QString FitToCells(const QString& text, int cells) { return PadCells(text, cells, PadSide::Left); }
