#pragma once
// Where the program lives and who runs it: the facts the start routine asks the system for.
#include <QString>

#include "platform/Result.h"

struct Environment {
    QString executableDir;  // directory of the running executable (companion tools, libraries)
    QString exeBaseName;    // "Tarvik"
    QString programDir;     // the executable's directory when writable, else ~/.config/Tarvik
    QString userName;
    QString computerName;
    QString homeDir;
    QString currentDir;
    QString tempRoot;  // the system temporary directory ($TMPDIR or /tmp)

    // Reads the running process's environment.
    static Environment Detect(const QString& executablePath);
    // The program directory rule: the executable's directory when it is writable, otherwise
    // $XDG_CONFIG_HOME/Tarvik (default ~/.config/Tarvik).
    static QString ProgramDirFor(const QString& executableDir, const QString& homeDir,
                                 const QString& xdgConfigHome);
};

// The private per-user work directory (mode 0700) under the temporary directory, where the
// program's "Tarvik.*" work files live. Refuses a directory another user owns or others can enter.
Result<QString> PrivateTempDir(const QString& tempRoot);

// Removes every file or directory named `baseName` + ".*" in `dir`, ignoring failures.
void RemoveLeftoverWorkFiles(const QString& dir, const QString& baseName);
