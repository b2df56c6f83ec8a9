#pragma once
// 7-zip32: 7Z archives (and ZIP when asked to); names and commands in UTF-8.
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"

class FileSystem;

class c7zip : public ArchiverWrapper {
  public:
    c7zip(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    int SubVersion() const;
    int SetArcFile(const QString& file) override;
    void Pack(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    // 7-zip32 has no compress-and-move: nothing is sent.
    void Move(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);
    // Writes SfxFileName(archive): the module's bytes followed by the archive's. The module is
    // looked for on the program search path only.
    bool BuildSfxFile(FileSystem& files, const QString& module, const QString& archive);
    // The archive's name up to and including the last "." of its file name, then "exe".
    static QString SfxFileName(const QString& archive);
    bool IsSolid(const QString& archive);

  protected:
    int RunEntry(const QString& line, QString& output) override;

  private:
    const ArchiverLibraries& libraries_;
};
