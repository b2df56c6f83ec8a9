#pragma once
// ish text conversion through Ish32.DLL (ArchiveDLL 0) or Aish32.DLL with AishMV32.DLL (1).
// Either set is loaded by name; when it is not there every command fails and the callers show
// the missing-library messages.
#include <QString>
#include <functional>
#include <memory>

class ArchiverLibraries;
class ArchiverLibrary;

class cIsh {
  public:
    cIsh(const ArchiverLibraries& libraries, int archiveDll);

    int ArchiveDLL = 0;
    void* hwnd = nullptr;
    int MaxFileCount = 256;

    // Assigning runs the library set at once.
    void SetCommandLine(const QString& line);
    const QString& CommandLine() const { return commandLine_; }
    // The output with a carriage return in front of every line feed.
    QString OutPut() const;
    int ReturnCode() const { return returnCode_; }
    bool Running() const;
    int Version() const;
    int Version2() const;
    bool CheckArchive(const QString& file);

    // Whether the set chosen by `ishMode` is present, and its name for messages.
    static bool SetFound(const ArchiverLibraries& libraries, int ishMode);
    static QString SetName(int ishMode);

    // Decodes an ish file into `destination`; the result text (messages from `message`).
    static QString Decode(const ArchiverLibraries& libraries, int ishMode, const QString& file,
                          const QString& destination, const std::function<QString(int)>& message);

  private:
    int Run(const char* entry, const std::shared_ptr<ArchiverLibrary>& library, const QString& line,
            bool withWindow);

    std::shared_ptr<ArchiverLibrary> ish_;
    std::shared_ptr<ArchiverLibrary> aish_;
    std::shared_ptr<ArchiverLibrary> aishmv_;
    QString commandLine_;
    QString output_;
    int returnCode_ = 0;
};
