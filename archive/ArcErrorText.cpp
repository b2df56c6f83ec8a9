/*
 * Turns the numeric result of an archiver library into the sentence shown to the user. A single
 * switch picks the text, and the library name or the archive type label is put in where the
 * sentence speaks of one. Nothing is stored, so the result depends on the three arguments alone.
 * Every code except 0 gives a text that is not empty, because codes without an entry fall to the
 * default branch.
 */
#include "archive/ArcErrorText.h"

QString ArcErrorText(int code, const QString& library, const QString& label) {
    const QString& L = library;
    const QString& T = label;
    switch (code) {
        // The empty text means success. Callers that join messages can add it without a test.
        case 0:
            return {};
        case 0x8005:
            return QStringLiteral("展開する為のﾃﾞｨｽｸの空きが足りません。");
        case 0x8006:
            return QStringLiteral("展開先のﾌｧｲﾙはﾘｰﾄﾞｵﾝﾘｰです。");
        case 0x8007:
            return QStringLiteral("ﾕｰｻﾞｰによって展開をｽｷｯﾌﾟされました。");
        case 0x8008:
            return QStringLiteral("格納ﾌｧｲﾙの種類がMS-DOSで扱える形式(BINARY 及び TEXT)以外です。");
        case 0x8009:
            // The caller's library name starts this sentence. With "UnLHA32.DLL" it reads
            // "UnLHA32.DLLで扱えない…", with no space between the two.
            return L + QStringLiteral("で扱えない格納ﾓｰﾄﾞで格納されています。");
        case 0x800A:
            return QStringLiteral("格納ﾌｧｲﾙにﾊﾟｽﾜｰﾄﾞがかかっています。");
        case 0x800B:
            return QStringLiteral("格納ﾌｧｲﾙが") + L +
                   QStringLiteral("が対応していないﾊﾞｰｼﾞｮﾝの形式です。");
        case 0x800C:
            return QStringLiteral("格納ﾌｧｲﾙのﾁｪｯｸｻﾑが合っていません。");
        case 0x800D:
            return QStringLiteral("展開時にﾌｧｲﾙを開けませんでした。");
        case 0x800E:
            return QStringLiteral("より新しいﾌｧｲﾙが展開先に存在しています。");
        case 0x800F:
            return QStringLiteral("ﾌｧｲﾙは解凍先に存在していません。");
        case 0x8010:
            return QStringLiteral("ﾌｧｲﾙが展開先に既に存在しています。");
        case 0x8011:
            return QStringLiteral(
                "格納ﾌｧｲﾙ数が限界を超えている。処理は正常に行われているが、限界を超えた部分について"
                "は情報は選られない。");
        case 0x8012:
            return QStringLiteral("ﾃﾞｨﾚｸﾄﾘが作成できません。");
        case 0x8013:
            return QStringLiteral("展開中に書き込みｴﾗｰが生じました。");
        case 0x8014:
            // From here to 0x801B the sentences are about the archive file and carry the type
            // label: "Lzh" gives "Lzhﾌｧｲﾙの…". An empty label still leaves a readable sentence, so
            // a type without a label may pass one.
            return T + QStringLiteral("ﾌｧｲﾙのﾊﾌﾏﾝｺｰﾄﾞが壊れています。");
        case 0x8015:
            return T + QStringLiteral("ﾌｧｲﾙのｺﾒﾝﾄﾍｯﾀﾞが壊れています。");
        case 0x8016:
            return T + QStringLiteral("ﾌｧｲﾙのﾍｯﾀﾞのﾁｪｯｸｻﾑが合っていません。");
        case 0x8017:
            return T + QStringLiteral("ﾌｧｲﾙのﾍｯﾀﾞが壊れています。");
        case 0x8018:
            return T + QStringLiteral("ﾌｧｲﾙを開く事が出来ません。");
        case 0x8019:
            return T + QStringLiteral("ﾌｧｲﾙ名の指定がされていません。");
        case 0x801A:
            return T + QStringLiteral("ﾌｧｲﾙの読み込み時に読み込みｴﾗｰが出ました。");
        case 0x801B:
            return QStringLiteral("指定されたﾌｧｲﾙは") + T + QStringLiteral("ﾌｧｲﾙではありません。");
        case 0x801C:
            return QStringLiteral("ｺﾏﾝﾄﾞ指定が間違っています。");
        case 0x801D:
            return QStringLiteral("作業用のためのﾋｰﾌﾟﾒﾓﾘが不足しています。");
        case 0x801E:
            return QStringLiteral("ｸﾞﾛｰﾊﾞﾙﾒﾓﾘが不足しています。");
        case 0x801F:
            return QStringLiteral("既に別のﾌﾟﾛｾｽから") + L + QStringLiteral("が呼ばれています。");
        case 0x8020:
            return QStringLiteral("ﾕｰｻﾞｰによって解凍を中断されました。");
        // The codes are not contiguous: 0x8021 to 0x8024 and 0x8026 to 0x802B have no text and
        // take the default branch.
        case 0x8025:
            return QStringLiteral("作業ﾌｧｲﾙがｵｰﾌﾟﾝできません。");
        case 0x802C:
            return QStringLiteral("作業ファイルの書庫への書き戻しができませんでした。");
        case 0x802D:
            return QStringLiteral("書庫のデータが欠落しています。");
        case 0x802E:
            return QStringLiteral("この SFX への書庫操作は行えません。");
        case 0x802F:
            return QStringLiteral("作業ファイルの書き戻しに必要なディスクの空きがありません。");
        case 0x8030:
            return QStringLiteral("ファイルへのアクセスが許可されていません。");
        case 0x8031:
            return QStringLiteral("ファイルが見つかりません。");
        case 0x8032:
            return QStringLiteral("ログファイルのエラーです。");
        default:
            // The cast to unsigned keeps a negative code from being printed with a minus sign: -1
            // becomes "&HFFFFFFFF", and 0x8021 becomes "&H8021". Only the digits are put in upper
            // case.
            return QStringLiteral("定義されていない未知のｴﾗｰです。&H") +
                   QString::number(unsigned(code), 16).toUpper();
    }
}
