// The single-instance socket is per user and per desktop session.
#include <gtest/gtest.h>

#include "platform/InstanceName.h"
#include "support/QtPrinters.h"

// The colon of an X display becomes an underscore and the screen number is cut, so host:10.0 ends
// in xhost_10. A Wayland name wins over the X display, and its slashes become underscores because
// the result has to be one plain name. With neither set, the user id alone remains.
TEST(SingleInstanceName, ScopedToUserAndSession) {
    struct Row {
        unsigned uid;
        const char* wayland;
        const char* x;
        const char* name;
    } rows[] = {
        {1000, "", ":0", "Tarvik-1000-x_0"},
        {1000, "", ":0.1", "Tarvik-1000-x_0"},  // another screen of the same display
        {1000, "", ":1", "Tarvik-1000-x_1"},
        {1000, "", "host:10.0", "Tarvik-1000-xhost_10"},
        {1001, "", ":0", "Tarvik-1001-x_0"},
        {1000, "wayland-0", ":0", "Tarvik-1000-wayland-wayland-0"},
        {1000, "/run/user/1000/wayland-1", "", "Tarvik-1000-wayland-_run_user_1000_wayland-1"},
        {1000, "", "", "Tarvik-1000"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(InstanceName("Tarvik", r.uid, r.wayland, r.x), QString::fromUtf8(r.name))
            << r.wayland << " " << r.x;
}

TEST(SingleInstanceName, DisplaysDiffer) {
    // The user is the same, so the display must tell the sessions apart.
    EXPECT_NE(InstanceName("Tarvik", 1000, "", ":0"), InstanceName("Tarvik", 1000, "", ":1"));
    EXPECT_NE(InstanceName("Tarvik", 1000, "wayland-0", ""),
              InstanceName("Tarvik", 1000, "wayland-1", ""));
}
