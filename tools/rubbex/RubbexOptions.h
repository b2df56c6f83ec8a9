#pragma once
// Rubbex's command line: "/W=" owner window and "/S=" message level, in any order.
#include <QString>
#include <QStringList>
#include <functional>

struct RubbexOptions {
    bool usage = false;  // reading stopped: show the usage box and empty nothing
    qint64 owner = 0;    // owner window, 0 for none
    int level = 0;       // 0 all messages ... 3 no progress window

    // Cuts the line into tokens: blanks separate, double quotes group and are dropped.
    static QStringList Tokens(const QString& line);
    // Reads the tokens in order; isWindow tells whether a handle names a window.
    static RubbexOptions Read(const QStringList& tokens,
                              const std::function<bool(qint64)>& isWindow);
};
