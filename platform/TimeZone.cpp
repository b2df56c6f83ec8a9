/*
 * Sets TZ if it is unset, then loads the zone.
 */
#include "platform/TimeZone.h"

#include <cstdlib>
#include <ctime>

void NameLocalTimeZone() {
    if (std::getenv("TZ") != nullptr) return;
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
}
