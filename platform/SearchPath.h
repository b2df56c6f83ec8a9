#pragma once
// Where programs named on a command line are looked for: the directories of PATH, then the
// program's own directory (the companion tools live there), then the list's current directory.
// The current directory comes last so that a file in a browsed folder can never stand in for a
// system program. Libraries are never looked for here.
#include <QString>
#include <QStringList>

class SearchPath {
  public:
    SearchPath() = default;
    SearchPath(QStringList pathDirs, QString programDir)
        : pathDirs_(std::move(pathDirs)), programDir_(std::move(programDir)) {}
    // PATH of this process and the given program directory.
    static SearchPath FromEnvironment(const QString& programDir);

    const QStringList& PathDirs() const { return pathDirs_; }
    const QString& ProgramDir() const { return programDir_; }

    // The absolute path of an executable program: a name with a "/" is taken relative to
    // `currentDir`; a bare name is looked up in PATH, the program directory and `currentDir`.
    // A name ending in ".exe" or ".com" that is not found is tried again without it, so command
    // lines carried over from Windows still find our tools. Empty when not found.
    QString FindProgram(const QString& name, const QString& currentDir) const;

    // As FindProgram, but in the current directory (and for names with a "/") any existing file
    // or directory counts: a document can be "opened" like a program.
    QString FindFile(const QString& name, const QString& currentDir) const;

  private:
    QString Find(const QString& name, const QString& currentDir, bool anyFile) const;

    QStringList pathDirs_;
    QString programDir_;
};
