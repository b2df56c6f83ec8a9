#pragma once
// Network shares are mounted volumes here: the share named in the settings is mounted through
// the desktop's virtual file system (gio) instead of being given a drive letter.
#include <QString>

#include "platform/Result.h"

// "\\server\share" (or "//server/share") becomes "smb://server/share"; URIs pass unchanged.
QString ShareUri(const QString& share);

class NetworkShare {
public:
    virtual ~NetworkShare() = default;
    virtual Result<void> Connect(const QString& share) = 0;
    virtual Result<void> Disconnect(const QString& share) = 0;
};

// Runs "gio mount"; reports a clear error when gio is not installed.
class GioNetworkShare : public NetworkShare {
public:
    Result<void> Connect(const QString& share) override;
    Result<void> Disconnect(const QString& share) override;
};
