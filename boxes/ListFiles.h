#pragma once
// Where the program's list files live: the settings directory, named after the executable
// ("Tarvik.PHS", "Tarvik.HIS", "Tarvik.JMP", ...).
#include <QString>

#include "host/AppContext.h"

inline QString ListFilePath(const AppContext& context, const QString& extension) {
    const QString dir = context.settingDir.isEmpty() ? context.env.programDir : context.settingDir;
    const QString base =
        context.env.exeBaseName.isEmpty() ? QStringLiteral("Tarvik") : context.env.exeBaseName;
    return dir + u'/' + base + extension;
}
