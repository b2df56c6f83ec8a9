/*
 * Runs the settings sheet once per call and carries the active page from one opening to the next
 * through the settings file. It also answers whether the display has a compositor, by platform
 * name or by asking the X server.
 */
#include "settings_dialog/COstrumApp.h"

#include <xcb/xcb.h>

#include <QGuiApplication>

#include "settings_dialog/CPropertySheet.h"
#include "settings_dialog/CSetting.h"

namespace {
const QString kSection = QStringLiteral("Tarvik");
const QString kActivePage = QStringLiteral("ActivePage");
}  // namespace

COstrumApp::COstrumApp(bool newer) : newerSystem(newer) {}

int COstrumApp::ShowDlg(const QString& caption, const OstrumPlace& place) {
    int start = CSetting(place).ReadInt(kSection, kActivePage, 0);
    // A stored number outside the seven pages, such as 7 or -1, opens the first page.
    if (start < 0 || start > 6) start = 0;
    CPropertySheet sheet(caption, *this, place);
    sheet.SetActivePage(start);
    const int result = sheet.exec() == QDialog::Accepted ? 1 : 2;
    // Cancel leaves the stored page number as it was.
    if (result == 1) CSetting(place).WriteInt(kSection, kActivePage, activePage);
    return result;
}

bool COstrumApp::DisplayComposites() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QStringLiteral("wayland"))) return true;
    if (platform != QStringLiteral("xcb")) return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* c = x11->connection();
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(0);
    // The 1 means "only if it exists": an unknown name yields XCB_ATOM_NONE instead of a new atom,
    // and so no compositor.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atom) return false;
    const xcb_atom_t selection = atom->atom;
    // xcb hands replies over to the caller, who must free them.
    free(atom);
    if (selection == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    if (!owner) return false;
    const bool present = owner->owner != XCB_NONE;
    free(owner);
    return present;
}
