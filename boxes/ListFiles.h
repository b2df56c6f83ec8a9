#pragma once
// Where the program's list files live: the settings directory, named after the executable
// ("Tarvik.PHS", "Tarvik.HIS", "Tarvik.JMP", ...).
#include <QString>

#include "host/BoxHost.h"
#include "platform/Environment.h"

inline QString ListFilePath(const BoxHost& host, const QString& extension) {
    const QString settingDir = host.SettingDirectory();
    const Environment& env = host.Env();
    const QString dir = settingDir.isEmpty() ? env.programDir : settingDir;
    const QString base = env.exeBaseName.isEmpty() ? QStringLiteral("Tarvik") : env.exeBaseName;
    return dir + u'/' + base + extension;
}
