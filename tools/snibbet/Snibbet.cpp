#include "tools/snibbet/Snibbet.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>

namespace {

void ToDevNull() {
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) return;
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
    if (null > STDERR_FILENO) ::close(null);
}

xcb_atom_t Atom(xcb_connection_t* x11, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        x11, xcb_intern_atom(x11, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t SelectionOwner(xcb_connection_t* x11, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(x11, xcb_get_selection_owner(x11, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return owner;
}

// The server process: owns the clipboard and answers requests for it until it is taken over.
[[noreturn]] void Serve(const QString& text, int ready, int argc, char** argv) {
    ::setsid();
    if (::chdir("/") != 0) {
        // The directory the caller stood in does not matter to us; staying there is harmless.
    }
    ToDevNull();  // the caller's pipes must not wait for us
    // The clipboard we serve is the X server's (XWayland's on a Wayland desktop).
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    auto* data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data, QClipboard::Clipboard);
    const char answer = clipboard->ownsClipboard() ? '1' : '0';
    if (::write(ready, &answer, 1) != 1 || answer != '1') ::_exit(1);
    ::close(ready);
    // Another client taking the selection must end us, but Qt's X clipboard does not always
    // say so: it ignores a takeover stamped within the millisecond it took ownership, and then
    // believes it still owns the clipboard. So the X server is asked who owns it now.
    xcb_connection_t* x11 = nullptr;
    if (auto* native = app.nativeInterface<QNativeInterface::QX11Application>())
        x11 = native->connection();
    const xcb_atom_t selection = x11 ? Atom(x11, "CLIPBOARD") : xcb_atom_t(XCB_ATOM_NONE);
    const xcb_window_t ours = x11 ? SelectionOwner(x11, selection) : xcb_window_t(XCB_WINDOW_NONE);
    auto endWhenLost = [clipboard, x11, selection, ours] {
        const bool lost = !clipboard->ownsClipboard() ||
                          (x11 && SelectionOwner(x11, selection) != ours);
        if (lost) QCoreApplication::quit();
    };
    QObject::connect(clipboard, &QClipboard::changed, [endWhenLost](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard) endWhenLost();
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, endWhenLost);
    watch.start(500);
    ::_exit(app.exec());
}

}  // namespace

namespace Snibbet {

QString Payload(const QStringList& arguments) { return arguments.join(QLatin1Char(' ')); }

bool PlaceOnClipboard(const QString& text, QString* error, int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        if (error) *error = QStringLiteral("no display: there is no clipboard to put the text on");
        return false;
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        if (error) *error = QStringLiteral("cannot start the clipboard server");
        return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        if (error) *error = QStringLiteral("cannot start the clipboard server");
        return false;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        // A second fork leaves the server to init, so no caller ever collects a zombie.
        const pid_t server = ::fork();
        if (server != 0) ::_exit(server < 0 ? 1 : 0);
        Serve(text, pipeFds[1], argc, argv);
    }
    ::close(pipeFds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    char answer = 0;
    struct pollfd wait {
        pipeFds[0], POLLIN, 0
    };
    bool owned = false;
    // The server answers once it owns the clipboard; a server that dies closes the pipe.
    if (::poll(&wait, 1, 10000) == 1 && ::read(pipeFds[0], &answer, 1) == 1) owned = answer == '1';
    ::close(pipeFds[0]);
    if (!owned && error) *error = QStringLiteral("the clipboard could not be taken over");
    return owned;
}

}  // namespace Snibbet
