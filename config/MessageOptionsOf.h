#pragma once
// The message table's options as the settings give them.
#include "config/MessageTable.h"
#include "config/Settings.h"

inline MessageOptions MessageOptionsOf(const Settings& settings) {
    MessageOptions options;
    options.Japanese = settings.Japanese;
    options.Title = settings.Title;
    options.NubarTitle = settings.NubarTitle;
    return options;
}
