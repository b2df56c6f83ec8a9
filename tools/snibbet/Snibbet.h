#pragma once
// Snibbet puts its command line on the clipboard. On X11 the clipboard's text belongs to a
// running program, so a server process keeps offering it until another program takes the
// clipboard over (a clipboard manager that copies it does so at once); the caller gets control
// back as soon as the server owns the clipboard.
#include <QString>
#include <QStringList>

namespace Snibbet {

// The payload: the arguments as received, joined by one blank each.
QString Payload(const QStringList& arguments);

// Starts the server holding `text` and returns once it owns the clipboard (true) or failed
// (false, with the reason in `error`). Must run before any Qt application object exists.
bool PlaceOnClipboard(const QString& text, QString* error, int argc, char** argv);

}  // namespace Snibbet
