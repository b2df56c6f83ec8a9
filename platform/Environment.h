#pragma once
// Where the program lives and who runs it: the facts the start routine asks the system for.
#include <QString>
#include <QStringList>

#include "platform/Result.h"

struct Environment {
    QString executableDir;  // directory of the running executable (companion tools)
    QString libraryDir;     // our libraries and the self-extractor stub
    QString manualDir;      // the manual's HTML pages, one folder per language
    bool installed = false; // the program runs from an installed prefix, not its build folder
    QString exeBaseName;    // "Tarvik"
    QString programDir;     // the executable's directory when writable, else ~/.config/Tarvik
    QString userName;
    QString computerName;
    QString homeDir;
    QString currentDir;
    QString tempRoot;  // the system temporary directory ($TMPDIR or /tmp)
    QStringList dataDirs;  // the system's data folders ($XDG_DATA_DIRS), where packages install

    // The first page of the manual in one language, or empty when it is not there.
    QString ManualIndex(bool japanese) const;

    // Reads the running process's environment.
    static Environment Detect(const QString& executablePath);
    // The program directory rule: the executable's directory when it is writable and the
    // program is not installed, otherwise $XDG_CONFIG_HOME/Tarvik (default ~/.config/Tarvik).
    // An installed program never writes beside itself, not even when root runs it.
    static QString ProgramDirFor(const QString& executableDir, const QString& homeDir,
                                 const QString& xdgConfigHome, bool installed = false);

    // Where an executable finds what ships with it. In the build folder everything lies beside
    // the executable; installed, the executable is in <prefix>/bin, our private libraries in
    // <prefix>/lib/tarvik and the manual in <prefix>/share/doc/tarvik/html. A library of
    // <prefix>/lib/tarvik asking for its program's place counts as installed too.
    struct Layout {
        QString libraryDir;
        QString manualDir;
        bool installed = false;
    };
    static Layout LayoutFor(const QString& executableDir);
};

// The private per-user work directory (mode 0700) under the temporary directory, where the
// program's "Tarvik.*" work files live. Refuses a directory another user owns or others can enter.
Result<QString> PrivateTempDir(const QString& tempRoot);

// Removes every file or directory named `baseName` + ".*" in `dir`, ignoring failures.
void RemoveLeftoverWorkFiles(const QString& dir, const QString& baseName);
