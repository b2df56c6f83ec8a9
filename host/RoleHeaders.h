#pragma once
// The types behind the box host's roles, for the blocks that use them.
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
