#pragma once
// Mornel asks the desktop to start its screen saver now and ends at once: through
// `xdg-screensaver activate`, which knows the desktops' own screen savers, or else the
// freedesktop ScreenSaver interface on the session bus. Nothing waits for the screen saver.
#include <QString>
#include <QStringList>
#include <functional>

class Mornel {
  public:
    // Starts a program without waiting for it; true when it started.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
    // Sends the D-Bus request without waiting for the screen saver; true when it was delivered.
    using BusRequest = std::function<bool()>;

    Mornel(QStringList path, Starter starter, BusRequest bus);
    // The exit code: 1 when the request went out, 0 when it could not.
    int Run();

    // The real session-bus request (org.freedesktop.ScreenSaver.SetActive(true)).
    static bool ActivateOverSessionBus();

  private:
    QStringList path_;
    Starter starter_;
    BusRequest bus_;
};
