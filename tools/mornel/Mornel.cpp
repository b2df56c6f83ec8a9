#include "tools/mornel/Mornel.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStandardPaths>

Mornel::Mornel(QStringList path, Starter starter, BusRequest bus)
    : path_(std::move(path)), starter_(std::move(starter)), bus_(std::move(bus)) {}

int Mornel::Run() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver"), path_);
    if (!tool.isEmpty() && starter_(tool, {QStringLiteral("activate")})) return 1;
    return bus_ && bus_() ? 1 : 0;
}

bool Mornel::ActivateOverSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
    if (!bus.interface() || !bus.interface()->isServiceRegistered(service)) return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                       service, QStringLiteral("SetActive"));
    call << true;
    // The answer only says the request arrived; it comes before the screen saver does anything.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}
