#pragma once
// The name of the single-instance socket: one running program per user and desktop session.
// A start on another display (or Wayland session) is a program of its own, since a window
// there could not be seen.
#include <QString>

// The executable's name, the user and the session: the Wayland display when there is one,
// else the X display with its screen number left out (":0.0" and ":0" are one display).
QString InstanceName(const QString& name, unsigned uid, const QString& waylandDisplay,
                     const QString& xDisplay);
