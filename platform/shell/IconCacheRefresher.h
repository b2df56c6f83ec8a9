#pragma once
// Makes the desktop pick up changed icons of the user's icon themes: each theme directory is
// touched (icon loaders reload a theme whose directory changed) and a theme cache that already
// exists is rebuilt with gtk-update-icon-cache — the same as `xdg-icon-resource forceupdate`,
// done here directly so it acts on exactly the data directory we are given. A cache is never
// created where there was none.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class HelperRunner;

class IconCacheRefresher {
  public:
    IconCacheRefresher(QString dataHome, HelperRunner& runner);

    // $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
    static QString DataHomeFrom(const QProcessEnvironment& environment);

    // Refreshes every theme under <dataHome>/icons, or only `theme` when given. Returns the
    // themes refreshed; none when the user has no icon directory.
    QStringList Refresh(const QString& theme = QString());

  private:
    QString dataHome_;
    HelperRunner& runner_;
};
