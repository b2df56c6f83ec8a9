#pragma once
// The types of the roles that blocks take through their constructors.
#include "grid/DesktopHost.h"
#include "grid/LogViewWindow.h"
#include "grid/SystemDialogs.h"
#include "host/BoxServices.h"
#include "platform/BackgroundTask.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/ModalLoops.h"
#include "platform/VolumeTable.h"
