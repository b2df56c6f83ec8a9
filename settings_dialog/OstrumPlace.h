#pragma once
// Where the dialog finds the files it edits: the settings file the program uses (same program
// directory and settings-directory rules) and the extension-link file of the settings directory.
#include <QString>

struct OstrumPlace {
    QString programDir;  // holds Tarvik.Ini
    QString settingDir;  // holds Tarvik.EMD
    bool perUser = false;

    QString ExtLinkPath() const { return settingDir + QStringLiteral("/Tarvik.EMD"); }

    // The place for a library file lying in `libraryDir` beside the program, found with the
    // program's own rules (a read-only program directory moves to the user's config directory).
    static OstrumPlace ForLibraryDir(const QString& libraryDir);
    // A plain directory holding both files (tests, and programs without per-user settings).
    static OstrumPlace InDir(const QString& dir) { return {dir, dir, false}; }
};
