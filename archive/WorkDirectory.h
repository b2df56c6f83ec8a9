#pragma once
// A private work directory for one member operation: <temp>/<exe>.NNN, the first number of
// 000 to 999 that names nothing yet, made with mode 0700 and removed with everything in it
// when this object goes.
#include <QString>

class FileSystem;

class WorkDirectory {
  public:
    // Made and removed through `files`.
    WorkDirectory(FileSystem& files, const QString& tempDir, const QString& exeBaseName);
    ~WorkDirectory();
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;

    // Empty when no directory could be made (all numbers taken, or the temporary directory
    // refused it).
    const QString& Path() const { return path_; }
    bool IsValid() const { return !path_.isEmpty(); }
    // Removes the directory and its contents now.
    void Remove();

  private:
    FileSystem& files_;
    QString path_;
};
