#include "tools/rubbex/QtRubbexDesktop.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QWindow>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

bool Japanese() { return QLocale::system().language() == QLocale::Japanese; }

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

QString ConfirmText(int items) {
    return Japanese() ? QStringLiteral("ごみ箱の %1 個の項目を完全に削除しますか？").arg(items)
                      : QStringLiteral("Permanently delete the %1 items in the trash?").arg(items);
}

QString FailureText(const QStringList& failures) {
    const int shown = std::min<int>(failures.size(), 15);
    QString text = Japanese() ? QStringLiteral("次の項目は削除できませんでした:\n")
                              : QStringLiteral("These items could not be deleted:\n");
    text += failures.mid(0, shown).join(QLatin1Char('\n'));
    if (failures.size() > shown) text += QStringLiteral("\n… (+%1)").arg(failures.size() - shown);
    return text;
}

}  // namespace

bool QtRubbexDesktop::IsWindow(qint64 handle) {
    if (handle == 0) return false;
    xcb_connection_t* connection = X11Connection();
    // Windows of other programs cannot be named where there is no X11; a handle is taken on trust.
    if (!connection) return true;
    auto cookie = xcb_get_window_attributes(connection, static_cast<xcb_window_t>(handle));
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> reply(
        xcb_get_window_attributes_reply(connection, cookie, &error), &free);
    free(error);
    return reply != nullptr;
}

std::unique_ptr<QWindow> QtRubbexDesktop::Own(QWidget& widget, qint64 owner) {
    widget.setAttribute(Qt::WA_NativeWindow);
    widget.winId();
    if (owner == 0 || !X11Connection() || !widget.windowHandle()) return nullptr;
    std::unique_ptr<QWindow> foreign(QWindow::fromWinId(static_cast<WId>(owner)));
    widget.windowHandle()->setTransientParent(foreign.get());
    return foreign;
}

void QtRubbexDesktop::ShowBox(qint64 owner, const QString& text, RubbexIcon icon) {
    QMessageBox box(icon == RubbexIcon::Error         ? QMessageBox::Critical
                    : icon == RubbexIcon::Exclamation ? QMessageBox::Warning
                                                      : QMessageBox::NoIcon,
                    Rubbex::Title, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::Ok);
    // The usage lines line up on tabs: give them room rather than wrapping them.
    if (text.contains(QLatin1Char('\t'))) box.setStyleSheet(QStringLiteral("QLabel { min-width: 40em; }"));
    const auto ownerWindow = Own(box, owner);
    box.raise();
    box.activateWindow();
    box.exec();
}

bool QtRubbexDesktop::ConfirmEmpty(qint64 owner, int items) {
    QMessageBox box(QMessageBox::Warning, Rubbex::Title, ConfirmText(items),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    const auto ownerWindow = Own(box, owner);
    box.raise();
    box.activateWindow();
    return box.exec() == QMessageBox::Yes;
}

TrashEmptier::Outcome QtRubbexDesktop::RunEmpty(qint64 owner, bool showProgress,
                                                TrashEmptier& emptier) {
    if (!showProgress) return emptier.Empty();
    QProgressDialog dialog(Japanese() ? QStringLiteral("ごみ箱を空にしています...")
                                      : QStringLiteral("Emptying the trash..."),
                           Japanese() ? QStringLiteral("キャンセル") : QStringLiteral("Cancel"), 0,
                           0);
    dialog.setWindowTitle(Rubbex::Title);
    dialog.setMinimumDuration(500);
    const auto ownerWindow = Own(dialog, owner);
    std::atomic<bool> cancel{false};
    QObject::connect(&dialog, &QProgressDialog::canceled, [&cancel] { cancel = true; });
    QEventLoop loop;
    TrashEmptier::Outcome outcome;
    QPointer<QProgressDialog> guard(&dialog);
    std::thread worker([&] {
        outcome = emptier.Empty(
            [&](int done, int total, const QString& name) {
                QMetaObject::invokeMethod(&dialog, [guard, done, total, name] {
                    if (!guard) return;
                    guard->setMaximum(total);
                    guard->setValue(done);
                    guard->setLabelText(name);
                });
            },
            &cancel);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return outcome;
}

void QtRubbexDesktop::ReportFailures(qint64 owner, const QStringList& failures) {
    for (const QString& failure : failures)
        std::fprintf(stderr, "Rubbex: %s\n", qPrintable(failure));
    QMessageBox box(QMessageBox::Critical, Rubbex::Title, FailureText(failures), QMessageBox::Ok);
    box.setDetailedText(failures.join(QLatin1Char('\n')));
    const auto ownerWindow = Own(box, owner);
    box.exec();
}

void QtRubbexDesktop::PlayEmptySound() {
    // The sound theme's own event for an emptied trash, where a player is installed.
    const QString player = QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
    if (!player.isEmpty())
        QProcess::startDetached(player, {QStringLiteral("-i"), QStringLiteral("trash-empty"),
                                         QStringLiteral("-d"), Rubbex::Title});
}

void ConsoleRubbexDesktop::ShowBox(qint64, const QString& text, RubbexIcon) {
    std::fprintf(stderr, "%s\n",
                 qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
}

bool ConsoleRubbexDesktop::ConfirmEmpty(qint64, int items) {
    if (!isatty(STDIN_FILENO)) return false;
    std::fprintf(stderr, "%s [y/N] ", qPrintable(ConfirmText(items)));
    std::fflush(stderr);
    char answer[16] = {};
    if (!std::fgets(answer, sizeof answer, stdin)) return false;
    return answer[0] == 'y' || answer[0] == 'Y';
}

TrashEmptier::Outcome ConsoleRubbexDesktop::RunEmpty(qint64, bool, TrashEmptier& emptier) {
    return emptier.Empty();
}

void ConsoleRubbexDesktop::ReportFailures(qint64, const QStringList& failures) {
    for (const QString& failure : failures)
        std::fprintf(stderr, "Rubbex: %s\n", qPrintable(failure));
}
