/*
 * Touches the user's icon theme directories and rebuilds the caches they already have. Refresh
 * works on the data directory given to the constructor, which DataHomeFrom can derive from an
 * environment, and starts the cache tool through the HelperRunner.
 */
#include "platform/shell/IconCacheRefresher.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/shell/HelperRunner.h"

IconCacheRefresher::IconCacheRefresher(QString dataHome, HelperRunner& runner)
    : dataHome_(std::move(dataHome)), runner_(runner) {}

QString IconCacheRefresher::DataHomeFrom(const QProcessEnvironment& environment) {
    const QString xdg = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // A relative or empty XDG_DATA_HOME is ignored.
    if (xdg.startsWith(QLatin1Char('/'))) return QDir::cleanPath(xdg);
    return QDir::cleanPath(environment.value(QStringLiteral("HOME")) +
                           QStringLiteral("/.local/share"));
}

QStringList IconCacheRefresher::Refresh(const QString& theme) {
    QStringList done;
    const QDir icons(dataHome_ + QStringLiteral("/icons"));
    if (!icons.exists()) return done;
    QStringList themes = theme.isEmpty()
                             ? icons.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
                             : QStringList{theme};
    for (const QString& name : themes) {
        const QString dir = icons.filePath(name);
        const QFileInfo info(dir);
        // isDir follows links, so the link test is needed as well: touching a linked theme would
        // change a directory elsewhere.
        if (!info.isDir() || info.isSymLink()) continue;
        // A new modification time tells icon loaders that the theme changed.
        if (::utimensat(AT_FDCWD, QFile::encodeName(dir).constData(), nullptr, 0) != 0) continue;
        // The rebuild has to follow the touch, as GTK ignores a cache older than its theme
        // directory.
        if (QFileInfo::exists(dir + QStringLiteral("/icon-theme.cache"))) {
            QStringList args{QStringLiteral("--force"), QStringLiteral("--quiet")};
            if (!QFileInfo::exists(dir + QStringLiteral("/index.theme")))
                args << QStringLiteral("--ignore-theme-index");
            // The exit code is not used: a theme counts as refreshed once touched, even without
            // the tool.
            runner_.Run(QStringLiteral("gtk-update-icon-cache"), args << dir);
        }
        done << name;
    }
    return done;
}
