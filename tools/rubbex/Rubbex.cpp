/*
 * Reads the options from the joined arguments, then either shows the usage box or empties the
 * trash. The desktop object handles what the user sees; it also receives the emptier, so that it
 * can run the removal with or without a progress window. The message level controls the question,
 * the progress window, the sound and the closing box, while failures are reported at every level.
 * Both objects are held by reference and must outlive the Rubbex.
 */
#include "tools/rubbex/Rubbex.h"

#include "tools/rubbex/RubbexOptions.h"

Rubbex::Rubbex(RubbexDesktop& desktop, TrashEmptier& emptier, QString exeName)
    : desktop_(desktop), emptier_(emptier), exeName_(std::move(exeName)) {}

QString Rubbex::UsageText(const QString& exeName) {
    const QString cr = QStringLiteral("\r"), tab = QStringLiteral("\t");
    return Title + QStringLiteral(" Version ") + QString::number(TARVIK_VERSION_MAJOR) +
           QLatin1Char('.') + QString::number(TARVIK_VERSION_MINOR) + QLatin1Char('.') +
           QString::number(TARVIK_VERSION_PATCH) + cr + QStringLiteral("用途: ごみ箱を空にする。") +
           cr + cr + QStringLiteral("使用方法: ") + exeName +
           QStringLiteral(" [/W=ウィンドウハンドル] [/S=メッセージレベル]") + cr + tab +
           QStringLiteral("/W=") + tab + QStringLiteral("ウィンドウハンドルを指定します。") + cr +
           tab + QStringLiteral("/S=") + tab +
           QStringLiteral("0: 全てのメッセージを表示します。(デフォルト)") + cr + tab + tab +
           QStringLiteral("1: 問い合わせ・終了時のメッセージを表示しません。") + cr + tab + tab +
           QStringLiteral("2: ごみ箱を空にするに割り当てられているサウンドも再生しません。") + cr +
           tab + tab + QStringLiteral("3: ごみ箱を空にする時のゲージのダイアログも表示しません。");
}

int Rubbex::Run(const QStringList& arguments) {
    // The arguments as one command line, read the way the tool always read its line.
    const QStringList tokens = RubbexOptions::Tokens(arguments.join(QLatin1Char(' ')));
    const RubbexOptions options =
        RubbexOptions::Read(tokens, [this](qint64 handle) { return desktop_.IsWindow(handle); });
    // The owner is 0 or a handle that passed isWindow, even when reading stopped early, so it can
    // be given to the usage box as it is.
    if (options.usage) {
        desktop_.ShowBox(options.owner, UsageText(exeName_), RubbexIcon::None);
        return 0;
    }
    Empty(options.owner, options.level);
    return 0;
}

// At level 1, for example, nothing is asked, the progress window shows, the sound plays if
// anything was removed and no closing box follows. At level 3 only the failure report can appear.
void Rubbex::Empty(qint64 owner, int level) {
    // Level 0 asks first (nothing to ask about in an empty trash); a No ends quietly.
    if (level == 0) {
        const int items = emptier_.CountItems();
        if (items > 0 && !desktop_.ConfirmEmpty(owner, items)) return;
    }
    const TrashEmptier::Outcome outcome = desktop_.RunEmpty(owner, level < 3, emptier_);
    if (!outcome.failures.isEmpty()) desktop_.ReportFailures(owner, outcome.failures);
    if (level < 2 && outcome.removed > 0) desktop_.PlayEmptySound();
    if (level != 0) return;
    if (outcome.ok())
        desktop_.ShowBox(owner, Succeeded, RubbexIcon::Exclamation);
    else
        desktop_.ShowBox(owner, Failed, RubbexIcon::Error);
}
