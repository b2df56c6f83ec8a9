#pragma once
// Where the program's list files live: the settings directory, named after the executable
// ("Tarvik.PHS", "Tarvik.HIS", "Tarvik.JMP", ...).
#include <QString>

#include "platform/Environment.h"

// What a list file's path is made of: the settings directory (empty before there is one: the
// program's directory then) and the program's places.
struct ListFilePlaces {
    QString settingDir;
    const Environment& env;
};

inline QString ListFilePath(const ListFilePlaces& places, const QString& extension) {
    const Environment& env = places.env;
    const QString dir = places.settingDir.isEmpty() ? env.programDir : places.settingDir;
    const QString base = env.exeBaseName.isEmpty() ? QStringLiteral("Tarvik") : env.exeBaseName;
    return dir + u'/' + base + extension;
}
