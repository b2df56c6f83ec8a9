#pragma once
// Yz1: YZ1 archives, which may be encrypted; the password is asked for by the library's dialog.
#include <QDateTime>

#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class cYZ1 : public ArchiverWrapper {
  public:
    cYZ1(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    QString Password;

    bool CheckArchive(const QString& file) override;
    int SetArcFile(const QString& file) override;
    void Pack(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);
    // The member list as text, read with the given password.
    QString Listing(const QString& archive, const QDateTime& archiveTime, const QString& password);

  protected:
    void AfterOpen(void* handle) override;
};
