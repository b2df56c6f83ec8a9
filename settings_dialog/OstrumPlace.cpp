#include "settings_dialog/OstrumPlace.h"

#include "platform/Environment.h"
#include "config/SettingsFile.h"

OstrumPlace OstrumPlace::ForLibraryDir(const QString& libraryDir) {
    // The program is Tarvik in the same directory: its rules give the same files.
    const Environment env = Environment::Detect(libraryDir + QStringLiteral("/Tarvik"));
    SettingsFile file(env.programDir, QStringLiteral("Tarvik"));
    const auto choice = file.ResolveSettingDir(env.userName, env.computerName);
    return {env.programDir, choice.dir, choice.perUser};
}
