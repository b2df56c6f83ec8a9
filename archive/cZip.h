#pragma once
// ZIP archives through the ZIP extractor (UnZip32, else LMZip32) and compressor (Zip32J, else
// LMZip32), or through 7-zip32 when Use7ZipDLL is set.
#include <memory>

#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"
#include "archive/c7zip.h"

class cZip : public ArchiverWrapper {
  public:
    cZip(const ArchiverLibraries& libraries, ArchiveNotifier* notifier);

    bool Use7ZipDLL = false;
    int TestMode = 0;

    // The compressor's command entry (or 7-zip32's); runs at once.
    void SetZipCommandLine(const QString& line);
    const QString& ZipCommandLine() const { return zipCommandLine_; }
    // The extractor's command entry (or 7-zip32's); runs at once.
    void SetUnZipCommandLine(const QString& line);
    const QString& UnZipCommandLine() const { return CommandLine(); }
    bool ZipRunning() const;
    bool UnZipRunning() const;
    int ZipVersion() const;
    int UnZipVersion() const;
    int LMZipVersion() const;
    int IZipVersion() const;
    int ZCryptVersion() const;

    void WatchStop(const std::atomic<bool>* stop, std::atomic<int>* permille = nullptr) override;
    bool CheckArchive(const QString& file) override;
    int SetArcFile(const QString& file) override;
    void Pack(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Move(const QString& a, const QString& s, const QString& f, int o = ArcCommand::kNoOption,
              const QString& x = {});
    void Extract(const QString& a, const QString& d, const QString& f = {},
                 int o = ArcCommand::kNoOption);

    // Members parsed from the extractor's "-l" output (old compressors only list that way).
    static void ParseListing(const QString& text, ArcFiles& files);

  private:
    c7zip& SevenZip();
    void TakeResult(ArchiverWrapper& from);

    const ArchiverLibraries& libraries_;
    std::unique_ptr<ArchiverWrapper> compressor_;
    std::unique_ptr<c7zip> sevenZip_;
    QString zipCommandLine_;
};
