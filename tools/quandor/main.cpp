// Quandor: makes the desktop pick up changed icons of the user's icon themes. It never says
// anything and always ends with 0; a user without an icon directory has nothing to refresh.
#include <QCoreApplication>
#include <QProcessEnvironment>

#include "platform/shell/HelperRunner.h"
#include "platform/shell/IconCacheRefresher.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    ProcessHelperRunner helpers(environment);
    IconCacheRefresher(IconCacheRefresher::DataHomeFrom(environment), helpers).Refresh();
    return 0;
}
