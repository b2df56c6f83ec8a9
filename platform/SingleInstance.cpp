/*
 * Lets a second start find the first through a named local socket. The probing calls each open a
 * short connection of their own, while Listen keeps a server whose callbacks run from the Qt event
 * loop. Both sides must derive the same socket name, which InstanceName builds from the program
 * name, the user id and the display session.
 */
#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

#include "platform/InstanceName.h"

namespace {
class LocalSocketInstance : public SingleInstance {
public:
    explicit LocalSocketInstance(const QString& name) : name_(name) {}

    bool OtherInstanceRunning() override {
        QLocalSocket socket;
        socket.connectToServer(name_);
        // Blocks for at most 500 ms. Nothing is written, so the running instance sees a connection
        // but does not activate.
        return socket.waitForConnected(500);
    }

    bool ActivateOther() override {
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (!socket.waitForConnected(500)) return false;
        socket.write("activate\n");
        // write() may only fill the socket's buffer; this pushes the bytes out before the local
        // object is destroyed.
        socket.waitForBytesWritten(500);
        socket.disconnectFromServer();
        return true;
    }

    void Listen(std::function<void()> onActivate) override {
        onActivate_ = std::move(onActivate);
        server_ = std::make_unique<QLocalServer>();
        // Only this user may connect.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_->listen(name_)) {
            // A stale socket from a crashed instance: nobody answered, so it can go.
            QLocalServer::removeServer(name_);
            server_->listen(name_);
        }
        QObject::connect(server_.get(), &QLocalServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied.
            while (QLocalSocket* s = server_->nextPendingConnection()) {
                // With the socket as context, the connection ends when the socket does.
                QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
                    if (s->readAll().startsWith("activate") && onActivate_) onActivate_();
                    s->disconnectFromServer();
                });
                // The socket may still be inside its own signal here, so it is deleted later from
                // the event loop.
                QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

private:
    QString name_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> onActivate_;
};
}  // namespace

QString InstanceName(const QString& name, unsigned uid, const QString& waylandDisplay,
                     const QString& xDisplay) {
    QString session;
    // Wayland wins when both are set, as DISPLAY may then belong to its X server.
    if (!waylandDisplay.isEmpty()) {
        session = QStringLiteral("wayland-") + waylandDisplay;
    } else if (!xDisplay.isEmpty()) {
        session = xDisplay;
        // host:display.screen; the screen number is the same display.
        const qsizetype colon = session.lastIndexOf(QLatin1Char(':'));
        // Searching after the colon leaves dots in the host name alone: "localhost:10.0" is cut to
        // "localhost:10" and ends as "xlocalhost_10".
        const qsizetype dot = session.indexOf(QLatin1Char('.'), colon + 1);
        if (colon >= 0 && dot > colon) session.truncate(dot);
        session = QStringLiteral("x") + session;
    }
    // A socket name is one file name: no separators in it.
    for (QChar& c : session)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    QString out = name + QLatin1Char('-') + QString::number(uid);
    // With no display set the name stops at the user id, such as "app-1000".
    if (!session.isEmpty()) out += QLatin1Char('-') + session;
    return out;
}

std::unique_ptr<SingleInstance> MakeLocalSocketInstance(const QString& name) {
    return std::make_unique<LocalSocketInstance>(
        InstanceName(name, getuid(), QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY")),
                     QString::fromLocal8Bit(qgetenv("DISPLAY"))));
}
