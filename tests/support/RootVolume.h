#pragma once
// The one volume the test drivers start with: C: is "/" (ext4).
#include "platform/VolumeTable.h"

inline Volume RootVolume() {
    Volume root;
    root.letter = QLatin1Char('C');
    root.mountPoint = QStringLiteral("/");
    root.fsType = QStringLiteral("ext4");
    return root;
}
