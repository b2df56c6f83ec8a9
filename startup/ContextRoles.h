#pragma once
// The roles the start routine hands to the boxes it opens, made from the program's services.
#include "boxes/InputBoxRoles.h"
#include "boxes/ListFiles.h"
#include "startup/AppContext.h"

inline InputBoxRoles InputBoxRolesOf(AppContext& context) {
    return {context.boxes, *context.dialogs, *context.files, context.volumes, context.env.homeDir};
}

inline ListFilePlaces ListFilePlacesOf(const AppContext& context) {
    return {context.settingDir, context.env};
}
